/*
 * Builds the size query, the 32-bit forms and the transfer loops on the virtual Seek, Read and
 * Write that a concrete stream supplies. SetSize does nothing unless a stream overrides it, so
 * SetSize32 then does nothing either.
 */
#include "platform/Stream.h"

#include <algorithm>
#include <limits>

#include "platform/Exception.h"

namespace {

// The largest piece handed to one Read or Write call.
constexpr int64_t kMaxPiece = 1 << 30;

}  // namespace

int64_t TStream::GetSize() {
  const int64_t position = Seek(0, TSeekOrigin::soCurrent);
  const int64_t size = Seek(0, TSeekOrigin::soEnd);
  Seek(position, TSeekOrigin::soBeginning);
  return size;
}

void TStream::SetSize32(int32_t new_size) { SetSize(new_size); }

void TStream::SetSize(int64_t) {}

int32_t TStream::Seek32(int32_t offset, uint16_t origin) {
  if (origin > 2) return -1;
  const int64_t result = Seek(static_cast<int64_t>(offset), static_cast<TSeekOrigin>(origin));
  // Seek has already moved the stream by now: landing at 3000000000 gives -1, yet the position has
  // changed.
  if (result < 0 || result > std::numeric_limits<int32_t>::max()) return -1;
  return static_cast<int32_t>(result);
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  while (count > 0) {
    // A count of 2.5 GiB goes as 1, 1 and 0.5 GiB; zero or less writes nothing.
    const auto piece = static_cast<int32_t>(std::min(count, kMaxPiece));
    if (Write(bytes, piece) != piece) throw EWriteError();
    bytes += piece;
    count -= piece;
  }
}

void TStream::ReadBuffer(void* buffer, int64_t count) {
  auto* bytes = static_cast<uint8_t*>(buffer);
  while (count > 0) {
    const auto piece = static_cast<int32_t>(std::min(count, kMaxPiece));
    if (Read(bytes, piece) != piece) throw EReadError();
    bytes += piece;
    count -= piece;
  }
}
