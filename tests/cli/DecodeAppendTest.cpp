#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "cli/CliRunner.h"
#include "platform/Bitmap.h"
#include "platform/BuiltinAvatar.h"
#include "platform/MemoryStream.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const std::string& path) {
  const Bytes bytes = ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

Bytes BmpOf(const TBitmap& bitmap) {
  TMemoryStream stream;
  bitmap.SaveToStream(stream);
  return Bytes(stream.Memory(), stream.Memory() + stream.GetSize());
}

class DecodeAppendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    fs::current_path(dir_.Path());
  }
  void TearDown() override { fs::current_path(previous_); }

  ScratchDir dir_;
  fs::path previous_;
};

TEST_F(DecodeAppendTest, AppendThenDecodeGivesBackTheBmpThatWasPacked) {
  const std::string suite = TestData("bmpsuite") + "/";
  WriteFileBytes("empty.bmp", {});
  const struct {
    std::string picture;  // "" for the built-in one
    Bytes bmp;
  } pictures[] = {
      {"", BmpOf(BuiltinAvatar())},
      {"empty.bmp", {}},
      {suite + "g/pal1.bmp", ReadFileBytes(suite + "g/pal1.bmp")},
      {suite + "g/pal8rle.bmp", ReadFileBytes(suite + "g/pal8rle.bmp")},
      {suite + "g/rgb16-565.bmp", ReadFileBytes(suite + "g/rgb16-565.bmp")},
  };
  const char* positions[][2] = {{"left", "L"}, {"right", "R"}, {"left-and-right", "LR"}, {"center", "C"}};
  int round = 0;
  for (const auto& picture : pictures) {
    for (const auto& [position, code] : positions) {
      for (const char* film : {"{1}{2}Hello\r\n", "00:00:01:Hello\n"}) {
        SCOPED_TRACE(picture.picture + " " + position + " " + film);
        WriteFileBytes("film.txt", BytesOf(film));
        std::vector<std::string> args = {"append", "film.txt", "--position", position};
        if (!picture.picture.empty()) args.push_back(picture.picture);
        ASSERT_EQ(RunTool(args).status, 0);
        const std::string out = "out" + std::to_string(round++) + ".bmp";
        const CliResult decoded = RunTool({"decode", "film.txt", "-o", out});
        ASSERT_EQ(decoded.status, 0) << decoded.err;
        EXPECT_NE(decoded.out.find(std::string("position: ") + code + " ("), std::string::npos) << decoded.out;
        // The decoded picture is the BMP the regeneration wrote; for a
        // corpus file that is the file itself, as each form is written back
        // as it was read (resolution fields aside).
        if (picture.picture.find("bmpsuite") == std::string::npos) {
          EXPECT_EQ(ReadFileBytes(out), picture.bmp);
        } else {
          const Bytes back = ReadFileBytes(out);
          EXPECT_EQ(BmpOf(ReadBmp(back.data(), back.size())), BmpOf(ReadBmp(picture.bmp.data(), picture.bmp.size())));
        }
      }
    }
  }
}

TEST_F(DecodeAppendTest, DecodeReportsWhatTheLinesCarry) {
  WriteFileBytes("film.txt", BytesOf("{1}{2}a\n"));
  ASSERT_EQ(RunTool({"append", "film.txt", "--frames", "{10}{20}"}).status, 0);
  const CliResult decoded = RunTool({"decode", "film.txt"});
  EXPECT_EQ(decoded.status, 0) << decoded.err;
  EXPECT_TRUE(decoded.out.starts_with("format: frame-based (MicroDVD), lines 2-11\n"
                                      "display frames: {10}{20}\n"
                                      "position: L (left)\n"
                                      "entry: avatar.bmp, 3382 bytes ("))
      << decoded.out;
  EXPECT_TRUE(decoded.out.ends_with("written: " + dir_.File("avatar.bmp") + "\n")) << decoded.out;
  EXPECT_EQ(ReadFileBytes("avatar.bmp"), BmpOf(BuiltinAvatar()));
  EXPECT_NE(decoded.out.find("picture: 48 x 48, 8 bits per pixel\n"), std::string::npos);

  // An existing file is never overwritten without --force.
  const CliResult again = RunTool({"decode", "film.txt"});
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.err, "tressling-cli: " + dir_.File("avatar.bmp") +
                           " exists; overwrite it with --force or name another file with -o\n");
  EXPECT_EQ(RunTool({"decode", "film.txt", "--force"}).status, 0);

  // A name the system refuses is reported as any other failure, never a crash.
  const CliResult too_long = RunTool({"decode", "film.txt", "-o", std::string(300, 'n') + ".bmp"});
  EXPECT_EQ(too_long.status, 1);
  EXPECT_TRUE(too_long.err.starts_with("tressling-cli: ")) << too_long.err;
  EXPECT_NE(too_long.err.find("File name too long"), std::string::npos) << too_long.err;
}

TEST_F(DecodeAppendTest, DamagedLinesAreNamedAndNothingIsWritten) {
  WriteFileBytes("film.txt", BytesOf("{1}{2}a\n"));
  ASSERT_EQ(RunTool({"append", "film.txt"}).status, 0);
  const std::string text = ReadText("film.txt");

  std::string bad_hex = text;
  bad_hex[bad_hex.find("{999993}{999993}|") + 20] = 'x';
  WriteFileBytes("hex.txt", BytesOf(bad_hex));
  EXPECT_EQ(RunTool({"decode", "hex.txt"}).err, "tressling-cli: hex.txt: line 5: 'x' is not a hexadecimal digit\n");

  std::string missing = text;
  const size_t line = missing.find("{999994}");
  missing.erase(line, missing.find('\n', line) + 1 - line);
  WriteFileBytes("missing.txt", BytesOf(missing));
  EXPECT_EQ(RunTool({"decode", "missing.txt"}).err,
            "tressling-cli: missing.txt: line 6: avatar line 5 where line 4 belongs (lines missing or out of order)\n");

  std::string flipped = text;
  const size_t digit = flipped.find("{999995}{999995}|") + 40;
  flipped[digit] = flipped[digit] == '0' ? '1' : '0';
  WriteFileBytes("zlib.txt", BytesOf(flipped));
  const CliResult broken = RunTool({"decode", "zlib.txt"});
  EXPECT_EQ(broken.status, 1);
  EXPECT_TRUE(broken.err.starts_with("tressling-cli: zlib.txt: lines 2-11: archive entry 1 (avatar.bmp): the zlib stream is damaged"))
      << broken.err;

  WriteFileBytes("plain.txt", BytesOf("{1}{2}a\n"));
  EXPECT_EQ(RunTool({"decode", "plain.txt"}).err,
            "tressling-cli: plain.txt: no avatar lines found (frames from {999990}{999990} or times from 23:59:50:)\n");
  EXPECT_FALSE(FileExists("avatar.bmp"));
}

TEST_F(DecodeAppendTest, AStoredNameCannotLeaveTheCurrentFolder) {
  // One entry named "../evil.bmp" holding "abc".
  const std::string hex = "000B2E2E2F6576696C2E626D70030000000B000000789C4B4C4A0600024D0127";
  std::string lines = "{1}{2}a\n";
  for (size_t i = 0, n = 0; i < hex.size(); i += 8, ++n) {
    lines += "{99999" + std::to_string(n) + "}{99999" + std::to_string(n) + "}|" + hex.substr(i, 8) + "\n";
  }
  WriteFileBytes("film.txt", BytesOf(lines));
  const CliResult decoded = RunTool({"decode", "film.txt"});
  EXPECT_EQ(decoded.status, 0) << decoded.err;
  EXPECT_EQ(ReadFileBytes("evil.bmp"), BytesOf("abc"));
  EXPECT_FALSE(FileExists(dir_.Path() + "/../evil.bmp"));
}

TEST_F(DecodeAppendTest, AppendOptionsAndFailuresLeaveFilesAsTheyWere) {
  const Bytes film = BytesOf("{1}{2}a\r\n{3}{4}b");
  WriteFileBytes("film.txt", film);
  fs::permissions("film.txt", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  const CliResult dry = RunTool({"append", "film.txt", "--dry-run"});
  EXPECT_EQ(dry.status, 0);
  EXPECT_TRUE(dry.out.starts_with("{1}{2}a\r\n{3}{4}b\r\n{999990}{999990}{733}{777}{L}|000A")) << dry.out.substr(0, 80);
  EXPECT_EQ(ReadFileBytes("film.txt"), film) << "a dry run writes nothing";

  EXPECT_EQ(RunTool({"append", "film.txt", "--backup"}).status, 0);
  EXPECT_EQ(ReadFileBytes("film.txt~"), film);
  EXPECT_EQ(ReadText("film.txt"), dry.out);
  EXPECT_EQ(fs::status("film.txt").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  // Through a symbolic link the file it points to is changed; the link stays.
  fs::create_symlink("film.txt", "link.txt");
  ASSERT_EQ(RunTool({"append", "link.txt", "--position", "right"}).status, 0);
  EXPECT_TRUE(fs::is_symlink("link.txt"));
  EXPECT_NE(ReadText("film.txt").find("{R}|"), std::string::npos);

  // Several files: each on its own; the status says whether all went well.
  WriteFileBytes("other.txt", BytesOf("00:00:01:x\n"));
  WriteFileBytes("prose.txt", BytesOf("no subtitles here\n"));
  const CliResult several = RunTool({"append", "other.txt", "vanished.txt", "prose.txt"});
  EXPECT_EQ(several.status, 1);
  EXPECT_NE(several.err.find("tressling-cli: vanished.txt: Cannot open file \"" + dir_.File("vanished.txt") +
                             "\". No such file or directory\n"), std::string::npos);
  EXPECT_NE(several.err.find("tressling-cli: prose.txt: cannot tell the subtitle format"), std::string::npos);
  EXPECT_EQ(ReadFileBytes("prose.txt"), BytesOf("no subtitles here\n"));
  EXPECT_FALSE(FileExists("vanished.txt"));
  EXPECT_EQ(ReadFileBytes("other.txt").size() > 100, true);

  // A write that fails part-way (as on a full disk) leaves the file as it was
  // and no temporary file behind.
  std::string long_film;
  for (int i = 0; i < 1000; ++i) long_film += "00:00:01:line " + std::to_string(i) + "\n";
  WriteFileBytes("other.txt", BytesOf(long_film));
  const Bytes before = ReadFileBytes("other.txt");
  // Room for the picture and its archive, not for the result.
  const CliResult full = WithFileSizeLimit(10000, [] { return RunTool({"append", "other.txt", "--position", "center"}); });
  EXPECT_EQ(full.status, 1) << full.err;

  EXPECT_NE(full.err.find("tressling-cli: other.txt: Cannot write file \"" + dir_.File("other.txt") + "\". File too large"),
            std::string::npos) << full.err;
  EXPECT_EQ(ReadFileBytes("other.txt"), before);
  size_t entries = 0;
  for (const auto& entry : fs::directory_iterator(dir_.Path())) entries += entry.path().filename().string().starts_with(".");
  EXPECT_EQ(entries, 0u) << "no temporary file is left";

  const CliResult refused = RunTool({"append", TestData("samples/hopper.ico"), "a.bmp", "x.txt"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_TRUE(refused.err.starts_with("tressling-cli: more than one picture: a.bmp\n")) << refused.err;
  EXPECT_EQ(RunTool({"append"}).status, 2);
}

}  // namespace
