/*
 * Checks how a picture becomes two blocks of text lines: the names of a position, the split of an
 * archive into lines of hex digits, and the regeneration that writes a BMP, packs it and encodes
 * the packed bytes. The encoder tests hand made-up bytes straight to EncodeLines, while the
 * regeneration tests go through real files in a scratch directory and use Unspell to turn the
 * lines back into an archive. Both blocks are collected in VectorSink objects, so their lines can
 * be compared directly. The last test changes the current directory of the whole process and
 * restores it before it ends.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "avatar/LineEncoding.h"
#include "avatar/Position.h"
#include "avatar/Regeneration.h"
#include "platform/BuiltinAvatar.h"
#include "platform/Exception.h"
#include "platform/MemoryStream.h"
#include "platform/WorkingDirectory.h"
#include "support/TestFiles.h"

namespace {

// Copies each line into a string of its own, so the lines stay valid whatever happens to the
// buffer behind the view. Clear matters to the failure test, which tells from the lines left
// whether the blocks had been emptied yet.
struct VectorSink : TWholeLineSink {
  void Clear() override { lines.clear(); }
  void Add(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

// Byte i holds i modulo 256, so a lost or swapped byte shows in the digits: Sequence(29) ends in
// 1C, and in Sequence(1000) byte 256 is 00 again.
Bytes Sequence(size_t size) {
  Bytes bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i);
  return bytes;
}

// Index -1 gives the same code as index 0, so L is also the answer when the index points at no
// item.
TEST(PositionCode, FollowsTheSelectionIndex) {
  const std::pair<int, const char*> rows[] = {{-1, "L"}, {0, "L"}, {1, "R"}, {2, "LR"}, {3, "C"}};
  for (const auto& [index, code] : rows) EXPECT_EQ(PositionCode(index), code) << "index " << index;
}

// Each position's names lead back to it, and no two positions share one.
TEST(PositionCode, EveryNameLeadsBackToItsPosition) {
  // Each lookup gives a single answer, so if two positions shared a name, the check would fail for
  // one of them.
  for (const TPositionFacts& facts : kPositions) {
    EXPECT_EQ(PositionOfCode(facts.code), facts.position) << facts.code;
    EXPECT_EQ(PositionOfOption(facts.option), facts.position) << facts.option;
    EXPECT_EQ(PositionOfIndex(facts.item_index), facts.position) << facts.item_index;
    EXPECT_EQ(ItemIndexOfCode(facts.code), facts.item_index) << facts.code;
  }
  // Lookups match whole names exactly: case counts ("l"), order counts ("RL"), and an empty name
  // finds nothing instead of falling back to a position.
  for (const char* other : {"", "l", "RL", "Left", "centre"}) {
    EXPECT_FALSE(PositionOfCode(other)) << other;
    EXPECT_FALSE(PositionOfOption(other)) << other;
  }
}

// From 9 bytes up, a line takes size / 9 bytes, rounded down. For 29 bytes that is 3: nine full
// lines and a tenth with the 2 bytes left. For 20 bytes it is 2: ten full lines, then an eleventh
// with nothing after its bar. The line's number is appended as text and never carried, hence
// 9999910 and 23:59:510 for number 10.
TEST(LineEncoding, WorkedExamplesAndEdges) {
  const Bytes empty_archive = {0x00, 0x0A, 'a', 'v', 'a', 't', 'a', 'r', '.', 'b', 'm', 'p',
                               0, 0, 0, 0, 0, 0, 0, 0};
  // The first line also carries the texts and the position, but only from 9 bytes up; the rows
  // with 5 and 0 bytes leave them out. An empty frames text adds nothing to its line, whereas an
  // empty time text still leaves its braces, "{}".
  const struct {
    const char* what;
    Bytes archive;
    std::string frames, time, position;
    std::vector<std::string> frame_lines, time_lines;
  } rows[] = {
      {"S = 29", Sequence(29), "{733}{777}", "00:00:30", "L",
       {"{999990}{999990}{733}{777}{L}|000102", "{999991}{999991}|030405", "{999992}{999992}|060708",
        "{999993}{999993}|090A0B", "{999994}{999994}|0C0D0E", "{999995}{999995}|0F1011",
        "{999996}{999996}|121314", "{999997}{999997}|151617", "{999998}{999998}|18191A",
        "{999999}{999999}|1B1C"},
       {"23:59:50:{00:00:30}{L}|000102", "23:59:51:|030405", "23:59:52:|060708", "23:59:53:|090A0B",
        "23:59:54:|0C0D0E", "23:59:55:|0F1011", "23:59:56:|121314", "23:59:57:|151617",
        "23:59:58:|18191A", "23:59:59:|1B1C"}},
      {"S = 20, the empty picture's archive", empty_archive, "{733}{777}", "00:00:30", "L",
       {"{999990}{999990}{733}{777}{L}|000A", "{999991}{999991}|6176", "{999992}{999992}|6174",
        "{999993}{999993}|6172", "{999994}{999994}|2E62", "{999995}{999995}|6D70",
        "{999996}{999996}|0000", "{999997}{999997}|0000", "{999998}{999998}|0000",
        "{999999}{999999}|0000", "{9999910}{9999910}|"},
       {"23:59:50:{00:00:30}{L}|000A", "23:59:51:|6176", "23:59:52:|6174", "23:59:53:|6172",
        "23:59:54:|2E62", "23:59:55:|6D70", "23:59:56:|0000", "23:59:57:|0000", "23:59:58:|0000",
        "23:59:59:|0000", "23:59:510:|"}},
      {"S = 5: one plain line", Sequence(5), "{733}{777}", "00:00:30", "L",
       {"{999990}{999990}|0001020304"}, {"23:59:50:|0001020304"}},
      {"S = 0", {}, "{1}{2}", "x", "C", {"{999990}{999990}|"}, {"23:59:50:|"}},
      {"empty texts, upper-case digits", {0xFF, 0xAB, 0x0A, 0, 0, 0, 0, 0, 0}, "", "", "LR",
       {"{999990}{999990}{LR}|FF", "{999991}{999991}|AB", "{999992}{999992}|0A", "{999993}{999993}|00",
        "{999994}{999994}|00", "{999995}{999995}|00", "{999996}{999996}|00", "{999997}{999997}|00",
        "{999998}{999998}|00", "{999999}{999999}|"},
       {"23:59:50:{}{LR}|FF", "23:59:51:|AB", "23:59:52:|0A", "23:59:53:|00", "23:59:54:|00",
        "23:59:55:|00", "23:59:56:|00", "23:59:57:|00", "23:59:58:|00", "23:59:59:|"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // New sinks for each row, so no line of an earlier row can reach the comparison.
    VectorSink frames, times;
    EncodeLines(row.archive, row.frames, row.time, row.position, frames, times);
    EXPECT_EQ(frames.lines, row.frame_lines);
    EXPECT_EQ(times.lines, row.time_lines);
  }
}

TEST(LineEncoding, LineCountsFollowTheChunkLength) {
  // A division without remainder still adds a closing empty line, so the count is size / chunk +
  // 1. For 17 bytes the chunk is 1, giving 18 lines; for 18 it is 2, giving 10. For 98 it is 10:
  // nine full lines and a last one with 8 bytes.
  const struct {
    size_t size;
    size_t lines;
    size_t last_bytes;
  } rows[] = {{8, 1, 8}, {9, 10, 0}, {17, 18, 0}, {18, 10, 0}, {26, 14, 0}, {80, 11, 0},
              {81, 10, 0}, {90, 10, 0}, {98, 10, 8}, {1000, 10, 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.size);
    VectorSink frames, times;
    EncodeLines(Sequence(row.size), "F", "T", "L", frames, times);
    // Must stop the test on a mismatch, because back() below needs at least one line.
    ASSERT_EQ(frames.lines.size(), row.lines);
    ASSERT_EQ(times.lines.size(), row.lines);
    const std::string& last = frames.lines.back();
    // Counts the characters after the bar, two for each byte; a line that ends in its bar gives 0.
    EXPECT_EQ(last.size() - last.find('|') - 1, 2 * row.last_bytes);
    size_t digits = 0;
    for (const auto& line : frames.lines) digits += line.size() - line.find('|') - 1;
    EXPECT_EQ(digits, 2 * row.size);
  }
}

// Every byte value in every place of a 16-byte group, lines that end
// inside a group, and lines longer than one piece of spelled digits.
TEST(LineEncoding, EveryByteIsSpelledAsTwoUpperCaseDigits) {
  // The chunks are 1, 16, 472 and 16389 bytes. With 151 bytes the lines fill a group of 16 exactly
  // and the last holds 7; the largest size gives chunks of 16384 + 5 bytes with 4 left over.
  for (const size_t size : {size_t{9}, size_t{151}, size_t{4096 + 9 * 17}, size_t{9 * 16384 + 5 * 9 + 4}}) {
    SCOPED_TRACE(size);
    Bytes archive(size);
    // A fixed start value makes each run use the same bytes. The unsigned state wraps on overflow,
    // and the byte is taken from bit 16 up because the lowest bits of such a generator repeat
    // after a few steps.
    uint32_t state = 12345;
    for (uint8_t& byte : archive) {
      state = state * 1103515245 + 12345;
      byte = static_cast<uint8_t>(state >> 16);
    }
    VectorSink frames, times;
    EncodeLines(archive, "F", "T", "L", frames, times);
    std::string spelled;
    for (const auto& line : frames.lines) spelled += line.substr(line.find('|') + 1);
    std::string expected;
    for (const uint8_t byte : archive) {
      // Two digits and the terminating zero that snprintf writes.
      char pair[3];
      std::snprintf(pair, sizeof pair, "%02X", byte);
      expected += pair;
    }
    EXPECT_EQ(spelled, expected);
  }
}

// The hex digits after each line's '|', joined: the archive again.
Bytes Unspell(const std::vector<std::string>& lines) {
  Bytes bytes;
  for (const auto& line : lines) {
    const std::string hex = line.substr(line.find('|') + 1);
    // Stops before an unpaired last digit, and a line with nothing after its bar adds no bytes.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
      bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
  }
  return bytes;
}

class RegenerationTest : public ::testing::Test {
 protected:
  // Uses the fixture's archiver and sinks each time, so a second Run in one test meets the lines
  // and settings that the first one left.
  void Run(const TBitmap& picture, const std::string& position = "L") {
    Regenerate({picture, "{733}{777}", "00:00:30", position}, zip_, dir_.Path(), frames_, times_);
  }

  ScratchDir dir_;
  TZlibMultiple zip_{nullptr};
  VectorSink frames_, times_;
};

TEST_F(RegenerationTest, BlocksCarryTheArchiveOfTheWrittenBmp) {
  std::vector<TBitmap> pictures = {BuiltinAvatar(), TBitmap()};
  for (const char* name : {"g/pal1.bmp", "g/pal8rle.bmp", "g/rgb24.bmp", "g/pal8os2.bmp"}) {
    const Bytes bytes = ReadFileBytes(TestData("bmpsuite/" + std::string(name)));
    pictures.push_back(ReadBmp(bytes.data(), bytes.size()));
  }
  for (const TBitmap& picture : pictures) {
    SCOPED_TRACE(picture.Width());
    zip_.SetCompressionLevel(9);  // the regeneration sets its own level
    Run(picture, "LR");
    TMemoryStream bmp;
    picture.SaveToStream(bmp);
    const Bytes expected_bmp(bmp.Memory(), bmp.Memory() + bmp.GetSize());

    const Bytes archive = Unspell(frames_.lines);
    EXPECT_EQ(Unspell(times_.lines), archive);
    // The checks below read up to byte 15 by index, so a shorter archive has to end the test here.
    ASSERT_GE(archive.size(), 20u);
    EXPECT_EQ(Hex(Bytes(archive.begin(), archive.begin() + 12)), "00 0A 61 76 61 74 61 72 2E 62 6D 70");
    // The size is stored low byte first. The last byte is widened to unsigned before its shift,
    // since a value of 0x80 or more would reach the sign bit of an int.
    const uint32_t size = archive[12] | archive[13] << 8 | archive[14] << 16 | uint32_t(archive[15]) << 24;
    EXPECT_EQ(size, expected_bmp.size());
    // The packed data starts at byte 20. The empty picture's archive ends there, so there is
    // nothing to inflate and the result is empty, like its BMP.
    const Bytes bmp_back = archive.size() > 20 ? Inflate(archive.data() + 20, archive.size() - 20) : Bytes();
    EXPECT_EQ(bmp_back, expected_bmp);
    EXPECT_EQ(frames_.lines.size(), times_.lines.size());
    EXPECT_TRUE(frames_.lines[0].starts_with("{999990}{999990}{733}{777}{LR}|000A")) << frames_.lines[0];
    EXPECT_TRUE(times_.lines[0].starts_with("23:59:50:{00:00:30}{LR}|000A")) << times_.lines[0];
    EXPECT_TRUE(std::filesystem::is_empty(dir_.Path())) << "temporary files are deleted";
  }
}

TEST_F(RegenerationTest, TheEmptyPictureGivesElevenLines) {
  Run(TBitmap());
  ASSERT_EQ(frames_.lines.size(), 11u);
  EXPECT_EQ(frames_.lines[0], "{999990}{999990}{733}{777}{L}|000A");
  EXPECT_EQ(frames_.lines[10], "{9999910}{9999910}|");
  EXPECT_EQ(times_.lines[10], "23:59:510:|");
}

TEST_F(RegenerationTest, FailuresLeaveTheBlocksAsTheirStepLeavesThem) {
  const std::vector<std::string> earlier = {"earlier line"};
  // Both blocks start with a known line, so the checks can tell blocks left alone from blocks
  // emptied.
  frames_.lines = times_.lines = earlier;

  // The picture cannot be written: the blocks keep their lines.
  const std::string nowhere = dir_.File("missing");
  EXPECT_EQ(MessageOf([&] {
              Regenerate({BuiltinAvatar(), "", "", "L"}, zip_, nowhere, frames_, times_);
            }),
            "Cannot create file \"" + nowhere + "/avatar.bmp\". No such file or directory");
  EXPECT_EQ(frames_.lines, earlier);
  EXPECT_EQ(times_.lines, earlier);

  // Packing fails: the blocks keep their lines, the BMP file remains.
  std::filesystem::create_directory(dir_.File("avatar.tsl"));
  EXPECT_EQ(MessageOf([&] { Run(BuiltinAvatar()); }),
            "Cannot create file \"" + dir_.File("avatar.tsl") + "\". Is a directory");
  EXPECT_EQ(frames_.lines, earlier);
  EXPECT_TRUE(FileExists(dir_.File("avatar.bmp")));
  // The directory that blocked the archive must go, or the next run would fail at the same step
  // instead of reaching the read.
  std::filesystem::remove(dir_.File("avatar.tsl"));

  // The archive cannot be read back: both blocks are left empty.
  zip_.OnCompletedAction = [&](TObject*) { std::filesystem::remove(dir_.File("avatar.tsl")); };
  // The handler deletes the archive once packing has completed, so the run fails at the opening
  // that follows. By then the earlier lines are gone, which shows that the blocks are cleared
  // before the archive is read.
  EXPECT_EQ(MessageOf([&] { Run(BuiltinAvatar()); }),
            "Cannot open file \"" + dir_.File("avatar.tsl") + "\". No such file or directory");
  EXPECT_TRUE(frames_.lines.empty());
  EXPECT_TRUE(times_.lines.empty());
}

TEST(WorkingDirectory, IsPrivateAndLeavesTheUsersFilesAlone) {
  ScratchDir user;
  const std::string previous = std::filesystem::current_path();
  // The user's files are written here under the very names a regeneration uses, so a run that
  // worked in the current directory would overwrite them.
  std::filesystem::current_path(user.Path());
  WriteFileBytes("avatar.bmp", BytesOf("user's picture"));
  WriteFileBytes("avatar.tsl", BytesOf("user's archive"));

  const TWorkingDirectory& run = TWorkingDirectory::ForThisRun();
  EXPECT_EQ(&run, &TWorkingDirectory::ForThisRun()) << "one directory per run";
  EXPECT_NE(run.Path(), user.Path());
  const auto perms = std::filesystem::status(run.Path()).permissions();
  // The mask keeps only the permission bits for owner, group and others; the owner must have all
  // of his and the rest none.
  EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_all);

  TZlibMultiple zip(nullptr);
  VectorSink frames, times;
  Regenerate({BuiltinAvatar(), "{1}{2}", "00:00:01", "C"}, zip, run.Path(), frames, times);
  EXPECT_EQ(frames.lines.size(), 10u);
  EXPECT_EQ(ReadFileBytes("avatar.bmp"), BytesOf("user's picture"));
  EXPECT_EQ(ReadFileBytes("avatar.tsl"), BytesOf("user's archive"));
  // Needed before the scratch directory goes away, and for tests that run later in this process.
  // The checks above use EXPECT, so a failed one still gets here.
  std::filesystem::current_path(previous);

  std::string removed;
  {
    TWorkingDirectory scoped(user.Path());
    // The path is copied out because the object is gone after the block. The file x makes sure
    // that a directory with content is removed too.
    removed = scoped.Path();
    WriteFileBytes(scoped.File("x"), BytesOf("x"));
  }
  EXPECT_FALSE(FileExists(removed));
}

}  // namespace
