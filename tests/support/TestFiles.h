// Helpers for tests that touch the file system.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Exception.h"
#include "platform/WorkingDirectory.h"

using Bytes = std::vector<uint8_t>;

// A fresh private directory under the system's temporary folder, removed
// with everything in it at destruction.
class ScratchDir : public TWorkingDirectory {
 public:
  ScratchDir();
};

// A test that runs with a scratch folder of its own as the current folder,
// the one it had before restored after.
class InScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.Path());
  }
  void TearDown() override { std::filesystem::current_path(previous_); }

  ScratchDir dir_;
  std::filesystem::path previous_;
};

// The message of the E that action raises, or "(nothing raised)".
template <typename E = Exception, typename F>
std::string MessageOf(F&& action) {
  try {
    action();
  } catch (const E& e) {
    return e.Message();
  }
  return "(nothing raised)";
}

// A file of the project's test data (tests/data), by its path there, e.g.
// "bmpsuite/g/pal8.bmp". Throws, failing the test with the file's name, when
// the file is not there: a damaged checkout never passes quietly.
std::string TestData(const std::string& relative);
// A file of the source tree, by its path from the top folder; throws as
// TestData does.
std::string SourceFile(const std::string& relative);
// The files of a folder (a TestData or SourceFile path), sorted; throws when
// the folder is missing or holds no file.
std::vector<std::string> FilesIn(const std::string& folder);

// The whole file; throws naming the file and the reason when it cannot be read.
Bytes ReadFileBytes(const std::string& path);
// The same as text.
std::string ReadText(const std::string& path);

void WriteFileBytes(const std::string& path, const Bytes& bytes);
bool FileExists(const std::string& path);
Bytes BytesOf(const std::string& text);
std::string Hex(const Bytes& bytes);
Bytes Join(std::initializer_list<Bytes> parts);
// zlib's one-call compression at level 9.
Bytes Deflate(const Bytes& data);
// One archive entry as the archive writer lays it out (empty directory):
// its header with the sizes given, then the compressed bytes as given.
Bytes ArchiveEntry(const std::string& name, uint32_t uncompressed, const Bytes& compressed);
// The same for data, compressed and with its true size.
Bytes ArchiveEntry(const std::string& name, const Bytes& data);
// zlib's inflate of one complete zlib stream; fails the test on any error.
Bytes Inflate(const uint8_t* data, size_t size);
// Deterministic pseudo-random bytes that do not compress.
Bytes NoiseBytes(size_t size, uint32_t seed = 1);

// Bitmap24, marked transparent as every avatar is.
TBitmap TransparentBitmap24(int width, int height, const std::vector<TColor32>& pixels);
// A width x height picture of colours (index 0 the key, filling the bottom
// left corner and a band down the left side so that transparent areas
// stand inside the picture) picked by seed: a small picture of many
// colours that do not run on, the hardest kind to draw.
TBitmap ScatteredPicture(int width, int height, int colours, uint32_t seed = 1);
