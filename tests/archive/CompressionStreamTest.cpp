/*
 * Checks the deflating stream by writing into a destination that logs the size of each write and
 * can refuse one. Input passes through zlib into an output buffer of 131072 bytes; full buffers go
 * to the destination while writing, and the rest goes out on Finish, Reset, Complete or
 * destruction. The tests pin exact bytes, block sizes, reported positions and error texts. Refused
 * writes show which state survives a failure, and the end of the file covers the mapping of zlib
 * results and the refusals of the base class.
 */
#include "archive/CompressionStream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <optional>

#include "platform/MemoryStream.h"
#include "support/TestFiles.h"

namespace {

// A destination that records the size of every write it receives, and can be
// told to refuse one of them (taking nothing) to reach the failure paths.
class RecordingStream : public TStream {
 public:
  int32_t Read(void*, int32_t) override { return 0; }
  // The size is logged before the refusal is decided, so a refused write appears in writes but
  // leaves data unchanged. Only the write at the chosen index fails; a retry has the next index
  // and succeeds.
  int32_t Write(const void* buffer, int32_t count) override {
    const size_t index = writes.size();
    writes.push_back(count);
    if (fail_write && *fail_write == index) return 0;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    data.insert(data.end(), bytes, bytes + count);
    return count;
  }
  // Reports the end of the data whatever position is asked for, since this destination only ever
  // appends.
  int64_t Seek(int64_t, TSeekOrigin) override { return static_cast<int64_t>(data.size()); }

  std::vector<int32_t> writes;
  Bytes data;
  std::optional<size_t> fail_write;  // index of the write to refuse
};

// Compresses the input in one go. Complete has to come before the return, because out.data is
// copied while the stream is still alive and its destructor would add the tail too late.
Bytes Compress(const Bytes& input, int32_t level) {
  RecordingStream out;
  TZLibCompressStream stream(out, level);
  stream.Write(input.data(), static_cast<int32_t>(input.size()));
  stream.Complete();
  return out.data;
}

TEST(ZLibCompressStream, KnownStreams) {
  RecordingStream abc;
  {
    TZLibCompressStream stream(abc, -1);
    stream.Write("abc", 3);
    stream.Complete();
  }
  // After the header 78 9C and five bytes of deflate data comes the Adler-32 of "abc": the low sum
  // is 1+97+98+99 = 295 = 0x0127, the high sum 98+196+295 = 589 = 0x024D.
  EXPECT_EQ(Hex(abc.data), "78 9C 4B 4C 4A 06 00 02 4D 01 27");

  // A first write of 0 bytes starts zlib, so completing writes the empty stream.
  RecordingStream empty;
  TZLibCompressStream zero(empty, -1);
  EXPECT_EQ(zero.Write("", 0), 0);
  EXPECT_TRUE(zero.DeflateStarted());
  zero.Complete();
  // 03 00 is an empty final block, and 1 is the Adler-32 of no data.
  EXPECT_EQ(Hex(empty.data), "78 9C 03 00 00 00 00 01");

  // Never written: nothing at all, not even a header.
  RecordingStream none;
  TZLibCompressStream idle(none, -1);
  EXPECT_EQ(idle.Finish(), 0);
  idle.Complete();
  EXPECT_TRUE(none.writes.empty());
}

TEST(ZLibCompressStream, HeaderByteFollowsTheLevelAndTheTrailerIsTheAdler32) {
  const Bytes input = BytesOf("Tu jest jakis tekst i Twoj Avatar, Tu jest jakis tekst");
  const struct {
    int32_t level;
    uint8_t second;
  } rows[] = {{-1, 0x9C}, {0, 0x01}, {1, 0x01}, {2, 0x5E}, {5, 0x5E}, {6, 0x9C}, {7, 0xDA}, {9, 0xDA}};
  for (const auto& row : rows) {
    SCOPED_TRACE("level " + std::to_string(row.level));
    const Bytes out = Compress(input, row.level);
    // Two header bytes and four trailer bytes are the least that the lines below index.
    ASSERT_GE(out.size(), 6u);
    EXPECT_EQ(out[0], 0x78);
    EXPECT_EQ(out[1], row.second);
    const uLong adler = adler32(adler32(0, nullptr, 0), input.data(), static_cast<uInt>(input.size()));
    const Bytes trailer(out.end() - 4, out.end());
    // The zlib trailer stores the checksum high byte first, unlike the little-endian sizes in the
    // archive headers.
    EXPECT_EQ(trailer, (Bytes{uint8_t(adler >> 24), uint8_t(adler >> 16), uint8_t(adler >> 8), uint8_t(adler)}));
    EXPECT_EQ(Inflate(out.data(), out.size()), input);
  }
  EXPECT_EQ(Compress(input, -1), Compress(input, 6));
}

TEST(ZLibCompressStream, DestinationGetsFullBlocksThenOneShorterWrite) {
  const Bytes noise = NoiseBytes(1 << 20);
  RecordingStream out;
  int notifications = 0;
  TZLibCompressStream stream(out, -1);
  stream.OnOutputWritten = [&](TObject* sender) {
    EXPECT_EQ(sender, &stream);
    ++notifications;
  };
  for (size_t at = 0; at < noise.size(); at += 1024) stream.Write(noise.data() + at, 1024);
  // 1 MiB makes eight blocks, but zlib holds back some output until it is finished, so fewer may
  // have arrived by now.
  EXPECT_GE(out.writes.size(), 7u) << "full blocks arrive while writing";
  // The position counts input bytes taken, not compressed bytes written.
  EXPECT_EQ(stream.GetPosition(), 1 << 20);
  stream.Complete();

  // Eight full blocks hold exactly 1 MiB, so a ninth write means the noise came out larger than it
  // went in.
  ASSERT_GE(out.writes.size(), 9u);
  for (size_t i = 0; i + 1 < out.writes.size(); ++i) EXPECT_EQ(out.writes[i], 131072) << "write " << i;
  EXPECT_GT(out.writes.back(), 0);
  EXPECT_LE(out.writes.back(), 131072);
  EXPECT_EQ(notifications, static_cast<int>(out.writes.size()));
  EXPECT_EQ(Inflate(out.data.data(), out.data.size()), noise);
}

TEST(ZLibCompressStream, FinishEndingExactlyAtTheBufferEndWritesNoEmptyBlock) {
  // Stored blocks (level 0) grow one byte per input byte, so some input size
  // makes the whole stream exactly one buffer long; find it.
  const Bytes noise = NoiseBytes(140000);
  // Builds a whole stream of n input bytes just to measure its length.
  auto stream_size = [&](size_t n) {
    RecordingStream out;
    TZLibCompressStream stream(out, 0);
    stream.Write(noise.data(), static_cast<int32_t>(n));
    stream.Complete();
    return out.data.size();
  };
  size_t n = 131000;
  for (int i = 0; i < 20 && stream_size(n) != 131072; ++i) {
    // Adds the shortfall to n. If 131000 bytes give 131000+k, the next try is 131072-k. The
    // overhead can change with n, hence the loop. Adding before subtracting keeps the unsigned
    // result from wrapping when the stream is too long.
    n = n + 131072 - stream_size(n);
  }
  ASSERT_EQ(stream_size(n), 131072u);

  RecordingStream out;
  TZLibCompressStream stream(out, 0);
  stream.Write(noise.data(), static_cast<int32_t>(n));
  EXPECT_TRUE(out.writes.empty()) << "the trailer is only written when finishing";
  // The buffer is exactly full when the stream ends. It must go out as one write, without a second
  // one of 0 bytes.
  EXPECT_EQ(stream.Finish(), 131072);
  EXPECT_EQ(out.writes, std::vector<int32_t>{131072});
  EXPECT_EQ(stream.Finish(), 0);
  stream.Complete();
  EXPECT_EQ(out.writes, std::vector<int32_t>{131072});
}

TEST(ZLibCompressStream, ResetStartsAFurtherIndependentStream) {
  RecordingStream out;
  TZLibCompressStream stream(out, -1);
  stream.Write("first", 5);
  EXPECT_EQ(stream.GetPosition(), 5);
  stream.Reset();
  EXPECT_EQ(stream.GetPosition(), 0);
  EXPECT_EQ(stream.Seek(0, TSeekOrigin::soBeginning), 0);
  // Reset has already written the tail of the first stream, so this size marks the border between
  // the two.
  const size_t first_size = out.data.size();
  stream.Write("second", 6);
  stream.Complete();

  EXPECT_EQ(Inflate(out.data.data(), first_size), BytesOf("first"));
  const Bytes second(out.data.begin() + static_cast<long>(first_size), out.data.end());
  EXPECT_EQ(second, Compress(BytesOf("second"), -1));

  // zlib stays started after a reset: releasing then adds the empty stream.
  RecordingStream twice;
  TZLibCompressStream again(twice, -1);
  again.Write("abc", 3);
  again.Reset();
  again.Complete();
  // The 11 bytes of "abc" are followed by the 8 bytes of an empty stream.
  EXPECT_EQ(Hex(twice.data), "78 9C 4B 4C 4A 06 00 02 4D 01 27 78 9C 03 00 00 00 00 01");
}

TEST(ZLibCompressStream, PositionQueriesOnlyAndNoReading) {
  RecordingStream out;
  TZLibCompressStream stream(out, -1);
  EXPECT_EQ(stream.Seek(0, TSeekOrigin::soBeginning), 0);
  stream.Write("", 0);
  // Seeking to the beginning is accepted while no input has been taken, even though zlib is
  // started. After the four bytes below it is refused, and only an offset of 0 from the current
  // position still works.
  EXPECT_EQ(stream.Seek(0, TSeekOrigin::soBeginning), 0);
  stream.Write("abcd", 4);
  EXPECT_EQ(stream.Seek(0, TSeekOrigin::soCurrent), 4);

  const std::string refused = "seek is not an supported operation.";
  EXPECT_EQ(MessageOf<ECompressionError>([&] { stream.Seek(0, TSeekOrigin::soBeginning); }), refused);
  EXPECT_EQ(MessageOf<ECompressionError>([&] { stream.Seek(1, TSeekOrigin::soCurrent); }), refused);
  EXPECT_EQ(MessageOf<ECompressionError>([&] { stream.GetSize(); }), refused);
  char buffer[4];
  EXPECT_EQ(MessageOf<ECompressionError>([&] { stream.Read(buffer, 4); }),
            "read is not an supported operation.");
  EXPECT_EQ(stream.Seek32(0, 1), 4);
  // 7 is no valid origin; this form answers -1 where the others raise.
  EXPECT_EQ(stream.Seek32(0, 7), -1);
}

TEST(ZLibCompressStream, NothingIsTakenAfterTheStreamEnd) {
  RecordingStream out;
  TZLibCompressStream stream(out, -1);
  stream.Write("abc", 3);
  // Finish returns the number of bytes it wrote, so a repeated call gives 0. An empty write is
  // still accepted afterwards, while a single byte raises.
  EXPECT_EQ(stream.Finish(), 11);
  EXPECT_EQ(stream.Finish(), 0);
  EXPECT_EQ(stream.Write("", 0), 0);
  EXPECT_EQ(MessageOf<ECompressionError>([&] { stream.Write("x", 1); }), "zlib returned: Stream error");
}

// The constructor accepts any level because zlib is started only by the first write. When that
// start fails, the stream counts as not started and Complete has nothing to write.
TEST(ZLibCompressStream, LevelsOutsideTheRangeFailAtTheFirstWrite) {
  for (int32_t level : {10, -2}) {
    SCOPED_TRACE(level);
    RecordingStream out;
    TZLibCompressStream stream(out, level);
    EXPECT_EQ(MessageOf<ECompressionError>([&] { stream.Write("abc", 3); }), "zlib returned: Stream error");
    EXPECT_FALSE(stream.DeflateStarted());
    stream.Complete();
    EXPECT_TRUE(out.writes.empty());
  }
}

TEST(ZLibCompressStream, AFailedFullBlockLeavesZlibWithoutOutputSpace) {
  const Bytes noise = NoiseBytes(300000);
  RecordingStream out;
  out.fail_write = 0;
  TZLibCompressStream stream(out, -1);
  EXPECT_EQ(MessageOf<EWriteError>([&] { stream.Write(noise.data(), 300000); }), "Stream write error");
  // The refused block still fills the output buffer, so even 10 more bytes find no room, and
  // neither does completing.
  EXPECT_EQ(MessageOf<ECompressionError>([&] { stream.Write(noise.data(), 10); }), "zlib returned: buffer error");
  EXPECT_EQ(MessageOf<ECompressionError>([&] { stream.Complete(); }), "zlib returned: buffer error");
  // The destructor that follows must only clean up.
}

TEST(ZLibCompressStream, AFailedFinalWriteIsRepeatedByTheNextFinish) {
  RecordingStream out;
  out.fail_write = 0;
  TZLibCompressStream stream(out, -1);
  stream.Write("abc", 3);
  EXPECT_EQ(MessageOf<EWriteError>([&] { stream.Finish(); }), "Stream write error");
  EXPECT_EQ(stream.Finish(), 11);
  stream.Complete();
  // Both attempts are logged with the full 11 bytes, but data holds them once. Complete finds
  // nothing left to write.
  EXPECT_EQ(out.writes, (std::vector<int32_t>{11, 11}));
  EXPECT_EQ(Hex(out.data), "78 9C 4B 4C 4A 06 00 02 4D 01 27");
}

// The inner block ends the stream's life before the check, so the destructor has to write the tail
// while the destination still exists.
TEST(ZLibCompressStream, DestroyedWithoutCompleteStillFinishesTheData) {
  RecordingStream out;
  { TZLibCompressStream stream(out, -1); stream.Write("abc", 3); }
  EXPECT_EQ(Hex(out.data), "78 9C 4B 4C 4A 06 00 02 4D 01 27");
}

// Zero and positive results are returned as they are; negative ones raise. Numbers without a text
// of their own appear in the message, whose spelling "zLib" differs from the other texts and is
// compared exactly.
TEST(CheckZlibResult, MapsEveryResult) {
  EXPECT_EQ(TZLibCompressStream::CheckZlibResult(0), 0);
  EXPECT_EQ(TZLibCompressStream::CheckZlibResult(1), 1);
  EXPECT_EQ(TZLibCompressStream::CheckZlibResult(2), 2);
  const struct {
    int32_t result;
    const char* message;
  } rows[] = {
      {-1, "zlib returned: ERRNO"},          {-2, "zlib returned: Stream error"},
      {-3, "zlib returned: data error"},     {-4, "zlib returned: memory error"},
      {-5, "zlib returned: buffer error"},   {-6, "zlib returned: version error"},
      {-7, "zLib returned: unknown error (-7)"}, {-1000, "zLib returned: unknown error (-1000)"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(MessageOf<ECompressionError>([&] { TZLibCompressStream::CheckZlibResult(row.result); }),
              row.message)
        << "result " << row.result;
  }
}

// The refusals of the family's common base, reached through a member that
// adds nothing.
class PlainCompressionStream : public TCompressionStream {
 public:
  explicit PlainCompressionStream(TStream& destination) : TCompressionStream(destination) {}
};

TEST(CompressionStream, RefusesWhatItDoesNotOffer) {
  TMemoryStream out;
  PlainCompressionStream stream(out);
  char buffer[1];
  EXPECT_EQ(MessageOf<ECompressionError>([&] { stream.Read(buffer, 1); }), "read is not an supported operation.");
  EXPECT_EQ(MessageOf<ECompressionError>([&] { stream.Write(buffer, 1); }), "write is not an supported operation.");
  EXPECT_EQ(MessageOf<ECompressionError>([&] { stream.Seek(0, TSeekOrigin::soCurrent); }),
            "seek is not an supported operation.");
  EXPECT_EQ(MessageOf<ECompressionError>([&] { stream.Reset(); }), "reset is not an supported operation.");
  // Resizing is offered by the base itself and answers with the size asked for, 0 included.
  EXPECT_EQ(stream.ResizeBuffer(64), 64u);
  EXPECT_EQ(stream.ResizeBuffer(0), 0u);
}

}  // namespace
