/*
 * Runs the command line tool through RunTool and checks its status, standard output and standard
 * error, then tests the text helpers beneath it directly. Encode's output is held against Blocks,
 * which makes the same lines by calling Regenerate without the tool. Status 0 means done, 1 failed
 * work and 2 wrong usage, and messages go to standard error with the tool's name in front.
 * WrapHelp, TWrappedLines, Printable and PrintablePath are called with literal texts and fixed
 * widths, so no terminal is needed.
 */
#include "cli/CliRunner.h"
#include "cli/CommandLine.h"
#include "cli/HelpText.h"
#include "cli/Printable.h"
#include "cli/WrappedLines.h"

#include <gtest/gtest.h>

#include <sstream>


#include "avatar/Regeneration.h"
#include "platform/BuiltinAvatar.h"
#include "platform/Paths.h"
#include "platform/Version.h"
#include "support/TestFiles.h"

namespace {

// Keeps in memory the lines that Regenerate hands out. They arrive without line ends, so Add puts
// one after each, the last included; Clear drops what was gathered before.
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
  // The order here is picture, frames, time, position, which differs from the order of this
  // function's parameters. All but the picture are strings, so a swap would compile.
  Regenerate({picture, frames, time, position}, zip, dir.Path(), frame_block, time_block);
  // The frame block already ends in a line end, so this one makes an empty line between the two
  // blocks, as encode prints them.
  return frame_block.text + "\n" + time_block.text;
}

TEST(CliEncode, PrintsTheSameBlocksAsTheRegeneration) {
  const CliResult plain = RunTool({"encode"});
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(plain.err, "");
  // Names encode's defaults: with no options it uses the built-in picture, position L, frames
  // {733}{777} and time 00:00:30.
  EXPECT_EQ(plain.out, Blocks(BuiltinAvatar(), "L", "{733}{777}", "00:00:30"));

  const CliResult custom = RunTool({"encode", "--position", "left-and-right", "--frames", "{1}{2}", "--time", "0:01:00"});
  EXPECT_EQ(custom.out, Blocks(BuiltinAvatar(), "LR", "{1}{2}", "0:01:00"));

  const std::string both = RunTool({"encode", "--position", "center"}).out;
  // The empty line between the blocks shows as two line ends in a row. In "a\n\nb\n" the gap is at
  // 1: the first gap + 1 characters are "a\n", and from gap + 2 on comes "b\n", so each block is
  // compared with its own final line end.
  const size_t gap = both.find("\n\n");
  EXPECT_EQ(RunTool({"encode", "--position", "center", "--block", "frame"}).out, both.substr(0, gap + 1));
  EXPECT_EQ(RunTool({"encode", "--position", "center", "--block", "time"}).out, both.substr(gap + 2));
}

// Help fits a console: away from a terminal every line within 80 columns,
// with every word of the help kept, in order.
TEST(CliHelp, FitsEightyColumns) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"encode", "--help"}, {"decode", "--help"}, {"append", "--help"}, {"prepare", "--help"}}) {
    SCOPED_TRACE(args.front());
    const CliResult help = RunTool(args);
    EXPECT_EQ(help.status, 0);
    size_t widest = 0;
    for (size_t start = 0; start < help.out.size();) {
      // The last line may lack a line end; find then gives npos, and the minimum turns that into
      // the end of the text. For "ab\ncd" the ends are 2 and 5, and start becomes 6, which ends
      // the loop.
      const size_t end = std::min(help.out.find('\n', start), help.out.size());
      widest = std::max(widest, end - start);
      start = end + 1;
    }
    EXPECT_LE(widest, 80u);
    // Guards the other side: help wrapped far too narrow would meet the limit of 80 as well.
    EXPECT_GT(widest, 60u) << "the room is used";
    EXPECT_NE(help.out.find("Exit status: 0 done, 1 failed, 2 wrong usage."), std::string::npos);
  }
}

TEST(CliHelp, LinesBreakBetweenWordsUnderTheirDescription) {
  // Continuation lines are indented to the column where the description starts. After "--from
  // TEXT" that is column 18, which leaves 22 of 40 columns: "starts showing the" takes 18, and
  // with " overlay" it would take 26, so the last word moves down. A width of 10 is handled as 40.
  const struct {
    const char* what;
    const char* help;
    int columns;
    const char* wrapped;
  } rows[] = {
      {"short lines stay", "Usage: x\n  -h  help\n", 40, "Usage: x\n  -h  help\n"},
      {"a paragraph", "one two three four five six seven eight nine ten eleven twelve", 40,
       "one two three four five six seven eight\nnine ten eleven twelve"},
      {"an option's description goes on under itself",
       "  --from TEXT     when an ASS script starts showing the overlay\n", 40,
       "  --from TEXT     when an ASS script\n                  starts showing the\n                  overlay\n"},
      {"a description on a line of its own", "                    the overlay's height in script pixels\n", 40,
       "                    the overlay's height\n                    in script pixels\n"},
      {"a word longer than the room stays whole", "a {999990}{999990}{733}{777}{L}|000A6176617461722E626D70 b", 40,
       "a\n{999990}{999990}{733}{777}{L}|000A6176617461722E626D70\nb"},
      {"never narrower than forty", "one two three four five six seven eight nine ten eleven twelve", 10,
       "one two three four five six seven eight\nnine ten eleven twelve"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(WrapHelp(row.help, row.columns), row.wrapped) << row.what;
  }
}

// The tests on it use bare names such as lines.txt and "-", which resolve against the current
// folder, so they need a folder of their own to write in.
class CliOutputTest : public InScratchFolder {};

// encode -o writes what standard output would get, as decode and prepare
// write pictures: a new file, or with --force one replaced; "-" is standard
// output. Where standard input or output cannot be what a command reads or
// writes, "-" is wrong usage, and nothing is written.
TEST_F(CliOutputTest, OutputFilesAndTheDash) {
  const std::string lines = RunTool({"encode"}).out;
  const CliResult written = RunTool({"encode", "-o", "lines.txt"});
  EXPECT_EQ(written.status, 0) << written.err;
  // With -o, standard output carries the report with the full path instead of the lines.
  EXPECT_EQ(written.out, "written: " + ExpandFileName("lines.txt") + "\n");
  EXPECT_EQ(ReadText("lines.txt"), lines);
  // Asks for a different block than the file holds, so that an overwrite in spite of the refusal
  // would change the text compared below.
  const CliResult again = RunTool({"encode", "-o", "lines.txt", "--block", "frame"});
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.err, "tressling-cli: " + ExpandFileName("lines.txt") +
                           " exists; overwrite it with --force or name another file with -o\n");
  EXPECT_EQ(ReadText("lines.txt"), lines);
  EXPECT_EQ(RunTool({"encode", "-o", "lines.txt", "--block", "ass", "--force"}).status, 0);
  EXPECT_TRUE(ReadText("lines.txt").starts_with("[Script Info]"));
  EXPECT_EQ(RunTool({"encode", "-o", "-"}).out, lines);
  // A folder is said for what it is, --force or not.
  std::filesystem::create_directory("folder");
  // With --force as well, since a folder must not be treated as a file that may be replaced.
  for (const bool force : {true, false}) {
    std::vector<std::string> args = {"encode", "-o", "folder"};
    if (force) args.push_back("--force");
    const CliResult folder = RunTool(args);
    EXPECT_EQ(folder.status, 1);
    EXPECT_NE(folder.err.find("Not a regular file (a folder)"), std::string::npos) << folder.err;
  }

  // The film gets avatar lines and logo.bmp is a real picture, so the dash is the one thing wrong
  // with the decode and prepare commands below.
  WriteFileBytes("film.txt", BytesOf("{1}{2}a\n"));
  ASSERT_EQ(RunTool({"append", "film.txt"}).status, 0);
  BuiltinAvatar().SaveToFile("logo.bmp");
  const struct {
    std::vector<std::string> args;
    std::string said;
  } refused[] = {
      {{"append", "-"}, "- (standard input) cannot be appended to: each file is rewritten in place; name the file"},
      {{"append", "film.txt", "-"},
       "- (standard input) cannot be appended to: each file is rewritten in place; name the file"},
      {{"decode", "film.txt", "-o", "-"},
       "-o -: the picture is written to a file, standard output carrying the report; name the file"},
      {{"prepare", "logo.bmp", "-o", "-"},
       "-o -: the picture is written to a file, standard output carrying the report; name the file"},
  };
  for (const auto& row : refused) {
    SCOPED_TRACE(row.args.front());
    const CliResult result = RunTool(row.args);
    EXPECT_EQ(result.status, 2);
    // Only the start is compared, as more text may follow the message.
    EXPECT_TRUE(result.err.starts_with("tressling-cli: " + row.said + "\n")) << result.err;
    // Taking the dash for a plain file name would leave a file called "-" behind.
    EXPECT_FALSE(std::filesystem::exists("-"));
  }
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
  // The longest line is 7 characters shorter than in the frame block, because 23:59:51: takes 9
  // characters where {999991}{999991} takes 16. It stays below the 4095 of time-based lines, so
  // nothing is said.
  EXPECT_EQ(times.err, "") << "its longest time-based line has 3305 characters";

  // Values players will not read are written as typed, and said, for the block written.
  const CliResult odd = RunTool({"encode", "--frames", "abc", "--time", "99:99"});
  // Odd values are a matter for a warning, not a failure: the lines are still written.
  EXPECT_EQ(odd.status, 0);
  EXPECT_EQ(odd.err, "tressling-cli: warning: --frames abc: not a frame range such as {733}{777}: the lines carry it "
                     "as typed, and players will not show the avatar of frame-based films\n"
                     "tressling-cli: warning: --time 99:99: not a time such as 00:00:30: the lines carry it as typed, "
                     "and players will not show the avatar of time-based films\n");
  // The frame range is not part of the time block, so its odd value goes unmentioned.
  EXPECT_EQ(RunTool({"encode", "--frames", "abc", "--block", "time"}).err, "");

  // append warns of the block it adds.
  ScratchDir dir;
  WriteFileBytes(dir.File("film.txt"), BytesOf("{1}{2}a\n"));
  const CliResult appended = RunTool({"append", dir.File("film.txt"), big});
  EXPECT_EQ(appended.status, 0);
  // Searched for rather than compared whole, since append may say other things on standard error
  // too.
  EXPECT_NE(appended.err.find("tressling-cli: warning: " + dir.File("film.txt") +
                              ": 9 of its avatar lines are longer than 2047 characters (the longest has 3312)"),
            std::string::npos)
      << appended.err;
}

// Bad options give 2, while a picture that cannot be opened or has an unknown extension gives 1.
// The test creates none of the files it names, so wrong usage has to be reported ahead of a
// missing file.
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
      // The rules and words of the window and the page.
      {{"prepare", "logo.png", "-o", "a.bmp", "--height", "0"}, 2,
       "tressling-cli: --height: the avatar's height is a whole number of pixels from 1 to 256, not 0\n"},
      {{"prepare", "logo.png", "-o", "a.bmp", "--height", "300"}, 2,
       "tressling-cli: --height: the avatar's height is a whole number of pixels from 1 to 256, not 300\n"},
      {{"prepare", "logo.png", "-o", "a.bmp", "--height", "1.5"}, 2,
       "tressling-cli: --height: the avatar's height is a whole number of pixels from 1 to 256, not 1.5\n"},
      {{"prepare", "logo.png", "-o", "a.bmp", "--colours", "64"}, 2,
       "tressling-cli: --colours: the colours are 16 or 256, not 64\n"},
      {{"append", "film.ass", "--overlay-height", "20000"}, 2,
       "tressling-cli: --overlay-height: the overlay's height is a whole number of script pixels from 1 to 16384, or "
       "0 or empty for the usual one, not 20000\n"},
      {{"prepare", "logo.png", "-o", "a.bmp", "--background", "plaid"}, 2, "tressling-cli: --background: not a colour: plaid; give #RRGGBB or a colour name, or leave it empty for a colour the picture lacks\n"},
      {{"append", "film.txt", "logo.png"}, 2,
       "tressling-cli: logo.png is a picture the window cannot load as it is; add --prepare to make an avatar of it\n"},
  };
  for (const auto& row : rows) {
    const CliResult result = RunTool(row.args);
    SCOPED_TRACE(row.err_start);
    EXPECT_EQ(result.status, row.status);
    EXPECT_TRUE(result.err.starts_with(row.err_start)) << result.err;
    // Nothing may reach standard output on a failure, or a redirected file would hold text that is
    // not avatar lines.
    EXPECT_EQ(result.out, "");
  }
  EXPECT_EQ(RunTool({"--version"}).out, "tressling-cli " + std::string(kTresslingVersion) + "\n");
  EXPECT_EQ(RunTool({"--help"}).status, 0);
  // The other ways people ask for help.
  EXPECT_EQ(RunTool({"help"}).out, RunTool({"--help"}).out);
  // The short forms are compared with the long ones and not with a literal, so the help can be
  // reworded without touching these checks.
  EXPECT_EQ(RunTool({"-?"}).out, RunTool({"--help"}).out);
  EXPECT_EQ(RunTool({"help", "append"}).out, RunTool({"append", "--help"}).out);
  // Each command has its help; "--option=value" and "--" are understood.
  const CliResult help = RunTool({"prepare", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--fit [MAX]"), std::string::npos) << help.out;
  EXPECT_EQ(RunTool({"encode", "--position=right", "--block=frame"}).out,
            RunTool({"encode", "--position", "right", "--block", "frame"}).out);
  // After "--" a name that begins with dashes is a picture. The message about opening the file
  // shows that it was not read as an option.
  EXPECT_TRUE(RunTool({"encode", "--", "--odd-name.bmp"})
                  .err.starts_with("tressling-cli: Cannot open file \"" + ExpandFileName("--odd-name.bmp") + "\". "));
}

// Messages on a terminal wrap between words as the help does; a progress
// line redrawn in place goes out as it is, and a file gets lines as they are.
TEST(CliWrappedLines, MessagesWrapBetweenWords) {
  const std::string message = "tressling-cli: film.txt: 10 frame-based avatar lines added; keeps its display "
                              "frames {500}{600}\n";
  std::ostringstream wrapped, plain;
  {
    // Both wrappers live in this inner block, so the plain text and the wrapped message are
    // checked after they are destroyed, with whatever they write on the way out. No width, as for
    // the file, means no wrapping.
    TWrappedLines terminal(wrapped, 40);
    terminal << "\rtressling-cli: film.txt: reading 50%";
    terminal.flush();
    // A progress line has no line end, so waiting for one would keep it off the screen; flush has
    // to bring it out.
    EXPECT_EQ(wrapped.str(), "\rtressling-cli: film.txt: reading 50%") << "drawn at once";
    terminal << "\r                                    \r";
    terminal.flush();
    terminal << message;
    TWrappedLines file(plain, std::nullopt);
    file << message;
  }
  EXPECT_EQ(plain.str(), message);
  // What follows the last carriage return is the message alone, without the progress line and the
  // blanks that erased it.
  const std::string said = wrapped.str().substr(wrapped.str().rfind('\r') + 1);
  // The first line takes 39 of 40 columns, so "avatar" no longer fits. The erased progress text
  // must not count towards the width, or the break would fall earlier.
  EXPECT_EQ(said, "tressling-cli: film.txt: 10 frame-based\navatar lines added; keeps its display\nframes {500}{600}\n");
}

// What a file holds is printed safely: controls and bytes that are not
// UTF-8 as \xNN, and every \x printed one of those.
TEST(CliPrintable, ControlsAndBrokenUtf8AreEscaped) {
  // A backslash stays as it is except before an x, where it becomes \x5C, so text that merely
  // looks like an escape cannot be mistaken for one. C2 9B is well-formed UTF-8 for a control
  // character and is escaped byte by byte, while FF never occurs in UTF-8.
  const std::pair<std::string, std::string> rows[] = {
      {"C:\\films\\a.txt", "C:\\films\\a.txt"},
      {"Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87", "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87"},
      {"a\x1B[31mred\nline", "a\\x1B[31mred\\x0Aline"},
      {"\\x41 is no escape", "\\x5Cx41 is no escape"},
      {"\xC2\x9B broken \xFF", "\\xC2\\x9B broken \\xFF"},
  };
  for (const auto& [text, printed] : rows) EXPECT_EQ(Printable(text), printed);
  // A name is printed as the system writes it: only what cannot be shown is escaped.
  EXPECT_EQ(PrintablePath("C:\\work\\xfolder\\x2.bmp"), "C:\\work\\xfolder\\x2.bmp");
  // In a path the backslash before x stays, being a separator there, while the escape character
  // and the stray FF are still escaped.
  EXPECT_EQ(PrintablePath("a\x1B[31m\\x.bmp\xFF"), "a\\x1B[31m\\x.bmp\\xFF");
}

}  // namespace
