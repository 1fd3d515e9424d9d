// The error classes of the platform layer. Every failure in Tressling is an
// exception derived from Exception and carries the exact words shown to the
// user, as a message any front end can put in its language (text/Text.h);
// messages hold values (names, numbers), never addresses.
#pragma once

#include <exception>
#include <string>

#include "port/Status.h"
#include "text/Text.h"

class Exception : public std::exception {
 public:
  explicit Exception(TText text) : text_(std::move(text)), message_(text_.English()) {}
  // The words in English, as the command line prints them.
  const std::string& Message() const noexcept { return message_; }
  // The words, for a front end that speaks another language.
  const TText& Text() const noexcept { return text_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  TText text_;
  std::string message_;
};

// Lack of memory. Every part of Tressling reports it through this class:
// buffers it allocates itself say which ("Out of memory while expanding
// memory stream"), anything else says "Out of memory".
class EOutOfMemory : public Exception {
 public:
  explicit EOutOfMemory(TText message = Said("Out of memory")) : Exception(std::move(message)) {}
};

class EStreamError : public Exception {
 public:
  using Exception::Exception;
};

// Raised by the write-all operation when a stream takes fewer bytes than offered.
class EWriteError : public EStreamError {
 public:
  EWriteError() : EStreamError(Said("Stream write error")) {}

 protected:
  explicit EWriteError(TText message) : EStreamError(std::move(message)) {}
};

// A write to a named file that the system refused:
// "Cannot write file "<full path>". <reason>"
class EFWriteError : public EWriteError {
 public:
  EFWriteError(const std::string& path, TText reason);
};

// Work on a file that the user stopped: the file is as it was.
class ECancelled : public Exception {
 public:
  explicit ECancelled(const std::string& path);
};

// A file that is no longer what was read, and so was not replaced:
// "<path> changed since it was read".
class EFileChanged : public Exception {
 public:
  explicit EFileChanged(const std::string& path);
};

// Raised by the read-all operation when a stream yields fewer bytes than asked.
class EReadError : public EStreamError {
 public:
  EReadError() : EStreamError(Said("Stream read error")) {}
};

// "Cannot open file "<full path>". <reason>"
class EFOpenError : public EStreamError {
 public:
  EFOpenError(const std::string& path, TText reason);
};

// "Cannot create file "<full path>". <reason>"
class EFCreateError : public EStreamError {
 public:
  EFCreateError(const std::string& path, TText reason);
};

// A picture file that cannot be read, or of a kind that is not known.
class EInvalidGraphic : public Exception {
 public:
  using Exception::Exception;
};

// Raises the error of the step that failed, naming path: EFOpenError,
// EFCreateError, EFWriteError, or EReadError. Does nothing on success.
void ThrowIfFailed(const port::TStatus& status, const std::string& path);

// The message of the exception being handled; call it only inside a catch
// block. Our exceptions give their text, running out of memory gives
// EOutOfMemory's, any other standard exception its what(), and anything
// else "Unknown error": whatever is thrown can be reported in words.
TText CurrentExceptionText() noexcept;
// The same in English.
std::string CurrentExceptionMessage() noexcept;
