/*
 * Converts text between UTF-8 and UTF-16 and turns paths into the form the system's file calls
 * take. SystemName and the device checks all go through FullName first, so they judge the same
 * normalised name. Conversions ask for the length, then fill a string of that size.
 */
#include "port/windows/Unicode.h"

#include <vector>

namespace port {

std::wstring Wide(std::string_view text) {
  // The system call treats a length of 0 as an error, so empty text is answered here.
  if (text.empty()) return {};
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

std::string Utf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int length =
      ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), length, nullptr,
                        nullptr);
  return narrow;
}

std::wstring FullName(const std::wstring& name) {
  const DWORD needed = ::GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return name;
  std::wstring full(needed, L'\0');
  const DWORD length = ::GetFullPathNameW(name.c_str(), needed, full.data(), nullptr);
  // The first call counts the closing zero and this one does not: "C:\a" gives 5, then 4. A length
  // of needed or more means the name grew between the calls, as when the current folder changes.
  if (length == 0 || length >= needed) return name;
  full.resize(length);
  return full;
}

std::wstring SystemName(const std::string& path) {
  const std::wstring full = FullName(Wide(path));
  // The long prefix turns off the system's own normalising, so it is added only to a full name.
  // "C:\a" becomes "\\?\C:\a", and "\\server\share\a" becomes "\\?\UNC\server\share\a".
  if (full.rfind(L"\\\\?\\", 0) == 0 || full.rfind(L"\\\\.\\", 0) == 0) return full;
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

bool IsDeviceName(const std::string& path) { return FullName(Wide(path)).rfind(L"\\\\.\\", 0) == 0; }

bool IsPipeName(const std::string& path) {
  const std::wstring name = FullName(Wide(path));
  // The prefix has 9 characters and at least one must follow it; case is ignored, as in Windows
  // names.
  return name.size() > 9 && ::CompareStringOrdinal(name.c_str(), 9, L"\\\\.\\pipe\\", 9, TRUE) == CSTR_EQUAL;
}

std::string ErrorText(DWORD error) {
  wchar_t* words = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
      MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&words), 0, nullptr);
  std::wstring text = length > 0 ? std::wstring(words, length) : L"Error " + std::to_wstring(error);
  if (words != nullptr) ::LocalFree(words);
  // System messages end in a full stop and a line break, which would spoil a sentence built around
  // them.
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' || text.back() == L'.')) {
    text.pop_back();
  }
  return Utf8(text);
}

}  // namespace port
