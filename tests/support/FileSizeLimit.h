// A full disk, as POSIX lets a test have one.
#pragma once

#include <sys/resource.h>

#include <csignal>

// Runs action with the process's file size limit lowered to bytes, so that
// the system refuses writes beyond it as a full disk would, and returns what
// action returns. The limit and the signal it raises are restored after.
template <typename F>
auto WithFileSizeLimit(rlim_t bytes, F&& action) {
  struct rlimit saved {};
  getrlimit(RLIMIT_FSIZE, &saved);
  const auto previous_handler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &small);
  struct Restore {
    rlimit limit;
    decltype(previous_handler) handler;
    ~Restore() {
      setrlimit(RLIMIT_FSIZE, &limit);
      signal(SIGXFSZ, handler);
    }
  } restore{saved, previous_handler};
  return action();
}
