/*
 * Builds a message's words by copying its pattern and replacing %1 to %9 with values, each worded
 * by the same call; a place without a value adds nothing.
 */
#include "text/Text.h"

std::string TText::In(const TTranslate& translate) const {
  if (pattern_ == nullptr) return value_;
  std::string pattern;
  if (translate) pattern = translate(pattern_);
  if (pattern.empty()) pattern = pattern_;
  std::string words;
  words.reserve(pattern.size());
  // One pass, so that a value holding "%2" is never read as a place.
  for (size_t at = 0; at < pattern.size(); ++at) {
    const char c = pattern[at];
    // A lone % or %0 is copied as it stands.
    if (c == '%' && at + 1 < pattern.size() && pattern[at + 1] >= '1' && pattern[at + 1] <= '9') {
      const size_t index = static_cast<size_t>(pattern[at + 1] - '1');
      if (index < values_.size()) words += values_[index].In(translate);
      ++at;
      continue;
    }
    words += c;
  }
  return words;
}
