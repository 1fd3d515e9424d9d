/*
 * Planning builds a film's new bytes in memory together with the words a front end may show, and
 * CarryOut later writes those bytes. Both planners fill a TAppendPlan; scripts go through
 * PlanOverlay, other films through KeptText and AppendLines. The Kept functions start from the
 * request's values and overwrite only what the film keeps, adding a phrase to keeps wherever the
 * two differ. When planning fails, Failed strips the plan down to its problem text, and an empty
 * append is what makes CarryOut write nothing.
 */
#include "workflow/Append.h"

#include <cmath>
#include <algorithm>
#include <map>
#include <utility>

#include "avatar/AssScript.h"
#include "avatar/LineEncoding.h"
#include "avatar/LineWidth.h"
#include "avatar/OverlayReader.h"
#include "avatar/Position.h"
#include "avatar/SubtitleDecode.h"
#include "platform/Exception.h"
#include "platform/InputFile.h"
#include "port/Files.h"
#include "workflow/AppendWords.h"
#include "workflow/Names.h"
#include "workflow/Values.h"

// Judged by name alone, without opening a film: whatever is not named as a script counts as taking
// lines. An empty list gives false.
bool AnyTakesLines(const std::vector<std::string>& films) {
  return std::any_of(films.begin(), films.end(), [](const std::string& film) { return !IsAssFileName(film); });
}

std::optional<TText> FilmNamedTwice(const std::vector<std::string>& films) {
  // Keyed by device and inode, so a link or a second path to a file falls on the same key, however
  // the names are spelled.
  std::map<std::pair<uint64_t, uint64_t>, std::string> seen;
  for (const std::string& film : films) {
    const std::optional<port::TFileFacts> facts = port::FactsOf(film);
    if (!facts) continue;  // reported when it is read
    // emplace leaves an existing entry alone, so earlier still holds the first name given. For
    // a.txt, b.txt, ./a.txt the message says ./a.txt is the same file as a.txt, and the search
    // ends there.
    const auto [earlier, fresh] = seen.emplace(std::pair(facts->device, facts->inode), film);
    if (!fresh) return Said("%1 is the same file as %2; name each file once", film, earlier->second);
  }
  return std::nullopt;
}

std::optional<TText> DamagedBlock(const std::vector<std::string>& block, const TText& name) {
  std::string text;
  // One newline per entry, so a line number counted in the text is also the entry's place in the
  // block.
  for (const std::string& line : block) text.append(line).push_back('\n');
  try {
    // The decoded avatar is dropped; only whether decoding throws matters.
    DecodeAvatar(text, name);
  } catch (...) {
    return CurrentExceptionText();
  }
  return std::nullopt;
}

namespace {

// The value a film keeps, or the change it gets, in words, where the two differ.
void SayKept(std::vector<TText>& keeps, bool kept, TKeptValue what, const TText& had, const TText& gets) {
  // The comparison is on the words, not the raw values: two values worded alike add nothing,
  // whether kept or not.
  if (had.English() == gets.English()) return;
  keeps.push_back(kept ? KeptWords(what, had) : ChangedWords(what, had, gets));
}

TText IntervalWords(int from, int to) { return Said("%1 to %2", AssTime(from), AssTime(to)); }

TText HeightWords(const std::optional<int>& height) {
  return height ? Said("%1 px", *height) : Said("a tenth of the script's height");
}

// The overlay's options, with what the script's overlay had where kept says.
TOverlayOptions KeptOverlay(const TAssScript& script, const TAppendRequest& request, std::vector<TText>& keeps) {
  // Each field starts as the request's and is replaced singly, so a value the script lacks or that
  // cannot be read leaves the requested one standing.
  TOverlayOptions options = request.overlay;
  const TKept& kept = request.kept;
  TDecodedOverlay had;
  try {
    had = DecodeOverlay(script);
  } catch (const Exception&) {
    return options;  // none of ours, or not one to read: nothing to keep
  }
  // A position code that is not recognised is passed over in silence, and the requested position
  // stays.
  if (const std::optional<TPosition> position = PositionOfCode(had.position)) {
    if (kept.position) options.position = *position;
    SayKept(keeps, kept.position, TKeptValue::kPosition, FactsOf(*position).entry,
            FactsOf(request.overlay.position).entry);
  }
  const std::optional<int> from = AssCentiseconds(had.from), to = AssCentiseconds(had.to);
  // Both ends must be readable and the interval must have some length. They are taken together or
  // not at all, so the script's start is never paired with the request's end.
  if (from && to && *from < *to) {
    if (kept.interval) {
      options.from = *from;
      options.to = *to;
    }
    SayKept(keeps, kept.interval, TKeptValue::kInterval, IntervalWords(*from, *to),
            IntervalWords(request.overlay.from, request.overlay.to));
  }
  // An unrecognised corner counts as none, so unlike the position it still replaces the requested
  // corner when corners are kept.
  const TCorner had_corner = CornerOfCode(had.corner).value_or(TCorner::kNone);
  if (kept.corner) options.corner = had_corner;
  SayKept(keeps, kept.corner, TKeptValue::kCorner, CornerWords(had_corner), CornerWords(request.overlay.corner));
  if (kept.shapes) options.shapes = had.shapes;
  SayKept(keeps, kept.shapes, TKeptValue::kShapes, ShapesWords(had.shapes), ShapesWords(request.overlay.shapes));
  if (kept.fade) {
    options.fade_in = had.fade_in;
    options.fade_out = had.fade_out;
  }
  SayKept(keeps, kept.fade, TKeptValue::kFade, FadeWords(had.fade_in, had.fade_out),
          FadeWords(request.overlay.fade_in, request.overlay.fade_out));
  if (const std::optional<int> height = DrawnHeight(had)) {
    if (kept.height) {
      options.height = height;
      // The scale is held in hundredths: 62.5 becomes 6250. Rounding matters because a
      // floating-point product can fall just below the whole number. AssNumber's result is used
      // unchecked here, so DrawnHeight must give no height for a scale AssNumber cannot read.
      options.own_scale = {had.picture.Height(), std::llround(*AssNumber(had.scale) * 100)};
    }
    SayKept(keeps, kept.height, TKeptValue::kHeight, HeightWords(height), HeightWords(request.overlay.height));
  }
  return options;
}

// The texts of the film's first avatar line, where kept says; the
// request's texts where the film has no avatar lines.
TLineText KeptText(std::string_view bytes, const TAppendRequest& request, std::vector<TText>& keeps) {
  TLineText text = request.text;
  TAvatarLines had;
  try {
    had = FindAvatarLines(SplitSubtitle(bytes));
  } catch (const Exception&) {
    return text;
  }
  if (had.position.empty()) return text;
  if (request.kept.position) text.position = had.position;
  SayKept(keeps, request.kept.position, TKeptValue::kPosition, PositionWord(had.position),
          PositionWord(request.text.position));
  // Only the display value of the film's own format is taken over; the other one stays as
  // requested, so it cannot by itself make the texts differ.
  if (had.format == TSubtitleFormat::kFrameBased) {
    if (request.kept.frames) text.frames = had.display;
    SayKept(keeps, request.kept.frames, TKeptValue::kFrames, had.display, request.text.frames);
  } else {
    if (request.kept.time) text.time = had.display;
    SayKept(keeps, request.kept.time, TKeptValue::kTime, had.display, request.text.time);
  }
  return text;
}

// What is worth a word of lines a film gets: lines a common player cuts,
// display values it cannot read.
void WarnOfLines(const TSubtitleAppend& append, const std::vector<std::string>& block, const TLineText& text,
                 std::vector<TText>& warnings) {
  const bool frames = append.format == TSubtitleFormat::kFrameBased;
  // The limit depends on the format that was detected, and lengths are counted in bytes.
  const size_t kept = frames ? kFrameLineKept : kTimeLineKept;
  TBlockLengths lengths;
  for (const std::string& line : block) lengths.Count(line.size(), kept);
  if (lengths.too_long > 0) warnings.push_back(LongLinesWarning(lengths.too_long, kept, lengths.longest));
  // text is what the film ends up with, so an unreadable value it kept from its own avatar is
  // warned of like a requested one.
  if (frames && !LooksLikeFrames(text.frames)) warnings.push_back(UnreadFramesWarning(text.frames));
  if (!frames && !LooksLikeTime(text.time)) warnings.push_back(UnreadTimeWarning(text.time));
}

void WarnOfOverlay(const TSubtitleAppend& append, std::vector<TText>& warnings) {
  if (!append.overlay_shrunk_to.empty()) warnings.push_back(ShrunkOverlayWarning(append.overlay_shrunk_to));
  if (append.overlay_above) warnings.push_back(AboveTheLineWarning());
  if (append.overlay_bytes > kLargeOverlay) warnings.push_back(LargeOverlayWarning(append.overlay_bytes));
  if (append.overlay_unsuited) warnings.push_back(UnsuitedShapesWords());
}

// A script's overlay, into plan.
void PlanOverlay(std::string bytes, const TAppendRequest& request, TAppendPlan& plan) {
  size_t in_corner = 0;
  // The options are chosen in a callback because they depend on the parsed script. It must fill
  // plan.overlay before returning, as the warnings below read it. request.picture is dereferenced
  // here, so any request used for scripts must set it.
  plan.append = AppendOverlayTo(std::move(bytes), *request.picture, [&](const TAssScript& script) {
    plan.overlay = KeptOverlay(script, request, plan.keeps);
    const TCornerFacts& corner = FactsOf(plan.overlay->corner);
    if (corner.corner != TCorner::kNone) {
      // Counted with the options after keeping, so a kept interval or corner is the one checked
      // against the script's lines.
      in_corner = LinesInCorner(script, plan.overlay->from, plan.overlay->to, corner.top, corner.left);
    }
    return *plan.overlay;
  });
  WarnOfOverlay(*plan.append, plan.warnings);
  if (in_corner > 0) plan.warnings.push_back(LinesInCornerWarning(in_corner, plan.overlay->corner));
}

// A plan that failed: why, and nothing else.
void Failed(TAppendPlan& plan) {
  // Must be called from inside a catch block, since the text comes from the exception being
  // handled. The film's name is left in the plan.
  plan.problem = CurrentExceptionText();
  plan.append.reset();
  plan.overlay.reset();
  plan.keeps.clear();
  plan.warnings.clear();
}

}  // namespace

TAppendPlan PlanScript(std::string name, std::string bytes, const TAppendRequest& request) {
  TAppendPlan plan;
  plan.film = std::move(name);
  try {
    PlanOverlay(std::move(bytes), request, plan);
  } catch (...) {
    Failed(plan);
  }
  return plan;
}

TAppendPlan PlanAppend(const std::string& film, const TAppendRequest& request, const TInputFile::TRead& read) {
  TAppendPlan plan;
  plan.film = film;
  try {
    TInputFile input(film, TInputKinds::kRegularOnly);
    // Taken before the first byte is read: a change while it is read counts too.
    const std::optional<port::TFileFacts> read_as = input.File().Facts();
    // Reading is capped at kMaxInputBytes, and read can cancel it by answering false.
    std::string bytes = input.ReadAll(kMaxInputBytes, read);
    if (IsAssFileName(film)) {
      PlanOverlay(std::move(bytes), request, plan);
    } else {
      // Without make_blocks there is no way to build lines for other texts, so nothing is kept and
      // the ready-made blocks serve.
      const TLineText text = request.make_blocks ? KeptText(bytes, request, plan.keeps) : request.text;
      // True only if KeptText changed something, which needs make_blocks to be set; the call below
      // therefore never meets an empty function. A film showing {100}{200} under a request for
      // {733}{777} gets its own blocks when frames are kept.
      const bool own = text.frames != request.text.frames || text.time != request.text.time ||
                       text.position != request.text.position;
      // Only the address of the returned blocks is held, so they must stay alive and unchanged
      // until the warnings are done.
      const TBlocks* made = own ? &request.make_blocks(text) : nullptr;
      const std::vector<std::string>& frame_block = made ? made->frame : *request.frame_block;
      const std::vector<std::string>& time_block = made ? made->time : *request.time_block;
      // Both blocks are handed over because the film's format is known only from the result; so
      // both must exist even if all films share one format.
      plan.append = AppendLines(std::move(bytes), frame_block, time_block);
      const bool frames = plan.append->format == TSubtitleFormat::kFrameBased;
      WarnOfLines(*plan.append, frames ? frame_block : time_block, text, plan.warnings);
    }
    plan.append->read_as = read_as;
    const std::optional<port::TFileFacts> facts = port::FactsOf(film);
    // The link count includes the name in hand: 3 links mean 2 other names. If the facts cannot be
    // had, none are reported.
    plan.other_names = facts && facts->links > 1 ? facts->links - 1 : 0;
    if (plan.other_names > 0) plan.warnings.push_back(OtherNamesWarning(plan.other_names));
    if (request.backup == TBackup::kKeepOriginal && port::NameTaken(film + "~")) plan.warnings.push_back(EarlierBackupWarning(film, BackupName(film)));
  } catch (const ECancelled&) {
    // This handler has to come before the catch-all, which would turn a cancelled read into a plan
    // with a problem.
    throw;
  } catch (...) {
    Failed(plan);
  }
  return plan;
}

TAppendOutcome CarryOut(const TAppendPlan& plan, TBackup backup, const TWriteProgress& progress) {
  TAppendOutcome outcome;
  // A failed plan passes its reason on, and the disk is not touched.
  if (!plan.append) {
    outcome.problem = plan.problem;
    return outcome;
  }
  try {
    const TWrittenAppend written = WriteAppend(plan.film, *plan.append, backup, progress);
    outcome.other_names = written.other_names;
    outcome.backup = written.backup;
    // Set only once WriteAppend has returned, so an exception leaves it false.
    outcome.written = true;
  } catch (const ECancelled&) {
    outcome.cancelled = true;
    // A cancelled write also carries a problem text; cancelled is what tells it from a failure.
    outcome.problem = Said("cancelled: left as it was");
  } catch (...) {
    outcome.problem = CurrentExceptionText();
  }
  return outcome;
}
