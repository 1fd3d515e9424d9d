#include "archive/ArchiveReader.h"

#include <zlib.h>

#include <algorithm>

#include "platform/ByteOrder.h"

namespace {

std::string EntryLabel(size_t index, const std::string& name) {
  return "archive entry " + std::to_string(index + 1) + (name.empty() ? "" : " (" + name + ")");
}

std::vector<uint8_t> InflateEntry(std::span<const uint8_t> compressed, uint32_t expected,
                                  const std::string& label) {
  std::vector<uint8_t> out;
  if (compressed.empty()) {
    if (expected != 0) throw EArchiveReadError(label + ": no compressed data for " + std::to_string(expected) + " bytes");
    return out;
  }
  z_stream z{};
  if (inflateInit(&z) != Z_OK) throw EArchiveReadError(label + ": zlib cannot start");
  z.next_in = const_cast<Bytef*>(compressed.data());
  z.avail_in = static_cast<uInt>(compressed.size());
  // Grow as the data comes, never beyond the promised size (plus one byte to
  // see that a stream holds more than it should).
  out.resize(std::min<size_t>(expected + size_t{1}, 1 << 20));
  int result = Z_OK;
  for (;;) {
    z.next_out = out.data() + z.total_out;
    z.avail_out = static_cast<uInt>(out.size() - z.total_out);
    result = inflate(&z, Z_NO_FLUSH);
    if (result == Z_STREAM_END || (result != Z_OK)) break;
    if (z.avail_out == 0) {
      if (out.size() > expected) break;
      out.resize(std::min<size_t>(expected + size_t{1}, out.size() * 2));
    } else if (z.avail_in == 0) {
      break;
    }
  }
  const size_t produced = z.total_out;
  const size_t consumed = z.total_in;
  const char* message = z.msg;
  inflateEnd(&z);
  if (result != Z_STREAM_END) {
    if (produced > expected) throw EArchiveReadError(label + ": inflates to more than " + std::to_string(expected) + " bytes");
    if (result == Z_OK || result == Z_BUF_ERROR) throw EArchiveReadError(label + ": the zlib stream is cut short");
    throw EArchiveReadError(label + ": the zlib stream is damaged (" + std::string(message ? message : "error") + ")");
  }
  if (consumed != compressed.size()) throw EArchiveReadError(label + ": data follows the end of the zlib stream");
  if (produced != expected) {
    throw EArchiveReadError(label + ": inflates to " + std::to_string(produced) + " bytes, not " + std::to_string(expected));
  }
  out.resize(produced);
  return out;
}

}  // namespace

std::vector<TArchiveEntry> ReadArchive(std::span<const uint8_t> archive) {
  std::vector<TArchiveEntry> entries;
  size_t at = 0;
  while (at < archive.size()) {
    TArchiveEntry entry;
    const std::string label = EntryLabel(entries.size(), "");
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
    entry.uncompressed_size = LoadLE32(archive.data() + at);
    entry.compressed_size = LoadLE32(archive.data() + at + 4);
    at += 8;
    const std::string named = EntryLabel(entries.size(), entry.name);
    if (archive.size() - at < entry.compressed_size) {
      throw EArchiveReadError(named + ": " + std::to_string(entry.compressed_size) +
                              " bytes of compressed data announced, " + std::to_string(archive.size() - at) + " present");
    }
    entry.data = InflateEntry(archive.subspan(at, entry.compressed_size), entry.uncompressed_size, named);
    at += entry.compressed_size;
    entries.push_back(std::move(entry));
  }
  return entries;
}
