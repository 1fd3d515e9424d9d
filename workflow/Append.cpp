#include "workflow/Append.h"

#include <algorithm>
#include <map>
#include <utility>

#include "avatar/OverlayReader.h"
#include "avatar/SubtitleDecode.h"
#include "platform/Exception.h"
#include "platform/InputFile.h"
#include "port/Files.h"
#include "workflow/Names.h"

bool AnyTakesLines(const std::vector<std::string>& films) {
  return std::any_of(films.begin(), films.end(), [](const std::string& film) { return !IsAssFileName(film); });
}

std::optional<TText> FilmNamedTwice(const std::vector<std::string>& films) {
  std::map<std::pair<uint64_t, uint64_t>, std::string> seen;
  for (const std::string& film : films) {
    const std::optional<port::TFileFacts> facts = port::FactsOf(film);
    if (!facts) continue;  // reported when it is read
    const auto [earlier, fresh] = seen.emplace(std::pair(facts->device, facts->inode), film);
    if (!fresh) return Said("%1 is the same file as %2; name each file once", film, earlier->second);
  }
  return std::nullopt;
}

std::optional<TText> DamagedBlock(const std::vector<std::string>& block, const TText& name) {
  std::string text;
  for (const std::string& line : block) text.append(line).push_back('\n');
  try {
    DecodeAvatar(text, name);
  } catch (...) {
    return CurrentExceptionText();
  }
  return std::nullopt;
}

namespace {

// The overlay's options, with what the script's overlay had where kept says.
TOverlayOptions KeptOverlay(std::string_view bytes, const TAppendRequest& request) {
  TOverlayOptions options = request.overlay;
  const TKept& kept = request.kept;
  if (!kept.position && !kept.interval && !kept.height) return options;
  TDecodedOverlay had;
  try {
    had = DecodeOverlay(bytes);
  } catch (const Exception&) {
    return options;  // none of ours, or not one to read: nothing to keep
  }
  if (const std::optional<TPosition> position = PositionOfCode(had.position); kept.position && position) {
    options.position = *position;
  }
  const std::optional<int> from = AssCentiseconds(had.from), to = AssCentiseconds(had.to);
  if (kept.interval && from && to && *from < *to) {
    options.from = *from;
    options.to = *to;
  }
  if (kept.height) {
    if (const std::optional<int> height = DrawnHeight(had)) options.height = height;
  }
  return options;
}

// The texts of the film's first avatar line, where kept says; the
// request's texts where the film has no avatar lines.
TLineText KeptText(std::string_view bytes, const TAppendRequest& request) {
  TLineText text = request.text;
  if (!request.kept.position && !request.kept.frames && !request.kept.time) return text;
  TAvatarLines had;
  try {
    had = FindAvatarLines(SplitSubtitle(bytes));
  } catch (const Exception&) {
    return text;
  }
  if (had.position.empty()) return text;
  if (request.kept.position) text.position = had.position;
  if (had.format == TSubtitleFormat::kFrameBased && request.kept.frames) text.frames = had.display;
  if (had.format == TSubtitleFormat::kTimeBased && request.kept.time) text.time = had.display;
  return text;
}

}  // namespace

TAppendPlan PlanAppend(const std::string& film, const TAppendRequest& request) {
  TAppendPlan plan{film, std::nullopt, std::string()};
  try {
    std::string bytes = ReadInputFile(film, TInputKinds::kRegularOnly);
    if (IsAssFileName(film)) {
      const TOverlayOptions overlay = KeptOverlay(bytes, request);
      plan.append = AppendOverlayTo(std::move(bytes), *request.picture, overlay);
    } else if (const TLineText text = request.make_blocks ? KeptText(bytes, request) : request.text;
               text.frames != request.text.frames || text.time != request.text.time ||
               text.position != request.text.position) {
      const TBlocks& own = request.make_blocks(text);
      plan.append = AppendLines(std::move(bytes), own.frame, own.time);
    } else {
      plan.append = AppendLines(std::move(bytes), *request.frame_block, *request.time_block);
    }
    const std::optional<port::TFileFacts> facts = port::FactsOf(film);
    plan.other_names = facts && facts->links > 1 ? facts->links - 1 : 0;
  } catch (...) {
    plan.problem = CurrentExceptionText();
  }
  return plan;
}

TAppendOutcome CarryOut(const TAppendPlan& plan, TBackup backup) {
  TAppendOutcome outcome;
  if (!plan.append) {
    outcome.problem = plan.problem;
    return outcome;
  }
  try {
    const TWrittenAppend written = WriteAppend(plan.film, *plan.append, backup);
    outcome.other_names = written.other_names;
    outcome.backup = written.backup;
    outcome.written = true;
  } catch (...) {
    outcome.problem = CurrentExceptionText();
  }
  return outcome;
}
