#include "platform/FreshMemory.h"

#include <sys/mman.h>
#include <unistd.h>

namespace {

// Below this (16 pages), page faults cost little more than the call.
constexpr size_t kWorthPopulating = size_t{64} << 10;
// Blocks of several huge pages are backed by huge pages where the system
// offers them on request: one fault instead of 512, and on a virtual machine
// one mapping for the host instead of 512.
constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
constexpr size_t kWorthHugePages = size_t{4} << 20;

// The whole units of unit within [start, end), as a start and a length.
void Advise(uintptr_t start, uintptr_t end, uintptr_t unit, int advice) {
  const uintptr_t first = (start + unit - 1) / unit * unit;
  const uintptr_t last = end / unit * unit;
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, advice);
}

}  // namespace

void PopulatePages(void* data, size_t size) noexcept {
  if (size < kWorthPopulating) return;
  const auto start = reinterpret_cast<uintptr_t>(data);
#ifdef MADV_HUGEPAGE
  if (size >= kWorthHugePages) Advise(start, start + size, kHugePage, MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
  Advise(start, start + size, static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE)), MADV_POPULATE_WRITE);
#endif
}

std::vector<uint8_t> FreshBuffer(size_t size) {
  std::vector<uint8_t> buffer;
  buffer.reserve(size);
  PopulatePages(buffer.data(), size);
  buffer.resize(size);
  return buffer;
}
