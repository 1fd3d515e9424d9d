/*
 * Keeps a stream's bytes in one realloc'd block, with size_ marking the end of the contents and
 * capacity_ the end of the block. Write and SetSize go through Grow, which picks a roomier
 * capacity and leaves the allocation to Reserve. Seek may put position_ past size_; Read then
 * gives nothing, and Write fills the gap. Pointers from Memory() go stale whenever the block grows
 * or is cleared.
 */
#include "platform/MemoryStream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/Exception.h"
#include "platform/FileStream.h"
#include "port/FreshMemory.h"

namespace {

const char kOutOfMemory[] = "Out of memory while expanding memory stream";

// Large blocks come straight from the system, so growing them by realloc
// remaps pages instead of copying them; rounding keeps small growth cheap.
constexpr int64_t kGranule = 8192;

// How far ahead of writes pages are populated, when asked.
constexpr int64_t kPopulateStep = int64_t{4} << 20;

}  // namespace

TMemoryStream::~TMemoryStream() { std::free(memory_); }

void TMemoryStream::Grow(int64_t needed) {
  if (needed <= capacity_) return;
  constexpr int64_t kLimit = std::numeric_limits<int64_t>::max() / 2;
  if (needed > kLimit) throw EOutOfMemory(kOutOfMemory);
  // Growing by at least half keeps repeated small writes from reallocating each time. With 8192
  // bytes held and 8193 needed, half more gives 12288, which rounds up to 16384.
  const int64_t capacity = std::max(needed, capacity_ + capacity_ / 2);
  Reserve((capacity + kGranule - 1) / kGranule * kGranule);
}

void TMemoryStream::Reserve(int64_t capacity, TPages pages) {
  if (capacity <= capacity_) return;
  if (static_cast<uint64_t>(capacity) > std::numeric_limits<size_t>::max()) {
    throw EOutOfMemory(kOutOfMemory);
  }
  void* grown = std::realloc(memory_, static_cast<size_t>(capacity));
  // A failed realloc leaves the old block valid, so memory_ is replaced only after this check and
  // the contents survive the exception.
  if (grown == nullptr) throw EOutOfMemory(kOutOfMemory);
  memory_ = static_cast<uint8_t*>(grown);
  capacity_ = capacity;
  if (pages == TPages::kAheadOfWrites) {
    populate_ahead_ = true;
    // Bytes already held count as populated. With 10 MiB reserved in an empty stream, a first
    // write of 100 bytes moves this mark to 4 MiB, and the next populating waits for a write that
    // ends beyond it.
    populated_ = size_;
  }
}

void TMemoryStream::SetSize(int64_t new_size) {
  if (new_size < 0) new_size = 0;
  if (new_size > size_) {
    Grow(new_size);
    // Needed even without a new block: shrinking leaves old bytes behind, which would reappear on
    // growing again.
    std::memset(memory_ + size_, 0, static_cast<size_t>(new_size - size_));
  }
  size_ = new_size;
  position_ = std::min(position_, size_);
}

void TMemoryStream::Clear() {
  std::free(memory_);
  memory_ = nullptr;
  size_ = position_ = capacity_ = populated_ = 0;
  populate_ahead_ = false;
}

int32_t TMemoryStream::Read(void* buffer, int32_t count) {
  if (count <= 0 || position_ >= size_) return 0;
  const auto taken = static_cast<int32_t>(std::min<int64_t>(count, size_ - position_));
  std::memcpy(buffer, memory_ + position_, static_cast<size_t>(taken));
  position_ += taken;
  return taken;
}

int32_t TMemoryStream::Write(const void* buffer, int32_t count) {
  if (count <= 0) return 0;
  // Cannot overflow: position_ stays within half the int64_t range, and count has 32 bits.
  const int64_t end = position_ + count;
  if (populate_ahead_ && end > populated_ && populated_ < capacity_) {
    const int64_t from = std::max(populated_, position_);
    populated_ = std::min(capacity_, std::max(end, from + kPopulateStep));
    port::PopulatePages(memory_ + from, static_cast<size_t>(populated_ - from));
  }
  if (end > size_) {
    Grow(end);
    // Comes after Grow, which may move the block, and before size_ changes, as the gap starts
    // there. With size 10 and position 15, bytes 10 to 14 are zeroed.
    if (position_ > size_) {
      std::memset(memory_ + size_, 0, static_cast<size_t>(position_ - size_));
    }
    size_ = end;
  }
  std::memcpy(memory_ + position_, buffer, static_cast<size_t>(count));
  position_ = end;
  return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  int64_t base = 0;
  switch (origin) {
    case TSeekOrigin::soBeginning: base = 0; break;
    case TSeekOrigin::soCurrent: base = position_; break;
    case TSeekOrigin::soEnd: base = size_; break;
  }
  // A position before the start, or beyond what a stream can hold, is not a
  // position: stay where we are.
  if (offset < -base || offset > std::numeric_limits<int64_t>::max() / 2 - base) return -1;
  position_ = base + offset;
  return position_;
}

void TMemoryStream::SaveToFile(const std::string& file_name) const {
  TFileStream file(file_name, TFileMode::fmCreate);
  file.WriteBufferAndClose(memory_, size_);
}

void TMemoryStream::LoadFromFile(const std::string& file_name) {
  TFileStream file(file_name, TFileMode::fmOpenRead, TShareMode::fmShareDenyWrite);
  const int64_t size = file.GetSize();
  // The old contents go only once the file is open and measured. If reading then fails, the stream
  // is left empty, since size_ is set last.
  Clear();
  Reserve(size);
  file.ReadBuffer(memory_, size);
  size_ = size;
  position_ = 0;
}
