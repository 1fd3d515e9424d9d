// Reading a whole input file that comes from the user: a named file, or
// standard input for "-".
#pragma once

#include <cstdint>
#include <string>

enum class TInputKinds {
  kRegularOnly,   // a regular file: anything else is refused before reading
  kFilesAndPipes, // a regular file, a FIFO or a pipe (standard input included)
};

// The most bytes read from one input; more is refused rather than held.
inline constexpr int64_t kMaxInputBytes = int64_t{1} << 30;

// Opens path for reading, refusing at once anything but a regular file: a
// FIFO is not waited on. Raises EFOpenError with the system's reason or with
// what else the file is (NotRegularFileText). Returns the descriptor, which
// the caller closes; the file's size goes to size when asked for.
int OpenRegularFile(const std::string& path, int64_t* size = nullptr);

// Reads to the end of the input, whatever size the system reported at the
// start, so that pipes and files that grow are read whole. With kRegularOnly
// the file is opened without blocking, so that a FIFO nobody writes to is
// refused instead of hanging; devices, directories and sockets are always
// refused. Raises EFOpenError ("Cannot open file "<full path>". <reason>")
// when the input cannot be had or is of a kind not accepted, EReadError when
// reading fails, and EStreamError for more than limit bytes.
std::string ReadInputFile(const std::string& path, TInputKinds accepted, int64_t limit = kMaxInputBytes);
