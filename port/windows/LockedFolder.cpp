/*
 * Makes work folders with random names, each guarded by a lock file beside it, and clears away
 * those whose run ended without removing them. Make takes the lock, then creates the folder, and
 * hands both to the object, whose destructor removes the tree. RemoveAbandoned lists folders named
 * in the same pattern and removes those whose lock it can take itself. The lock thus decides
 * whether a folder is in use, not its age or contents.
 */
#include "port/LockedFolder.h"

#include <windows.h>

#include <cwctype>
#include <random>

#include "port/windows/Handles.h"
#include "port/windows/SignalsHeld.h"
#include "port/windows/Unicode.h"

namespace port {

namespace {

constexpr char kPrefix[] = "tressling-work-";
constexpr size_t kUniqueLength = 6;
constexpr char kNameLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// The prefix has 15 characters, so a name must have 21: "tressling-work-aB3xY9" passes, while its
// lock, "tressling-work-aB3xY9.lock", has 26 and does not.
bool IsOurName(const std::wstring& name) {
  const std::wstring prefix = Wide(kPrefix);
  if (name.rfind(prefix, 0) != 0 || name.size() != prefix.size() + kUniqueLength) return false;
  for (size_t i = prefix.size(); i < name.size(); ++i) {
    if (!std::iswalnum(name[i])) return false;
  }
  return true;
}

// A folder's lock is a file beside it, FOLDER.lock, open for as long as
// its run lives and shared with nobody: the system deletes it when that
// run's process ends, however it ends.
std::string LockName(const std::string& folder) { return folder + ".lock"; }

HANDLE TakeLock(const std::string& folder, DWORD disposition) {
  // Sharing deletion alone still refuses a second opening, since that one asks to read and write.
  return OpenHandle(LockName(folder), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE, disposition,
                    FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE);
}

// Removes a folder with everything in it.
bool RemoveTree(const std::wstring& path) {
  WIN32_FIND_DATAW entry{};
  const HANDLE listing = ::FindFirstFileW((path + L"\\*").c_str(), &entry);
  if (listing != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = entry.cFileName;
      // Following these two entries would recurse into the same folder again or climb into its
      // parent.
      if (name == L"." || name == L"..") continue;
      const std::wstring inside = path + L"\\" + name;
      if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        RemoveTree(inside);
      } else {
        ::SetFileAttributesW(inside.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileW(inside.c_str());
      }
    } while (::FindNextFileW(listing, &entry));
    ::FindClose(listing);
  }
  // Windows removes only an empty folder, so anything that could not be deleted inside makes this
  // false; the inner results need no check.
  return ::RemoveDirectoryW(path.c_str()) != 0;
}

}  // namespace

std::string TLockedFolder::SystemTemporaryFolder() {
  wchar_t buffer[MAX_PATH + 2] = {};
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, buffer);
  // On failure length is 0 and the result becomes ".". Closing separators are cut, except from a
  // root such as "C:\", because "C:" alone means the current folder of that drive.
  std::wstring folder(buffer, length);
  while (folder.size() > 3 && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
  return folder.empty() ? std::string(".") : Utf8(folder);
}

TStatus TLockedFolder::Make(const std::string& parent, std::unique_ptr<TLockedFolder>* folder) {
  std::random_device random;
  for (int tries = 0;; ++tries) {
    std::string path = parent + "\\" + kPrefix;
    for (size_t i = 0; i < kUniqueLength; ++i) path += kNameLetters[random() % (sizeof kNameLetters - 1)];
    // Held until this try ends, so that the Ctrl-C handler cannot end the process between the lock
    // and its folder.
    const TSignalsHeld held;
    // The lock first: a folder without one is taken for abandoned.
    const HANDLE lock = TakeLock(path, CREATE_NEW);
    if (lock == INVALID_HANDLE_VALUE) {
      // A name already taken gets new letters, for at most 101 tries; other errors end the search
      // at once.
      if (::GetLastError() == ERROR_FILE_EXISTS && tries < 100) continue;
      return TStatus::Failed(TStatus::TStep::kCreate, LastErrorText());
    }
    TFile lock_file = FileOfHandle(lock);
    if (!::CreateDirectoryW(SystemName(path).c_str(), nullptr)) {
      if (::GetLastError() == ERROR_ALREADY_EXISTS && tries < 100) continue;
      return TStatus::Failed(TStatus::TStep::kCreate, LastErrorText());
    }
    folder->reset(new TLockedFolder(std::move(path), std::move(lock_file)));
    return TStatus();
  }
}

// The body runs before the members are destroyed, so the tree is removed before they let go of
// what they own.
TLockedFolder::~TLockedFolder() { RemoveTree(SystemName(path_)); }

int TLockedFolder::RemoveAbandoned(const std::string& parent) {
  WIN32_FIND_DATAW entry{};
  const HANDLE listing = ::FindFirstFileW((SystemName(parent) + L"\\" + Wide(kPrefix) + L"*").c_str(), &entry);
  if (listing == INVALID_HANDLE_VALUE) return 0;
  int removed = 0;
  do {
    // The search pattern also matches lock files and longer names, which are passed over here.
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 || !IsOurName(entry.cFileName)) continue;
    const std::string path = parent + "\\" + Utf8(entry.cFileName);
    // A run that is still going holds its lock: opening it is refused.
    const HANDLE lock = TakeLock(path, OPEN_ALWAYS);
    if (lock == INVALID_HANDLE_VALUE) continue;
    // The lock stays held during the removal, which keeps out another run sweeping the same
    // parent. A tree that could be removed only in part is not counted.
    removed += RemoveTree(SystemName(path)) ? 1 : 0;
    ::CloseHandle(lock);
  } while (::FindNextFileW(listing, &entry));
  ::FindClose(listing);
  return removed;
}

}  // namespace port
