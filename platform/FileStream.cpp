#include "platform/FileStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/Exception.h"
#include "platform/InputFile.h"

namespace {

const char kLockedReason[] = "The file is locked by another process";

// Takes an advisory lock on the whole file without waiting. Returns false
// when another holder's lock conflicts.
bool LockWholeFile(int fd, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;
  return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

}  // namespace

TFileStream::TFileStream(const std::string& file_name, TFileMode mode, TShareMode share)
    : file_name_(file_name) {
  if (mode == TFileMode::fmCreate) {
    // A file made new is never truncated: some file systems flush a file
    // that was truncated to nothing as soon as it is closed, and the
    // regeneration's temporary files would then reach the disk.
    fd_ = ::open(file_name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      LockWholeFile(fd_, F_WRLCK);
      return;
    }
    if (errno != EEXIST) throw EFCreateError(file_name, SystemErrorText(errno));
    // Truncate only once the lock is held, so that a file another Tressling
    // stream is reading is not cut short under it.
    fd_ = ::open(file_name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) throw EFCreateError(file_name, SystemErrorText(errno));
    if (!LockWholeFile(fd_, F_WRLCK)) {
      ::close(fd_);
      throw EFCreateError(file_name, kLockedReason);
    }
    if (::ftruncate(fd_, 0) != 0) {
      const int error = errno;
      ::close(fd_);
      throw EFCreateError(file_name, SystemErrorText(error));
    }
    return;
  }
  fd_ = OpenRegularFile(file_name);
  if (share == TShareMode::fmShareDenyWrite && !LockWholeFile(fd_, F_RDLCK)) {
    ::close(fd_);
    throw EFOpenError(file_name, kLockedReason);
  }
}

TFileStream::~TFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

void TFileStream::Close() {
  if (fd_ < 0) return;
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) throw EWriteError();
}

void TFileStream::WriteBufferAndClose(const void* buffer, int64_t count) {
  try {
    WriteBuffer(buffer, count);
    Close();
  } catch (...) {
    Discard();
    throw;
  }
}

void TFileStream::Discard() noexcept {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  std::remove(file_name_.c_str());
}

int64_t TFileStream::GetSize() {
  struct stat status {};
  if (fd_ < 0 || ::fstat(fd_, &status) != 0) return TStream::GetSize();
  return status.st_size;
}

void TFileStream::SetSize(int64_t new_size) {
  if (fd_ < 0 || ::ftruncate(fd_, new_size) != 0) throw EWriteError();
}

int32_t TFileStream::Read(void* buffer, int32_t count) {
  auto* bytes = static_cast<uint8_t*>(buffer);
  int32_t done = 0;
  while (done < count) {
    const ssize_t got = ::read(fd_, bytes + done, static_cast<size_t>(count - done));
    if (got < 0) {
      if (errno == EINTR) continue;
      throw EReadError();
    }
    if (got == 0) break;
    done += static_cast<int32_t>(got);
  }
  return done;
}

int32_t TFileStream::Write(const void* buffer, int32_t count) {
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  int32_t done = 0;
  while (done < count) {
    const ssize_t put = ::write(fd_, bytes + done, std::min(static_cast<size_t>(count - done), kLargestWrite));
    if (put < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (put == 0) break;
    done += static_cast<int32_t>(put);
  }
  return done;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  int whence = SEEK_SET;
  if (origin == TSeekOrigin::soCurrent) whence = SEEK_CUR;
  if (origin == TSeekOrigin::soEnd) whence = SEEK_END;
  return ::lseek(fd_, offset, whence);
}
