// A growable byte stream held in memory.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Stream.h"

class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  ~TMemoryStream() override;

  int64_t GetSize() override { return size_; }
  // Growing keeps the bytes held and zero-fills the new ones; the position
  // is kept, but never left beyond the new end.
  void SetSize(int64_t new_size) override;
  int32_t Read(void* buffer, int32_t count) override;
  // Writing beyond the end grows the stream; a gap left by seeking past the
  // end reads as zeros.
  int32_t Write(const void* buffer, int32_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;

  // Makes room for at least capacity bytes without changing the size. Memory
  // that is reserved but not yet written costs no physical pages. Asked to,
  // writes then have the room's pages populated a few megabytes ahead of
  // them, in one go each time (see FreshMemory.h), instead of page by page.
  enum class TPages { kOnFirstTouch, kAheadOfWrites };
  void Reserve(int64_t capacity, TPages pages = TPages::kOnFirstTouch);
  void Clear();
  const uint8_t* Memory() const { return memory_; }
  uint8_t* Memory() { return memory_; }

  // Writes the whole stream into a new or truncated file; the position is
  // unchanged. A failure removes the partly written file.
  void SaveToFile(const std::string& file_name) const;
  // Replaces the contents with the whole file and moves to its first byte.
  void LoadFromFile(const std::string& file_name);

 private:
  void Grow(int64_t needed);

  uint8_t* memory_ = nullptr;
  int64_t size_ = 0;
  int64_t position_ = 0;
  int64_t capacity_ = 0;
  bool populate_ahead_ = false;
  int64_t populated_ = 0;  // where the pages populated ahead of writes end
};
