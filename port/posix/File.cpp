#include "port/File.h"

#include "port/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "port/posix/FileKind.h"

namespace port {

namespace {

const TText kLockedReason = Said("The file is locked by another process");

// Takes an advisory lock on the whole file without waiting. Returns false
// when another holder's lock conflicts; where the file system (or the
// browser's files in memory) has no locks, the file goes unlocked.
bool LockWholeFile(int fd, TLock lock) {
  if (lock == TLock::kNone) return true;
  // Zeroed fields matter: start 0 with length 0 covers the file to its end however far it grows,
  // and open-file locks require l_pid to be 0.
  struct flock request {};
  request.l_type = lock == TLock::kShared ? F_RDLCK : F_WRLCK;
  request.l_whence = SEEK_SET;
  // This lock belongs to the opening, not the process, so two openings within one program can
  // conflict, and closing one does not drop the other's lock. Only EAGAIN and EACCES mean a
  // conflict; another error counts as success.
  return ::fcntl(fd, F_OFD_SETLK, &request) == 0 || (errno != EAGAIN && errno != EACCES);
}

// The text strerror_r gives: GNU's returns it (in the buffer or not),
// POSIX's (the browser's C library) an int and the text in the buffer.
[[maybe_unused]] std::string ErrorWords(const char* text, const char*) { return text; }
// Overload resolution on the return type of strerror_r picks the matching form, so the caller
// needs no platform test.
[[maybe_unused]] std::string ErrorWords(int result, const char* buffer) {
  return result == 0 ? buffer : "Unknown error";
}

}  // namespace

std::string LastErrorText() {
  const int error = errno;
  char buffer[256] = {};
  return ErrorWords(strerror_r(error, buffer, sizeof buffer), buffer);
}

TFile::~TFile() {
  if (fd_ >= 0) ::close(fd_);
}

// The source is left at -1, so only one of the two closes the descriptor.
TFile::TFile(TFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

TFile& TFile::operator=(TFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

TStatus TFile::OpenForReading(const std::string& path, TAccept accept, TLock lock, TFile* file) {
  const bool regular_only = accept == TAccept::kRegularOnly;
  // Without O_NONBLOCK, opening a FIFO that has no writer would hang here, before its kind could
  // be checked.
  TFile opened(::open(path.c_str(), O_RDONLY | O_CLOEXEC | (regular_only ? O_NONBLOCK : 0)));
  if (!opened.IsOpen()) return TStatus::Failed(TStatus::TStep::kOpen, LastErrorText());
  if (regular_only) {
    struct stat status {};
    if (::fstat(opened.fd_, &status) != 0) return TStatus::Failed(TStatus::TStep::kOpen, LastErrorText());
    if (!S_ISREG(status.st_mode)) {
      return TStatus::Failed(TStatus::TStep::kOpen, NotRegularFileText(KindOfMode(status.st_mode)));
    }
    // Reading a regular file never blocks; what follows reads as usual.
    ::fcntl(opened.fd_, F_SETFL, ::fcntl(opened.fd_, F_GETFL) & ~O_NONBLOCK);
  }
  if (!LockWholeFile(opened.fd_, lock)) return TStatus::Failed(TStatus::TStep::kOpen, kLockedReason);
  *file = std::move(opened);
  return TStatus();
}

TStatus TFile::StandardInput(TFile* file) {
  // The duplicate shares its position with the original, so bytes read through either are gone for
  // both.
  TFile input(::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0));
  if (!input.IsOpen()) return TStatus::Failed(TStatus::TStep::kOpen, LastErrorText());
  *file = std::move(input);
  return TStatus();
}

TStatus TFile::Create(const std::string& path, TFile* file) {
  // O_EXCL makes the open succeed only if this call created the file, which tells a new file from
  // one that needs truncating.
  TFile made(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (made.IsOpen()) {
    LockWholeFile(made.fd_, TLock::kExclusive);
    *file = std::move(made);
    return TStatus();
  }
  // Only a name already taken goes on to the second opening, whose O_CREAT covers the file being
  // removed between the two.
  if (errno != EEXIST) return TStatus::Failed(TStatus::TStep::kCreate, LastErrorText());
  // Truncate only once the lock is held, so that a file another Tressling
  // stream is reading is not cut short under it.
  TFile existing(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
  if (!existing.IsOpen()) return TStatus::Failed(TStatus::TStep::kCreate, LastErrorText());
  if (!LockWholeFile(existing.fd_, TLock::kExclusive)) return TStatus::Failed(TStatus::TStep::kCreate, kLockedReason);
  if (::ftruncate(existing.fd_, 0) != 0) return TStatus::Failed(TStatus::TStep::kCreate, LastErrorText());
  *file = std::move(existing);
  return TStatus();
}

TFileKind TFile::Kind() const {
  struct stat status {};
  if (::fstat(fd_, &status) != 0) return TFileKind::kOther;
  return KindOfMode(status.st_mode);
}

int64_t TFile::Size() const {
  struct stat status {};
  if (fd_ < 0 || ::fstat(fd_, &status) != 0) return -1;
  return status.st_size;
}

std::optional<TFileFacts> TFile::Facts() const {
  struct stat status {};
  if (fd_ < 0 || ::fstat(fd_, &status) != 0) return std::nullopt;
  return FactsOfStatus(status);
}

int64_t TFile::Read(void* buffer, size_t count) {
  auto* bytes = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < count) {
    // A pipe may give less than asked: for 10 bytes it can return 4, then 6, so the loop goes on
    // until the count is met or the end is reached.
    const ssize_t got = ::read(fd_, bytes + done, count - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      // An error discards the count, even when earlier passes have already put bytes in the
      // buffer.
      return -1;
    }
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<int64_t>(done);
}

int64_t TFile::ReadAt(void* buffer, size_t count, int64_t offset) {
  for (;;) {
    // Unlike Read, this returns after one successful pread, so the result may be short before the
    // end of the file.
    const ssize_t got = ::pread(fd_, buffer, count, offset);
    if (got < 0 && errno == EINTR) continue;
    return got;
  }
}

int64_t TFile::Write(const void* buffer, size_t count) {
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  size_t done = 0;
  while (done < count) {
    // With pieces of 1 MiB, 2.5 MiB takes at least three calls; a piece only partly taken is
    // continued from where it stopped.
    const ssize_t put = ::write(fd_, bytes + done, std::min(count - done, kLargestWrite));
    if (put < 0 && errno == EINTR) continue;
    // If the disk fills after the first MiB, the caller gets 1048576 and sees the failure by
    // comparing that with count.
    if (put <= 0) break;
    done += static_cast<size_t>(put);
  }
  return static_cast<int64_t>(done);
}

int64_t TFile::Seek(int64_t offset, TSeekFrom from) {
  const int whence = from == TSeekFrom::kBeginning ? SEEK_SET : from == TSeekFrom::kCurrent ? SEEK_CUR : SEEK_END;
  return ::lseek(fd_, offset, whence);
}

bool TFile::Truncate(int64_t size) { return fd_ >= 0 && ::ftruncate(fd_, size) == 0; }

bool TFile::Sync() { return ::fsync(fd_) == 0; }

bool TFile::SyncBefore(int64_t offset, int64_t end) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  // Waiting only for the part before offset leaves the disk busy with the
  // part after it while the next is written.
  if (offset > 0 && ::sync_file_range(fd_, 0, offset, SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE |
                                                          SYNC_FILE_RANGE_WAIT_AFTER) != 0) {
    return false;
  }
  return end <= offset || ::sync_file_range(fd_, offset, end - offset, SYNC_FILE_RANGE_WRITE) == 0;
#else
  (void)offset;
  (void)end;
  return Sync();
#endif
}

bool TFile::Close() {
  if (fd_ < 0) return true;
  // Forgetting the descriptor first keeps the destructor from closing it again, when its number
  // may already belong to another file. For the same reason an interrupted close is not retried
  // but counted as done.
  const int fd = std::exchange(fd_, -1);
  return ::close(fd) == 0 || errno == EINTR;
}

}  // namespace port
