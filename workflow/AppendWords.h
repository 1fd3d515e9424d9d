// What every front end says of an append, film by film: what a film will
// get, what of its own avatar it keeps and what changes, what is worth a
// warning, and what was done. One set of words, Said patterns all, which
// each front end puts in its language.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "avatar/LineMeasure.h"
#include "avatar/SubtitleAppend.h"
#include "text/Text.h"

// The parts said one after another: "a; b; c". Nothing for none.
TText Joined(const std::vector<TText>& parts);

// The values a film's own avatar has, as the words name them.
TText PositionWord(const std::string& code);
// A value a film may keep of its own avatar; each has its own words, since
// in some languages the words agree with the value's name.
enum class TKeptValue { kPosition, kFrames, kTime, kInterval, kHeight, kFade, kCorner, kShapes };
// "keeps its position Left", "position Left changed to Right".
TText KeptWords(TKeptValue value, const TText& had);
TText ChangedWords(TKeptValue value, const TText& had, const TText& gets);

// What a film will get: "frame-based (MicroDVD), 10 avatar lines to add,
// replacing the 10 it has".
TText PlannedWords(const TSubtitleAppend& append);

// What was added: "10 frame-based avatar lines added", "12 overlay events
// added"; where the film had ours already, "10 frame-based avatar lines
// replaced the 10 it had".
TText AppendedWords(const TSubtitleAppend& append);

// The note beside the blocks when lines of them are longer than a common
// player keeps.
TText LongLinesNote(size_t too_long);
// The warning for a block of lines, any of which a common player cuts:
// "9 frame-based lines are longer than 2047 characters (the longest has
// 3312); ..."; nothing when none is too long.
TText BlockLongLinesWarning(TSubtitleFormat format, const TBlockLengths& lengths);
// Why they are too long: what a common player keeps of a line.
TText LongLinesReason();
// The note and its reason, for a front end with room for both.
TText LongLinesNoteAndReason(size_t too_long);

// The warnings, each worth a word before anything is written.
TText LongLinesWarning(size_t too_long, size_t kept, size_t longest);
TText ShrunkOverlayWarning(const std::string& percent);
TText LargeOverlayWarning(size_t bytes);
TText OtherNamesWarning(uint64_t other_names);
TText UnreadFramesWarning(const std::string& frames);
TText UnreadTimeWarning(const std::string& time);
// The film's own lines that stand where an overlay in a corner does while
// it is shown (see LinesInCorner).
TText LinesInCornerWarning(size_t lines, TCorner corner);
// At Center, a line shown leaves no gap for the avatar between its words.
TText AboveTheLineWarning();
TText EarlierBackupWarning(const std::string& film, const std::string& backup);
