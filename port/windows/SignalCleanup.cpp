#include "port/SignalCleanup.h"

#include <windows.h>

#include <string>

#include "port/windows/SignalsHeld.h"
#include "port/windows/Unicode.h"

namespace port {

namespace {

// The console calls the handler on a thread of its own, so the table is
// guarded by the cleanup mutex rather than made signal-safe.
constexpr int kSlots = 16;
std::wstring slots[kSlots];

// Removes the files directly inside the folder at path, then the folder;
// for a file, the file.
void Remove(const std::wstring& path) {
  if (::DeleteFileW(path.c_str())) return;
  WIN32_FIND_DATAW entry{};
  const HANDLE listing = ::FindFirstFileW((path + L"\\*").c_str(), &entry);
  if (listing != INVALID_HANDLE_VALUE) {
    do {
      if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        ::DeleteFileW((path + L"\\" + entry.cFileName).c_str());
      }
    } while (::FindNextFileW(listing, &entry));
    ::FindClose(listing);
  }
  ::RemoveDirectoryW(path.c_str());
}

// What is said on Ctrl-C, set once at install.
std::wstring interrupted_words;

BOOL WINAPI OnControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
  // Held from here to the end: nothing is registered or let go meanwhile.
  CleanupMutex().lock();
  for (const std::wstring& path : slots) {
    if (!path.empty()) Remove(path);
  }
  if (event != CTRL_CLOSE_EVENT && !interrupted_words.empty()) {
    // On a console in its own letters; elsewhere (a file, a pipe) as UTF-8.
    const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0, written = 0;
    if (::GetConsoleMode(error, &mode)) {
      ::WriteConsoleW(error, interrupted_words.data(), static_cast<DWORD>(interrupted_words.size()), &written, nullptr);
    } else {
      const std::string bytes = Utf8(interrupted_words);
      ::WriteFile(error, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    }
  }
  // The status a program that Ctrl-C ends has.
  ::ExitProcess(STATUS_CONTROL_C_EXIT);
}

}  // namespace

std::recursive_mutex& CleanupMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

void InstallSignalCleanup(std::string_view interrupted) {
  interrupted_words = Wide(interrupted.substr(0, 255));
  ::SetConsoleCtrlHandler(OnControl, TRUE);
}

TRemoveOnSignal::TRemoveOnSignal(const std::string& path) noexcept {
  try {
    const std::wstring name = SystemName(path);
    const std::lock_guard<std::recursive_mutex> held(CleanupMutex());
    for (int i = 0; i < kSlots; ++i) {
      if (!slots[i].empty()) continue;
      slots[i] = name;
      slot_ = i;
      return;
    }
  } catch (...) {
    // Out of memory: the path is simply not registered.
  }
}

TRemoveOnSignal::~TRemoveOnSignal() {
  if (slot_ < 0) return;
  const std::lock_guard<std::recursive_mutex> held(CleanupMutex());
  slots[slot_].clear();
}

}  // namespace port
