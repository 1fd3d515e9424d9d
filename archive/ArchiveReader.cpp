#include "archive/ArchiveReader.h"

#include <zlib.h>

#include <algorithm>

#include "platform/ByteOrder.h"

namespace {

// How much is inflated between two questions to the limit.
constexpr size_t kPiece = 64 * 1024;

std::string EntryLabel(uint64_t index, const std::string& name) {
  return "archive entry " + std::to_string(index + 1) + (name.empty() ? "" : " (" + name + ")");
}

// Reads the header at `at` and moves past it and its compressed data.
TArchiveEntry ReadHeader(std::span<const uint8_t> archive, size_t& at, uint64_t index) {
  TArchiveEntry entry;
  const std::string label = EntryLabel(index, "");
  auto need = [&](size_t count) {
    if (archive.size() - at < count) throw EArchiveReadError(label + ": the header is cut short");
  };
  need(1);
  const size_t directory_length = archive[at++];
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
  if (archive.size() - at < entry.compressed_size) {
    throw EArchiveReadError(EntryLabel(index, entry.name) + ": " + std::to_string(entry.compressed_size) +
                            " bytes of compressed data announced, " + std::to_string(archive.size() - at) +
                            " present");
  }
  at += entry.compressed_size;
  return entry;
}

// Owns a zlib inflate stream, so that inflateEnd runs on every path.
class Inflater {
 public:
  explicit Inflater(const std::string& label) {
    if (inflateInit(&z_) != Z_OK) throw EArchiveReadError(label + ": zlib cannot start");
  }
  ~Inflater() { inflateEnd(&z_); }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
  z_stream& operator*() { return z_; }

 private:
  z_stream z_{};
};

std::vector<uint8_t> Inflate(std::span<const uint8_t> compressed, uint32_t expected, const TEntryLimit& limit,
                             const std::string& label) {
  std::vector<uint8_t> out;
  const uint64_t most = limit(out);
  if (expected > most) {
    throw EArchiveReadError(label + ": " + std::to_string(expected) + " bytes announced; at most " +
                            std::to_string(most) + " are read");
  }
  if (compressed.empty()) {
    if (expected != 0) throw EArchiveReadError(label + ": no compressed data for " + std::to_string(expected) + " bytes");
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
    out.resize(std::min(ceiling, produced + kPiece));
    z.next_out = out.data() + produced;
    z.avail_out = static_cast<uInt>(out.size() - produced);
    result = inflate(&z, Z_NO_FLUSH);
    out.resize(z.total_out);
    if (result == Z_BUF_ERROR && z.avail_in == 0) break;  // input used up before the stream's end
    if (out.size() > expected) break;
    const uint64_t allowed = limit(out);
    if (out.size() > allowed) {
      throw EArchiveReadError(label + ": inflates to more than " + std::to_string(allowed) +
                              " bytes, more than its contents can need");
    }
  }
  if (result != Z_STREAM_END) {
    if (out.size() > expected) throw EArchiveReadError(label + ": inflates to more than " + std::to_string(expected) + " bytes");
    if (result == Z_OK || result == Z_BUF_ERROR) throw EArchiveReadError(label + ": the zlib stream is cut short");
    throw EArchiveReadError(label + ": the zlib stream is damaged (" + std::string(z.msg ? z.msg : "error") + ")");
  }
  if (z.total_in != compressed.size()) throw EArchiveReadError(label + ": data follows the end of the zlib stream");
  if (out.size() != expected) {
    throw EArchiveReadError(label + ": inflates to " + std::to_string(out.size()) + " bytes, not " + std::to_string(expected));
  }
  return out;
}

}  // namespace

TArchiveContents ReadArchive(std::span<const uint8_t> archive, const TEntryLimit& limit) {
  if (archive.empty()) throw EArchiveReadError("the archive is empty");
  TArchiveContents contents;
  size_t at = 0;
  contents.first = ReadHeader(archive, at, 0);
  const auto compressed = archive.subspan(at - contents.first.compressed_size, contents.first.compressed_size);
  contents.first.data = Inflate(compressed, contents.first.uncompressed_size, limit, EntryLabel(0, contents.first.name));
  while (at < archive.size()) {
    TArchiveEntry entry = ReadHeader(archive, at, 1 + contents.further_count);
    if (contents.further.size() < TArchiveContents::kListedEntries) contents.further.push_back(std::move(entry));
    ++contents.further_count;
  }
  return contents;
}
