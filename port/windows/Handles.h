// Between the system's file handles and the descriptors a TFile owns: the C
// runtime's, each of which owns one handle.
#pragma once

#include <windows.h>

#include "port/File.h"

namespace port {

HANDLE HandleOf(const TFile& file);

// A TFile owning handle, or a closed one (the handle closed too) when the
// runtime has no descriptor left.
TFile FileOfHandle(HANDLE handle);

TFileKind KindOfHandle(HANDLE handle);

// Opens the file at path as CreateFileW does, with the name the system
// needs (see SystemName).
HANDLE OpenHandle(const std::string& path, DWORD access, DWORD share, DWORD disposition, DWORD flags);

}  // namespace port
