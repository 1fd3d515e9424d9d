// Helpers for tests that touch the file system.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Exception.h"
#include "platform/WorkingDirectory.h"

using Bytes = std::vector<uint8_t>;

// A fresh private directory under the system's temporary folder, removed
// with everything in it at destruction.
class ScratchDir : public TWorkingDirectory {
 public:
  ScratchDir();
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

Bytes ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const Bytes& bytes);
bool FileExists(const std::string& path);
Bytes BytesOf(const std::string& text);
std::string Hex(const Bytes& bytes);
// zlib's inflate of one complete zlib stream; fails the test on any error.
Bytes Inflate(const uint8_t* data, size_t size);
// Deterministic pseudo-random bytes that do not compress.
Bytes NoiseBytes(size_t size, uint32_t seed = 1);
