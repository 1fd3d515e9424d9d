// Fresh memory in one go. The first touch of each page of a large new block
// costs a trap of its own: 1.4 to 12 us a 4 KiB page on the virtual machines
// we measured, up to 100 ms for a 36 MB picture. Backing the block in one
// call costs a fraction of that.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace port {

// Backs the whole pages within [data, data + size) with memory now, as if
// each had been written. Only a hint: where the system cannot, the pages
// come on first touch as before. Worth it only for blocks of many pages
// that are about to be filled.
void PopulatePages(void* data, size_t size) noexcept;

// A buffer of size bytes (zero-filled, as a vector is), its pages populated
// in one go before the zeros are written.
std::vector<uint8_t> FreshBuffer(size_t size);

}  // namespace port
