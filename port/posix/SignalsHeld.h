// Holds SIGINT, SIGTERM and SIGHUP back for as long as it lives, so that a
// file can be made and registered for removal with no moment between the
// two when a signal would leave it behind. A signal that comes meanwhile is
// handled as soon as it ends. For the POSIX side of the port alone.
#pragma once

#include <signal.h>

namespace port {

class TSignalsHeld {
 public:
  TSignalsHeld() noexcept;
  ~TSignalsHeld();
  TSignalsHeld(const TSignalsHeld&) = delete;
  TSignalsHeld& operator=(const TSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace port
