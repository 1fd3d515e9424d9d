// While one lives, the console's Ctrl-C handler (see SignalCleanup.h) waits
// for it: a temporary name is never made or given up half-way while the
// handler removes what is registered. One thread may hold several.
#pragma once

#include <mutex>

namespace port {

std::recursive_mutex& CleanupMutex();

class TSignalsHeld {
 public:
  TSignalsHeld() : held_(CleanupMutex()) {}

 private:
  std::lock_guard<std::recursive_mutex> held_;
};

}  // namespace port
