#include "port/Process.h"

#include <unistd.h>

#include <filesystem>

#include "port/File.h"

namespace port {

std::vector<std::string> ProgramArguments(int argc, char** argv) { return {argv, argv + argc}; }

void UseBinaryStandardStreams() {}

std::string ProgramFile() {
  std::error_code failed;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
  return failed ? std::string() : self.string();
}

std::string ReplaceProcess(const std::string& path, char** argv) {
  ::execv(path.c_str(), argv);
  return LastErrorText();
}

}  // namespace port
