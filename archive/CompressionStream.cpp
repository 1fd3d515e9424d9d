/*
 * Compresses written bytes with zlib into a fixed buffer and passes that buffer to the destination
 * whenever it fills. The first Write sets zlib up, Finish drains what zlib still holds, and
 * Complete then frees zlib's state and the buffer, after which Write refuses. These steps share
 * zstream_ and buffer_: next_out and avail_out describe the free part of the buffer, so capacity_
 * minus avail_out is what still waits to be sent. The base classes refuse what a compressor does
 * not offer.
 */
#include "archive/CompressionStream.h"

#include <new>
#include <string>

// ---- TBaseStream ----

void TBaseStream::SetSize(int64_t) {}

int64_t TBaseStream::Seek(int64_t, TSeekOrigin) { return -1; }

// ---- TCompressionStream ----

TCompressionStream::~TCompressionStream() { delete[] buffer_; }

int32_t TCompressionStream::Read(void*, int32_t) {
  throw ECompressionError(Said("read is not an supported operation."));
}

int32_t TCompressionStream::Write(const void*, int32_t) {
  throw ECompressionError(Said("write is not an supported operation."));
}

int64_t TCompressionStream::Seek(int64_t, TSeekOrigin) {
  throw ECompressionError(Said("seek is not an supported operation."));
}

void TCompressionStream::Reset() {
  throw ECompressionError(Said("reset is not an supported operation."));
}

uint32_t TCompressionStream::ResizeBuffer(uint32_t capacity) {
  delete[] buffer_;
  // Cleared before allocating, so that after a failed allocation the destructor does not free the
  // old buffer again.
  buffer_ = nullptr;
  capacity_ = capacity;
  if (capacity > 0) {
    buffer_ = new (std::nothrow) uint8_t[capacity];
    if (buffer_ == nullptr) {
      capacity_ = 0;
      throw EOutOfMemory();
    }
  }
  return capacity_;
}

void TCompressionStream::OutputWritten(TObject* sender) {
  if (OnOutputWritten) OnOutputWritten(sender);
}

// ---- TZLibCompressStream ----

TZLibCompressStream::TZLibCompressStream(TStream& destination, int32_t compression_level)
    : TCompressStream(destination), compression_level_(compression_level) {
  ResizeBuffer(kBufferCapacity);
  zstream_.zalloc = Z_NULL;
  zstream_.zfree = Z_NULL;
  zstream_.opaque = Z_NULL;
  zstream_.next_in = Z_NULL;
  zstream_.avail_in = 0;
  zstream_.next_out = buffer_;
  zstream_.avail_out = capacity_;
}

TZLibCompressStream::~TZLibCompressStream() {
  if (completed_) return;
  try {
    Finish();
  } catch (...) {
    // Documented: without Complete() a finishing failure cannot be reported.
  }
  // Runs even when Finish raised, so zlib's memory is released; the result is ignored because a
  // destructor must not raise.
  if (deflate_started_) deflateEnd(&zstream_);
}

int32_t TZLibCompressStream::CheckZlibResult(int32_t result) {
  // Z_STREAM_END is 1 and passes through, which lets Finish tell the end of the stream from Z_OK,
  // 0.
  if (result >= 0) return result;
  switch (result) {
    case Z_ERRNO: throw ECompressionError(Said("zlib returned: ERRNO"));
    case Z_STREAM_ERROR: throw ECompressionError(Said("zlib returned: Stream error"));
    case Z_DATA_ERROR: throw ECompressionError(Said("zlib returned: data error"));
    case Z_MEM_ERROR: throw ECompressionError(Said("zlib returned: memory error"));
    case Z_BUF_ERROR: throw ECompressionError(Said("zlib returned: buffer error"));
    case Z_VERSION_ERROR: throw ECompressionError(Said("zlib returned: version error"));
    default:
      throw ECompressionError(Said("zLib returned: unknown error (%1)", result));
  }
}

// Hands the first count bytes of the buffer to the destination. The output
// pointer is reset only after the destination took them: a failed write-out
// leaves zlib's view of the buffer as it was.
void TZLibCompressStream::WriteOut(uint32_t count) {
  destination_.WriteBuffer(buffer_, count);
  OutputWritten(this);
  zstream_.next_out = buffer_;
  zstream_.avail_out = capacity_;
}

int32_t TZLibCompressStream::Write(const void* buffer, int32_t count) {
  if (completed_) return TCompressionStream::Write(buffer, count);
  if (!deflate_started_) {
    CheckZlibResult(deflateInit2_(&zstream_, compression_level_, method_, window_bits_,
                                  memory_level_, strategy_, ZLIB_VERSION,
                                  static_cast<int>(sizeof(z_stream))));
    deflate_started_ = true;
  }
  // Comes after the set-up, so even a Write of 0 bytes starts a zlib stream, which Finish then
  // completes as an empty one.
  if (count <= 0) return count;
  // zlib reads the caller's bytes in place; it never writes through next_in.
  zstream_.next_in = static_cast<Bytef*>(const_cast<void*>(buffer));
  zstream_.avail_in = static_cast<uInt>(count);
  while (zstream_.avail_in > 0) {
    CheckZlibResult(deflate(&zstream_, Z_NO_FLUSH));
    // deflate needs output room on its next call, so a full buffer goes out at once; a partly
    // filled one waits for later calls.
    if (zstream_.avail_out == 0) WriteOut(capacity_);
  }
  return count;
}

int32_t TZLibCompressStream::Finish() {
  if (!deflate_started_) return 0;
  zstream_.next_in = Z_NULL;
  zstream_.avail_in = 0;
  int32_t total = 0;
  // With an empty buffer and 300000 bytes still to come out, two rounds send 131072 each, the
  // third ends the stream, and the remaining 37856 go out below; the total is 300000.
  for (;;) {
    if (CheckZlibResult(deflate(&zstream_, Z_FINISH)) == Z_STREAM_END) break;
    if (zstream_.avail_out != 0) break;
    WriteOut(capacity_);
    total += static_cast<int32_t>(capacity_);
  }
  if (zstream_.avail_out < capacity_) {
    const uint32_t pending = capacity_ - zstream_.avail_out;
    WriteOut(pending);
    total += static_cast<int32_t>(pending);
  }
  return total;
}

void TZLibCompressStream::Reset() {
  if (!deflate_started_) return;
  Finish();
  // Keeps zlib's memory and settings but sets total_in back to 0, so Seek counts afresh.
  CheckZlibResult(deflateReset(&zstream_));
}

int64_t TZLibCompressStream::Seek(int64_t offset, TSeekOrigin origin) {
  if (offset == 0 && origin == TSeekOrigin::soCurrent) {
    return static_cast<int64_t>(zstream_.total_in);
  }
  if (offset == 0 && origin == TSeekOrigin::soBeginning && zstream_.total_in == 0) return 0;
  return TCompressionStream::Seek(offset, origin);
}

void TZLibCompressStream::EndDeflate() {
  zstream_.next_in = Z_NULL;
  zstream_.avail_in = 0;
  zstream_.avail_out = 0;
  zstream_.next_out = Z_NULL;
  // Cleared before deflateEnd is checked: if that raises, the destructor will not end the same
  // state twice.
  deflate_started_ = false;
  CheckZlibResult(deflateEnd(&zstream_));
}

void TZLibCompressStream::Complete() {
  if (completed_) return;
  Finish();
  if (deflate_started_) EndDeflate();
  // Set only once everything succeeded; if Finish raises, the destructor still has zlib's state to
  // free.
  completed_ = true;
  ResizeBuffer(0);
}
