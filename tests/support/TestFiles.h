// Helpers for tests that touch the file system.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// A fresh private directory, removed with everything in it at destruction.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

Bytes ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const Bytes& bytes);
bool FileExists(const std::string& path);
Bytes BytesOf(const std::string& text);
std::string Hex(const Bytes& bytes);
// zlib's inflate of one complete zlib stream; fails the test on any error.
Bytes Inflate(const uint8_t* data, size_t size);
// Deterministic pseudo-random bytes that do not compress.
Bytes NoiseBytes(size_t size, uint32_t seed = 1);
