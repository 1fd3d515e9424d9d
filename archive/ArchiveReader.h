// Reading an archive back: the counterpart of TZlibMultiple, for checking
// what a subtitle file carries. Archives read here come from outside, so
// only the first entry is inflated, in pieces and never beyond a limit the
// caller sets; the others are walked by their headers alone.
#pragma once

#include <cstdint>
#include <functional>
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
  std::vector<uint8_t> data;  // inflated; only for the first entry
};

struct TArchiveContents {
  TArchiveEntry first;
  // The entries after the first, from their headers: the first few of them
  // (kListedEntries) and how many there are.
  std::vector<TArchiveEntry> further;
  uint64_t further_count = 0;

  static constexpr size_t kListedEntries = 8;
};

// The most bytes the first entry may inflate to, given the bytes inflated so
// far (none at the start). It is asked again after every piece, so it can
// narrow the limit once the entry's own header tells what it needs, or raise
// an exception of its own to refuse the entry outright.
using TEntryLimit = std::function<uint64_t(std::span<const uint8_t> inflated)>;

// Inflates the first entry and walks the rest. Raises EArchiveReadError
// naming the entry and the fault when the archive is empty, a header is cut
// short, the zlib stream is damaged (zlib's check of the Adler-32
// included), does not fill exactly its compressed size or inflate to
// exactly its uncompressed size, or announces or inflates to more than the
// limit allows. Memory stays within the archive plus the limit.
TArchiveContents ReadArchive(std::span<const uint8_t> archive, const TEntryLimit& limit);
