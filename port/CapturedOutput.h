// Holding back what libraries print on standard error while they work, so
// that a program's own message comes first and alone. What was printed is
// kept for a caller that wants to show it (a --verbose run, say).
#pragma once

#include <string>

#include "port/File.h"

namespace port {

// Redirects standard error (descriptor 2) into an unnamed temporary file for
// as long as it lives, or until Finish. Not for use by two threads at once:
// the redirection is the whole process's. When the redirection cannot be
// made, nothing is held back and nothing is kept.
class TCapturedStandardError {
 public:
  TCapturedStandardError() noexcept;
  // Puts standard error back, what was printed being dropped.
  ~TCapturedStandardError();
  TCapturedStandardError(const TCapturedStandardError&) = delete;
  TCapturedStandardError& operator=(const TCapturedStandardError&) = delete;

  // Puts standard error back and returns what was printed meanwhile (at
  // most kMaxKept bytes of it). Later calls return nothing.
  std::string Finish();

  static constexpr size_t kMaxKept = 64 * 1024;

 private:
  void Restore() noexcept;

  TFile saved_;    // the real standard error, while it is redirected
  TFile capture_;  // the temporary file
};

}  // namespace port
