// Writing files so that a failure never leaves a damaged one behind.
#pragma once

#include <string>
#include <string_view>

// Replaces the file at path with bytes: writes a temporary file in the same
// folder, flushes it to the disk, gives it the permissions (and, where the
// system allows, the owner) of the file it replaces, and renames it over
// path. A symbolic link is followed: the file it points to is replaced. On any failure
// the temporary file is removed and path is exactly as it was. Raises
// EFCreateError or EFWriteError naming the file and the reason.
void ReplaceFile(const std::string& path, std::string_view bytes);

// Creates a new file holding bytes; never overwrites: an existing file makes
// it raise EFCreateError ("File exists"). A failure removes what it wrote.
void CreateNewFile(const std::string& path, std::string_view bytes);
