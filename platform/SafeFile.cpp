#include "platform/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>

#include "platform/Exception.h"
#include "platform/FileStream.h"
#include "platform/Paths.h"
#include "platform/SignalCleanup.h"

namespace {

// Writes everything and flushes it to the disk; false with errno set when
// the system refuses.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), std::min(bytes.size(), kLargestWrite));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(put));
  }
  return ::fsync(fd) == 0;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The file a path names once its links are followed: the path itself when
// there is nothing there yet. Refuses what cannot be replaced by a file.
std::string ReplaceableTarget(const std::string& path, struct stat& status, bool& exists) {
  exists = false;
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0) {
    if (errno == ENOENT) return path;
    throw EFWriteError(path, SystemErrorText(errno));
  }
  if (::stat(path.c_str(), &status) != 0) {
    throw EFWriteError(path, "The symbolic link leads to no file (" + SystemErrorText(errno) + ")");
  }
  if (!S_ISREG(status.st_mode)) throw EFWriteError(path, NotRegularFileText(status.st_mode));
  // The check that writing in place would make: the caller's own rights.
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) throw EFWriteError(path, SystemErrorText(errno));
  exists = true;
  if (!S_ISLNK(link.st_mode)) return path;
  const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
  if (!resolved) throw EFWriteError(path, SystemErrorText(errno));
  return resolved.get();
}

// Flushes a folder's entries to the disk, so that a rename or a new name in
// it survives a power loss.
void FlushFolder(const std::string& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

constexpr char kNameLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// The file being written, until it takes the place of the one it replaces.
// Where the file system offers unnamed files, it has no name until it is
// complete, so that nothing, not even SIGKILL or a power loss, can leave it
// behind; elsewhere it is a hidden file beside the target, removed on every
// failure and on the cleanup signals.
class TNewVersion {
 public:
  explicit TNewVersion(const std::string& path)
      : folder_(std::string(ExtractFilePath(path))),
        name_(folder_ + "." + std::string(ExtractFileName(path)) + ".tressling-XXXXXX") {
    fd_ = ::open(folder_.empty() ? "." : folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd_ >= 0) return;
    const TSignalsHeld held;
    fd_ = ::mkstemp(name_.data());
    if (fd_ < 0) throw EFCreateError(path, SystemErrorText(errno));
    named_ = true;
    cleanup_.emplace(name_);
  }
  ~TNewVersion() {
    if (fd_ >= 0) ::close(fd_);
    if (named_) std::remove(name_.c_str());
  }
  TNewVersion(const TNewVersion&) = delete;
  TNewVersion& operator=(const TNewVersion&) = delete;

  int Handle() const { return fd_; }

  // Closes the file; false with errno set when the system reports that
  // its data could not be stored.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

  // Puts the written file in path's place in one step. The unnamed file
  // gets a hidden name first, which it keeps only for the moment until
  // the rename. Raises EFWriteError.
  void Replace(const std::string& path) {
    if (!named_) {
      const TSignalsHeld held;
      const std::string descriptor = "/proc/self/fd/" + std::to_string(fd_);
      const std::string pattern = name_;
      std::random_device random;
      for (int tries = 0;; ++tries) {
        name_ = pattern.substr(0, pattern.size() - 6);
        for (int i = 0; i < 6; ++i) name_ += kNameLetters[random() % (sizeof kNameLetters - 1)];
        if (::linkat(AT_FDCWD, descriptor.c_str(), AT_FDCWD, name_.c_str(), AT_SYMLINK_FOLLOW) == 0) break;
        if (errno != EEXIST || tries == 100) throw EFWriteError(path, SystemErrorText(errno));
      }
      named_ = true;
      cleanup_.emplace(name_);
    }
    if (!Close()) throw EFWriteError(path, SystemErrorText(errno));
    if (::rename(name_.c_str(), path.c_str()) != 0) throw EFWriteError(path, SystemErrorText(errno));
    named_ = false;
    FlushFolder(folder_);
  }

 private:
  std::string folder_;
  std::string name_;
  int fd_ = -1;
  bool named_ = false;
  std::optional<TRemoveOnSignal> cleanup_;
};

}  // namespace

void ReplaceFile(const std::string& link_or_path, std::string_view bytes, std::optional<mode_t> mode) {
  struct stat original {};
  bool exists = false;
  const std::string path = ReplaceableTarget(link_or_path, original, exists);
  TNewVersion file(path);
  // The owner can only be kept by whoever may give files away; for anyone
  // else the new file is theirs, as any edit would make it.
  if (exists && !mode && ::fchown(file.Handle(), original.st_uid, original.st_gid) != 0) errno = 0;
  const mode_t permissions = mode ? *mode : exists ? original.st_mode & 07777 : NewFileMode();
  if (::fchmod(file.Handle(), permissions) != 0 || !WriteAll(file.Handle(), bytes)) {
    throw EFWriteError(path, SystemErrorText(errno));
  }
  file.Replace(path);
}

void CheckReplaceable(const std::string& path) {
  struct stat status {};
  bool exists = false;
  ReplaceableTarget(path, status, exists);
}

void CreateNewFile(const std::string& path, std::string_view bytes) {
  std::optional<TRemoveOnSignal> cleanup;
  int fd = -1;
  {
    const TSignalsHeld held;
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) cleanup.emplace(path);
  }
  if (fd < 0) throw EFCreateError(path, SystemErrorText(errno));
  const bool written = WriteAll(fd, bytes);
  const int error = errno;
  if (::close(fd) != 0 || !written) {
    std::remove(path.c_str());
    throw EFWriteError(path, SystemErrorText(written ? EIO : error));
  }
}
