/*
 * Implements TFile on Windows with a C runtime descriptor that owns a system handle, while
 * reading, writing and seeking go straight to that handle. Opening runs from a path through
 * OpenHandle to FileOfHandle, and the caller's TFile is assigned only once everything has
 * succeeded. Read and Write advance the handle's one file position, which ReadAt and Truncate move
 * through Seek and put back, so threads sharing a TFile need a lock of their own. Failed opens
 * give a TStatus with a reason; later failures show as -1, false or a short count.
 */
#include "port/File.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <utility>

#include "port/windows/Handles.h"
#include "port/windows/Unicode.h"

namespace port {

namespace {

const TText kLockedReason = Said("The file is locked by another process");

TStatus Failed(TStatus::TStep step) {
  // Taken before any other call, which could overwrite the thread's last error.
  const DWORD error = ::GetLastError();
  if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return TStatus::Failed(step, kLockedReason);
  return TStatus::Failed(step, ErrorText(error));
}

// Windows locks by share modes, which every program honours: what others
// may do while the file is open.
DWORD ShareFor(TLock lock) {
  // Share modes also look back: kShared fails to open a file that another program already has open
  // for writing, and kExclusive one that is open for reading or writing at all.
  switch (lock) {
    case TLock::kNone: return FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    case TLock::kShared: return FILE_SHARE_READ;
    case TLock::kExclusive: return 0;
  }
  return 0;
}

// The largest piece one ReadFile or WriteFile call is given.
constexpr size_t kLargestCall = size_t{1} << 30;

}  // namespace

HANDLE HandleOf(const TFile& file) {
  // The handle still belongs to the descriptor, so callers must not close it.
  return file.IsOpen() ? reinterpret_cast<HANDLE>(::_get_osfhandle(file.Descriptor())) : INVALID_HANDLE_VALUE;
}

TFile FileOfHandle(HANDLE handle) {
  // On success the descriptor owns the handle, and _close ends both. On failure the handle is
  // closed here, so a caller never closes it after this call.
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
  if (fd < 0) ::CloseHandle(handle);
  return TFile(fd);
}

TFileKind KindOfHandle(HANDLE handle) {
  switch (::GetFileType(handle)) {
    case FILE_TYPE_DISK: {
      BY_HANDLE_FILE_INFORMATION information{};
      // A folder's handle is of the disk type too, so only the attributes tell it apart; when they
      // cannot be had, the handle counts as a regular file.
      if (::GetFileInformationByHandle(handle, &information) &&
          (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return TFileKind::kFolder;
      }
      return TFileKind::kRegular;
    }
    case FILE_TYPE_PIPE: return TFileKind::kFifo;
    case FILE_TYPE_CHAR: return TFileKind::kDevice;
    default: return TFileKind::kOther;
  }
}

HANDLE OpenHandle(const std::string& path, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
  // The null security attributes also mean that child processes do not inherit the handle.
  return ::CreateFileW(SystemName(path).c_str(), access, share, nullptr, disposition, flags, nullptr);
}

std::string LastErrorText() { return ErrorText(::GetLastError()); }

TFile::~TFile() {
  if (fd_ >= 0) ::_close(fd_);
}

TFile::TFile(TFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

TFile& TFile::operator=(TFile&& other) noexcept {
  // Without this check a move onto itself would close the descriptor and then keep its dead
  // number.
  if (this != &other) {
    if (fd_ >= 0) ::_close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

TStatus TFile::OpenForReading(const std::string& path, TAccept accept, TLock lock, TFile* file) {
  const bool regular_only = accept == TAccept::kRegularOnly;
  // A device is never opened to be asked: opening one may wait, or take it.
  // Of the names in the device space only pipes are inputs.
  if (IsDeviceName(path) && (regular_only || !IsPipeName(path))) {
    return TStatus::Failed(TStatus::TStep::kOpen, NotRegularFileText(TFileKind::kDevice));
  }
  const DWORD attributes = ::GetFileAttributesW(SystemName(path).c_str());
  // Asked first because CreateFileW, opened this way, would refuse a folder with a mere "access
  // denied". If the attributes cannot be read, the open below reports why.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return TStatus::Failed(TStatus::TStep::kOpen, NotRegularFileText(TFileKind::kFolder));
  }
  const HANDLE handle = OpenHandle(path, GENERIC_READ, ShareFor(lock), OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
  if (handle == INVALID_HANDLE_VALUE) return Failed(TStatus::TStep::kOpen);
  TFile opened = FileOfHandle(handle);
  // The runtime reports its failure in errno, not through GetLastError, so the reason is named
  // here.
  if (!opened.IsOpen()) return TStatus::Failed(TStatus::TStep::kOpen, ErrorText(ERROR_TOO_MANY_OPEN_FILES));
  // The handle is still valid, being owned by opened, which closes it when this returns early.
  if (regular_only && KindOfHandle(handle) != TFileKind::kRegular) {
    return TStatus::Failed(TStatus::TStep::kOpen, NotRegularFileText(KindOfHandle(handle)));
  }
  *file = std::move(opened);
  return TStatus();
}

TStatus TFile::StandardInput(TFile* file) {
  HANDLE copy = nullptr;
  const HANDLE process = ::GetCurrentProcess();
  // A duplicate, so that closing the TFile leaves the process's own standard input open. Both
  // handles share one file position.
  if (!::DuplicateHandle(process, ::GetStdHandle(STD_INPUT_HANDLE), process, &copy, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
    return Failed(TStatus::TStep::kOpen);
  }
  TFile input = FileOfHandle(copy);
  if (!input.IsOpen()) return TStatus::Failed(TStatus::TStep::kOpen, ErrorText(ERROR_TOO_MANY_OPEN_FILES));
  *file = std::move(input);
  return TStatus();
}

TStatus TFile::Create(const std::string& path, TFile* file) {
  constexpr DWORD kAccess = GENERIC_READ | GENERIC_WRITE;
  // CREATE_NEW makes the file only if the name is free. Sharing deletion alone lets the file be
  // renamed or removed while open, but not read or written by others.
  HANDLE handle = OpenHandle(path, kAccess, FILE_SHARE_DELETE, CREATE_NEW, FILE_ATTRIBUTE_NORMAL);
  if (handle == INVALID_HANDLE_VALUE) {
    if (::GetLastError() != ERROR_FILE_EXISTS) return Failed(TStatus::TStep::kCreate);
    // Cut short only once it is held alone, so that a file another reader
    // has open is not cut under it.
    handle = OpenHandle(path, kAccess, FILE_SHARE_DELETE, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
    if (handle == INVALID_HANDLE_VALUE) return Failed(TStatus::TStep::kCreate);
    // A newly opened handle stands at position 0, so this cuts the file to nothing.
    if (!::SetEndOfFile(handle)) {
      const TStatus failed = Failed(TStatus::TStep::kCreate);
      ::CloseHandle(handle);
      return failed;
    }
  }
  TFile made = FileOfHandle(handle);
  if (!made.IsOpen()) return TStatus::Failed(TStatus::TStep::kCreate, ErrorText(ERROR_TOO_MANY_OPEN_FILES));
  *file = std::move(made);
  return TStatus();
}

TFileKind TFile::Kind() const { return KindOfHandle(HandleOf(*this)); }

int64_t TFile::Size() const {
  LARGE_INTEGER size{};
  if (!IsOpen() || !::GetFileSizeEx(HandleOf(*this), &size)) return -1;
  return size.QuadPart;
}

std::optional<TFileFacts> TFile::Facts() const {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!IsOpen() || !::GetFileInformationByHandle(HandleOf(*this), &information)) return std::nullopt;
  return FactsOfInformation(information);
}

int64_t TFile::Read(void* buffer, size_t count) {
  auto* bytes = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < count) {
    DWORD got = 0;
    // A DWORD has 32 bits: uncapped, a count of 4 GiB would become 0 and look like the end of the
    // data. With the cap, 2.5 GiB is asked for as 1, 1 and 0.5 GiB when each call is filled.
    const DWORD asked = static_cast<DWORD>(std::min(count - done, kLargestCall));
    if (!::ReadFile(HandleOf(*this), bytes + done, asked, &got, nullptr)) {
      // The writing end of a pipe closed: the end of its data.
      if (::GetLastError() == ERROR_BROKEN_PIPE) break;
      // Bytes that earlier rounds read are not reported, though the position has moved past them.
      return -1;
    }
    // A pipe may give less than was asked, so a short read goes round again and only 0 ends the
    // loop early.
    if (got == 0) break;
    done += got;
  }
  return static_cast<int64_t>(done);
}

int64_t TFile::ReadAt(void* buffer, size_t count, int64_t offset) {
  const int64_t position = Seek(0, TSeekFrom::kCurrent);
  if (position < 0 || Seek(offset, TSeekFrom::kBeginning) < 0) return -1;
  const int64_t got = Read(buffer, count);
  Seek(position, TSeekFrom::kBeginning);
  return got;
}

int64_t TFile::Write(const void* buffer, size_t count) {
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  size_t done = 0;
  while (done < count) {
    DWORD put = 0;
    const DWORD offered = static_cast<DWORD>(std::min(count - done, kLargestWrite));
    // A failure shows only as a count smaller than asked, so the caller has to compare the two.
    // Stopping at 0 bytes keeps the loop from running for ever.
    if (!::WriteFile(HandleOf(*this), bytes + done, offered, &put, nullptr) || put == 0) break;
    done += put;
  }
  return static_cast<int64_t>(done);
}

int64_t TFile::Seek(int64_t offset, TSeekFrom from) {
  const DWORD method = from == TSeekFrom::kBeginning ? FILE_BEGIN : from == TSeekFrom::kCurrent ? FILE_CURRENT : FILE_END;
  LARGE_INTEGER distance{};
  distance.QuadPart = offset;
  LARGE_INTEGER moved{};
  if (!IsOpen() || !::SetFilePointerEx(HandleOf(*this), distance, &moved, method)) return -1;
  return moved.QuadPart;
}

bool TFile::Truncate(int64_t size) {
  const int64_t position = Seek(0, TSeekFrom::kCurrent);
  // SetEndOfFile cuts at the current position, hence the detour. From position 500, Truncate(100)
  // cuts at 100 and returns to 500, now past the end; a larger size lengthens the file.
  if (position < 0 || Seek(size, TSeekFrom::kBeginning) < 0) return false;
  const bool cut = ::SetEndOfFile(HandleOf(*this)) != 0;
  Seek(position, TSeekFrom::kBeginning);
  return cut;
}

// FlushFileBuffers needs write access, so a file from OpenForReading gives false here.
bool TFile::Sync() { return ::FlushFileBuffers(HandleOf(*this)) != 0; }

// Windows flushes a whole file or nothing.
bool TFile::SyncBefore(int64_t, int64_t) { return Sync(); }

bool TFile::Close() {
  if (fd_ < 0) return true;
  // The descriptor is forgotten even if closing fails, so the destructor cannot close a number the
  // runtime may have given out again.
  return ::_close(std::exchange(fd_, -1)) == 0;
}

}  // namespace port
