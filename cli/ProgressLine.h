// How far long work is, on a line of a terminal: drawn once the work has
// taken half a second, redrawn in place, wiped when it is done. Nothing is
// drawn where standard error is a file or a pipe: a log gets no progress.
#pragma once

#include <chrono>
#include <iosfwd>
#include <string>

#include "workflow/Append.h"

class TProgressLine {
 public:
  // shown: whether err is a terminal.
  TProgressLine(std::ostream& err, bool shown) : err_(err), shown_(shown) {}
  TProgressLine(const TProgressLine&) = delete;
  TProgressLine& operator=(const TProgressLine&) = delete;

  // The progress of one piece of work, what naming it ("film.txt: writing");
  // never cancels: Ctrl-C does that, leaving each film as it was.
  TProgress For(std::string what);

  // Wipes the line, if it was drawn: before anything else is said.
  void Wipe();

 private:
  std::ostream& err_;
  bool shown_;
  std::chrono::steady_clock::time_point start_{};
  size_t drawn_ = 0;  // the width of the line drawn
};
