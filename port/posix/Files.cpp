#include "port/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <utility>

#include "port/File.h"
#include "port/SignalCleanup.h"
#include "port/posix/FileKind.h"
#include "port/posix/SignalsHeld.h"

namespace port {

namespace {

constexpr auto kCreate = TStatus::TStep::kCreate;
constexpr auto kWrite = TStatus::TStep::kWrite;

TStatus Failed(TStatus::TStep step) { return TStatus::Failed(step, LastErrorText()); }


mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The folder part of a path, with its slash; empty for the current folder.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file a path names once its links are followed: the path itself when
// there is nothing there yet. Refuses what cannot be replaced by a file.
TStatus ReplaceableTarget(const std::string& path, std::string* target, struct stat* status, bool* exists) {
  *exists = false;
  *target = path;
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0) return errno == ENOENT ? TStatus() : Failed(kWrite);
  if (::stat(path.c_str(), status) != 0) {
    return TStatus::Failed(kWrite, Said("The symbolic link leads to no file (%1)", LastErrorText()));
  }
  if (!S_ISREG(status->st_mode)) return TStatus::Failed(kWrite, NotRegularFileText(KindOfMode(status->st_mode)));
  // The check that writing in place would make: the caller's own rights.
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return Failed(kWrite);
  *exists = true;
  if (!S_ISLNK(link.st_mode)) return TStatus();
  const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
  if (!resolved) return Failed(kWrite);
  *target = resolved.get();
  return TStatus();
}

// Flushes a folder's entries to the disk, so that a rename or a new name in
// it survives a power loss.
void FlushFolder(const std::string& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

constexpr char kNameLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr char kNameRandomLetters[] = "XXXXXX";

// What the new versions of path are named while they have a name:
// ".NAME.tressling-" and six letters, beside it.
std::string NewVersionStem(const std::string& path) {
  return FolderOf(path) + "." + path.substr(FolderOf(path).size()) + ".tressling-";
}

// Removes the new versions of path that earlier runs left, ended outright
// (SIGKILL) while theirs had a name. A run at work holds a lock on its new
// version from the start: that one stays.
void SweepLeftVersions(const std::string& path) {
  const std::string folder = FolderOf(path), stem = NewVersionStem(path);
  const std::string stem_name = stem.substr(folder.size());
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.empty() ? "." : folder.c_str()), ::closedir);
  if (!listing) return;
  while (const dirent* entry = ::readdir(listing.get())) {
    const std::string_view name = entry->d_name;
    if (name.size() != stem_name.size() + sizeof kNameRandomLetters - 1 || !name.starts_with(stem_name)) continue;
    const std::string left = folder + std::string(name);
    TFile file(::open(left.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (!file.IsOpen() || ::fstat(file.Descriptor(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != ::geteuid() || ::flock(file.Descriptor(), LOCK_EX | LOCK_NB) != 0) {
      continue;
    }
    ::unlink(left.c_str());
  }
}

// The file being written, until it takes the place of the one it replaces.
// Where the file system offers unnamed files, it has no name until it is
// complete, so that nothing, not even SIGKILL or a power loss, can leave it
// behind; elsewhere it is a hidden file beside the target, removed on every
// failure and on the cleanup signals, and by a later run's sweep when the
// run is ended outright.
class TNewVersion {
 public:
  explicit TNewVersion(const std::string& path)
      : folder_(FolderOf(path)), name_(NewVersionStem(path) + kNameRandomLetters) {}
  ~TNewVersion() {
    file_.Close();
    if (named_) std::remove(name_.c_str());
  }
  TNewVersion(const TNewVersion&) = delete;
  TNewVersion& operator=(const TNewVersion&) = delete;

  TStatus Open() {
    file_ = TFile(::open(folder_.empty() ? "." : folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    // Held while the file lives, so that no other run's sweep takes it.
    if (file_.IsOpen()) {
      ::flock(file_.Descriptor(), LOCK_EX);
      return TStatus();
    }
    const TSignalsHeld held;
    file_ = TFile(::mkstemp(name_.data()));
    if (!file_.IsOpen()) return Failed(kCreate);
    ::flock(file_.Descriptor(), LOCK_EX);
    named_ = true;
    cleanup_.emplace(name_);
    return TStatus();
  }

  TFile& File() { return file_; }

  // Puts the written file in path's place in one step. The unnamed file
  // gets a hidden name first, which it keeps only for the moment until
  // the rename.
  TStatus Replace(const std::string& path) {
    if (!named_) {
      const TSignalsHeld held;
      const std::string descriptor = "/proc/self/fd/" + std::to_string(file_.Descriptor());
      const std::string pattern = name_;
      std::random_device random;
      for (int tries = 0;; ++tries) {
        name_ = pattern.substr(0, pattern.size() - (sizeof kNameRandomLetters - 1));
        for (size_t i = 0; i + 1 < sizeof kNameRandomLetters; ++i) name_ += kNameLetters[random() % (sizeof kNameLetters - 1)];
        if (::linkat(AT_FDCWD, descriptor.c_str(), AT_FDCWD, name_.c_str(), AT_SYMLINK_FOLLOW) == 0) break;
        if (errno != EEXIST || tries == 100) return Failed(kWrite);
      }
      named_ = true;
      cleanup_.emplace(name_);
    }
    if (!file_.Close()) return Failed(kWrite);
    if (::rename(name_.c_str(), path.c_str()) != 0) return Failed(kWrite);
    named_ = false;
    FlushFolder(folder_);
    return TStatus();
  }

 private:
  std::string folder_;
  std::string name_;
  TFile file_;
  bool named_ = false;
  std::optional<TRemoveOnSignal> cleanup_;
};

}  // namespace

void HideFile(const std::string&) {}

void SweepLeftNewVersions(const std::string& path) { SweepLeftVersions(path); }

std::optional<TFileFacts> FactsOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return FactsOfStatus(status);
}


std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
}

bool NameTaken(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

void RemoveFileIgnoringResult(const std::string& path) noexcept { std::remove(path.c_str()); }

TStatus ReplaceFile(const std::string& link_or_path, const TPieces& bytes, std::optional<unsigned> permissions,
                    const TWritten& written, const std::optional<TFileFacts>& read_as) {
  struct stat original {};
  bool exists = false;
  std::string path;
  TStatus status = ReplaceableTarget(link_or_path, &path, &original, &exists);
  if (!status.Ok()) return status;
  SweepLeftVersions(path);
  TNewVersion file(path);
  status = file.Open();
  if (!status.Ok()) return status;
  // The owner can only be kept by whoever may give files away; for anyone
  // else the new file is theirs, as any edit would make it.
  const int fd = file.File().Descriptor();
  if (exists && !permissions && ::fchown(fd, original.st_uid, original.st_gid) != 0) errno = 0;
  const mode_t mode = permissions ? *permissions : exists ? original.st_mode & 07777 : NewFileMode();
  if (::fchmod(fd, mode) != 0) return Failed(kWrite);
  status = WriteAllAndSync(file.File(), bytes, written);
  if (!status.Ok()) return status;
  if (!read_as) return file.Replace(path);
  // Held from the look to the rename, so that a second run that read the
  // same version looks only once the first has replaced it. Runs of ours
  // hold it for a moment; a lock another program keeps is waited on two
  // seconds at most, never forever: the look alone still guards the film.
  TFile held(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  for (int tries = 0; held.IsOpen() && ::flock(held.Descriptor(), LOCK_EX | LOCK_NB) != 0 && tries < 200; ++tries) {
    ::usleep(10000);
  }
  const std::optional<TFileFacts> now = FactsOf(path);
  if (!now || !SameVersion(*read_as, *now)) return TStatus::Failed(TStatus::TStep::kChanged, Said("changed since it was read"));
  return file.Replace(path);
}

TStatus CheckReplaceable(const std::string& path) {
  struct stat status {};
  bool exists = false;
  std::string target;
  return ReplaceableTarget(path, &target, &status, &exists);
}

TStatus CreateNewFile(const std::string& path, std::string_view bytes) {
  std::optional<TRemoveOnSignal> cleanup;
  int fd = -1;
  {
    const TSignalsHeld held;
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) cleanup.emplace(path);
  }
  if (fd < 0) return Failed(kCreate);
  TFile file(fd);
  const bool written = WriteAllAndSync(file, bytes).Ok();
  const int error = errno;
  if (!file.Close() || !written) {
    std::remove(path.c_str());
    errno = written ? EIO : error;
    return Failed(kWrite);
  }
  return TStatus();
}

}  // namespace port
