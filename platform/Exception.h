// The error classes of the platform layer. Every failure in Tressling is an
// exception derived from Exception and carries the exact text shown to the
// user; messages hold values (names, numbers), never addresses.
#pragma once

#include <exception>
#include <string>

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// Lack of memory for a buffer the platform layer allocates itself.
class EOutOfMemory : public Exception {
 public:
  EOutOfMemory() : Exception("Out of memory") {}
};

class EStreamError : public Exception {
 public:
  using Exception::Exception;
};

// Raised by the write-all operation when a stream takes fewer bytes than offered.
class EWriteError : public EStreamError {
 public:
  EWriteError() : EStreamError("Stream write error") {}
};

// Raised by the read-all operation when a stream yields fewer bytes than asked.
class EReadError : public EStreamError {
 public:
  EReadError() : EStreamError("Stream read error") {}
};

// "Cannot open file "<full path>". <reason>"
class EFOpenError : public EStreamError {
 public:
  EFOpenError(const std::string& path, const std::string& reason);
};

// "Cannot create file "<full path>". <reason>"
class EFCreateError : public EStreamError {
 public:
  EFCreateError(const std::string& path, const std::string& reason);
};

// A picture file that cannot be read, or of a kind that is not known.
class EInvalidGraphic : public Exception {
 public:
  using Exception::Exception;
};

// The system's text for an errno value, e.g. "No such file or directory".
std::string SystemErrorText(int error_number);
