#include "platform/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/Exception.h"
#include "platform/Paths.h"
#include "platform/SignalCleanup.h"

namespace {

// Writes everything and flushes it to the disk; false with errno set when
// the system refuses.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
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
  if (!S_ISREG(status.st_mode)) throw EFWriteError(path, "Not a regular file");
  // The check that writing in place would make: the caller's own rights.
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) throw EFWriteError(path, SystemErrorText(errno));
  exists = true;
  if (!S_ISLNK(link.st_mode)) return path;
  const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
  if (!resolved) throw EFWriteError(path, SystemErrorText(errno));
  return resolved.get();
}

}  // namespace

void ReplaceFile(const std::string& link_or_path, std::string_view bytes, std::optional<mode_t> mode) {
  struct stat original {};
  bool exists = false;
  const std::string path = ReplaceableTarget(link_or_path, original, exists);
  std::string temporary = std::string(ExtractFilePath(path)) + "." + std::string(ExtractFileName(path)) +
                          ".tressling-XXXXXX";
  std::optional<TRemoveOnSignal> cleanup;
  int fd = -1;
  {
    const TSignalsHeld held;
    fd = ::mkstemp(temporary.data());
    if (fd >= 0) cleanup.emplace(temporary);
  }
  if (fd < 0) throw EFCreateError(path, SystemErrorText(errno));
  // The owner can only be kept by whoever may give files away; for anyone
  // else the new file is theirs, as any edit would make it.
  if (exists && !mode && ::fchown(fd, original.st_uid, original.st_gid) != 0) errno = 0;
  const mode_t permissions = mode ? *mode : exists ? original.st_mode & 07777 : NewFileMode();
  const bool written = ::fchmod(fd, permissions) == 0 && WriteAll(fd, bytes);
  const int error = errno;
  if (::close(fd) != 0 || !written) {
    std::remove(temporary.c_str());
    throw EFWriteError(path, SystemErrorText(written ? EIO : error));
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int rename_error = errno;
    std::remove(temporary.c_str());
    throw EFWriteError(path, SystemErrorText(rename_error));
  }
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
