#include "platform/WorkingDirectory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/Exception.h"

namespace {

constexpr char kPrefix[] = "tressling-work-";
constexpr size_t kUniqueLength = 6;  // the letters mkdtemp puts for "XXXXXX"

std::string SystemTemporaryFolder() {
  const char* tmpdir = std::getenv("TMPDIR");
  return tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
}

// Whether a name is one that this program gives its directories.
bool IsOurName(const char* name) {
  const size_t prefix = sizeof kPrefix - 1;
  if (std::strncmp(name, kPrefix, prefix) != 0 || std::strlen(name) != prefix + kUniqueLength) return false;
  for (const char* c = name + prefix; *c != '\0'; ++c) {
    if (!std::isalnum(static_cast<unsigned char>(*c))) return false;
  }
  return true;
}

// Opens a directory without following a link, for locking it.
int OpenDirectory(int parent, const char* name) {
  return ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

}  // namespace

const TWorkingDirectory& TWorkingDirectory::ForThisRun() {
  static const TWorkingDirectory directory([] {
    const std::string parent = SystemTemporaryFolder();
    RemoveAbandoned(parent);
    return parent;
  }());
  return directory;
}

TWorkingDirectory::TWorkingDirectory(const std::string& parent) {
  // Another run may take a directory for abandoned in the moment between its
  // making and its locking: then it is gone, and another one is made.
  for (;;) {
    std::string pattern = parent + "/" + kPrefix + "XXXXXX";
    const TSignalsHeld held;
    // mkdtemp makes the directory with rights 0700.
    if (mkdtemp(pattern.data()) == nullptr) throw EFCreateError(pattern, SystemErrorText(errno));
    const int lock = OpenDirectory(AT_FDCWD, pattern.c_str());
    struct stat opened {};
    struct stat named {};
    if (lock >= 0 && ::flock(lock, LOCK_EX | LOCK_NB) == 0 && ::fstat(lock, &opened) == 0 &&
        ::stat(pattern.c_str(), &named) == 0 && opened.st_ino == named.st_ino && opened.st_dev == named.st_dev) {
      path_ = pattern;
      lock_ = lock;
      cleanup_ = std::make_unique<TRemoveOnSignal>(path_);
      return;
    }
    if (lock < 0) throw EFCreateError(pattern, SystemErrorText(errno));
    ::close(lock);
  }
}

TWorkingDirectory::~TWorkingDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
  ::close(lock_);
}

int TWorkingDirectory::RemoveAbandoned(const std::string& parent) {
  const int folder = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return 0;
  DIR* entries = ::fdopendir(folder);
  if (entries == nullptr) {
    ::close(folder);
    return 0;
  }
  int removed = 0;
  while (const dirent* entry = ::readdir(entries)) {
    if (!IsOurName(entry->d_name)) continue;
    const int lock = OpenDirectory(folder, entry->d_name);
    if (lock < 0) continue;
    struct stat status {};
    // Locked by a run that is still going: its lock is released only when
    // that run's process ends, however it ends.
    if (::fstat(lock, &status) == 0 && status.st_uid == ::geteuid() && ::flock(lock, LOCK_EX | LOCK_NB) == 0) {
      std::error_code failed;
      std::filesystem::remove_all(parent + "/" + entry->d_name, failed);
      removed += failed ? 0 : 1;
    }
    ::close(lock);
  }
  ::closedir(entries);
  return removed;
}

void DeleteFileIgnoringResult(const std::string& file_name) noexcept { std::remove(file_name.c_str()); }
