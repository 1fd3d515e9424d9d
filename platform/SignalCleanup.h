// Temporary files and folders that must not outlive the program when it is
// ended by Ctrl-C, `kill` or a closed terminal (SIGINT, SIGTERM, SIGHUP).
//
// A program that wants this calls InstallSignalCleanup() once at start;
// whatever is registered then is removed by the signal handler, which then
// ends the program by the same signal. A folder is removed with the files
// directly inside it.
#pragma once

#include <signal.h>

#include <string>

void InstallSignalCleanup();

// Holds SIGINT, SIGTERM and SIGHUP back for as long as it lives, so that a
// file can be made and registered with no moment between the two when a
// signal would leave it behind. A signal that comes meanwhile is handled as
// soon as it ends.
class TSignalsHeld {
 public:
  TSignalsHeld() noexcept;
  ~TSignalsHeld();
  TSignalsHeld(const TSignalsHeld&) = delete;
  TSignalsHeld& operator=(const TSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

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
