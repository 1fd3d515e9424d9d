#include "platform/SafeFile.h"

#include "platform/Exception.h"
#include "port/Files.h"

void ReplaceFile(const std::string& path, const port::TPieces& pieces, std::optional<unsigned> permissions,
                 const port::TWritten& written, const std::optional<port::TFileFacts>& read_as) {
  ThrowIfFailed(port::ReplaceFile(path, pieces, permissions, written, read_as), path);
}

void CheckReplaceable(const std::string& path) { ThrowIfFailed(port::CheckReplaceable(path), path); }

void CreateNewFile(const std::string& path, std::string_view bytes) {
  ThrowIfFailed(port::CreateNewFile(path, bytes), path);
}
