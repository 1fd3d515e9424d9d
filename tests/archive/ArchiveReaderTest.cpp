/*
 * Checks reading an archive held in memory: the first entry is inflated in full, later ones are
 * listed from their headers. Input comes from the packer, from a hand-written byte list or from
 * ArchiveEntry, and failures are compared as exact message text. The limit callback given to
 * ReadArchive bounds the inflated size; the last test drives it with small archives that expand
 * greatly.
 */
#include "archive/ArchiveReader.h"

#include <gtest/gtest.h>

#include "archive/ZlibMultiple.h"
#include "support/TestFiles.h"

namespace {

// 2 to the power 40 is above what a 32-bit size field can hold, so this limit is never the reason
// for a refusal.
constexpr uint64_t kNoLimit = uint64_t{1} << 40;
const TEntryLimit kUnlimited = [](std::span<const uint8_t>) { return kNoLimit; };

TEST(ArchiveReader, ReadsTheFirstEntryTheWriterWroteAndListsTheRest) {
  ScratchDir dir;
  const Bytes first = NoiseBytes(5000), second = BytesOf("second file");
  WriteFileBytes(dir.File("a.bmp"), first);
  WriteFileBytes(dir.File("b.txt"), second);
  WriteFileBytes(dir.File("empty"), {});
  TZlibMultiple zip(nullptr);
  const auto stream = zip.PackListToStream({dir.File("a.bmp"), dir.File("b.txt"), dir.File("empty")});
  const Bytes archive(stream->Memory(), stream->Memory() + stream->GetSize());
  const TArchiveContents contents = ReadArchive(archive, kUnlimited);
  EXPECT_EQ(contents.first.name, "a.bmp");
  EXPECT_EQ(contents.first.directory, dir.Path() + "/");
  EXPECT_EQ(contents.first.data, first);
  ASSERT_EQ(contents.further_count, 2u);
  EXPECT_EQ(contents.further[0].name, "b.txt");
  EXPECT_EQ(contents.further[0].uncompressed_size, second.size());
  EXPECT_TRUE(contents.further[0].data.empty()) << "further entries are never inflated";
  EXPECT_EQ(contents.further[1].name, "empty");
}

TEST(ArchiveReader, RefusesDamage) {
  // One entry of "abc": header 00 01 'x', sizes, then the 11-byte zlib stream.
  const Bytes good = {0, 1, 'x', 3, 0, 0, 0, 11, 0, 0, 0, 0x78, 0x9C, 0x4B, 0x4C, 0x4A, 0x06, 0x00, 0x02, 0x4D, 0x01, 0x27};
  EXPECT_EQ(ReadArchive(good, kUnlimited).first.data, BytesOf("abc"));
  // Works on a copy, so each call differs from the good archive in one byte. Offsets 3 to 6 hold
  // the inflated size and 7 to 10 the compressed size, low byte first; the zlib stream fills 11 to
  // 21.
  auto damaged = [&](size_t at, uint8_t value) {
    Bytes bytes = good;
    bytes[at] = value;
    return MessageOf([&] { ReadArchive(bytes, kUnlimited); });
  };
  // Byte 21 ends the Adler-32 checksum, so the data itself still inflates and only the final check
  // fails.
  EXPECT_EQ(damaged(21, 0x28), "archive entry 1 (x): the zlib stream is damaged (incorrect data check)");
  // One byte above the announced size is still reported as an exact count; two above gives the
  // open-ended text.
  EXPECT_EQ(damaged(3, 2), "archive entry 1 (x): inflates to 3 bytes, not 2");
  EXPECT_EQ(damaged(3, 1), "archive entry 1 (x): inflates to more than 1 bytes");
  EXPECT_EQ(damaged(3, 4), "archive entry 1 (x): inflates to 3 bytes, not 4");
  EXPECT_EQ(damaged(7, 12), "archive entry 1 (x): 12 bytes of compressed data announced, 11 present");
  EXPECT_EQ(damaged(7, 10), "archive entry 1 (x): the zlib stream is cut short");
  // Six bytes end inside the inflated size, after three of its four bytes.
  EXPECT_EQ(MessageOf([&] { ReadArchive(Bytes(good.begin(), good.begin() + 6), kUnlimited); }),
            "archive entry 1: the header is cut short");
  EXPECT_EQ(MessageOf([&] { ReadArchive(Bytes(), kUnlimited); }), "the archive is empty");
  Bytes trailing = good;
  // The announced 12 now matches the bytes present, so the spare byte shows only once the zlib
  // stream has ended.
  trailing[7] = 12;
  trailing.push_back(0);
  EXPECT_EQ(MessageOf([&] { ReadArchive(trailing, kUnlimited); }),
            "archive entry 1 (x): data follows the end of the zlib stream");
  // A further entry is checked by its header only.
  EXPECT_EQ(MessageOf([&] { ReadArchive(Join({good, ArchiveEntry("y", 5, Bytes(3, 0))}), kUnlimited); }), "(nothing raised)");
  EXPECT_EQ(MessageOf([&] { ReadArchive(Join({good, {0, 9, 'y'}}), kUnlimited); }),
            "archive entry 2: the header is cut short");
}

// Archives made to exhaust memory: each is refused after inflating no more
// than the limit allows, however much it claims or holds.
TEST(ArchiveReader, HostileArchivesStopAtTheLimit) {
  const Bytes zeros(8 << 20, 0);  // 8 MiB of zeros deflate to about 8 KB
  const Bytes bomb = Deflate(zeros);
  ASSERT_LT(bomb.size(), 10000u);
  size_t largest_seen = 0;
  // Records the longest span it is handed, which shows how far inflating went before the refusal.
  const TEntryLimit one_mib = [&](std::span<const uint8_t> inflated) {
    largest_seen = std::max(largest_seen, inflated.size());
    return uint64_t{1} << 20;
  };
  const struct {
    const char* what;
    Bytes archive;
    std::string message;
  } rows[] = {
      {"announces more than the limit", ArchiveEntry("big.bmp", 8 << 20, bomb),
       "archive entry 1 (big.bmp): 8388608 bytes announced; at most 1048576 are read"},
      {"announces little, holds much", ArchiveEntry("small.bmp", 1000, bomb),
       "archive entry 1 (small.bmp): inflates to more than 1000 bytes"},
      {"announces the limit, holds more", ArchiveEntry("edge.bmp", 1 << 20, bomb),
       "archive entry 1 (edge.bmp): inflates to more than 1048576 bytes"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    largest_seen = 0;
    EXPECT_EQ(MessageOf([&] { ReadArchive(row.archive, one_mib); }), row.message);
    // The single byte past the limit is enough to prove that there is more.
    EXPECT_LE(largest_seen, (1u << 20) + 1);
  }

  // The limit narrows once the entry's own first bytes tell what it needs.
  const TEntryLimit from_header = [](std::span<const uint8_t> inflated) -> uint64_t {
    // An empty span means nothing is inflated yet; the high answer lets the announced 8 MiB pass,
    // so the lower limit has to stop the entry during inflation.
    return inflated.empty() ? kNoLimit : 100000;
  };
  EXPECT_EQ(MessageOf([&] { ReadArchive(ArchiveEntry("bomb.bmp", 8 << 20, bomb), from_header); }),
            "archive entry 1 (bomb.bmp): inflates to more than 100000 bytes, more than its contents can need");

  // Millions of empty entries cost their headers only, and are counted.
  Bytes many = ArchiveEntry("first", 0, {});
  // Ten zero bytes are a complete entry: two length bytes and two 4-byte sizes, all zero.
  for (int i = 0; i < 1'000'000; ++i) many.insert(many.end(), 10, 0);
  const TArchiveContents contents = ReadArchive(many, kUnlimited);
  EXPECT_EQ(contents.further_count, 1'000'000u);
  EXPECT_EQ(contents.further.size(), TArchiveContents::kListedEntries);
}

}  // namespace
