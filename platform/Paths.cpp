/*
 * Splits paths by text alone, except ExpandFileName, which asks the port layer. The functions
 * returning a view point into the caller's string, which must outlive the result.
 */
#include "platform/Paths.h"

#include "port/Files.h"

namespace {

constexpr std::string_view kSeparators = "\\:/";

}  // namespace

std::string ExpandFileName(const std::string& path) {
  if (path.empty()) return path;
  return port::AbsolutePath(path);
}

std::string_view ExtractFileName(std::string_view path) {
  const size_t last = path.find_last_of(kSeparators);
  return last == std::string_view::npos ? path : path.substr(last + 1);
}

std::string_view ExtractFilePath(std::string_view path) {
  const size_t last = path.find_last_of(kSeparators);
  return last == std::string_view::npos ? std::string_view() : path.substr(0, last + 1);
}

std::string_view ExtractFileExtension(std::string_view path) {
  // Cutting the directory off first keeps its dots out of the search: "a.b/c" has no extension,
  // while "a/b.tar.gz" gives "gz".
  const std::string_view name = ExtractFileName(path);
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

std::string LowerFileExtension(std::string_view path) {
  std::string extension(ExtractFileExtension(path));
  for (char& c : extension) {
    // Changes only A to Z, whatever the locale; other bytes stay as they are.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return extension;
}
