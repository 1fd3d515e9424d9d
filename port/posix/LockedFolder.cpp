#include "port/LockedFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "port/posix/SignalsHeld.h"

namespace port {

namespace {

constexpr char kPrefix[] = "tressling-work-";
constexpr size_t kUniqueLength = 6;  // the letters mkdtemp puts for "XXXXXX"

// Whether a name is one that this program gives its folders.
bool IsOurName(const char* name) {
  const size_t prefix = sizeof kPrefix - 1;
  if (std::strncmp(name, kPrefix, prefix) != 0 || std::strlen(name) != prefix + kUniqueLength) return false;
  for (const char* c = name + prefix; *c != '\0'; ++c) {
    if (!std::isalnum(static_cast<unsigned char>(*c))) return false;
  }
  return true;
}

// Opens a folder without following a link, for locking it.
TFile OpenFolder(int parent, const char* name) {
  return TFile(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

}  // namespace

std::string TLockedFolder::SystemTemporaryFolder() {
  const char* tmpdir = std::getenv("TMPDIR");
  return tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
}

TStatus TLockedFolder::Make(const std::string& parent, std::unique_ptr<TLockedFolder>* folder) {
  // Another run may take a folder for abandoned in the moment between its
  // making and its locking: then it is gone, and another one is made.
  for (;;) {
    std::string pattern = parent + "/" + kPrefix + "XXXXXX";
    const TSignalsHeld held;
    // mkdtemp makes the folder with rights 0700.
    if (::mkdtemp(pattern.data()) == nullptr) {
      return TStatus::Failed(TStatus::TStep::kCreate, LastErrorText());
    }
    TFile lock = OpenFolder(AT_FDCWD, pattern.c_str());
    if (!lock.IsOpen()) {
      if (errno == ENOENT) continue;  // taken for abandoned, and removed, already
      return TStatus::Failed(TStatus::TStep::kCreate, LastErrorText());
    }
    struct stat opened {};
    struct stat named {};
    if (::flock(lock.Descriptor(), LOCK_EX | LOCK_NB) == 0 && ::fstat(lock.Descriptor(), &opened) == 0 &&
        ::stat(pattern.c_str(), &named) == 0 && opened.st_ino == named.st_ino && opened.st_dev == named.st_dev) {
      folder->reset(new TLockedFolder(std::move(pattern), std::move(lock)));
      return TStatus();
    }
  }
}

TLockedFolder::~TLockedFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

int TLockedFolder::RemoveAbandoned(const std::string& parent) {
  const int folder = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return 0;
  // The listing owns the descriptor from here on.
  DIR* entries = ::fdopendir(folder);
  if (entries == nullptr) {
    ::close(folder);
    return 0;
  }
  int removed = 0;
  while (const dirent* entry = ::readdir(entries)) {
    if (!IsOurName(entry->d_name)) continue;
    const TFile lock = OpenFolder(folder, entry->d_name);
    if (!lock.IsOpen()) continue;
    struct stat status {};
    // Locked by a run that is still going: its lock is released only when
    // that run's process ends, however it ends.
    if (::fstat(lock.Descriptor(), &status) == 0 && status.st_uid == ::geteuid() &&
        ::flock(lock.Descriptor(), LOCK_EX | LOCK_NB) == 0) {
      std::error_code failed;
      std::filesystem::remove_all(parent + "/" + entry->d_name, failed);
      removed += failed ? 0 : 1;
    }
  }
  ::closedir(entries);
  return removed;
}

}  // namespace port
