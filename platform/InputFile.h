// Reading a whole input file that comes from the user: a named file, or
// standard input for "-".
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "port/File.h"
#include "text/Text.h"

enum class TInputKinds {
  kRegularOnly,   // a regular file: anything else is refused before reading
  kFilesAndPipes, // a regular file, a FIFO or a pipe (standard input included)
};

// The most bytes read from one input; more is refused rather than held.
inline constexpr int64_t kMaxInputBytes = int64_t{1} << 30;

// An input opened and checked, not yet read.
class TInputFile {
 public:
  // Opens path, or standard input for "-". With kRegularOnly the file is
  // opened without blocking, so that a FIFO nobody writes to is refused
  // instead of hanging; devices, folders and sockets are always refused.
  // Raises EFOpenError ("Cannot open file "<full path>". <reason>", the
  // reason naming what else the file is) when the input cannot be had or is
  // of a kind not accepted, and EStreamError for standard input.
  TInputFile(const std::string& path, TInputKinds accepted);

  // The size of a regular file, as the system reported it at the opening;
  // -1 for a pipe.
  int64_t KnownSize() const { return size_; }

  // Reads to the end of the input, whatever size was known, so that pipes
  // and files that grow are read whole. Raises EReadError when reading
  // fails, and the opening's error for more than limit bytes. read, when
  // given, is told after each piece how many bytes are read; its answer
  // false stops the reading, raising ECancelled.
  using TRead = std::function<bool(uint64_t read)>;
  std::string ReadAll(int64_t limit = kMaxInputBytes, const TRead& read = nullptr);

  // Reads the next bytes into into, at most room (more than 0) of them, for
  // a reader that takes the input a piece at a time; 0 at the end. Raises as
  // ReadAll does, the limit counting every byte read so far, and read is
  // told as by ReadAll (once more at the end).
  size_t ReadSome(char* into, size_t room, int64_t limit = kMaxInputBytes, const TRead& read = nullptr);
  // How many bytes ReadSome and ReadAll have read.
  uint64_t BytesRead() const { return read_; }

  // The file, for a reader that reads it its own way.
  port::TFile& File() { return file_; }

 private:
  [[noreturn]] void Refuse(TText reason) const;
  [[noreturn]] void RefuseAsTooLarge(int64_t limit) const;

  std::string path_;
  port::TFile file_;
  int64_t size_ = -1;
  uint64_t read_ = 0;  // bytes read so far
};

// Opens and reads in one go (see TInputFile).
std::string ReadInputFile(const std::string& path, TInputKinds accepted, int64_t limit = kMaxInputBytes,
                          const TInputFile::TRead& read = nullptr);
