#include "platform/WorkingDirectory.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/Exception.h"

namespace {

std::string SystemTemporaryFolder() {
  const char* tmpdir = std::getenv("TMPDIR");
  return tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
}

}  // namespace

const TWorkingDirectory& TWorkingDirectory::ForThisRun() {
  static const TWorkingDirectory directory(SystemTemporaryFolder());
  return directory;
}

TWorkingDirectory::TWorkingDirectory(const std::string& parent) {
  std::string pattern = parent + "/tressling-XXXXXX";
  const TSignalsHeld held;
  // mkdtemp makes the directory with rights 0700.
  if (mkdtemp(pattern.data()) == nullptr) throw EFCreateError(pattern, SystemErrorText(errno));
  path_ = pattern;
  cleanup_ = std::make_unique<TRemoveOnSignal>(path_);
}

TWorkingDirectory::~TWorkingDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void DeleteFileIgnoringResult(const std::string& file_name) noexcept { std::remove(file_name.c_str()); }
