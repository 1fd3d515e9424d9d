// Path helpers shared by the archive writer, the picture loader and the files.
#pragma once

#include <string>
#include <string_view>

// The absolute, lexically normalised form of a path: the "full path" that
// file errors name. Symbolic links are not resolved.
std::string ExpandFileName(const std::string& path);

// The file-name part: everything after the last '\', ':' or '/'. The three
// separators are honoured on every platform so that archives built from the
// same list come out the same everywhere.
std::string_view ExtractFileName(std::string_view path);

// The directory part: everything up to and including that separator.
std::string_view ExtractFilePath(std::string_view path);

// The text after the last '.' of the file-name part, without the dot; empty
// when the name has no dot.
std::string_view ExtractFileExtension(std::string_view path);

// That extension in ASCII lower case, for comparing with the known ones.
std::string LowerFileExtension(std::string_view path);
