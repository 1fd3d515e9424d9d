// A whole file read in place: its bytes mapped into memory, read-only, for as
// long as the view lives. Cheaper than reading a large file into a buffer,
// since the pages are shared with the system's file cache.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "port/Status.h"

namespace port {

class TFileView {
 public:
  TFileView() = default;
  ~TFileView();
  TFileView(const TFileView&) = delete;
  TFileView& operator=(const TFileView&) = delete;

  // Maps the regular file at path, denying others the right to write it
  // while it is open (see TLock). Fails with kOpen or kRead.
  TStatus Map(const std::string& path);

  std::span<const uint8_t> Bytes() const { return {data_, size_}; }

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace port
