// Writing files so that a failure never leaves a damaged one behind.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

// Replaces the regular file at path with bytes, or creates it: writes a
// temporary file in the same folder, flushes it to the disk, and renames it
// over path. A symbolic link is followed: the file it points to is replaced.
//
// The new file gets mode when one is given; otherwise the permissions (and,
// where the system allows, the owner) of the file it replaces, or for a new
// file 0666 under the umask. A file the caller could not write in place (a
// read-only file, another user's file) is refused, as is anything that is
// not a regular file or a link leading to one: a device, a FIFO, a
// directory, a link that leads nowhere. The temporary file is removed on
// any failure and on SIGINT, SIGTERM and SIGHUP once InstallSignalCleanup
// has run; path stays exactly as it was. Raises EFCreateError or
// EFWriteError naming the file and the reason.
void ReplaceFile(const std::string& path, std::string_view bytes, std::optional<mode_t> mode = std::nullopt);

// Raises what ReplaceFile would for a path it refuses to replace, before
// anything is written: for a caller that must know before other writes.
void CheckReplaceable(const std::string& path);

// Creates a new file holding bytes, with 0666 under the umask; never
// overwrites: an existing file (or link, even one that leads nowhere) makes
// it raise EFCreateError ("File exists"). A failure removes what it wrote
// and raises EFWriteError.
void CreateNewFile(const std::string& path, std::string_view bytes);
