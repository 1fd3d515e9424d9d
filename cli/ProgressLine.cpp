/*
 * Hands out a callback that redraws one line and keeps its width in drawn_ for Wipe to blank; the
 * callback holds this object's address and must not outlive it.
 */
#include "cli/ProgressLine.h"

#include <ostream>
#include <utility>

TProgress TProgressLine::For(std::string what) {
  if (!shown_) return nullptr;
  start_ = std::chrono::steady_clock::now();
  return [this, what = std::move(what)](uint64_t done, uint64_t total) {
    if (std::chrono::steady_clock::now() - start_ < std::chrono::milliseconds(500)) return true;
    const uint64_t percent = total == 0 ? 100 : done * 100 / total;
    const std::string line = "tressling-cli: " + what + " " + std::to_string(percent) + "%";
    err_ << '\r' << line;
    // A shorter line would leave the old one's tail: 28 characters after 30 need two spaces.
    if (line.size() < drawn_) err_ << std::string(drawn_ - line.size(), ' ') << '\r' << line;
    err_.flush();
    drawn_ = line.size();
    return true;
  };
}

void TProgressLine::Wipe() {
  if (drawn_ == 0) return;
  err_ << '\r' << std::string(drawn_, ' ') << '\r';
  err_.flush();
  drawn_ = 0;
}
