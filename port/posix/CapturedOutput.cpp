/*
 * Swaps descriptor 2 for a temporary file and back; an open saved_ marks the redirection as
 * active, which makes Restore and Finish harmless to repeat.
 */
#include "port/CapturedOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace port {

TCapturedStandardError::TCapturedStandardError() noexcept {
  std::FILE* file = std::tmpfile();
  if (file == nullptr) return;
  // A duplicate outlives the fclose below, which would otherwise close the only descriptor.
  TFile capture(::fcntl(::fileno(file), F_DUPFD_CLOEXEC, 0));
  std::fclose(file);
  std::fflush(stderr);
  TFile saved(::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0));
  if (!capture.IsOpen() || !saved.IsOpen() || ::dup2(capture.Descriptor(), STDERR_FILENO) < 0) return;
  saved_ = std::move(saved);
  capture_ = std::move(capture);
}

TCapturedStandardError::~TCapturedStandardError() { Restore(); }

void TCapturedStandardError::Restore() noexcept {
  if (!saved_.IsOpen()) return;
  std::fflush(stderr);
  ::dup2(saved_.Descriptor(), STDERR_FILENO);
  saved_.Close();
}

std::string TCapturedStandardError::Finish() {
  if (!saved_.IsOpen()) return {};
  Restore();
  std::string kept(kMaxKept, '\0');
  // Read from offset 0, since the position shared with descriptor 2 stands after what was printed.
  const int64_t got = capture_.ReadAt(kept.data(), kept.size(), 0);
  kept.resize(got > 0 ? static_cast<size_t>(got) : 0);
  capture_.Close();
  return kept;
}

}  // namespace port
