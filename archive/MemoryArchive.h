// An archive of one entry made from bytes in memory, in the archive
// writer's own layout (see ZlibMultiple.h), for data that never was a file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The archive of one entry named entry_name, without a directory, holding
// bytes compressed at zlib's default level. Raises EArchiveError for a name
// or data the layout cannot describe.
std::vector<uint8_t> PackBytes(const std::string& entry_name, std::span<const uint8_t> bytes);
