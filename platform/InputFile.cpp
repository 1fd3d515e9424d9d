#include "platform/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/Exception.h"

namespace {

// Closes the descriptor on every path; standard input is left open.
class Descriptor {
 public:
  explicit Descriptor(int fd, bool owned) : fd_(fd), owned_(owned) {}
  ~Descriptor() {
    if (owned_ && fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
  bool owned_;
};

}  // namespace

int OpenRegularFile(const std::string& path, int64_t* size) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throw EFOpenError(path, SystemErrorText(errno));
  struct stat status {};
  const bool known = ::fstat(fd, &status) == 0;
  if (!known || !S_ISREG(status.st_mode)) {
    const std::string reason = known ? NotRegularFileText(status.st_mode) : SystemErrorText(errno);
    ::close(fd);
    throw EFOpenError(path, reason);
  }
  // Reading a regular file never blocks; what follows reads as usual.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (size != nullptr) *size = status.st_size;
  return fd;
}

std::string ReadInputFile(const std::string& path, TInputKinds accepted, int64_t limit) {
  const bool standard_input = path == "-";
  // Only regular files wanted: open without blocking, so that a FIFO
  // nobody writes to is refused at once. Pipes wanted: wait for a writer.
  const int flags = O_RDONLY | O_CLOEXEC | (accepted == TInputKinds::kRegularOnly ? O_NONBLOCK : 0);
  const Descriptor file(standard_input ? STDIN_FILENO : ::open(path.c_str(), flags), !standard_input);
  auto refuse = [&](const std::string& reason) -> void {
    if (standard_input) throw EStreamError("Cannot read standard input. " + reason);
    throw EFOpenError(path, reason);
  };
  if (file.Get() < 0) refuse(SystemErrorText(errno));
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) refuse(SystemErrorText(errno));
  const bool regular = S_ISREG(status.st_mode), pipe = S_ISFIFO(status.st_mode);
  if (!regular && (accepted == TInputKinds::kRegularOnly || !pipe)) refuse(NotRegularFileText(status.st_mode));

  std::string bytes;
  if (regular && status.st_size > limit) refuse("It holds more than " + std::to_string(limit) + " bytes");
  if (regular) bytes.reserve(static_cast<size_t>(status.st_size));
  char chunk[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(file.Get(), chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw EReadError();
    }
    if (got == 0) break;
    if (static_cast<int64_t>(bytes.size()) + got > limit) {
      refuse("It holds more than " + std::to_string(limit) + " bytes");
    }
    bytes.append(chunk, static_cast<size_t>(got));
  }
  return bytes;
}
