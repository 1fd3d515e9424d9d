/*
 * Writes an entry header with zero sizes to a memory stream, compresses the bytes straight behind
 * it, then goes back to fill in the two sizes, as TZlibMultiple::PackEntry does.
 */
#include "archive/MemoryArchive.h"

#include <limits>

#include "archive/CompressionStream.h"
#include "archive/ZlibMultiple.h"
#include "platform/ByteOrder.h"
#include "platform/MemoryStream.h"

namespace {

// The writer's own entry header, so that its layout is written in one place.
class TEntryWriter : public TZlibMultiple {
 public:
  TEntryWriter() : TZlibMultiple(nullptr) {}
  using TZlibMultiple::WriteEntryHeader;
};

}  // namespace

std::vector<uint8_t> PackBytes(const std::string& entry_name, std::span<const uint8_t> bytes) {
  if (bytes.size() > std::numeric_limits<uint32_t>::max() / 2) {
    throw EArchiveError(Said("File too large for the archive (%1 bytes; at most 4294967295): \"%2\"", bytes.size(),
                             entry_name));
  }
  TEntryWriter writer;
  TMemoryStream output;
  // A name over 255 bytes raises EArchiveError here, before anything is compressed.
  writer.WriteEntryHeader(output, std::string(), entry_name, 0, 0);
  const int64_t data_start = output.GetSize();
  {
    TZLibCompressStream compressor(output, writer.CompressionLevel());
    // 2500 bytes go in as 1024, 1024 and 452; empty input skips the loop.
    for (size_t at = 0; at < bytes.size(); at += TZlibMultiple::kBlockSize) {
      const size_t piece = std::min<size_t>(TZlibMultiple::kBlockSize, bytes.size() - at);
      compressor.Write(bytes.data() + at, static_cast<int32_t>(piece));
    }
    // Must precede the size taken below, which would otherwise miss the end of the zlib stream.
    compressor.Complete();
  }
  const int64_t compressed_size = output.GetSize() - data_start;
  // For "avatar.bmp" the header is 1 + 0 + 1 + 10 + 8 = 20 bytes, so the sizes land at offsets 12
  // and 16.
  StoreLE32(output.Memory() + data_start - 8, static_cast<uint32_t>(bytes.size()));
  StoreLE32(output.Memory() + data_start - 4, static_cast<uint32_t>(compressed_size));
  return std::vector<uint8_t>(output.Memory(), output.Memory() + output.GetSize());
}
