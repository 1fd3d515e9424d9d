// Temporary files and folders that must not outlive the program when it is
// ended by Ctrl-C, `kill` or a closed terminal (SIGINT, SIGTERM, SIGHUP).
//
// A program that wants this calls InstallSignalCleanup() once at start;
// whatever is registered then is removed by the signal handler, which then
// ends the program by the same signal. A folder is removed with the files
// directly inside it.
#pragma once

#include <string>
#include <string_view>

namespace port {

// interrupted: what the program says on standard error when the user stops
// it with Ctrl-C (or Ctrl-Break), after the cleanup; at most 255 bytes.
void InstallSignalCleanup(std::string_view interrupted = {});

// Registers path for removal on those signals for as long as it lives.
// Registration is a fixed table the handler can read safely; when it is
// full, the path is simply not registered.
class TRemoveOnSignal {
 public:
  explicit TRemoveOnSignal(const std::string& path) noexcept;
  ~TRemoveOnSignal();
  TRemoveOnSignal(const TRemoveOnSignal&) = delete;
  TRemoveOnSignal& operator=(const TRemoveOnSignal&) = delete;

 private:
  int slot_ = -1;
};

}  // namespace port
