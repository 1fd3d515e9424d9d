#include "archive/ZlibMultiple.h"

#include <cstdio>
#include <algorithm>
#include <limits>
#include <vector>

#include "archive/CompressionStream.h"
#include "platform/ByteOrder.h"
#include "platform/FileStream.h"
#include "platform/Paths.h"

namespace {

constexpr uint64_t kMaxSize = std::numeric_limits<uint32_t>::max();

// The one length byte of a name or directory must count every byte that
// follows it, so longer texts are refused rather than cut; what words the
// refusal.
void CheckTextLength(const std::string& text, TText (*what)(size_t length, const std::string& source_name),
                     const std::string& source_name) {
  if (text.size() > TZlibMultiple::kMaxTextLength) throw EArchiveError(what(text.size(), source_name));
}

TText DirectoryTooLong(size_t length, const std::string& source_name) {
  return Said("Directory too long for the archive (%1 bytes; at most 255): \"%2\"", length, source_name);
}

TText FileNameTooLong(size_t length, const std::string& source_name) {
  return Said("File name too long for the archive (%1 bytes; at most 255): \"%2\"", length, source_name);
}

// Hands the file out in blocks of kBlockSize bytes, as the packing loop
// reads it, while asking the system for much larger pieces at a time.
class TBlockReader {
 public:
  explicit TBlockReader(TStream& source) : source_(source) {}

  // The next block: up to kBlockSize bytes; 0 at the end of the file.
  int32_t Next() {
    at_ += taken_;
    if (at_ == filled_) {
      filled_ = source_.Read(buffer_.data(), static_cast<int32_t>(buffer_.size()));
      at_ = 0;
    }
    taken_ = std::min(filled_ - at_, TZlibMultiple::kBlockSize);
    return taken_;
  }
  const uint8_t* Block() const { return buffer_.data() + at_; }

 private:
  TStream& source_;
  std::vector<uint8_t> buffer_ = std::vector<uint8_t>(64 * TZlibMultiple::kBlockSize);
  int32_t filled_ = 0;
  int32_t at_ = 0;
  int32_t taken_ = 0;
};

}  // namespace

TZlibMultiple::TZlibMultiple(TComponent* owner) : TBaseComponent(owner) {}

void TZlibMultiple::NotifyProgress(int32_t position, int32_t total) {
  if (OnProgress) OnProgress(this, position, total);
}

std::unique_ptr<TMemoryStream> TZlibMultiple::PackListToStream(const TStringList& source_names) {
  auto output = std::make_unique<TMemoryStream>();
  const bool single = source_names.Count() == 1;
  for (const std::string& name : source_names) {
    const std::string entry_name(ExtractFileName(name));
    // One file is stored without a directory wherever it lies; in a longer
    // list each entry keeps the directory part of its name as listed.
    const std::string entry_directory = single ? std::string() : std::string(ExtractFilePath(name));
    PackEntry(entry_name, entry_directory, name, *output);
  }
  output->SetPosition(0);
  return output;
}

void TZlibMultiple::PackListToFile(const TStringList& source_names,
                                   const std::string& archive_name) {
  PackListToStream(source_names)->SaveToFile(archive_name);
  if (OnCompletedAction) OnCompletedAction(this);
}

void TZlibMultiple::PackEntry(const std::string& entry_name, const std::string& entry_directory,
                              const std::string& source_name, TMemoryStream& output) {
  const std::string directory = store_paths_ ? entry_directory : std::string();
  CheckTextLength(directory, DirectoryTooLong, source_name);
  CheckTextLength(entry_name, FileNameTooLong, source_name);

  TFileStream source(source_name, TFileMode::fmOpenRead,
                     ignore_exclusive_ ? TShareMode::fmShareDenyNone
                                       : TShareMode::fmShareDenyWrite);
  // The entry is compressed straight behind a header whose two sizes are
  // filled in afterwards: the same bytes as compressing into a buffer of its
  // own and appending header and buffer, without copying the data once more.
  // Until the entry is complete, output is cut back to where it was on any
  // failure, so nothing of an unfinished entry is ever seen there.
  const int64_t entry_start = output.GetSize();
  output.SetPosition(entry_start);
  try {
    WriteEntryHeader(output, directory, entry_name, 0, 0);
    const int64_t data_start = output.GetSize();
    TZLibCompressStream compressor(output, compression_level_);
    if (OnCompressingFile) OnCompressingFile(this, source_name);

    const int64_t size = source.GetSize();
    if (static_cast<uint64_t>(size) > kMaxSize) {
      throw EArchiveError(
          Said("File too large for the archive (%1 bytes; at most 4294967295): \"%2\"", size, ExpandFileName(source_name)));
    }
    // Room for the worst case spares the archive from growing (and being
    // copied) while data comes in; its pages come a few megabytes at a time.
    output.Reserve(data_start + static_cast<int64_t>(compressBound(static_cast<uLong>(size))),
                   TMemoryStream::TPages::kAheadOfWrites);

    TBlockReader reader(source);
    int64_t count = source.GetPosition();
    for (;;) {
      const int32_t got = reader.Next();
      count += got;
      if (got > 0) compressor.Write(reader.Block(), got);
      NotifyProgress(static_cast<int32_t>(static_cast<uint32_t>(count)),
                     static_cast<int32_t>(static_cast<uint32_t>(size)));
      if (got == 0) break;
    }
    // The size field was taken before the first read; a file that grew or
    // shrank meanwhile would get a header that lies about its data.
    if (count != size) {
      throw EArchiveError(Said("File changed while it was read: \"%1\"", ExpandFileName(source_name)));
    }
    compressor.Complete();
    if (OnCompressedFile) OnCompressedFile(this, source_name);

    const int64_t compressed_size = output.GetSize() - data_start;
    if (static_cast<uint64_t>(compressed_size) > kMaxSize) {
      throw EArchiveError(Said("Compressed data too large for the archive (%1 bytes; at most 4294967295): \"%2\"",
                               compressed_size, ExpandFileName(source_name)));
    }
    StoreLE32(output.Memory() + data_start - 8, static_cast<uint32_t>(size));
    StoreLE32(output.Memory() + data_start - 4, static_cast<uint32_t>(compressed_size));
    output.SetPosition(output.GetSize());
  } catch (...) {
    output.SetSize(entry_start);
    throw;
  }
}

void TZlibMultiple::WriteEntryHeader(TStream& output, const std::string& entry_directory,
                                     const std::string& entry_name, uint32_t uncompressed_size,
                                     uint32_t compressed_size) {
  CheckTextLength(entry_directory, DirectoryTooLong, entry_name);
  CheckTextLength(entry_name, FileNameTooLong, entry_name);
  uint8_t header[1 + kMaxTextLength + 1 + kMaxTextLength + 8];
  size_t at = 0;
  header[at++] = static_cast<uint8_t>(entry_directory.size());       // directory length
  entry_directory.copy(reinterpret_cast<char*>(header + at), entry_directory.size());
  at += entry_directory.size();                                       // directory
  header[at++] = static_cast<uint8_t>(entry_name.size());            // name length
  entry_name.copy(reinterpret_cast<char*>(header + at), entry_name.size());
  at += entry_name.size();                                            // name
  StoreLE32(header + at, uncompressed_size);                  // uncompressed size
  StoreLE32(header + at + 4, compressed_size);                // compressed size
  at += 8;
  output.WriteBuffer(header, static_cast<int64_t>(at));
}
