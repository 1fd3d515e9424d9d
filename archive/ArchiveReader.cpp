/*
 * Parses an archive of back-to-back entries, each a small header followed by zlib data, and
 * inflates only the first. A single offset moves through the bytes: reading a header checks it
 * against what is left and leaves the offset past that entry's compressed data, where the next
 * header starts. Later entries are walked by header alone, so their data is never inflated or
 * verified. Failures detected here are thrown as EArchiveReadError with a label naming the entry.
 */
#include "archive/ArchiveReader.h"

#include <zlib.h>

#include <algorithm>

#include "platform/ByteOrder.h"

namespace {

// How much is inflated between two questions to the limit.
constexpr size_t kPiece = 64 * 1024;

TText EntryLabel(uint64_t index, const std::string& name) {
  return name.empty() ? Said("archive entry %1", index + 1) : Said("archive entry %1 (%2)", index + 1, name);
}

// Reads the header at `at` and moves past it and its compressed data.
TArchiveEntry ReadHeader(std::span<const uint8_t> archive, size_t& at, uint64_t index) {
  TArchiveEntry entry;
  // The name is not known yet, so header errors carry the number alone.
  const TText label = EntryLabel(index, "");
  auto need = [&](size_t count) {
    if (archive.size() - at < count) throw EArchiveReadError(Said("%1: the header is cut short", label));
  };
  need(1);
  const size_t directory_length = archive[at++];
  // Covers the directory text and the name's length byte after it, since both are read before the
  // next check.
  need(directory_length + 1);
  entry.directory.assign(reinterpret_cast<const char*>(archive.data() + at), directory_length);
  at += directory_length;
  const size_t name_length = archive[at++];
  need(name_length + 8);
  entry.name.assign(reinterpret_cast<const char*>(archive.data() + at), name_length);
  at += name_length;
  entry.uncompressed_size = LoadLE32(archive.data() + at);  // uncompressed size
  entry.compressed_size = LoadLE32(archive.data() + at + 4);  // compressed size
  at += 8;
  // The offset never exceeds the archive's size, so the subtraction cannot wrap.
  if (archive.size() - at < entry.compressed_size) {
    throw EArchiveReadError(Said("%1: %2 bytes of compressed data announced, %3 present", EntryLabel(index, entry.name),
                                 entry.compressed_size, archive.size() - at));
  }
  at += entry.compressed_size;
  return entry;
}

// Owns a zlib inflate stream, so that inflateEnd runs on every path.
class Inflater {
 public:
  explicit Inflater(const TText& label) {
    if (inflateInit(&z_) != Z_OK) throw EArchiveReadError(Said("%1: zlib cannot start", label));
  }
  ~Inflater() { inflateEnd(&z_); }
  // A copy would call inflateEnd on the same stream twice.
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
  z_stream& operator*() { return z_; }

 private:
  z_stream z_{};
};

std::vector<uint8_t> Inflate(std::span<const uint8_t> compressed, uint32_t expected, const TEntryLimit& limit,
                             const TText& label) {
  std::vector<uint8_t> out;
  // Asked first with no output, so an excessive announced size is refused before the buffer grows.
  const uint64_t most = limit(out);
  if (expected > most) {
    throw EArchiveReadError(Said("%1: %2 bytes announced; at most %3 are read", label, expected, most));
  }
  if (compressed.empty()) {
    if (expected != 0) throw EArchiveReadError(Said("%1: no compressed data for %2 bytes", label, expected));
    return out;
  }
  Inflater inflater(label);
  z_stream& z = *inflater;
  z.next_in = const_cast<Bytef*>(compressed.data());
  z.avail_in = static_cast<uInt>(compressed.size());
  // One byte beyond the promised size shows a stream that holds more.
  const size_t ceiling = size_t{expected} + 1;
  int result = Z_OK;
  while (result == Z_OK) {
    const size_t produced = z.total_out;
    if (produced == ceiling) break;
    // For 100000 promised bytes the buffer grows to 65536, then to 100001.
    out.resize(std::min(ceiling, produced + kPiece));
    // Set anew each round, because resizing may have moved the buffer.
    z.next_out = out.data() + produced;
    z.avail_out = static_cast<uInt>(out.size() - produced);
    result = inflate(&z, Z_NO_FLUSH);
    // Drops the unfilled tail, so the limit sees only inflated bytes.
    out.resize(z.total_out);
    if (result == Z_BUF_ERROR && z.avail_in == 0) break;  // input used up before the stream's end
    if (out.size() > expected) break;
    const uint64_t allowed = limit(out);
    if (out.size() > allowed) {
      throw EArchiveReadError(Said("%1: inflates to more than %2 bytes, more than its contents can need", label, allowed));
    }
  }
  if (result != Z_STREAM_END) {
    // Tested before the cut-short case, because a stream stopped for being too long also leaves
    // Z_OK.
    if (out.size() > expected) throw EArchiveReadError(Said("%1: inflates to more than %2 bytes", label, expected));
    if (result == Z_OK || result == Z_BUF_ERROR) throw EArchiveReadError(Said("%1: the zlib stream is cut short", label));
    throw EArchiveReadError(Said("%1: the zlib stream is damaged (%2)", label, z.msg ? z.msg : "error"));
  }
  if (z.total_in != compressed.size()) throw EArchiveReadError(Said("%1: data follows the end of the zlib stream", label));
  // Catches a stream that ended properly but short, or exactly one byte over.
  if (out.size() != expected) {
    throw EArchiveReadError(Said("%1: inflates to %2 bytes, not %3", label, out.size(), expected));
  }
  return out;
}

}  // namespace

TArchiveContents ReadArchive(std::span<const uint8_t> archive, const TEntryLimit& limit) {
  if (archive.empty()) throw EArchiveReadError(Said("the archive is empty"));
  TArchiveContents contents;
  size_t at = 0;
  contents.first = ReadHeader(archive, at, 0);
  // The offset is already past the data, so the start is found by stepping back: with a 17-byte
  // header and 40 compressed bytes it is 57, and the data begins at 17.
  const auto compressed = archive.subspan(at - contents.first.compressed_size, contents.first.compressed_size);
  contents.first.data = Inflate(compressed, contents.first.uncompressed_size, limit, EntryLabel(0, contents.first.name));
  while (at < archive.size()) {
    TArchiveEntry entry = ReadHeader(archive, at, 1 + contents.further_count);
    // Entries beyond the listing cap are still parsed and counted, so a damaged later header fails
    // the whole read.
    if (contents.further.size() < TArchiveContents::kListedEntries) contents.further.push_back(std::move(entry));
    ++contents.further_count;
  }
  return contents;
}
