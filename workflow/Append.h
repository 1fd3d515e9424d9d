// Adding the avatar to films: what each film will get, and writing it. A
// front end plans, asks or tells the user as it likes, and carries out; the
// words it shows are its own.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "avatar/AssOverlay.h"
#include "avatar/LineMeasure.h"
#include "avatar/SubtitleAppend.h"
#include "platform/Bitmap.h"
#include "platform/InputFile.h"
#include "text/Text.h"

// The blocks of lines for a film's first line's texts.
struct TBlocks {
  std::vector<std::string> frame, time;
};

// What a film that carries our avatar keeps of it, where the user gave no
// new value: its position, its display frames or time, an overlay's
// interval and height.
struct TKept {
  bool position = false, frames = false, time = false, interval = false, height = false, fade = false, corner = false,
       shapes = false;
  // Every value kept: none chosen.
  static TKept All() { return {true, true, true, true, true, true, true, true}; }
};

// What the films get: the lines of each block for frame- and time-based
// films, the overlay of the picture for scripts. Views: what they point to
// must outlive every plan made with them.
struct TAppendRequest {
  const std::vector<std::string>* frame_block = nullptr;
  const std::vector<std::string>* time_block = nullptr;
  const TBitmap* picture = nullptr;
  TOverlayOptions overlay;
  // With make_blocks, a film keeps what kept says: its lines are made for
  // the texts it carries where they differ from text, the blocks' own.
  TKept kept;
  TLineText text;
  std::function<const TBlocks&(const TLineText&)> make_blocks;
  // Whether the original may be kept: then an earlier backup is worth a word.
  TBackup backup = TBackup::kNone;
};

// Whether any of the films takes lines: only then need the blocks be made.
bool AnyTakesLines(const std::vector<std::string>& films);

// The message for a film named twice among films, through the same name or
// another (a link, another path), or nothing: the second append would
// replace the first, and a backup would keep the appended text instead of
// the original.
std::optional<TText> FilmNamedTwice(const std::vector<std::string>& films);

// Whether a block the user may have edited still holds a whole avatar, read
// back as decode reads a film: nothing when it does, else what is wrong,
// beginning with name and naming the line ("the frame-based lines: line 7:
// an odd number of hexadecimal digits"). Edits that still decode are the
// user's to make.
std::optional<TText> DamagedBlock(const std::vector<std::string>& block, const TText& name);

// What appending to one film will write, or why it cannot.
struct TAppendPlan {
  std::string film;
  std::optional<TSubtitleAppend> append;  // nothing when the film cannot take the avatar
  TText problem;                          // then: why not, naming what is wrong
  uint64_t other_names = 0;  // hard links, which will keep the text the film has: worth a word before writing
  // What of its own avatar the film keeps where the request's values differ,
  // and what changes (see KeptWords, ChangedWords).
  std::vector<TText> keeps;
  // A script's overlay as it will be drawn: the request's values, and the
  // script's own where it keeps them.
  std::optional<TOverlayOptions> overlay;
  // What is worth a word before writing (see AppendWords.h): lines players
  // cut or cannot read, an overlay shrunk or large, other names, an
  // earlier backup.
  std::vector<TText> warnings;
};

// How far long work is: bytes read or written so far, of all there is to
// read or write; the answer false cancels it.
using TProgress = std::function<bool(uint64_t done, uint64_t total)>;

// Reads the film (a regular file only) and builds its new bytes: the lines
// in its own format, or for a script (by its name) the overlay, with what
// it keeps and the warnings. Writes nothing. read is told how much of the
// film is read; its answer false raises ECancelled, the one exception
// raised.
TAppendPlan PlanAppend(const std::string& film, const TAppendRequest& request,
                       const TInputFile::TRead& read = nullptr);

// The same for a script's bytes that come from no file (an editor holds
// them), named name in the words: its overlay, what it keeps and the
// warnings. Such a plan is not carried out; LineChangesOf its append says
// what it changes. Raises nothing.
TAppendPlan PlanScript(std::string name, std::string bytes, const TAppendRequest& request);

struct TAppendOutcome {
  bool written = false;
  uint64_t other_names = 0;  // hard links, which keep the text the film had
  std::string backup;        // where the original was kept, when it was
  TText problem;             // why it was not written
  bool cancelled = false;    // the user stopped it: the film is as it was
};

// Writes what the plan built (see WriteAppend), keeping the original as
// FILM~ when asked, or under a numbered name where FILM~ holds an earlier
// backup. progress is told how much is written; its answer false stops
// the writing, and the film stays as it was. Raises nothing.
TAppendOutcome CarryOut(const TAppendPlan& plan, TBackup backup, const TWriteProgress& progress = nullptr);
