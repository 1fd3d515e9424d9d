// Between the system's file handles and the descriptors a TFile owns: the C
// runtime's, each of which owns one handle.
#pragma once

#include <windows.h>

#include "port/File.h"
#include "port/Files.h"

namespace port {

HANDLE HandleOf(const TFile& file);

// A TFile owning handle, or a closed one (the handle closed too) when the
// runtime has no descriptor left.
TFile FileOfHandle(HANDLE handle);

TFileKind KindOfHandle(HANDLE handle);

// The facts of a file as GetFileInformationByHandle gives them.
inline TFileFacts FactsOfInformation(const BY_HANDLE_FILE_INFORMATION& information) {
  const bool read_only = (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  return TFileFacts{information.dwVolumeSerialNumber,
                    (uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow,
                    information.nNumberOfLinks,
                    read_only ? 0444u : 0666u,
                    (uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow,
                    static_cast<int64_t>((uint64_t{information.ftLastWriteTime.dwHighDateTime} << 32) |
                                         information.ftLastWriteTime.dwLowDateTime),
                    (information.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0};
}

// Opens the file at path as CreateFileW does, with the name the system
// needs (see SystemName).
HANDLE OpenHandle(const std::string& path, DWORD access, DWORD share, DWORD disposition, DWORD flags);

}  // namespace port
