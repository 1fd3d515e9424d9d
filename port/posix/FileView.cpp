/*
 * Maps a regular file read-only into memory and unmaps it on destruction. The descriptor closes
 * when Map returns, which leaves the mapping in place.
 */
#include "port/FileView.h"

#include <sys/mman.h>

#include "port/File.h"

namespace port {

TStatus TFileView::Map(const std::string& path) {
  TFile file;
  TStatus status = TFile::OpenForReading(path, TAccept::kRegularOnly, TLock::kShared, &file);
  if (!status.Ok()) return status;
  const int64_t size = file.Size();
  // An empty file succeeds with data_ and size_ untouched, since mmap refuses a length of zero.
  if (size <= 0) return TStatus();
  // Populating the whole mapping at once spares a page fault per page read.
  void* mapping = ::mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, file.Descriptor(), 0);
  if (mapping == MAP_FAILED) return TStatus::Failed(TStatus::TStep::kRead, LastErrorText());
  data_ = static_cast<const uint8_t*>(mapping);
  size_ = static_cast<size_t>(size);
  return TStatus();
}

TFileView::~TFileView() {
  if (data_ != nullptr) ::munmap(const_cast<uint8_t*>(data_), size_);
}

}  // namespace port
