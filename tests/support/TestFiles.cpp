/*
 * Gives tests their inputs and checks: paths into the checkout, whole-file reads and writes, zlib
 * streams, archive entries and generated pictures. Path lookups go through one existence check
 * that throws, so a missing input stops the test with its name. ArchiveEntry builds on Deflate,
 * and ScatteredPicture draws both its colours and its layout from NoiseBytes, so equal arguments
 * give equal results on each run. Nothing is shared between calls.
 */
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

ScratchDir::ScratchDir() : TWorkingDirectory(std::filesystem::temp_directory_path().string()) {}

namespace {

// Hands the path back so that callers can wrap it around an expression; folders pass as well as
// files.
std::string Existing(const std::string& path) {
  if (!std::filesystem::exists(path)) throw std::runtime_error("missing test file: " + path);
  return path;
}

}  // namespace

std::string TestData(const std::string& relative) {
  return Existing(std::string(TRESSLING_TEST_DATA_DIR) + "/" + relative);
}

std::string SourceFile(const std::string& relative) {
  return Existing(std::string(TRESSLING_SOURCE_DIR) + "/" + relative);
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(Existing(folder))) {
    if (entry.is_regular_file()) files.push_back(entry.path().string());
  }
  if (files.empty()) throw std::runtime_error("no test files in " + folder);
  // directory_iterator promises no order, so sorting keeps runs alike across machines.
  std::sort(files.begin(), files.end());
  return files;
}

Bytes ReadFileBytes(const std::string& path) {
  // Opening at the end makes tellg the file's size; the seek back to 0 must come before the read.
  // An empty file gives an empty result.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) throw std::runtime_error("cannot read test file " + path + ": " + std::strerror(errno));
  Bytes bytes(static_cast<size_t>(in.tellg()));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!in) throw std::runtime_error("cannot read test file " + path);
  return bytes;
}

void WriteFileBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

std::string Hex(const Bytes& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  // The space goes before each byte but the first: bytes 10 and 255 give "0A FF".
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) out += ' ';
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 15];
  }
  return out;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

Bytes Deflate(const Bytes& data) {
  // Goes in as the room available and comes back as the length used, hence the resize after.
  uLongf size = compressBound(data.size());
  Bytes out(size);
  if (compress2(out.data(), &size, data.data(), data.size(), 9) != Z_OK) throw std::runtime_error("compress2 failed");
  out.resize(size);
  return out;
}

Bytes ArchiveEntry(const std::string& name, uint32_t uncompressed, const Bytes& compressed) {
  // A zero byte, the name's length in one byte, then the name, which must therefore stay within
  // 255 bytes.
  Bytes out = BytesOf(std::string(1, '\0') + static_cast<char>(name.size()) + name);
  for (uint32_t value : {uncompressed, static_cast<uint32_t>(compressed.size())}) {
    // Lowest byte first: 300 is written as 2C 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
  }
  out.insert(out.end(), compressed.begin(), compressed.end());
  return out;
}

Bytes ArchiveEntry(const std::string& name, const Bytes& data) {
  return ArchiveEntry(name, static_cast<uint32_t>(data.size()), Deflate(data));
}

Bytes Inflate(const uint8_t* data, size_t size) {
  z_stream z{};
  EXPECT_EQ(inflateInit(&z), Z_OK);
  z.next_in = const_cast<Bytef*>(data);
  z.avail_in = static_cast<uInt>(size);
  Bytes out;
  uint8_t chunk[65536];
  int result = Z_OK;
  do {
    z.next_out = chunk;
    z.avail_out = sizeof chunk;
    result = inflate(&z, Z_NO_FLUSH);
    EXPECT_TRUE(result == Z_OK || result == Z_STREAM_END) << "inflate returned " << result;
    // Leaves the loop on an error, since the end of the stream would never come. A stream cut
    // short ends here too, as zlib reports Z_BUF_ERROR once it can make no progress.
    if (result != Z_OK && result != Z_STREAM_END) break;
    out.insert(out.end(), chunk, chunk + (sizeof chunk - z.avail_out));
  } while (result != Z_STREAM_END);
  EXPECT_EQ(z.avail_in, 0u) << "bytes left after the zlib stream";
  inflateEnd(&z);
  return out;
}

Bytes NoiseBytes(size_t size, uint32_t seed) {
  Bytes out(size);
  // Xorshift never leaves a state of zero; the 1 added gives seed 0 a state of 1.
  uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
  for (auto& b : out) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    b = static_cast<uint8_t>(state >> 24);
  }
  return out;
}

std::string ReadText(const std::string& path) {
  const Bytes bytes = ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

TBitmap TransparentBitmap24(int width, int height, const std::vector<TColor32>& pixels) {
  TBitmap bitmap = Bitmap24(width, height, pixels);
  bitmap.SetTransparent(true);
  return bitmap;
}

TBitmap ScatteredPicture(int width, int height, int colours, uint32_t seed) {
  // Two bytes for each pixel, then three for each colour.
  const Bytes noise = NoiseBytes(static_cast<size_t>(width * height) * 2 + static_cast<size_t>(colours) * 3, seed);
  std::vector<TColor32> palette(static_cast<size_t>(colours));
  palette[0] = 0xFF00FF01u;  // the key: its blue is odd, every other colour's even
  for (size_t i = 1; i < palette.size(); ++i) {
    const uint8_t* c = noise.data() + static_cast<size_t>(width * height) * 2 + i * 3;
    // Clearing blue's lowest bit keeps a random colour from matching the key.
    palette[i] = 0xFF000000u | uint32_t{c[0]} << 16 | uint32_t{c[1]} << 8 | (c[2] & 0xFEu);
  }
  std::vector<TColor32> pixels(static_cast<size_t>(width * height));
  // In a 12 x 12 picture the key fills columns 0 and 1 of each row, and columns 0 to 3 of rows 7
  // to 11.
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const size_t i = static_cast<size_t>(y * width + x);
      // Runs of one to three pixels, and transparent areas.
      const bool key = x < width / 6 || (y > height / 2 && x < width / 3);
      // Index 0 is left to the key, so colours must be at least 2 for the remainder to be defined.
      const int index = key ? 0 : 1 + (noise[i * 2] % (colours - 1));
      pixels[i] = palette[static_cast<size_t>(index)];
      // Repeats the left neighbour for about a third of the pixels, but not a key pixel, which
      // would spread the transparent area to the right.
      if (!key && x > 0 && noise[i * 2 + 1] % 3 == 0 && pixels[i - 1] != palette[0]) pixels[i] = pixels[i - 1];
    }
  }
  return TransparentBitmap24(width, height, pixels);
}
