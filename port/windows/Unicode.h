// Names and texts across the Windows boundary: UTF-8 inside the program,
// UTF-16 at every call of the system.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace port {

std::wstring Wide(std::string_view text);
std::string Utf8(std::wstring_view text);

// name made absolute and normalised by the system; name itself when the
// system cannot.
std::wstring FullName(const std::wstring& name);

// The name the system's file calls are given for path: made absolute and
// normalised, with the prefix that lifts the 260-character limit. A device
// name ("NUL", "CON.txt", "\\.\COM1") is left as the system reads it, so that
// it can be told for what it is (see IsDeviceName).
std::wstring SystemName(const std::string& path);

// Whether the system reads path as a device rather than a file.
bool IsDeviceName(const std::string& path);
// Whether that device is a named pipe ("\\.\pipe\NAME").
bool IsPipeName(const std::string& path);

// The system's words for an error code, without the closing full stop.
std::string ErrorText(DWORD error);

}  // namespace port
