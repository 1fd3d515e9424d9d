// Reading an archive back: every entry's header, and its zlib stream
// inflated and checked. The counterpart of TZlibMultiple, for verifying
// what a subtitle file carries.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/Exception.h"

class EArchiveReadError : public Exception {
 public:
  using Exception::Exception;
};

struct TArchiveEntry {
  std::string directory;
  std::string name;
  uint32_t uncompressed_size = 0;
  uint32_t compressed_size = 0;
  std::vector<uint8_t> data;  // inflated
};

// Reads every entry. Raises EArchiveReadError naming the entry and the fault
// when a header is cut short, the zlib stream is damaged (zlib's own check of
// the Adler-32 included), or it does not fill exactly its compressed size or
// inflate to exactly its uncompressed size. Inflating never produces more
// than the uncompressed size the header gives.
std::vector<TArchiveEntry> ReadArchive(std::span<const uint8_t> archive);
