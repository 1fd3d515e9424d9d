/*
 * Points descriptor 2 at a temporary file until Finish or the destructor restores it; saved_ >= 0
 * marks a running capture.
 */
#include "platform/CapturedOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

TCapturedStandardError::TCapturedStandardError() noexcept {
  std::FILE* file = std::tmpfile();
  if (file == nullptr) return;
  capture_ = ::dup(::fileno(file));
  std::fclose(file);
  // Text buffered earlier must still reach the old standard error.
  std::fflush(stderr);
  saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  if (capture_ < 0 || saved_ < 0 || ::dup2(capture_, STDERR_FILENO) < 0) {
    if (saved_ >= 0) ::close(saved_);
    if (capture_ >= 0) ::close(capture_);
    saved_ = capture_ = -1;
  }
}

TCapturedStandardError::~TCapturedStandardError() {
  Restore();
  if (capture_ >= 0) ::close(capture_);
}

void TCapturedStandardError::Restore() noexcept {
  if (saved_ < 0) return;
  // Buffered text belongs to the capture, so it is flushed before switching back.
  std::fflush(stderr);
  ::dup2(saved_, STDERR_FILENO);
  ::close(saved_);
  saved_ = -1;
}

std::string TCapturedStandardError::Finish() {
  if (saved_ < 0) return {};
  Restore();
  std::string kept(kMaxKept, '\0');
  // Reads from offset 0, since writing left the shared offset at the end.
  const ssize_t got = ::pread(capture_, kept.data(), kept.size(), 0);
  kept.resize(got > 0 ? static_cast<size_t>(got) : 0);
  ::close(capture_);
  capture_ = -1;
  return kept;
}
