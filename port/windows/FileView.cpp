/*
 * Maps a whole regular file into memory for reading and unmaps it when the object goes; an empty
 * file counts as success but gets no view.
 */
#include "port/FileView.h"

#include <windows.h>

#include "port/File.h"
#include "port/windows/Handles.h"

namespace port {

TStatus TFileView::Map(const std::string& path) {
  TFile file;
  TStatus status = TFile::OpenForReading(path, TAccept::kRegularOnly, TLock::kShared, &file);
  if (!status.Ok()) return status;
  const int64_t size = file.Size();
  // Windows refuses to make a mapping of a file with no bytes, so this returns before asking.
  if (size <= 0) return TStatus();
  const HANDLE mapping = ::CreateFileMappingW(HandleOf(file), nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (mapping == nullptr) return TStatus::Failed(TStatus::TStep::kRead, LastErrorText());
  // The view keeps the mapping, and the mapping the file, for as long as it lives.
  const void* view = ::MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  // The error text is fetched before CloseHandle, which could change the thread's last error.
  const TStatus failed = view == nullptr ? TStatus::Failed(TStatus::TStep::kRead, LastErrorText()) : TStatus();
  ::CloseHandle(mapping);
  if (!failed.Ok()) return failed;
  data_ = static_cast<const uint8_t*>(view);
  size_ = static_cast<size_t>(size);
  return TStatus();
}

TFileView::~TFileView() {
  if (data_ != nullptr) ::UnmapViewOfFile(data_);
}

}  // namespace port
