#include "port/SignalCleanup.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <algorithm>
#include <cstring>

#include "port/posix/SignalsHeld.h"

namespace port {

namespace {

// The handler may only use what is safe in a signal handler: the table is
// plain memory, each slot published by its flag once its path is written.
struct Slot {
  std::atomic<bool> used{false};
  char path[PATH_MAX] = {};
};
constexpr int kSlots = 16;
Slot slots[kSlots];

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Removes the files directly inside the folder at path (by raw directory
// reads, which allocate nothing), then the folder; for a file, the file.
void Remove(const char* path) {
  if (::unlink(path) == 0) return;
  const int folder = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder >= 0) {
    alignas(8) char entries[4096];
    for (;;) {
      const long got = ::syscall(SYS_getdents64, folder, entries, sizeof entries);
      if (got <= 0) break;
      for (long at = 0; at < got;) {
        struct Entry {
          uint64_t inode;
          int64_t offset;
          unsigned short length;
          unsigned char type;
          char name[1];
        };
        const auto* entry = reinterpret_cast<const Entry*>(entries + at);
        if (std::strcmp(entry->name, ".") != 0 && std::strcmp(entry->name, "..") != 0) {
          ::unlinkat(folder, entry->name, 0);
        }
        at += entry->length;
      }
    }
    ::close(folder);
  }
  ::rmdir(path);
}

// What is said on SIGINT: written once at install, read by the handler.
char interrupted_words[256];
size_t interrupted_size = 0;

void OnSignal(int signal_number) {
  for (Slot& slot : slots) {
    if (slot.used.load(std::memory_order_acquire)) Remove(slot.path);
  }
  if (signal_number == SIGINT && interrupted_size > 0) {
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, interrupted_words, interrupted_size);
  }
  // End as the signal would have ended the program without us.
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

}  // namespace

TSignalsHeld::TSignalsHeld() noexcept {
  sigset_t held;
  sigemptyset(&held);
  for (const int signal_number : kSignals) sigaddset(&held, signal_number);
  pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

TSignalsHeld::~TSignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

void InstallSignalCleanup(std::string_view interrupted) {
  interrupted_size = std::min(interrupted.size(), sizeof interrupted_words);
  std::memcpy(interrupted_words, interrupted.data(), interrupted_size);
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal_number : kSignals) sigaddset(&action.sa_mask, signal_number);
  for (const int signal_number : kSignals) {
    struct sigaction previous {};
    // A signal the caller's parent chose to ignore stays ignored.
    if (sigaction(signal_number, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    sigaction(signal_number, &action, nullptr);
  }
}

TRemoveOnSignal::TRemoveOnSignal(const std::string& path) noexcept {
  if (path.size() >= PATH_MAX) return;
  for (int i = 0; i < kSlots; ++i) {
    Slot& slot = slots[i];
    if (slot.used.load(std::memory_order_relaxed)) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.used.store(true, std::memory_order_release);
    slot_ = i;
    return;
  }
}

TRemoveOnSignal::~TRemoveOnSignal() {
  if (slot_ >= 0) slots[slot_].used.store(false, std::memory_order_release);
}

}  // namespace port
