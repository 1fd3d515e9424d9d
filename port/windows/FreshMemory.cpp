#include "port/FreshMemory.h"

namespace port {

// Windows offers no portable way to back pages ahead of their first touch;
// they come as they are written.
void PopulatePages(void*, size_t) noexcept {}

std::vector<uint8_t> FreshBuffer(size_t size) { return std::vector<uint8_t>(size); }

}  // namespace port
