// Adding a block of avatar lines to a subtitle file in place: the one way
// both the command-line tool and the window do it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "avatar/AssOverlay.h"
#include "avatar/SubtitleFile.h"
#include "port/Files.h"

struct TSubtitleAppend {
  std::string original;  // the file's bytes as read
  // The file as the system told it when it was read: a file that is no
  // longer that version is not replaced (see WriteAppend). Nothing for bytes
  // that came from no file.
  std::optional<port::TFileFacts> read_as;
  TSubtitleFormat format = TSubtitleFormat::kFrameBased;
  size_t block_lines = 0;     // lines of the block added (an overlay's events)
  size_t replaced_lines = 0;  // avatar lines of the file's format it had, taken out (our events)
  size_t overlay_bytes = 0;   // a script's: the text of the overlay added
  std::string overlay_shrunk_to;  // a script's: the scale in percent, when shrunk to fit beside the line
  bool overlay_above = false;     // a script's: at Center, above a line that leaves it no gap
  TText overlay_cost;  // a script's: what the overlay costs a player, in words (see OverlayCostWords)
  bool overlay_costly = false;
  bool overlay_unsuited = false;  // a script's: traced, of a picture shapes do not suit (see TTrace::logo)
  // The file's bytes with the block, in order: spans of original as they
  // are (a film's first lines, a script's lines around ours) and the text
  // added (see TOverlayResult::TPart). A large film is held once, not twice.
  std::vector<TOverlayResult::TPart> parts;
  std::vector<std::string> added;

  size_t ResultSize() const;
  port::TPieces Result() const;
  // The new bytes in one string, for a caller that must have them so.
  std::string ResultText() const;
};

// What an append changes, line by line, for a caller that holds the file as
// lines of its own (an editor): the lines of original to take out and the
// lines to put in, each after a line of original. Lines are counted from 1
// as an editor counts them, a line ending at "\r\n", "\r" or "\n"; after 0
// is before the first. Taking out the lines dropped and putting each added
// line after its line gives Result(), but for line endings.
struct TLineChanges {
  std::vector<size_t> dropped;  // ascending
  struct TAdded {
    size_t after = 0;
    std::string line;  // without its ending
  };
  std::vector<TAdded> added;  // in the order they stand
};
TLineChanges LineChangesOf(const TSubtitleAppend& append);

// Tells a film's format from its own lines (original: its bytes as read),
// and builds its new bytes: avatar lines already there removed, the block
// of that format added. Raises ESubtitleError.
TSubtitleAppend AppendLines(std::string original, const std::vector<std::string>& frame_block,
                            const std::vector<std::string>& time_block);

// The same for an ASS or SSA script: the overlay of picture in place of
// ours, if the script had one, with the options options_for gives for the
// script (read once, for both).
using TOverlayOptionsFor = std::function<TOverlayOptions(const TAssScript& script)>;
TSubtitleAppend AppendOverlayTo(std::string original, const TBitmap& picture, const TOverlayOptionsFor& options_for);

// The same with our overlay taken out: our style and its events, every
// other byte as it was; replaced_lines counts the events. Raises
// ESubtitleError for what ReadAssScript refuses.
TSubtitleAppend RemoveOverlayFrom(std::string original);

enum class TBackup { kNone, kKeepOriginal };

// Where the original of the film at path is kept: path~, or where that
// name is taken (an earlier backup), path.~1~, path.~2~ and on, the first
// name free, so that no backup ever replaces another. Raises
// ESubtitleError when a thousand are taken.
std::string BackupName(const std::string& path);

struct TWrittenAppend {
  uint64_t other_names = 0;  // hard links, which keep the old text
  std::string backup;        // where the original was kept, if it was
};

// How much of an append's writing is done, of all there is: the backup and
// the film. The answer false stops it.
using TWriteProgress = std::function<bool(uint64_t done, uint64_t total)>;

// Writes what PrepareAppend built: refuses a file the caller could not
// write in place (see CheckReplaceable) before anything is written, keeps
// the original under BackupName with its rights when asked, and replaces
// the file atomically. A film that is no longer the version read (another
// program saved it, another append replaced it) is refused before the backup
// and again at the last moment before the rename, so that no change made
// meanwhile is lost (ESubtitleError: "changed since it was read: not
// appended; try again"). Stopped
// (ECancelled) or failing, it leaves the film as it was and no backup behind.
TWrittenAppend WriteAppend(const std::string& path, const TSubtitleAppend& append, TBackup backup,
                           const TWriteProgress& progress = nullptr);

// What a user is told of a backup kept under a numbered name, since the
// usual one holds an earlier backup; nothing for the usual name.
TText BackupWords(const std::string& path, const std::string& backup);
