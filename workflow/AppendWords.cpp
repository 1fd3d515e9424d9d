/*
 * Turns the facts of an append into sentences, each built from a Said pattern whose numbered
 * places take the values. The functions keep no state and decide little beyond wording: which
 * pattern fits the format, the count or the kind of value. Planning calls the kept, changed and
 * warning words while it builds a plan; PlannedWords and AppendedWords describe a finished
 * TSubtitleAppend before and after writing. Text passed in as a value lands in the middle of a
 * sentence, so it must read well there.
 */
#include "workflow/AppendWords.h"

#include "avatar/LineEncoding.h"
#include "avatar/Position.h"

TText Joined(const std::vector<TText>& parts) {
  TText joined;
  for (const TText& part : parts) {
    // Empty parts are skipped so that no stray separator appears: "a", nothing, "b" gives "a; b".
    if (part.Empty()) continue;
    // The text so far becomes the first value of a new pattern, so three parts nest as ((a; b);
    // c).
    joined = joined.Empty() ? part : Said("%1; %2", joined, part);
  }
  return joined;
}

TText PositionWord(const std::string& code) {
  const std::optional<TPosition> position = PositionOfCode(code);
  // A code that is not recognised is shown as it stands, so the user still sees what the film
  // holds.
  return position ? TText(FactsOf(*position).entry) : TText(code);
}

TText KeptWords(TKeptValue value, const TText& had) {
  // There is no default, so a compiler that warns of unhandled enumerators can point out a new
  // one. Until it gets a case, such a value would be worded as a height.
  switch (value) {
    case TKeptValue::kPosition: return Said("keeps its position %1", had);
    case TKeptValue::kFrames: return Said("keeps its display frames %1", had);
    case TKeptValue::kTime: return Said("keeps its display time %1", had);
    case TKeptValue::kInterval: return Said("keeps its overlay interval %1", had);
    case TKeptValue::kFade: return Said("keeps its overlay fade, %1", had);
    case TKeptValue::kCorner: return Said("keeps its overlay %1", had);
    case TKeptValue::kShapes: return Said("keeps its overlay in %1", had);
    // Height leaves the switch for the return below it, which gives the function a result on every
    // path.
    case TKeptValue::kHeight: break;
  }
  return Said("keeps its overlay height %1", had);
}

TText ChangedWords(TKeptValue value, const TText& had, const TText& gets) {
  switch (value) {
    case TKeptValue::kPosition: return Said("position %1 changed to %2", had, gets);
    case TKeptValue::kFrames: return Said("display frames %1 changed to %2", had, gets);
    case TKeptValue::kTime: return Said("display time %1 changed to %2", had, gets);
    case TKeptValue::kInterval: return Said("overlay interval %1 changed to %2", had, gets);
    case TKeptValue::kFade: return Said("overlay fade, %1, changed to %2", had, gets);
    // The corner words fill both places, after "overlay" and after "stands", so they must read as
    // a phrase of place in each.
    case TKeptValue::kCorner: return Said("overlay %1 now stands %2", had, gets);
    case TKeptValue::kShapes: return Said("overlay in %1 now drawn in %2", had, gets);
    case TKeptValue::kHeight: break;
  }
  return Said("overlay height %1 changed to %2", had, gets);
}

TText PlannedWords(const TSubtitleAppend& append) {
  const size_t count = append.block_lines;
  TText planned;
  switch (append.format) {
    case TSubtitleFormat::kFrameBased:
      planned = Said("frame-based (MicroDVD), %1 avatar lines to add", count);
      break;
    case TSubtitleFormat::kTimeBased:
      planned = Said("time-based (TMPlayer), %1 avatar lines to add", count);
      break;
    case TSubtitleFormat::kAss:
      planned = Said("ASS script, %1 overlay events to add", count);
      break;
  }
  // The sentence made above becomes the first value of a longer one. With 12 lines to add and 10
  // replaced it ends "12 avatar lines to add, replacing the 10 it has"; with none replaced the
  // clause is left out.
  if (append.replaced_lines > 0) planned = Said("%1, replacing the %2 it has", planned, append.replaced_lines);
  return planned;
}

TText AppendedWords(const TSubtitleAppend& append) {
  // The two counts are independent: 12 new lines may replace 10 old ones, and had at zero selects
  // the "added" wording.
  const size_t count = append.block_lines, had = append.replaced_lines;
  switch (append.format) {
    case TSubtitleFormat::kFrameBased:
      return had > 0 ? Said("%1 frame-based avatar lines replaced the %2 it had", count, had)
                     : Said("%1 frame-based avatar lines added", count);
    case TSubtitleFormat::kTimeBased:
      return had > 0 ? Said("%1 time-based avatar lines replaced the %2 it had", count, had)
                     : Said("%1 time-based avatar lines added", count);
    case TSubtitleFormat::kAss:
      // Scripts use the return after the switch, which speaks of overlay events, not lines.
      break;
  }
  return had > 0 ? Said("%1 overlay events replaced the %2 it had", count, had) : Said("%1 overlay events added", count);
}

TText LongLinesNote(size_t too_long) { return Said("%1 lines too long for players", too_long); }

TText BlockLongLinesWarning(TSubtitleFormat format, const TBlockLengths& lengths) {
  const bool frames = format == TSubtitleFormat::kFrameBased;
  const size_t kept = frames ? kFrameLineKept : kTimeLineKept;
  // An empty text means no warning, and Joined passes over it.
  if (lengths.too_long == 0) return {};
  // The singular sentence has its count written in, so its places shift: %1 is the limit and %2
  // the longest line, while in the plural %1 is the count. Each format and number has a whole
  // sentence of its own, which lets a translation inflect it freely.
  if (lengths.too_long == 1) {
    return frames ? Said("1 frame-based line is longer than %1 characters (the longest has %2); a common player cuts them there", kept, lengths.longest)
                  : Said("1 time-based line is longer than %1 characters (the longest has %2); a common player cuts them there", kept, lengths.longest);
  }
  return frames ? Said("%1 frame-based lines are longer than %2 characters (the longest has %3); a common player cuts them there", lengths.too_long, kept, lengths.longest)
                : Said("%1 time-based lines are longer than %2 characters (the longest has %3); a common player cuts them there", lengths.too_long, kept, lengths.longest);
}

TText LongLinesReason() {
  // The limits come from the same constants the warnings count against, so the explanation follows
  // if they change.
  return Said("A common player keeps %1 characters of a frame-based line and %2 of a time-based one. A smaller picture gives shorter lines.",
              kFrameLineKept, kTimeLineKept);
}

TText LongLinesNoteAndReason(size_t too_long) { return Said("%1. %2", LongLinesNote(too_long), LongLinesReason()); }

TText LongLinesWarning(size_t too_long, size_t kept, size_t longest) {
  // Worded for one film's lines and for a count above zero; the caller checks that first, as
  // nothing is tested here.
  return Said("%1 of its avatar lines are longer than %2 characters (the longest has %3); a common player cuts them there", too_long, kept, longest);
}

TText ShrunkOverlayWarning(const std::string& percent) {
  // The last percent sign belongs to the sentence, so percent is the bare number: "80" reads
  // "drawn at 80%".
  return Said("the avatar is too large to stand beside the subtitles at its usual size; it is drawn at %1%", percent);
}

TText LargeOverlayWarning(size_t bytes) {
  // A KB is 1000 bytes here, and adding 500 rounds to the nearest: 1499 bytes give 1 and 1500 give
  // 2.
  return Said("the overlay is %1 KB of text; an avatar of 16 colours, or made without dithering, is smaller",
              (bytes + 500) / 1000);
}

TText OtherNamesWarning(uint64_t other_names) {
  return Said("its %1 other name(s) (hard links) keep the text it had", other_names);
}

TText UnreadFramesWarning(const std::string& frames) {
  // The braces are sample text, not places to fill; only %1 takes the film's value, shown exactly
  // as it was found.
  return Said("its display frames %1 are not a frame range such as {733}{777}: players will not show the avatar",
              frames);
}

TText UnreadTimeWarning(const std::string& time) {
  return Said("its display time %1 is not a time such as 00:00:30: players will not show the avatar", time);
}

TText LinesInCornerWarning(size_t lines, TCorner corner) {
  // One line needs its own sentence because the verb changes too. The corner's words come last in
  // the plural and before "while" in neither case differ, so both share CornerWords.
  if (lines == 1) return Said("1 of its lines stands %1 while the overlay is shown there", CornerWords(corner));
  return Said("%1 of its lines stand %2 while the overlay is shown there", lines, CornerWords(corner));
}

TText AboveTheLineWarning() {
  return Said("a line shown leaves the avatar no gap between its words: it stands above the line, at its centre");
}

TText EarlierBackupWarning(const std::string& film, const std::string& backup) {
  // The first name is always the film's with a tilde added; the second is chosen by the caller and
  // only repeated here, so nothing is looked up on disk.
  return Said("%1 holds an earlier backup: a backup of the original would be kept as %2", film + "~", backup);
}
