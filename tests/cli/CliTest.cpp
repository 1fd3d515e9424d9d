#include "cli/CliRunner.h"
#include "cli/Launch.h"
#include "cli/CommandLine.h"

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
      {{"encode", "/no/such.bmp"}, 1, "tressling-cli: Cannot open file \"/no/such.bmp\". No such file or directory\n"},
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
  EXPECT_EQ(RunTool({"encode", "--", "--odd-name.bmp"}).err,
            "tressling-cli: Cannot open file \"" + ExpandFileName("--odd-name.bmp") + "\". No such file or directory\n");
}

// Which command lines the tool on the PATH hands to its full build: only
// those it can answer alone stay, so both always answer alike.
TEST(CliLaunch, CommandLinesThatMayNeedPicturesGoToTheFullBuild) {
  const struct {
    std::vector<const char*> args;
    bool full;
  } rows[] = {
      {{}, false},
      {{"--version"}, false},
      {{"encode"}, false},
      {{"encode", "logo.BMP", "--position", "right", "--frames={1}{2}", "--block", "time"}, false},
      {{"decode", "film.srt", "-o", "out.bmp", "--force"}, false},
      {{"append", "film.txt", "FILM.SUB", "icon.ico", "--backup", "--dry-run", "--time", "-1"}, false},
      {{"append", "film.ass", "old.SSA", "--from", "0:00:01", "--to=0:00:02", "--overlay-height", "90"}, false},
      {{"encode", "--block", "ass", "logo.bmp"}, false},
      {{"prepare", "logo.png", "-o", "a.bmp"}, true},
      {{"encode", "logo.png"}, true},
      {{"encode", "logo.bmp", "--prepare"}, true},
      {{"encode", "--height", "20"}, true},
      {{"append", "film.srt"}, true},
      {{"append", "film"}, true},
      {{"encode", "--help"}, true},
      {{"--help"}, true},
      {{"unknown"}, true},
      {{"encode", "--force=yes"}, true},
  };
  for (const auto& row : rows) {
    std::vector<const char*> argv = {"tressling-cli"};
    argv.insert(argv.end(), row.args.begin(), row.args.end());
    std::string shown;
    for (const char* arg : row.args) shown += std::string(arg) + " ";
    EXPECT_EQ(NeedsPictureSupport(TCommandLine(), static_cast<int>(argv.size()), argv.data()), row.full) << shown;
  }
}

// The launcher knows every option the parser has: each option that takes a
// value has it skipped, so that a value of any form never sends a command
// line to the full build; each that needs pictures sends it there.
TEST(CliLaunch, KnowsEveryOptionOfTheParser) {
  const TCommandLine parser;
  const std::vector<std::pair<std::string, std::string>> options = parser.Options();
  ASSERT_GT(options.size(), 20u);
  for (const auto& [command, option] : options) {
    SCOPED_TRACE(command + " " + option);
    const TCommandLine::TOptionUse use = parser.UseOf(command, option);
    ASSERT_NE(use, TCommandLine::TOptionUse::kUnknown);
    if (command == "prepare") continue;  // prepare always goes to the full build
    std::vector<const char*> argv = {"tressling-cli", command.c_str(), option.c_str()};
    if (use == TCommandLine::TOptionUse::kValue) argv.push_back("picture.png");
    EXPECT_EQ(NeedsPictureSupport(parser, static_cast<int>(argv.size()), argv.data()),
              use == TCommandLine::TOptionUse::kNeedsPictures);
  }
  const std::vector<const char*> needing_pictures = {"--prepare", "--height", "--max-width", "--colours", "--no-dither",
                                              "--background", "--fit", "--verbose"};
  for (const char* option : needing_pictures) {
    EXPECT_EQ(parser.UseOf("append", option), TCommandLine::TOptionUse::kNeedsPictures) << option;
  }
}

}  // namespace
