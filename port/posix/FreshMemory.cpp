#include "port/FreshMemory.h"

#include <sys/mman.h>
#include <unistd.h>

namespace port {

namespace {

// Below this (16 pages), page faults cost little more than the call.
constexpr size_t kWorthPopulating = size_t{64} << 10;

}  // namespace

void PopulatePages(void* data, size_t size) noexcept {
  if (size < kWorthPopulating) return;
#ifdef MADV_POPULATE_WRITE
  // Huge pages are not asked for: where memory has to be compacted or the
  // host has not backed it, a block of them took longer than the faults it
  // saves (a 36 MB encode went from 1.07 s to 1.21 s).
  const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  const uintptr_t first = (reinterpret_cast<uintptr_t>(data) + page - 1) / page * page;
  const uintptr_t last = (reinterpret_cast<uintptr_t>(data) + size) / page * page;
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#else
  (void)data;
#endif
}

std::vector<uint8_t> FreshBuffer(size_t size) {
  std::vector<uint8_t> buffer;
  buffer.reserve(size);
  PopulatePages(buffer.data(), size);
  buffer.resize(size);
  return buffer;
}

}  // namespace port
