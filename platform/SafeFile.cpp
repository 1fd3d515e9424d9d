#include "platform/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/Exception.h"
#include "platform/Paths.h"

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

[[noreturn]] void WriteFailed(const std::string& path, int error) {
  throw EFWriteError(path, SystemErrorText(error));
}

}  // namespace

void ReplaceFile(const std::string& link_or_path, std::string_view bytes) {
  std::error_code error_code;
  const std::filesystem::path resolved = std::filesystem::canonical(link_or_path, error_code);
  const std::string path = error_code ? link_or_path : resolved.string();
  const std::string folder(ExtractFilePath(path));
  std::string temporary = (folder.empty() ? std::string() : folder) + "." +
                          std::string(ExtractFileName(path)) + ".tressling-XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) throw EFCreateError(temporary, SystemErrorText(errno));
  struct stat original {};
  const bool exists = ::stat(path.c_str(), &original) == 0;
  // The owner can only be kept by whoever may give files away; for anyone
  // else the new file is theirs, as any edit would make it.
  if (exists && ::fchown(fd, original.st_uid, original.st_gid) != 0) errno = 0;
  const bool written = (!exists || ::fchmod(fd, original.st_mode & 07777) == 0) && WriteAll(fd, bytes);
  const int error = errno;
  if (::close(fd) != 0 || !written) {
    std::remove(temporary.c_str());
    WriteFailed(path, written ? EIO : error);
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int rename_error = errno;
    std::remove(temporary.c_str());
    WriteFailed(path, rename_error);
  }
}

void CreateNewFile(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) throw EFCreateError(path, SystemErrorText(errno));
  const bool written = WriteAll(fd, bytes);
  const int error = errno;
  if (::close(fd) != 0 || !written) {
    std::remove(path.c_str());
    WriteFailed(path, written ? EIO : error);
  }
}
