// Open files of the system, behind one owner. Every read and write of a
// file in Tressling goes through a TFile; nothing else holds a descriptor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "port/Status.h"

namespace port {

struct TFileFacts;

// The most one write call is given. A larger one lets the kernel take huge
// blocks of fresh memory for the file's cache, which on a virtual machine
// the host may have to back first: a 36 MB file took 50 to 120 ms to write
// at once against 9 to 11 ms in pieces of 1 MiB.
inline constexpr size_t kLargestWrite = size_t{1} << 20;

enum class TFileKind { kRegular, kFolder, kFifo, kDevice, kSocket, kOther };

// The reason given for a file of a kind that is not read or written as a
// file, naming what it is: "Not a regular file (a folder)", "(a FIFO)",
// "(a device)", "(a socket)".
TText NotRegularFileText(TFileKind kind);

// Who else may use a file while it is open. POSIX has no mandatory share
// modes; the closest honest equivalent is an advisory open-file lock, which
// every Tressling file honours but other programs may ignore.
enum class TLock {
  kNone,
  kShared,     // others may read; a writer asking for the lock is refused
  kExclusive,  // others may neither read nor write under a lock
};

enum class TSeekFrom { kBeginning, kCurrent, kEnd };

// What an opening for reading accepts.
enum class TAccept {
  kRegularOnly,    // opened without waiting: a FIFO nobody writes to is refused at once
  kFilesAndPipes,  // a FIFO is waited on, as a reader of a pipe expects
};

class TFile {
 public:
  TFile() = default;
  // Takes over a descriptor of the system.
  explicit TFile(int descriptor) : fd_(descriptor) {}
  // Closes the file; a failure to close is not reported here (see Close).
  ~TFile();
  TFile(TFile&& other) noexcept;
  TFile& operator=(TFile&& other) noexcept;
  TFile(const TFile&) = delete;
  TFile& operator=(const TFile&) = delete;

  // Opens path for reading. With kRegularOnly anything but a regular file is
  // refused (kOpen, NotRegularFileText); with kFilesAndPipes the caller asks
  // Kind() and decides. A lock that another holder's conflicts with is
  // refused with "The file is locked by another process".
  static TStatus OpenForReading(const std::string& path, TAccept accept, TLock lock, TFile* file);
  // Standard input, as a file of its own: closing it leaves standard input open.
  static TStatus StandardInput(TFile* file);
  // Creates path for reading and writing, locked exclusively, or truncates
  // it once the lock is held. A file made new is never truncated: some file
  // systems flush a file that was truncated to nothing as soon as it is
  // closed. Fails with kCreate.
  static TStatus Create(const std::string& path, TFile* file);

  bool IsOpen() const { return fd_ >= 0; }
  // The system's descriptor, still owned by this file.
  int Descriptor() const { return fd_; }
  TFileKind Kind() const;
  // The size, or -1 when the system cannot tell.
  int64_t Size() const;
  // What the system says of the open file (see TFileFacts in Files.h);
  // nothing when it cannot tell.
  std::optional<TFileFacts> Facts() const;

  // Reads up to count bytes, as many as the file gives before its end;
  // -1 when the system reports an error.
  int64_t Read(void* buffer, size_t count);
  // Reads up to count bytes at offset, leaving the position alone; -1 on error.
  int64_t ReadAt(void* buffer, size_t count, int64_t offset);
  // Writes up to count bytes in pieces of at most kLargestWrite and returns
  // how many were taken: fewer when the system refuses the rest.
  int64_t Write(const void* buffer, size_t count);
  // The new position, or -1.
  int64_t Seek(int64_t offset, TSeekFrom from);
  bool Truncate(int64_t size);
  // Flushes what was written to the disk.
  bool Sync();
  // Flushes the bytes written before offset to the disk, and starts to
  // flush those up to end, so that a long write goes at the disk's pace
  // and its progress says so; Sync() still ends it. Where the system
  // cannot flush a part of a file, the whole is flushed.
  bool SyncBefore(int64_t offset, int64_t end);
  // Closes the file; false when the system reports that written data could
  // not be stored. The file is closed either way.
  bool Close();

 private:
  int fd_ = -1;
};

// The system's words for the last failure of a call of this thread.
std::string LastErrorText();

// Writes everything and flushes it to the disk; with written, in pieces,
// telling it after each how much is written, its answer false stopping the
// writing with kCancelled. Fails with kWrite.
TStatus WriteAllAndSync(TFile& file, std::string_view bytes,
                        const std::function<bool(uint64_t written)>& written = nullptr);

// Bytes in pieces, written one after another as one file: a file's new
// version can be most of its old bytes, viewed where they are, and a little
// more, without a copy of the whole.
using TPieces = std::vector<std::string_view>;
TStatus WriteAllAndSync(TFile& file, const TPieces& pieces,
                        const std::function<bool(uint64_t written)>& written = nullptr);

}  // namespace port
