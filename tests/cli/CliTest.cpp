#include "cli/CliRunner.h"
#include "cli/CommandLine.h"
#include "cli/Printable.h"

#include <gtest/gtest.h>


#include "avatar/Regeneration.h"
#include "platform/BuiltinAvatar.h"
#include "platform/Paths.h"
#include "platform/Version.h"
#include "support/TestFiles.h"

namespace {

struct TextSink : TWholeLineSink {
  void Clear() override { text.clear(); }
  void Add(std::string_view line) override { text.append(line).push_back('\n'); }
  std::string text;
};

std::string Blocks(const TBitmap& picture, const std::string& position, const std::string& frames,
                   const std::string& time) {
  ScratchDir dir;
  TZlibMultiple zip(nullptr);
  TextSink frame_block, time_block;
  Regenerate({picture, frames, time, position}, zip, dir.Path(), frame_block, time_block);
  return frame_block.text + "\n" + time_block.text;
}

TEST(CliEncode, PrintsTheSameBlocksAsTheRegeneration) {
  const CliResult plain = RunTool({"encode"});
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(plain.err, "");
  EXPECT_EQ(plain.out, Blocks(BuiltinAvatar(), "L", "{733}{777}", "00:00:30"));

  const CliResult custom = RunTool({"encode", "--position", "left-and-right", "--frames", "{1}{2}", "--time", "0:01:00"});
  EXPECT_EQ(custom.out, Blocks(BuiltinAvatar(), "LR", "{1}{2}", "0:01:00"));

  const std::string both = RunTool({"encode", "--position", "center"}).out;
  const size_t gap = both.find("\n\n");
  EXPECT_EQ(RunTool({"encode", "--position", "center", "--block", "frame"}).out, both.substr(0, gap + 1));
  EXPECT_EQ(RunTool({"encode", "--position", "center", "--block", "time"}).out, both.substr(gap + 2));
}

TEST(CliEncode, PicturesLoadAsInTheWindow) {
  const CliResult icon = RunTool({"encode", TestData("samples/hopper.ico"), "--block", "frame"});
  EXPECT_EQ(icon.status, 0);
  EXPECT_NE(icon.err.find("warning"), std::string::npos);
  EXPECT_EQ(icon.out.substr(icon.out.rfind('\n', icon.out.size() - 2) + 1), "{9999910}{9999910}|\n")
      << "an icon becomes the empty picture";

  // A common player keeps 2047 characters of a frame-based line, 4095 of a
  // time-based one.
  const std::string big = TestData("bmpsuite/g/rgb24.bmp");
  const CliResult frames = RunTool({"encode", big, "--block", "frame"});
  EXPECT_EQ(frames.status, 0);
  EXPECT_EQ(frames.err, "tressling-cli: warning: 9 frame-based lines are longer than 2047 characters "
                        "(the longest has 3312); a common player cuts them there\n");
  const CliResult times = RunTool({"encode", big, "--block", "time"});
  EXPECT_EQ(times.err, "") << "its longest time-based line has 3305 characters";

  // append warns of the block it adds.
  ScratchDir dir;
  WriteFileBytes(dir.File("film.txt"), BytesOf("{1}{2}a\n"));
  const CliResult appended = RunTool({"append", dir.File("film.txt"), big});
  EXPECT_EQ(appended.status, 0);
  EXPECT_NE(appended.err.find("tressling-cli: warning: 9 frame-based lines are longer than 2047 characters "
                              "(the longest has 3312)"),
            std::string::npos)
      << appended.err;
}

TEST(CliEncode, FailuresAndWrongUsage) {
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err_start;
  } rows[] = {
      // The system's own words follow.
      {{"encode", "/no/such.bmp"}, 1, "tressling-cli: Cannot open file \"" + ExpandFileName("/no/such.bmp") + "\". "},
      {{"encode", "x.jpg"}, 1, "tressling-cli: Unknown picture file extension (.jpg)\n"},
      {{}, 2, "tressling-cli: no command\nRun tressling-cli --help"},
      {{"paint"}, 2, "tressling-cli: unknown command: paint\n"},
      {{"encode", "--position", "up"}, 2, "tressling-cli: --position: up not in {left,right,left-and-right,center}\n"},
      {{"encode", "--frames"}, 2, "tressling-cli: --frames: 1 required TEXT missing\n"},
      {{"encode", "a.bmp", "b.bmp"}, 2, "tressling-cli: more than one picture: b.bmp\n"},
      {{"encode", "--block", "all"}, 2, "tressling-cli: --block: all not in {frame,time,both,ass}\n"},
      {{"encode", "--colour", "16"}, 2, "tressling-cli: The following argument was not expected: --colour\n"},
      {{"decode"}, 2, "tressling-cli: subtitle is required\n"},
      {{"prepare", "logo.png"}, 2, "tressling-cli: -o is required\n"},
      {{"prepare", "logo.png", "-o", "a.bmp", "--height", "0"}, 2, "tressling-cli: --height: Value 0 not in range 1 to 256\n"},
      {{"prepare", "logo.png", "-o", "a.bmp", "--colours", "64"}, 2, "tressling-cli: --colours: 64 not in {16,256}\n"},
      {{"prepare", "logo.png", "-o", "a.bmp", "--background", "plaid"}, 2, "tressling-cli: --background: not a colour: plaid\n"},
      {{"append", "film.txt", "logo.png"}, 2,
       "tressling-cli: logo.png is a picture the window cannot load as it is; add --prepare to make an avatar of it\n"},
  };
  for (const auto& row : rows) {
    const CliResult result = RunTool(row.args);
    SCOPED_TRACE(row.err_start);
    EXPECT_EQ(result.status, row.status);
    EXPECT_TRUE(result.err.starts_with(row.err_start)) << result.err;
    EXPECT_EQ(result.out, "");
  }
  EXPECT_EQ(RunTool({"--version"}).out, "tressling-cli " + std::string(kTresslingVersion) + "\n");
  EXPECT_EQ(RunTool({"--help"}).status, 0);
  // Each command has its help; "--option=value" and "--" are understood.
  const CliResult help = RunTool({"prepare", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--fit [MAX]"), std::string::npos) << help.out;
  EXPECT_EQ(RunTool({"encode", "--position=right", "--block=frame"}).out,
            RunTool({"encode", "--position", "right", "--block", "frame"}).out);
  EXPECT_TRUE(RunTool({"encode", "--", "--odd-name.bmp"})
                  .err.starts_with("tressling-cli: Cannot open file \"" + ExpandFileName("--odd-name.bmp") + "\". "));
}

// What a file holds is printed safely: controls and bytes that are not
// UTF-8 as \xNN, and every \x printed one of those.
TEST(CliPrintable, ControlsAndBrokenUtf8AreEscaped) {
  const std::pair<std::string, std::string> rows[] = {
      {"C:\\films\\a.txt", "C:\\films\\a.txt"},
      {"Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87", "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87"},
      {"a\x1B[31mred\nline", "a\\x1B[31mred\\x0Aline"},
      {"\\x41 is no escape", "\\x5Cx41 is no escape"},
      {"\xC2\x9B broken \xFF", "\\xC2\\x9B broken \\xFF"},
  };
  for (const auto& [text, printed] : rows) EXPECT_EQ(Printable(text), printed);
}

}  // namespace
