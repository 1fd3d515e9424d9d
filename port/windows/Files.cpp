#include "port/Files.h"

#include <optional>
#include <random>
#include <utility>

#include "port/File.h"
#include "port/SignalCleanup.h"
#include "port/windows/Handles.h"
#include "port/windows/SignalsHeld.h"
#include "port/windows/Unicode.h"

// windows.h names its own function so; ours is port::ReplaceFile.
#undef ReplaceFile

namespace port {

namespace {

constexpr auto kCreate = TStatus::TStep::kCreate;
constexpr auto kWrite = TStatus::TStep::kWrite;

TStatus Failed(TStatus::TStep step) { return TStatus::Failed(step, LastErrorText()); }


// The folder part of a path, with its separator; empty for the current folder.
std::string FolderOf(const std::string& path) {
  const size_t separator = path.find_last_of("/\\:");
  return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

// Refuses what cannot be replaced by a file: a device, a folder, a file
// marked read-only (as Linux refuses a file the user could not write), a
// file another program holds open: Windows renames nothing over a file
// that is open, whatever it shares, and a backup must not be made of a
// film that cannot then be replaced. Says whether one is there.
TStatus ReplaceableTarget(const std::string& path, bool* exists) {
  *exists = false;
  if (IsDeviceName(path)) return TStatus::Failed(kWrite, NotRegularFileText(TFileKind::kDevice));
  const DWORD attributes = ::GetFileAttributesW(SystemName(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? TStatus() : Failed(kWrite);
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return TStatus::Failed(kWrite, NotRegularFileText(TFileKind::kFolder));
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return TStatus::Failed(kWrite, ErrorText(ERROR_ACCESS_DENIED));
  const HANDLE probe = OpenHandle(path, GENERIC_WRITE | DELETE, 0, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
  if (probe == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_SHARING_VIOLATION) return TStatus::Failed(kWrite, Said("The file is locked by another process"));
    return TStatus::Failed(kWrite, ErrorText(error));
  }
  const TFileKind kind = KindOfHandle(probe);
  ::CloseHandle(probe);
  if (kind != TFileKind::kRegular) return TStatus::Failed(kWrite, NotRegularFileText(kind));
  *exists = true;
  return TStatus();
}

constexpr char kNameLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kNameRandomLetters = 6;

// What the new versions of path are named before they take its place:
// ".NAME.tressling-" and six letters, beside it.
std::string NewVersionStem(const std::string& path) {
  return FolderOf(path) + "." + path.substr(FolderOf(path).size()) + ".tressling-";
}

// Removes the new versions of path that earlier runs left, ended outright
// before they could (as Task Manager ends a program). A run at work holds
// its new version open: that one cannot be opened unshared, and stays.
void SweepLeftVersions(const std::string& path) {
  const std::string stem = NewVersionStem(path);
  WIN32_FIND_DATAW entry{};
  const HANDLE listing = ::FindFirstFileW(SystemName(stem + "*").c_str(), &entry);
  if (listing == INVALID_HANDLE_VALUE) return;
  const std::string folder = FolderOf(path);
  do {
    const std::string name = folder + Utf8(entry.cFileName);
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
        name.size() != stem.size() + kNameRandomLetters || name.compare(0, stem.size(), stem) != 0) {
      continue;
    }
    const HANDLE left = OpenHandle(name, DELETE, 0, OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE);
    if (left != INVALID_HANDLE_VALUE) ::CloseHandle(left);
  } while (::FindNextFileW(listing, &entry));
  ::FindClose(listing);
}

// The file being written, a hidden file beside the one it replaces until it
// takes that one's place; removed on every failure and by the Ctrl-C
// cleanup, and by a later run's sweep when the run is ended outright.
class TNewVersion {
 public:
  explicit TNewVersion(const std::string& path) : name_(NewVersionStem(path)) {}
  ~TNewVersion() {
    file_.Close();
    if (named_) ::DeleteFileW(SystemName(name_).c_str());
  }
  TNewVersion(const TNewVersion&) = delete;
  TNewVersion& operator=(const TNewVersion&) = delete;

  TStatus Open() {
    std::random_device random;
    const std::string stem = name_;
    for (int tries = 0;; ++tries) {
      name_ = stem;
      for (int i = 0; i < kNameRandomLetters; ++i) name_ += kNameLetters[random() % (sizeof kNameLetters - 1)];
      const TSignalsHeld held;
      const HANDLE handle = OpenHandle(name_, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE, CREATE_NEW,
                                       FILE_ATTRIBUTE_HIDDEN);
      if (handle != INVALID_HANDLE_VALUE) {
        named_ = true;
        cleanup_.emplace(name_);
        file_ = FileOfHandle(handle);
        return file_.IsOpen() ? TStatus() : TStatus::Failed(kCreate, ErrorText(ERROR_TOO_MANY_OPEN_FILES));
      }
      if (::GetLastError() != ERROR_FILE_EXISTS || tries == 100) return Failed(kCreate);
    }
  }

  TFile& File() { return file_; }

  // Puts the written file in path's place by one rename, so that path
  // names the old file or the new one at every moment: a file that is
  // there keeps its attributes and its creation time (its security is the
  // folder's, as for any new file there).
  TStatus Replace(const std::string& path, bool exists) {
    if (!file_.Close()) return Failed(kWrite);
    const TSignalsHeld held;
    const std::wstring target = SystemName(path), replacement = SystemName(name_);
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD attributes = exists ? ::GetFileAttributesW(target.c_str()) : INVALID_FILE_ATTRIBUTES;
    const DWORD kept = attributes != INVALID_FILE_ATTRIBUTES ? attributes & kKept : FILE_ATTRIBUTE_ARCHIVE;
    if (!::SetFileAttributesW(replacement.c_str(), kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL)) return Failed(kWrite);
    if (exists) KeepCreationTime(path);
    if (!::MoveFileExW(replacement.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return Failed(kWrite);
    }
    named_ = false;
    cleanup_.reset();
    return TStatus();
  }

 private:
  // The creation time of the file at path, given to the new version: a
  // file that is replaced is still the file the user made. Where either
  // cannot be opened for it, the new one keeps its own.
  void KeepCreationTime(const std::string& path) {
    FILETIME created{};
    const HANDLE old = OpenHandle(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
    if (old == INVALID_HANDLE_VALUE) return;
    const bool known = ::GetFileTime(old, &created, nullptr, nullptr) != 0;
    ::CloseHandle(old);
    const HANDLE fresh = known ? OpenHandle(name_, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL)
                               : INVALID_HANDLE_VALUE;
    if (fresh == INVALID_HANDLE_VALUE) return;
    ::SetFileTime(fresh, &created, nullptr, nullptr);
    ::CloseHandle(fresh);
  }

  std::string name_;
  TFile file_;
  bool named_ = false;
  std::optional<TRemoveOnSignal> cleanup_;
};

}  // namespace

std::optional<TFileFacts> FactsOf(const std::string& path) {
  const HANDLE handle = OpenHandle(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION information{};
  const bool known = ::GetFileInformationByHandle(handle, &information) != 0;
  ::CloseHandle(handle);
  if (!known) return std::nullopt;
  return FactsOfInformation(information);
}


std::string AbsolutePath(const std::string& path) { return Utf8(FullName(Wide(path))); }

bool NameTaken(const std::string& path) {
  return ::GetFileAttributesW(SystemName(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void RemoveFileIgnoringResult(const std::string& path) noexcept { ::DeleteFileW(SystemName(path).c_str()); }

void HideFile(const std::string& path) {
  const std::wstring name = SystemName(path);
  const DWORD attributes = ::GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) ::SetFileAttributesW(name.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN);
}

void SweepLeftNewVersions(const std::string& path) { SweepLeftVersions(path); }

// The rights of a backup are those Windows gives a new file in its folder:
// permissions has nothing to say there.
TStatus ReplaceFile(const std::string& path, const TPieces& bytes, std::optional<unsigned>, const TWritten& written,
                    const std::optional<TFileFacts>& read_as) {
  bool exists = false;
  TStatus status = ReplaceableTarget(path, &exists);
  if (!status.Ok()) return status;
  SweepLeftVersions(path);
  TNewVersion file(path);
  status = file.Open();
  if (!status.Ok()) return status;
  status = WriteAllAndSync(file.File(), bytes, written);
  if (!status.Ok()) return status;
  if (read_as) {
    const std::optional<TFileFacts> now = FactsOf(path);
    if (!now || !SameVersion(*read_as, *now)) {
      return TStatus::Failed(TStatus::TStep::kChanged, Said("changed since it was read"));
    }
  }
  return file.Replace(path, exists);
}

TStatus CheckReplaceable(const std::string& path) {
  bool exists = false;
  return ReplaceableTarget(path, &exists);
}

TStatus CreateNewFile(const std::string& path, std::string_view bytes) {
  if (IsDeviceName(path)) return TStatus::Failed(kCreate, NotRegularFileText(TFileKind::kDevice));
  std::optional<TRemoveOnSignal> cleanup;
  HANDLE handle = INVALID_HANDLE_VALUE;
  {
    const TSignalsHeld held;
    handle = OpenHandle(path, GENERIC_WRITE, FILE_SHARE_DELETE, CREATE_NEW, FILE_ATTRIBUTE_NORMAL);
    if (handle != INVALID_HANDLE_VALUE) cleanup.emplace(path);
  }
  if (handle == INVALID_HANDLE_VALUE) return Failed(kCreate);
  TFile file = FileOfHandle(handle);
  const bool written = file.IsOpen() && WriteAllAndSync(file, bytes).Ok();
  const DWORD error = ::GetLastError();
  if (!file.Close() || !written) {
    ::DeleteFileW(SystemName(path).c_str());
    return TStatus::Failed(kWrite, ErrorText(written ? ERROR_WRITE_FAULT : error));
  }
  return TStatus();
}

}  // namespace port
