// A whole file read in place: its bytes mapped into memory, read-only, for as
// long as the view lives. Cheaper than reading a large file into a buffer,
// since the pages are shared with the system's file cache.
#pragma once

#include <cstdint>
#include <span>
#include <string>

class TFileView {
 public:
  // Opens the file for reading, denying others the right to write it (see
  // TShareMode), with the file stream's errors.
  explicit TFileView(const std::string& file_name);
  ~TFileView();
  TFileView(const TFileView&) = delete;
  TFileView& operator=(const TFileView&) = delete;

  std::span<const uint8_t> Bytes() const { return {data_, size_}; }

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  void* mapping_ = nullptr;
};
