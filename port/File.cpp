#include "port/File.h"

#include <algorithm>

#include "port/Files.h"

namespace port {

// Alike on every system: each gives its own facts.
bool SameVersion(const TFileFacts& read, const TFileFacts& now) {
  return read.device == now.device && read.inode == now.inode && read.size == now.size &&
         read.modified == now.modified;
}

TStatus WriteAllAndSync(TFile& file, std::string_view bytes,
                        const std::function<bool(uint64_t written)>& written) {
  return WriteAllAndSync(file, TPieces{bytes}, written);
}

TStatus WriteAllAndSync(TFile& file, const TPieces& pieces,
                        const std::function<bool(uint64_t written)>& written) {
  constexpr size_t kPiece = size_t{4} << 20;
  // Told progress follows the disk, not the system's cache, which takes a
  // large file at once and leaves the whole of its flush to the end: every
  // so many bytes, what was written a stretch before is flushed.
  constexpr uint64_t kStretch = uint64_t{32} << 20;
  const auto failed = [] { return TStatus::Failed(TStatus::TStep::kWrite, LastErrorText()); };
  uint64_t before = 0, flushed = 0;
  for (const std::string_view bytes : pieces) {
    for (size_t at = 0; at < bytes.size();) {
      const size_t piece = written ? std::min(kPiece, bytes.size() - at) : bytes.size();
      if (file.Write(bytes.data() + at, piece) != static_cast<int64_t>(piece)) return failed();
      at += piece;
      const uint64_t done = before + at;
      if (written && done - flushed >= 2 * kStretch) {
        flushed = done - kStretch;
        if (!file.SyncBefore(static_cast<int64_t>(flushed), static_cast<int64_t>(done))) return failed();
      }
      if (written && !written(done)) return TStatus::Failed(TStatus::TStep::kCancelled, Said("cancelled"));
    }
    before += bytes.size();
  }
  if (!file.Sync()) return failed();
  return {};
}

TText NotRegularFileText(TFileKind kind) {
  switch (kind) {
    case TFileKind::kFolder: return Said("Not a regular file (a folder)");
    case TFileKind::kFifo: return Said("Not a regular file (a FIFO)");
    case TFileKind::kDevice: return Said("Not a regular file (a device)");
    case TFileKind::kSocket: return Said("Not a regular file (a socket)");
    case TFileKind::kRegular:
    case TFileKind::kOther: break;
  }
  return Said("Not a regular file (of another kind)");
}

}  // namespace port
