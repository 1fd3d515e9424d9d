// Running a program as a process of its own, so that its time and peak
// memory are its own: what a user who runs it once meets.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

struct TProcessRun {
  int exit_code = -1;  // -1 when ended by a signal
  double seconds = 0;  // wall-clock time from start to exit
  long peak_bytes = 0; // peak resident memory
};

// Runs program with args, its output thrown away. By fork, not posix_spawn:
// a child that shares the parent's memory until it starts the program would
// inherit the parent's peak as its own.
inline TProcessRun RunProcess(const std::string& program, std::vector<std::string> args) {
  args.insert(args.begin(), program);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) std::abort();
  if (pid == 0) {
    const int nowhere = open("/dev/null", O_WRONLY);
    dup2(nowhere, STDOUT_FILENO);
    dup2(nowhere, STDERR_FILENO);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  TProcessRun run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.peak_bytes = usage.ru_maxrss * 1024;
  return run;
}

// The middle value: what alternating runs are compared by.
inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}
