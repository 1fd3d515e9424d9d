#include "port/SignalCleanup.h"

#include "port/posix/SignalsHeld.h"

namespace port {

// A page has no signals to clean up after: when it is closed, its files in
// memory go with it.
void InstallSignalCleanup(std::string_view) {}

TRemoveOnSignal::TRemoveOnSignal(const std::string&) noexcept {}

TRemoveOnSignal::~TRemoveOnSignal() { static_cast<void>(slot_); }

TSignalsHeld::TSignalsHeld() noexcept { static_cast<void>(previous_); }

TSignalsHeld::~TSignalsHeld() = default;

}  // namespace port
