// The deflate output stream family: a write-only stream that compresses what
// is written to it into a destination stream as one zlib stream (RFC 1950)
// per run, with zlib's own framing (two-byte header, Adler-32 trailer).
#pragma once

#include <zlib.h>

#include <cstdint>
#include <functional>

#include "platform/Exception.h"
#include "platform/Stream.h"

class ELibraryError : public Exception {
 public:
  using Exception::Exception;
};

class ECompressionError : public ELibraryError {
 public:
  using ELibraryError::ELibraryError;
};

using TNotifyEvent = std::function<void(TObject* sender)>;

// A stream that keeps no data of its own: resizing does nothing and the
// 64-bit seek yields -1.
class TBaseStream : public TStream {
 public:
  void SetSize(int64_t new_size) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
};

// Output buffer, output notification, and refusal of everything a
// compression stream does not offer.
class TCompressionStream : public TBaseStream {
 public:
  TCompressionStream(const TCompressionStream&) = delete;
  TCompressionStream& operator=(const TCompressionStream&) = delete;
  ~TCompressionStream() override;

  int32_t Read(void* buffer, int32_t count) override;
  int32_t Write(const void* buffer, int32_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  // Frees the buffer held (its contents are lost) and allocates one of the
  // new capacity, or none for 0. Raises EOutOfMemory when that fails.
  virtual uint32_t ResizeBuffer(uint32_t capacity);
  virtual void Reset();
  // Raises OnOutputWritten with the sender when it is set.
  virtual void OutputWritten(TObject* sender);

  // Called after every write-out of the buffer to the destination.
  TNotifyEvent OnOutputWritten;

 protected:
  explicit TCompressionStream(TStream& destination) : destination_(destination) {}

  uint8_t* buffer_ = nullptr;
  uint32_t capacity_ = 0;
  TStream& destination_;  // not owned
};

// The compressing direction: a destination and the finishing operation.
class TCompressStream : public TCompressionStream {
 public:
  // Completes the data in progress at the destination; returns the number of
  // bytes this call wrote there.
  virtual int32_t Finish() = 0;

 protected:
  using TCompressionStream::TCompressionStream;
};

// Compresses with zlib's deflate: window bits 15, memory level 8, method 8,
// default strategy, and the level given at construction (-1 for zlib's
// default, 6). zlib is set up lazily by the first Write, so a stream that is
// never written writes nothing at all, not even a header.
//
// The destination receives writes of exactly 131072 bytes while data is
// written, plus at most one shorter write at the end of each Finish; never a
// write of 0 bytes.
//
// Completing: Complete() does everything releasing the stream does (finish
// the zlib stream into the destination, then free zlib's state and the
// buffer) and raises on failure. Whoever needs the compressed data whole
// must call Complete(); the destructor only cleans up. A stream destroyed
// without Complete() still tries to finish its data, but any failure of
// that finishing is dropped, since a destructor cannot report it: such a
// destination may hold incomplete data.
class TZLibCompressStream : public TCompressStream {
 public:
  static constexpr uint32_t kBufferCapacity = 131072;

  TZLibCompressStream(TStream& destination, int32_t compression_level);
  ~TZLibCompressStream() override;

  // Always returns count. Raises ECompressionError on a zlib failure (a
  // compression level outside -1..9 is refused here, at the first Write)
  // and passes on the destination's failures.
  int32_t Write(const void* buffer, int32_t count) override;
  int32_t Finish() override;
  // Completes the zlib stream in progress and starts a further, independent
  // one behind it at the next Write.
  void Reset() override;
  // Answers two questions only: Seek(0, current) gives the number of bytes
  // written since construction or the last Reset; Seek(0, beginning) gives 0
  // while that number is 0. Everything else is refused.
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  void Complete();

  bool DeflateStarted() const { return deflate_started_; }

  // Maps a zlib result to itself when it is 0 or more; raises
  // ECompressionError with zlib's meaning otherwise.
  static int32_t CheckZlibResult(int32_t result);

 private:
  void WriteOut(uint32_t count);
  void EndDeflate();

  int32_t window_bits_ = 15;
  int32_t memory_level_ = 8;
  int32_t method_ = Z_DEFLATED;
  int32_t strategy_ = Z_DEFAULT_STRATEGY;
  bool deflate_started_ = false;
  int32_t compression_level_;
  z_stream zstream_{};
  bool completed_ = false;
};
