/*
 * Answers questions about the process, its terminal and its command line by direct POSIX calls,
 * keeping no state; where POSIX needs no work done, the arguments are handed back as they came or
 * nothing happens.
 */
#include "port/Process.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>

#include "port/File.h"

namespace port {

std::vector<std::string> ProgramArguments(int argc, char** argv) { return {argv, argv + argc}; }

void UseBinaryStandardStreams() {}

std::optional<int> OutputColumns() {
  struct winsize size {};
  // A terminal that does not know its size reports 0 columns; that counts as no width, as a file
  // or pipe does.
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return std::nullopt;
  return size.ws_col;
}

std::optional<int> ErrorColumns() {
  struct winsize size {};
  if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return std::nullopt;
  return size.ws_col;
}

bool ErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

std::vector<std::string> ExpandWildcards(std::vector<std::string> arguments) { return arguments; }

bool ConsoleIsOwn() { return false; }

void WaitForKey() {}

bool AsksForHelp(std::string_view argument) { return argument == "-?"; }

std::string ProgramFile() {
  std::error_code failed;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
  return failed ? std::string() : self.string();
}

std::string ReplaceProcess(const std::string& path, char** argv) {
  ::execv(path.c_str(), argv);
  // Reached only when execv fails: on success the new program has taken over and nothing returns.
  return LastErrorText();
}

}  // namespace port
