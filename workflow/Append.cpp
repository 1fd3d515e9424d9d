#include "workflow/Append.h"

#include <algorithm>
#include <map>
#include <utility>

#include "avatar/SubtitleDecode.h"
#include "platform/Exception.h"
#include "port/Files.h"
#include "workflow/Names.h"

bool AnyTakesLines(const std::vector<std::string>& films) {
  return std::any_of(films.begin(), films.end(), [](const std::string& film) { return !IsAssFileName(film); });
}

std::optional<std::string> FilmNamedTwice(const std::vector<std::string>& films) {
  std::map<std::pair<uint64_t, uint64_t>, std::string> seen;
  for (const std::string& film : films) {
    const std::optional<port::TFileFacts> facts = port::FactsOf(film);
    if (!facts) continue;  // reported when it is read
    const auto [earlier, fresh] = seen.emplace(std::pair(facts->device, facts->inode), film);
    if (!fresh) return film + " is the same file as " + earlier->second + "; name each file once";
  }
  return std::nullopt;
}

std::optional<std::string> DamagedBlock(const std::vector<std::string>& block, const std::string& name) {
  std::string text;
  for (const std::string& line : block) text.append(line).push_back('\n');
  try {
    DecodeAvatar(text, name);
  } catch (...) {
    return CurrentExceptionMessage();
  }
  return std::nullopt;
}

TAppendPlan PlanAppend(const std::string& film, const TAppendRequest& request) {
  TAppendPlan plan{film, std::nullopt, std::string()};
  try {
    if (IsAssFileName(film)) {
      plan.append = PrepareOverlayAppend(film, *request.picture, request.overlay);
    } else {
      plan.append = PrepareAppend(film, *request.frame_block, *request.time_block);
    }
  } catch (...) {
    plan.problem = CurrentExceptionMessage();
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
    outcome.other_names = WriteAppend(plan.film, *plan.append, backup);
    outcome.written = true;
  } catch (...) {
    outcome.problem = CurrentExceptionMessage();
  }
  return outcome;
}
