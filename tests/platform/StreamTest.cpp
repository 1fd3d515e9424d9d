/*
 * Tests memory and file streams, the whole-file writers, exception messages and the path splitters
 * against exact bytes and exact message texts. Failure cases provoke an error, catch it by its
 * type and compare its wording, so a reworded message breaks them. Refused writes are provoked
 * inside WithFileSizeLimit, whose callback returns the messages so that they can be compared after
 * it. The tests share no state: each that touches files makes its own ScratchDir, and the others
 * work in memory.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <new>
#include <stdexcept>

#include <gtest/gtest.h>

#include <cstring>

#include "platform/Exception.h"
#include "platform/FileStream.h"
#include "port/FreshMemory.h"
#include "platform/MemoryStream.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "support/FileSizeLimit.h"
#include "support/TestFiles.h"

namespace {

// A destination that takes at most `limit` bytes of every write.
class StingyStream : public TStream {
 public:
  explicit StingyStream(int32_t limit) : limit_(limit) {}
  int32_t Read(void*, int32_t) override { return 0; }
  // Stores nothing and reports the capped count: asked for 3 bytes with a limit of 2 it returns 2,
  // the short transfer that WriteBuffer has to notice.
  int32_t Write(const void*, int32_t count) override { return std::min(count, limit_); }
  int64_t Seek(int64_t, TSeekOrigin) override { return 0; }

 private:
  int32_t limit_;
};

TEST(MemoryStream, WritesReadsAndSeeksLikeAFile) {
  TMemoryStream stream;
  stream.WriteBuffer("hello", 5);
  EXPECT_EQ(stream.GetSize(), 5);
  EXPECT_EQ(stream.GetPosition(), 5);

  // A gap left by seeking past the end reads as zeros.
  EXPECT_EQ(stream.Seek(3, TSeekOrigin::soEnd), 8);
  // The size is still 5 while the position is 8, so this write fills offsets 5 to 7 with zeros and
  // puts the mark at offset 8, making 9 bytes.
  stream.WriteBuffer("!", 1);
  EXPECT_EQ(stream.GetSize(), 9);
  // The length is given because the literal holds zero bytes; built from the pointer alone, the
  // string would end after "hello".
  EXPECT_EQ(Bytes(stream.Memory(), stream.Memory() + 9), BytesOf(std::string("hello\0\0\0!", 9)));

  stream.SetPosition(1);
  char out[4] = {};
  EXPECT_EQ(stream.Read(out, 4), 4);
  EXPECT_EQ(std::string(out, 4), "ello");
  EXPECT_EQ(stream.Seek(-1, TSeekOrigin::soBeginning), -1) << "no position before the start";
  // The refused seek must not move the position: it is still 1 + 4 = 5, where the read left it.
  EXPECT_EQ(stream.GetPosition(), 5);

  // Cutting the stream to 2 bytes pulls the position back from 5 to the new end, so the read after
  // it finds nothing.
  stream.SetSize(2);
  EXPECT_EQ(stream.GetPosition(), 2);
  EXPECT_EQ(stream.Read(out, 4), 0);
}

// Growing as writes come, and within room reserved with its pages
// populated ahead of the writes (past the reserve too, and after a seek
// back), the bytes are the bytes written.
TEST(MemoryStream, GrowsAcrossManyWritesWithoutLosingBytes) {
  // 9 MiB is more than the 6 MiB reserved below, so the writes first run inside the reserve and
  // then have to grow beyond it.
  const Bytes noise = NoiseBytes(9 << 20);
  for (const auto pages : {TMemoryStream::TPages::kOnFirstTouch, TMemoryStream::TPages::kAheadOfWrites}) {
    TMemoryStream stream;
    // These bytes are in place before Reserve, which has to carry them over.
    stream.WriteBuffer(noise.data(), 100);
    stream.Reserve(6 << 20, pages);
    for (size_t at = 100; at < noise.size(); at += 1000) {
      // The last piece is shorter, 84 bytes, and the minimum keeps the write from reading past the
      // end of the noise.
      stream.WriteBuffer(noise.data() + at, static_cast<int64_t>(std::min<size_t>(1000, noise.size() - at)));
    }
    // Writes the same 4096 bytes again in the middle. The contents must still equal the noise and
    // the size must not change, so a write that cut the stream here or appended at its end would
    // show.
    stream.SetPosition(5 << 20);
    stream.WriteBuffer(noise.data() + (5 << 20), 4096);
    ASSERT_EQ(stream.GetSize(), static_cast<int64_t>(noise.size()));
    EXPECT_EQ(0, std::memcmp(stream.Memory(), noise.data(), noise.size()));
  }
  const std::vector<uint8_t> fresh = port::FreshBuffer(5 << 20);
  EXPECT_EQ(fresh.size(), size_t{5} << 20);
  EXPECT_TRUE(std::all_of(fresh.begin(), fresh.end(), [](uint8_t byte) { return byte == 0; }));
}

TEST(MemoryStream, SavesAndLoadsFiles) {
  ScratchDir dir;
  TMemoryStream stream;
  stream.WriteBuffer("abc", 3);
  // The position is at the end, 3, at this moment, yet the file gets all three bytes: saving takes
  // the whole stream, not the rest after the position.
  stream.SaveToFile(dir.File("x.bin"));
  EXPECT_EQ(ReadFileBytes(dir.File("x.bin")), BytesOf("abc"));

  TMemoryStream loaded;
  loaded.LoadFromFile(dir.File("x.bin"));
  EXPECT_EQ(loaded.GetSize(), 3);
  // Loading leaves the position at the start, so a read can follow without a seek.
  EXPECT_EQ(loaded.GetPosition(), 0);
}

TEST(Stream, WriteAllAndReadAllReportShortTransfers) {
  StingyStream stingy(2);
  try {
    stingy.WriteBuffer("abc", 3);
    FAIL() << "no exception";
  } catch (const EWriteError& e) {
    EXPECT_EQ(e.Message(), "Stream write error");
  }
  TMemoryStream two;
  two.WriteBuffer("ab", 2);
  // Without going back to the start the read would fail for want of any bytes; this way it fails
  // because 2 of the 3 are there.
  two.SetPosition(0);
  char out[3];
  try {
    two.ReadBuffer(out, 3);
    FAIL() << "no exception";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "Stream read error");
  }
}

TEST(Stream, Seek32RefusesUnknownOriginsAndResultsBeyond31Bits) {
  TMemoryStream stream;
  // Origins are plain numbers here: 0 counts from the start, 1 from the position and 2 from the
  // end. The position becomes 5, then 5 + 2 = 7.
  EXPECT_EQ(stream.Seek32(5, 0), 5);
  EXPECT_EQ(stream.Seek32(2, 1), 7);
  EXPECT_EQ(stream.Seek32(0, 3), -1);
  // Seeking alone has not made the stream longer, so its end is still 0 and the target would be
  // -100.
  EXPECT_EQ(stream.Seek32(-100, 2), -1);
  // The 64-bit seek reaches 2147483648, one more than an int32_t can hold, so Seek32 has to answer
  // -1 even for a move of zero.
  stream.Seek(int64_t{1} << 31, TSeekOrigin::soBeginning);
  EXPECT_EQ(stream.Seek32(0, 1), -1);
}

TEST(FileStream, OpenAndCreateFailuresNameTheFullPathAndTheReason) {
  ScratchDir dir;
  const std::string missing = dir.File("missing.bmp");
  try {
    TFileStream stream(missing, TFileMode::fmOpenRead);
    FAIL() << "no exception";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Cannot open file \"" + missing + "\". No such file or directory");
  }
  // The folders in between do not exist, and creating a file does not make them.
  const std::string nowhere = dir.File("no/such/dir.tsl");
  try {
    TFileStream stream(nowhere, TFileMode::fmCreate);
    FAIL() << "no exception";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Cannot create file \"" + nowhere + "\". No such file or directory");
  }
  // A relative name is reported in full.
  const std::string cwd = std::filesystem::current_path().string();
  try {
    TFileStream stream("./no-such-file.bmp", TFileMode::fmOpenRead);
    FAIL() << "no exception";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Cannot open file \"" + cwd + "/no-such-file.bmp\". No such file or directory");
  }
}

TEST(FileStream, DenyWriteFailsWhileAnotherHolderWrites) {
  ScratchDir dir;
  const std::string path = dir.File("busy.bin");
  TFileStream writer(path, TFileMode::fmCreate);
  writer.WriteBuffer("data", 4);

  try {
    // Refusing other writers cannot be granted while writer still has the file open; the same open
    // succeeds below, once writer is closed.
    TFileStream reader(path, TFileMode::fmOpenRead, TShareMode::fmShareDenyWrite);
    FAIL() << "no exception";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Cannot open file \"" + path + "\". The file is locked by another process");
  }
  TFileStream sharing(path, TFileMode::fmOpenRead, TShareMode::fmShareDenyNone);
  char out[4];
  // The bytes can be read through a second stream before writer closes, so they are not waiting in
  // a buffer of its own.
  EXPECT_EQ(sharing.Read(out, 4), 4);

  writer.Close();
  TFileStream reader(path, TFileMode::fmOpenRead, TShareMode::fmShareDenyWrite);
  EXPECT_EQ(reader.GetSize(), 4);
}

TEST(FileStream, CreateTruncatesAndAFailedWriteRemovesThePartialFile) {
  ScratchDir dir;
  const std::string path = dir.File("out.bin");
  // The old contents are longer than "new", so a file that was not truncated would keep their
  // tail.
  WriteFileBytes(path, BytesOf("previous contents"));
  {
    TFileStream file(path, TFileMode::fmCreate);
    file.WriteBufferAndClose("new", 3);
  }
  EXPECT_EQ(ReadFileBytes(path), BytesOf("new"));

  // A file size limit makes the system refuse the write part-way, as a full
  // disk would.
  const std::string message = WithFileSizeLimit(10, [&] {
    return MessageOf<EWriteError>([&] {
      TFileStream file(path, TFileMode::fmCreate);
      // The temporary string lives until the call ends, so its data pointer stays valid for the
      // whole write.
      file.WriteBufferAndClose(std::string(100, 'x').data(), 100);
    });
  });
  EXPECT_EQ(message, "Stream write error");
  // The file held "new" before this attempt. Creating truncates it and the failure removes it, so
  // the old contents do not survive; ReplaceFile is the way to keep them.
  EXPECT_FALSE(FileExists(path)) << "the partly written file is removed";
}

// The safe writers keep their promise: a refused write is an EWriteError
// that names the file and the reason, and nothing of it is left.
TEST(SafeFile, RefusedWritesNameTheFileAndLeaveNothing) {
  ScratchDir dir;
  const std::string kept = dir.File("kept.txt"), fresh = dir.File("fresh.txt");
  WriteFileBytes(kept, BytesOf("before"));
  const std::string big(100, 'x');
  const auto [replace, create] = WithFileSizeLimit(10, [&] {
    return std::pair(MessageOf<EWriteError>([&] { ReplaceFile(kept, big); }),
                     MessageOf<EWriteError>([&] { CreateNewFile(fresh, big); }));
  });
  EXPECT_EQ(replace, "Cannot write file \"" + kept + "\". File too large");
  EXPECT_EQ(create, "Cannot write file \"" + fresh + "\". File too large");
  // The old text survives a failed replacement, so the new text must not be written straight over
  // it.
  EXPECT_EQ(ReadFileBytes(kept), BytesOf("before"));
  EXPECT_FALSE(FileExists(fresh));
  EXPECT_EQ(FilesIn(dir.Path()).size(), 1u) << "no temporary file is left";
  // An existing name is refused as a failure to create, not to write, even though this text is
  // short.
  EXPECT_EQ(MessageOf<EFCreateError>([&] { CreateNewFile(kept, "x"); }),
            "Cannot create file \"" + kept + "\". File exists");
}

// Writes go to the system in pieces; a file of several pieces and a bit
// arrives whole through each way of writing one.
TEST(FileStream, FilesLargerThanOneWriteArriveWhole) {
  ScratchDir dir;
  // Two full pieces and one of 3 bytes, so both the repeated step and the remainder are used.
  const Bytes noise = NoiseBytes(2 * port::kLargestWrite + 3);
  const std::string_view text(reinterpret_cast<const char*>(noise.data()), noise.size());
  TMemoryStream stream;
  stream.WriteBuffer(noise.data(), static_cast<int64_t>(noise.size()));
  stream.SaveToFile(dir.File("saved.bin"));
  WriteFileBytes(dir.File("replaced.bin"), BytesOf("before"));
  ReplaceFile(dir.File("replaced.bin"), text);
  CreateNewFile(dir.File("created.bin"), text);
  for (const char* name : {"saved.bin", "replaced.bin", "created.bin"}) {
    EXPECT_TRUE(ReadFileBytes(dir.File(name)) == noise) << name;
  }
}

TEST(Exceptions, EveryFailureIsReportedInWords) {
  // Throws its argument and asks for the message inside the handler, because
  // CurrentExceptionMessage takes no argument and works on the exception being handled.
  const auto message_of = [](auto thrown) {
    try {
      throw thrown;
    } catch (...) {
      return CurrentExceptionMessage();
    }
  };
  EXPECT_EQ(message_of(EReadError()), "Stream read error");
  EXPECT_EQ(message_of(std::bad_alloc()), "Out of memory");
  EXPECT_EQ(message_of(std::runtime_error("standard failure")), "standard failure");
  EXPECT_EQ(message_of(42), "Unknown error");
  TMemoryStream stream;
  // 2^62 still fits an int64_t, so the size is a valid positive number that fails for want of
  // memory.
  EXPECT_EQ(MessageOf<EOutOfMemory>([&] { stream.SetSize(int64_t{1} << 62); }),
            "Out of memory while expanding memory stream");
}

TEST(Paths, SplitAtBackslashColonAndSlash) {
  struct Row {
    const char* path;
    const char* name;
    const char* directory;
    const char* extension;
  };
  // The directory keeps its separator, so directory plus name gives the path back. The extension
  // comes without its dot, in its own case, from the last dot of the name: the dot in the folder
  // "x.y" does not count, and "archive.tar.TSL" gives "TSL".
  const Row rows[] = {
      {"avatar.bmp", "avatar.bmp", "", "bmp"},
      {"C:\\Users\\ala\\avatar.bmp", "avatar.bmp", "C:\\Users\\ala\\", "bmp"},
      {"C:avatar.bmp", "avatar.bmp", "C:", "bmp"},
      {"/tmp/x.y/avatar", "avatar", "/tmp/x.y/", ""},
      {"dir/archive.tar.TSL", "archive.tar.TSL", "dir/", "TSL"},
      {"dir/", "", "dir/", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    EXPECT_EQ(ExtractFileName(row.path), row.name);
    EXPECT_EQ(ExtractFilePath(row.path), row.directory);
    EXPECT_EQ(ExtractFileExtension(row.path), row.extension);
  }
}

}  // namespace
