// Writing files so that a failure never leaves a damaged one behind: the
// system's atomic replace and exclusive creation (see port/Files.h), with
// failures raised as EFCreateError or EFWriteError naming the file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "port/Files.h"

// Replaces the regular file at path with bytes, or creates it, atomically;
// the new file gets permissions when given, else those of the file it
// replaces (see port::ReplaceFile for what is refused). written, when given,
// is told how much is written; its answer false stops the work, raising
// ECancelled, and the file stays as it was. With read_as, a file that is no
// longer that version of itself is not replaced (EFileChanged).
void ReplaceFile(const std::string& path, const port::TPieces& pieces,
                 std::optional<unsigned> permissions = std::nullopt, const port::TWritten& written = nullptr,
                 const std::optional<port::TFileFacts>& read_as = std::nullopt);
inline void ReplaceFile(const std::string& path, std::string_view bytes,
                        std::optional<unsigned> permissions = std::nullopt, const port::TWritten& written = nullptr) {
  ReplaceFile(path, port::TPieces{bytes}, permissions, written);
}

// Raises what ReplaceFile would for a path it refuses to replace, before
// anything is written: for a caller that must know before other writes.
void CheckReplaceable(const std::string& path);

// Creates a new file holding bytes; never overwrites anything.
void CreateNewFile(const std::string& path, std::string_view bytes);
