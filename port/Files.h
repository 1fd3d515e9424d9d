// Files by their names: what is there, and writing files so that a failure
// never leaves a damaged one behind.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "port/File.h"
#include "port/Status.h"

namespace port {

// What the system says of the file a name leads to, links followed.
struct TFileFacts {
  uint64_t device = 0, inode = 0;  // the same pair for every name of one file
  uint64_t links = 0;              // how many names the file has
  unsigned permissions = 0;        // the rights, as chmod takes them
  uint64_t size = 0;               // in bytes
  int64_t modified = 0;            // the last write, in the system's own ticks
  bool hidden = false;             // Windows' hidden attribute (POSIX hides by a leading dot)
};
std::optional<TFileFacts> FactsOf(const std::string& path);

// Whether two looks at a file found the same file with the same contents,
// as far as the system tells: the same file (device and inode), the same
// size and the same time of its last write. A file replaced, written to or
// cut meanwhile differs.
bool SameVersion(const TFileFacts& read, const TFileFacts& now);

// The path made absolute from the current folder and normalised ("a/../b"
// is "b"), in the system's own separators; the path as given when the
// system cannot tell.
std::string AbsolutePath(const std::string& path);

// Hides the file as Windows hides one, by its hidden attribute; nothing on
// POSIX, where a name that starts with a dot is hidden.
void HideFile(const std::string& path);

// Removes what runs ended outright left of new versions of path beside it
// (see ReplaceFile), as ReplaceFile does before it writes one: for a name
// that is not written this time, such as a backup's.
void SweepLeftNewVersions(const std::string& path);

// Whether anything at all stands under the name, a link that leads nowhere included.
bool NameTaken(const std::string& path);

// Removes a file; whether it worked is of no interest to the caller.
void RemoveFileIgnoringResult(const std::string& path) noexcept;

// Replaces the regular file at path with bytes, or creates it: writes a
// temporary file in the same folder, flushes it to the disk, and renames it
// over path. A symbolic link is followed: the file it points to is replaced.
//
// The new file gets permissions when they are given; otherwise those (and,
// where the system allows, the owner) of the file it replaces, or for a new
// file 0666 under the umask. A file the caller could not write in place (a
// read-only file, another user's file) is refused, as is anything that is
// not a regular file or a link leading to one: a device, a FIFO, a
// folder, a link that leads nowhere. The temporary file is removed on any
// failure and on the cleanup signals (see SignalCleanup.h); path stays
// exactly as it was. Temporary files that earlier runs, ended outright,
// left beside path are removed first; those of runs at work stay. The
// replacing is one rename: path holds the old file or the new one at every
// moment. Fails with kCreate or kWrite.
//
// written, when given, is told after each piece how many bytes are written;
// its answer false stops the work as a failure would, with kCancelled.
//
// With read_as, the file at path must still be that version of it (see
// SameVersion) when the new one is about to take its place, the last moment
// before the rename; else nothing is replaced, and it fails with kChanged.
// Runs of Tressling replacing one file take turns there, so that of two
// that read the same version only the first replaces it.
//
// The new bytes come in pieces, written one after another (see TPieces).
using TWritten = std::function<bool(uint64_t written)>;
TStatus ReplaceFile(const std::string& path, const TPieces& pieces,
                    std::optional<unsigned> permissions = std::nullopt, const TWritten& written = nullptr,
                    const std::optional<TFileFacts>& read_as = std::nullopt);
inline TStatus ReplaceFile(const std::string& path, std::string_view bytes,
                           std::optional<unsigned> permissions = std::nullopt, const TWritten& written = nullptr) {
  return ReplaceFile(path, TPieces{bytes}, permissions, written);
}

// What ReplaceFile would say of a path it refuses to replace, before
// anything is written: for a caller that must know before other writes.
TStatus CheckReplaceable(const std::string& path);

// Creates a new file holding bytes, with 0666 under the umask; never
// overwrites: an existing file (or link, even one that leads nowhere)
// fails with kCreate ("File exists"). A failure removes what it wrote and
// fails with kWrite.
TStatus CreateNewFile(const std::string& path, std::string_view bytes);

}  // namespace port
