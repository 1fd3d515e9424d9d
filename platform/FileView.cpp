/*
 * Maps a file through a short-lived TFileStream that closes when the constructor ends; the mapping
 * stays valid without it until the destructor unmaps it.
 */
#include "platform/FileView.h"

#include <sys/mman.h>

#include "platform/Exception.h"
#include "platform/FileStream.h"

TFileView::TFileView(const std::string& file_name) {
  TFileStream file(file_name, TFileMode::fmOpenRead, TShareMode::fmShareDenyWrite);
  const int64_t size = file.GetSize();
  // mmap refuses a length of zero, so an empty file leaves the members null and Bytes() empty.
  if (size <= 0) return;
  // Populating the whole mapping at once spares a page fault per page read.
  void* mapping = mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_PRIVATE | MAP_POPULATE,
                       file.Handle(), 0);
  if (mapping == MAP_FAILED) throw EReadError();
  mapping_ = mapping;
  data_ = static_cast<const uint8_t*>(mapping);
  size_ = static_cast<size_t>(size);
}

TFileView::~TFileView() {
  if (mapping_ != nullptr) munmap(mapping_, size_);
}
