/*
 * Packs files from a scratch directory and checks the archive bytes, the order of events and the
 * state left after failures. An entry is a directory length byte and the directory, a name length
 * byte and the name, the inflated and compressed sizes as little-endian 32-bit numbers, then a
 * zlib stream. Packing to memory gives the bytes for comparison; packing to a file adds the
 * completed event and the question of what remains on disk. Settings stay on the packer between
 * calls, so the order of steps within a test matters.
 */
#include "archive/ZlibMultiple.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "archive/CompressionStream.h"
#include "support/TestFiles.h"

namespace {

uint32_t LittleEndian32(const Bytes& bytes, size_t at) {
  // The top byte is widened to unsigned first, because shifting it by 24 as an int could reach the
  // sign bit. Example: B8 0B 00 00 gives 0x0BB8 = 3000.
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
}

Bytes ArchiveBytes(TZlibMultiple& zip, const TStringList& names) {
  const auto stream = zip.PackListToStream(names);
  // The stream has to come back rewound, so that a caller can read it from the start.
  EXPECT_EQ(stream->GetPosition(), 0);
  return Bytes(stream->Memory(), stream->Memory() + stream->GetSize());
}

// Each test gets a new fixture, so settings and events do not carry over from one test to the
// next. Events are recorded only after Listen has been called.
class ZlibMultipleTest : public ::testing::Test {
 protected:
  // Records the events in the order they come.
  void Listen() {
    zip_.OnCompressingFile = [&](TObject* sender, const std::string& name) {
      EXPECT_EQ(sender, &zip_);
      events_.push_back("compressing " + name);
    };
    zip_.OnProgress = [&](TObject* sender, int32_t position, int32_t total) {
      EXPECT_EQ(sender, &zip_);
      events_.push_back("progress " + std::to_string(position) + "/" + std::to_string(total));
    };
    zip_.OnCompressedFile = [&](TObject*, const std::string& name) { events_.push_back("compressed " + name); };
    zip_.OnCompletedAction = [&](TObject*) { events_.push_back("completed"); };
  }

  ScratchDir dir_;
  TZlibMultiple zip_{nullptr};
  std::vector<std::string> events_;
};

TEST_F(ZlibMultipleTest, Defaults) {
  EXPECT_TRUE(zip_.StorePaths());
  EXPECT_FALSE(zip_.IgnoreExclusive());
  EXPECT_EQ(zip_.CompressionLevel(), -1);
  EXPECT_TRUE(zip_.ForceDirectoriesFlag());
}

TEST_F(ZlibMultipleTest, OneFileGivesOneEntryThatDecodesBack) {
  const Bytes content = NoiseBytes(3000);
  const std::string source = dir_.File("avatar.bmp");
  WriteFileBytes(source, content);

  const Bytes archive = ArchiveBytes(zip_, {source});
  ASSERT_GT(archive.size(), 20u);
  // The first byte is 0 because a single file is stored without its directory; 0A is the length of
  // "avatar.bmp". With two 4-byte sizes the header takes 1+1+10+4+4 = 20 bytes.
  EXPECT_EQ(Hex(Bytes(archive.begin(), archive.begin() + 12)), "00 0A 61 76 61 74 61 72 2E 62 6D 70");
  EXPECT_EQ(LittleEndian32(archive, 12), 3000u);
  const uint32_t compressed = LittleEndian32(archive, 16);
  // Nothing follows the zlib stream: its announced length reaches exactly to the end of the
  // archive.
  ASSERT_EQ(archive.size(), 20u + compressed);
  EXPECT_EQ(archive[20], 0x78);
  EXPECT_EQ(archive[21], 0x9C);
  const uLong adler = adler32(adler32(0, nullptr, 0), content.data(), static_cast<uInt>(content.size()));
  EXPECT_EQ(Hex(Bytes(archive.end() - 4, archive.end())),
            Hex({uint8_t(adler >> 24), uint8_t(adler >> 16), uint8_t(adler >> 8), uint8_t(adler)}));
  EXPECT_EQ(Inflate(archive.data() + 20, compressed), content);

  // The file form is the same bytes.
  Listen();
  zip_.PackListToFile({source}, dir_.File("avatar.tsl"));
  EXPECT_EQ(ReadFileBytes(dir_.File("avatar.tsl")), archive);
  EXPECT_EQ(events_.back(), "completed");
}

TEST_F(ZlibMultipleTest, EventsAndProgressFollowTheReads) {
  const struct {
    size_t size;
    // Files are read in pieces of 1024 bytes with a report after each, then one closing report
    // repeats the total. 2500 bytes give 1024, 2048, 2500 and 2500 again; an empty file has only
    // the closing one.
    std::vector<std::string> progress;
  } rows[] = {
      {0, {"progress 0/0"}},
      {1, {"progress 1/1", "progress 1/1"}},
      {1024, {"progress 1024/1024", "progress 1024/1024"}},
      {2500, {"progress 1024/2500", "progress 2048/2500", "progress 2500/2500", "progress 2500/2500"}},
  };
  Listen();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.size);
    // The handlers keep appending, so events of the previous row have to go first.
    events_.clear();
    const std::string source = dir_.File("f" + std::to_string(row.size));
    WriteFileBytes(source, NoiseBytes(row.size));
    zip_.PackListToFile({source}, dir_.File("out.tsl"));
    std::vector<std::string> expected = {"compressing " + source};
    expected.insert(expected.end(), row.progress.begin(), row.progress.end());
    expected.push_back("compressed " + source);
    expected.push_back("completed");
    EXPECT_EQ(events_, expected);
  }
}

TEST_F(ZlibMultipleTest, AnEmptyFileIsAHeaderAlone) {
  const std::string source = dir_.File("avatar.bmp");
  WriteFileBytes(source, {});
  // Both sizes are zero and no zlib stream follows, not even the 8 bytes of an empty one.
  EXPECT_EQ(Hex(ArchiveBytes(zip_, {source})),
            "00 0A 61 76 61 74 61 72 2E 62 6D 70 00 00 00 00 00 00 00 00");
  // Nothing reaches the compressor, so even a level it refuses packs.
  zip_.SetCompressionLevel(10);
  EXPECT_EQ(ArchiveBytes(zip_, {source}).size(), 20u);
}

TEST_F(ZlibMultipleTest, AnEmptyListGivesAnEmptyArchive) {
  Listen();
  EXPECT_TRUE(ArchiveBytes(zip_, {}).empty());
  zip_.PackListToFile({}, dir_.File("empty.tsl"));
  EXPECT_TRUE(FileExists(dir_.File("empty.tsl")));
  EXPECT_TRUE(ReadFileBytes(dir_.File("empty.tsl")).empty());
  // Both calls ran with the handlers set, yet there is one event: packing to memory does not raise
  // completed.
  EXPECT_EQ(events_, std::vector<std::string>{"completed"});
}

TEST_F(ZlibMultipleTest, EntryNamesAndDirectories) {
  // Backslashes and colons are path separators in names on every platform.
  const std::string odd = dir_.File("C:\\Users\\ala\\logo.bmp");
  WriteFileBytes(odd, BytesOf("x"));
  const Bytes one = ArchiveBytes(zip_, {odd});
  EXPECT_EQ(Hex(Bytes(one.begin(), one.begin() + 10)), "00 08 6C 6F 67 6F 2E 62 6D 70");

  // Two names keep their directory parts, unless StorePaths is off.
  const std::string a = dir_.File("a.bin");
  WriteFileBytes(a, BytesOf("aaaa"));
  const Bytes two = ArchiveBytes(zip_, {a, odd});
  const std::string directory = dir_.Path() + "/";
  // The length includes the closing slash. An assertion, since the next line reads that many
  // bytes.
  ASSERT_EQ(two[0], directory.size());
  EXPECT_EQ(std::string(two.begin() + 1, two.begin() + 1 + static_cast<long>(directory.size())), directory);
  zip_.SetStorePaths(false);
  const Bytes flat = ArchiveBytes(zip_, {a, odd});
  EXPECT_EQ(Hex(Bytes(flat.begin(), flat.begin() + 7)), "00 05 61 2E 62 69 6E");
}

TEST_F(ZlibMultipleTest, SettingsThatChangeNoByte) {
  const std::string source = dir_.File("avatar.bmp");
  WriteFileBytes(source, NoiseBytes(5000, 7));
  const Bytes reference = ArchiveBytes(zip_, {source});

  // The settings add up: each later comparison runs with the earlier changes still in force.
  zip_.SetCompressionLevel(6);
  EXPECT_EQ(ArchiveBytes(zip_, {source}), reference) << "level -1 is level 6";
  zip_.SetForceDirectoriesFlag(false);
  EXPECT_EQ(ArchiveBytes(zip_, {source}), reference);
  zip_.SetIgnoreExclusive(true);
  EXPECT_EQ(ArchiveBytes(zip_, {source}), reference);
}

TEST_F(ZlibMultipleTest, IgnoreExclusivePacksAFileThatAnotherHolderWrites) {
  const std::string source = dir_.File("busy.bmp");
  WriteFileBytes(source, BytesOf("data"));
  // A write lock needs a descriptor opened for writing.
  const int fd = open(source.c_str(), O_RDWR);
  // Zeroing matters: start 0 and length 0 cover the whole file, and this kind of lock requires a
  // process id of 0.
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  // An F_OFD_SETLK lock belongs to the open file, not to the process, so it conflicts with the
  // packer's own open in the same process. A plain F_SETLK lock would not.
  ASSERT_EQ(fcntl(fd, F_OFD_SETLK, &lock), 0);

  EXPECT_EQ(MessageOf<EFOpenError>([&] { ArchiveBytes(zip_, {source}); }),
            "Cannot open file \"" + source + "\". The file is locked by another process");
  zip_.SetIgnoreExclusive(true);
  const Bytes archive = ArchiveBytes(zip_, {source});
  // The header is 1+1+8+4+4 = 18 bytes for the 8 letters of "busy.bmp".
  EXPECT_EQ(Inflate(archive.data() + 18, archive.size() - 18), BytesOf("data"));
  close(fd);
}

TEST_F(ZlibMultipleTest, FailuresLeaveNoArchiveAndAnExistingOneUntouched) {
  const std::string good = dir_.File("good.bmp");
  WriteFileBytes(good, NoiseBytes(100));
  const std::string archive = dir_.File("avatar.tsl");
  WriteFileBytes(archive, BytesOf("earlier archive"));
  Listen();

  const std::string missing = dir_.File("missing.bmp");
  // The missing file comes second, so the failure strikes after the first one could be packed, and
  // the earlier archive must still survive.
  EXPECT_EQ(MessageOf<EFOpenError>([&] { zip_.PackListToFile({good, missing}, archive); }),
            "Cannot open file \"" + missing + "\". No such file or directory");
  EXPECT_EQ(ReadFileBytes(archive), BytesOf("earlier archive"));
  EXPECT_EQ(std::count(events_.begin(), events_.end(), "completed"), 0);

  events_.clear();
  zip_.SetCompressionLevel(10);
  // Level 10 is refused only at the first write to the compressor, which is why the compressing
  // event has already been raised.
  EXPECT_EQ(MessageOf<ECompressionError>([&] { zip_.PackListToFile({good}, dir_.File("new.tsl")); }),
            "zlib returned: Stream error");
  EXPECT_FALSE(FileExists(dir_.File("new.tsl")));
  EXPECT_EQ(events_, (std::vector<std::string>{"compressing " + good}))
      << "compressing was raised, compressed was not";

  // Back to a valid level, so that the only fault left is the missing target directory.
  zip_.SetCompressionLevel(-1);
  const std::string nowhere = dir_.File("no/dir/avatar.tsl");
  EXPECT_EQ(MessageOf<EFCreateError>([&] { zip_.PackListToFile({good}, nowhere); }),
            "Cannot create file \"" + nowhere + "\". No such file or directory");
}

TEST_F(ZlibMultipleTest, RefusesADirectoryLongerThanItsLengthByte) {
  std::string deep = dir_.Path();
  // Each round adds 51 characters. The length is spread over several levels because file systems
  // commonly limit a single name to 255 bytes, and create_directory makes one level at a time.
  while (deep.size() < 300) {
    deep += "/" + std::string(50, 'd');
    std::filesystem::create_directory(deep);
  }
  const std::string source = deep + "/avatar.bmp";
  WriteFileBytes(source, BytesOf("x"));
  const std::string other = dir_.File("other.bmp");
  WriteFileBytes(other, BytesOf("y"));
  const std::string archive = dir_.File("a.tsl");

  // Two names are needed here, since a single one is stored without its directory. The reported
  // length counts the closing slash, hence the size plus 1.
  EXPECT_EQ(MessageOf<EArchiveError>([&] { zip_.PackListToFile({other, source}, archive); }),
            "Directory too long for the archive (" + std::to_string(deep.size() + 1) +
                " bytes; at most 255): \"" + source + "\"");
  EXPECT_FALSE(FileExists(archive));
  // Alone, or without paths, the same file packs.
  zip_.PackListToFile({source}, archive);
  zip_.SetStorePaths(false);
  zip_.PackListToFile({other, source}, archive);
}

TEST_F(ZlibMultipleTest, AFileThatGrowsWhileReadIsRefused) {
  const std::string source = dir_.File("growing.bmp");
  WriteFileBytes(source, NoiseBytes(3000));
  bool appended = false;
  zip_.OnProgress = [&](TObject*, int32_t, int32_t) {
    // Appends only once, after the first 1024 bytes are read; otherwise the file would grow at
    // every report.
    if (appended) return;
    appended = true;
    // The temporary stream closes at the end of the statement, so the four bytes are in the file
    // before the next read and it holds 3004 instead of 3000.
    std::ofstream(source, std::ios::binary | std::ios::app) << "more";
  };
  EXPECT_EQ(MessageOf<EArchiveError>([&] { zip_.PackListToFile({source}, dir_.File("a.tsl")); }),
            "File changed while it was read: \"" + source + "\"");
  EXPECT_FALSE(FileExists(dir_.File("a.tsl")));
}

}  // namespace
