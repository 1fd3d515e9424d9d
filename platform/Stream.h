// The abstract byte stream and its two everyday forms' common operations.
#pragma once

#include <cstdint>

#include "platform/Object.h"

enum class TSeekOrigin { soBeginning = 0, soCurrent = 1, soEnd = 2 };

class TStream : public TObject {
 public:
  // The size query, built on Seek: reads the position with Seek(0, current),
  // the size with Seek(0, end), and restores the position with
  // Seek(position, beginning). A stream that refuses those seeks refuses this.
  virtual int64_t GetSize();
  // The 32-bit form forwards to the 64-bit one.
  virtual void SetSize32(int32_t new_size);
  virtual void SetSize(int64_t new_size);
  // Reads up to count bytes and returns how many it read; 0 at the end.
  virtual int32_t Read(void* buffer, int32_t count) = 0;
  // Writes up to count bytes and returns how many it took.
  virtual int32_t Write(const void* buffer, int32_t count) = 0;
  // The 32-bit seek: origins 0, 1 and 2 are forwarded to Seek with the offset
  // sign-extended; any other origin, and any result that is negative or above
  // 2147483647, yields -1.
  virtual int32_t Seek32(int32_t offset, uint16_t origin);
  virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;

  int64_t GetPosition() { return Seek(0, TSeekOrigin::soCurrent); }
  void SetPosition(int64_t position) { Seek(position, TSeekOrigin::soBeginning); }

  // The write-all operation: raises EWriteError when the stream takes fewer
  // bytes than offered. Counts above the 32-bit range go in several writes.
  void WriteBuffer(const void* buffer, int64_t count);
  // The read-all operation: raises EReadError when fewer bytes come back.
  void ReadBuffer(void* buffer, int64_t count);
};
