// The overlay from the command line: append to scripts, encode --block ass,
// decode a script, and what they refuse.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <iterator>

#include "avatar/AssOverlay.h"
#include "cli/CliRunner.h"
#include "platform/BuiltinAvatar.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

// Runs append, encode and decode through RunTool and checks the exit status, the exact or partial
// messages and the bytes left on disk. kFilm is the usual starting script, with a byte order mark,
// CRLF line ends and one line of dialogue. An appended script stores the overlay's own settings,
// so several tests run append repeatedly on one file, each run starting from what the last one
// left; their steps cannot be reordered. Where possible the file is compared with what
// AppendOverlay builds directly, or with the picture that went in.
const char kFilm[] =
    "\xEF\xBB\xBF[Script Info]\r\nPlayResX: 1280\r\nPlayResY: 720\r\n\r\n[V4+ Styles]\r\n"
    "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, "
    "Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, "
    "MarginR, MarginV, Encoding\r\n"
    "Style: Default,Arial,40,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,1,2,20,20,30,1\r\n"
    "\r\n[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
    "Dialogue: 0,0:00:01.00,0:00:03.00,Default,,0,0,0,,Hello\r\n";

// The tests name files without a folder and count the entries of ".", so they depend on the
// fixture making the scratch folder the current one.
class OverlayCliTest : public InScratchFolder {};

// One run takes all three films. The capitals in old.SSA do not stop it from being treated as a
// script, while film.txt gets frame-based lines.
TEST_F(OverlayCliTest, AppendDrawsTheOverlayIntoScriptsAndTheLinesIntoOtherFilms) {
  WriteFileBytes("film.ass", BytesOf(kFilm));
  WriteFileBytes("old.SSA", BytesOf(kFilm));
  WriteFileBytes("film.txt", BytesOf("{1}{2}Hello\n"));
  ::chmod("film.ass", 0640);
  const CliResult result = RunTool({"append", "film.ass", "old.SSA", "film.txt", "--position", "left-and-right",
                                    "--from", "0:01:00", "--to", "0:01:05.50", "--backup"});
  ASSERT_EQ(result.status, 0) << result.err;
  // The whole of standard error is compared, so the order of the reports counts too: it follows
  // the order of the films on the command line.
  EXPECT_EQ(result.err,
            "tressling-cli: film.ass: 216 overlay events added; the overlay costs a player about 1.6 lines of "
            "dialogue a frame\n"
            "tressling-cli: old.SSA: 216 overlay events added; the overlay costs a player about 1.6 lines of "
            "dialogue a frame\n"
            "tressling-cli: film.txt: 10 frame-based avatar lines added\n");
  const std::string script = ReadText("film.ass");
  // Times in the options are hundredths of a second: 0:01:05.50 is 65.5 seconds, so 6550. The tool
  // must write the same bytes as the library given the same values.
  EXPECT_EQ(AppendOverlay(ReadAssScript(kFilm), BuiltinAvatar(),
                          {.position = TPosition::kLeftAndRight, .from = 6000, .to = 6550, .height = std::nullopt, .own_scale = std::nullopt})
                .script,
            script);
  // The backup holds the script as it was before the overlay, byte order mark and CRLFs included.
  EXPECT_EQ(ReadText("film.ass~"), kFilm);
  struct stat status {};
  ASSERT_EQ(::stat("film.ass", &status), 0);
  // The mask drops the file type bits from st_mode and leaves the permissions. 0640 is set before
  // the run, so a rewrite that created the file with default rights would show up here.
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  // {LR} marks both sides. The times given for the scripts do not reach these lines, which stand
  // at frames 733 to 777.
  EXPECT_NE(ReadText("film.txt").find("{999990}{999990}{733}{777}{LR}|"), std::string::npos);

  // Again, with another picture and a height: only our own style and events
  // are replaced, and each film keeps what the options do not change (both
  // sides, the overlay's interval, the lines' frames).
  const CliResult again = RunTool({"append", "film.ass", "film.txt", "--overlay-height", "96", "--frames", "{1}{9}",
                                   TestData("bmpsuite/g/pal8.bmp")});
  ASSERT_EQ(again.status, 0) << again.err;
  // Each film says what it keeps where the options would have it otherwise.
  EXPECT_EQ(again.err,
            "tressling-cli: warning: film.ass: the overlay is 282 KB of text; an avatar of 16 colours, or made "
            "without dithering, is smaller\n"
            "tressling-cli: film.ass: 388 overlay events replaced the 216 it had; the overlay costs a player about "
            "2.8 lines of dialogue a frame; an avatar of 16 colours costs much less; keeps its position Left and "
            "Right; keeps its overlay interval 0:01:00.00 to 0:01:05.50\n"
            "tressling-cli: film.txt: 10 frame-based avatar lines replaced the 10 it had; keeps its position Left "
            "and Right; display frames {733}{777} changed to {1}{9}\n");
  const std::string replaced = ReadText("film.ass");
  // The run gave no position; the right-hand copy is there only because the script's own
  // left-and-right was read back.
  EXPECT_NE(replaced.find("at=R"), std::string::npos);
  // The height is turned into a scale of the picture's own height: 96 at 150% means a picture 64
  // pixels high.
  EXPECT_NE(replaced.find("\\fscx150\\fscy150"), std::string::npos);
  EXPECT_NE(replaced.find("0:01:00.00,0:01:05.50,Tressling Avatar"), std::string::npos);
  EXPECT_NE(ReadText("film.txt").find("{999990}{999990}{1}{9}{LR}|"), std::string::npos);
  const std::string film = kFilm;
  // Adding 2 keeps the CRLF that ends the Default style but leaves out the blank line after it.
  // The overlay's own style may therefore follow Default without upsetting the comparison of what
  // comes before.
  const size_t styles_end = film.find("\r\n\r\n[Events]") + 2;
  EXPECT_EQ(replaced.substr(0, styles_end), film.substr(0, styles_end));

  // Options given win over what the film has.
  const CliResult moved = RunTool({"append", "film.ass", "--position", "right", "--from", "0:00:02"});
  ASSERT_EQ(moved.status, 0) << moved.err;
  const std::string right = ReadText("film.ass");
  EXPECT_EQ(right.find("at=L"), std::string::npos);
  // Only --from was given, yet the end is 0:00:30.00 and not the 0:01:05.50 the script had: giving
  // one end of the interval does not keep the other.
  EXPECT_NE(right.find("0:00:02.00,0:00:30.00,Tressling Avatar"), std::string::npos);
  EXPECT_NE(right.find("\\fscx200\\fscy200"), std::string::npos) << "its height kept: 96 pixels of a 48-pixel picture";
  // Puts the script in a known state for the dry run: left side only, with the start, end and
  // height still those of the runs before.
  ASSERT_EQ(RunTool({"append", "film.ass", "--position", "left"}).status, 0);

  // A dry run prints the script and writes nothing.
  const CliResult dry = RunTool({"append", "film.ass", "--dry-run"});
  ASSERT_EQ(dry.status, 0) << dry.err;
  const std::string left = ReadText("film.ass");
  // The dry run had no options, so the script it prints is rebuilt from the values stored in the
  // file and must match that file byte for byte.
  EXPECT_EQ(dry.out, left);
  EXPECT_NE(dry.out.find("key=C9C9C9 at=L"), std::string::npos);
}

TEST_F(OverlayCliTest, EncodeAndDecodeGoThroughAScriptOfTheOverlayAlone) {
  // A height of 144 for the built-in picture of 48 pixels gives the 300% that decode reports
  // below.
  const CliResult encoded = RunTool({"encode", "--block", "ass", "--position", "center", "--overlay-height", "144"});
  ASSERT_EQ(encoded.status, 0) << encoded.err;
  EXPECT_TRUE(encoded.out.starts_with("[Script Info]\n")) << encoded.out;
  EXPECT_NE(encoded.out.find("\nPlayResY: 1080\n"), std::string::npos);
  WriteFileBytes("logo.ass", BytesOf(encoded.out));

  const CliResult decoded = RunTool({"decode", "logo.ass"});
  ASSERT_EQ(decoded.status, 0) << decoded.err;
  // Without -o the picture is named after the script, logo.ass giving logo.bmp, and is reported
  // with its full path.
  EXPECT_EQ(decoded.out, "format: ASS overlay, 155 events from line 15\n"
                         "display time: 0:00:00.00 to 0:00:30.00\n"
                         "position: C (center)\n"
                         "scale: 300%\n"
                         "picture: 48 x 48, key colour #C9C9C9\n"
                         "written: " + (fs::current_path() / "logo.bmp").string() + "\n");
  const Bytes bmp = ReadFileBytes("logo.bmp");
  const TBitmap picture = ReadBmp(bmp.data(), bmp.size());
  // Pixels are compared, not files: the exact overlay must lose nothing on the way through the
  // script, even though it is drawn at three times the size.
  EXPECT_EQ(picture.Pixels(), BuiltinAvatar().Pixels());

  // An existing file is kept unless forced; standard input needs a name.
  EXPECT_EQ(RunTool({"decode", "logo.ass"}).status, 1);
  const CliResult unnamed = RunTool({"decode", "-"});
  EXPECT_EQ(unnamed.status, 1);
}

// Grain costs a rectangle per few pixels: a large overlay is written, and
// the user told how to make it smaller.
TEST_F(OverlayCliTest, LargeOverlaysAreWarnedOf) {
  ScatteredPicture(200, 96, 250).SaveToFile("grain.bmp");
  WriteFileBytes("film.ass", BytesOf(kFilm));
  const CliResult appended = RunTool({"append", "film.ass", "grain.bmp"});
  ASSERT_EQ(appended.status, 0) << appended.err;
  // Works out the figure the message should show from the growth of the file. KB here means 1000
  // bytes, and adding 500 rounds to the nearest: 282,499 gives 282 and 282,500 gives 283.
  const size_t kb = (ReadText("film.ass").size() - std::string(kFilm).size() + 500) / 1000;
  // Makes sure that the grainy picture really produced a large overlay, whatever its exact size.
  EXPECT_GT(kb, 200u);
  EXPECT_EQ(appended.err, "tressling-cli: warning: film.ass: the overlay is " + std::to_string(kb) +
                          " KB of text; an avatar of 16 colours, or made without dithering, is smaller\n"
                          "tressling-cli: film.ass: 1020 overlay events added; the overlay costs a player about "
                          "12.5 lines of dialogue a frame; an avatar of 16 colours costs much less\n");
  const CliResult small = RunTool({"encode", "--block", "ass"});
  // The built-in avatar is small enough to draw no warning, and encode puts its script on standard
  // output, so standard error stays empty.
  EXPECT_EQ(small.err, "");

  // An avatar too wide to stand beside the subtitles is drawn smaller, and
  // the report says so.
  TransparentBitmap24(513, 48, std::vector<TColor32>(513 * 48, 0xFF2040C0u)).SaveToFile("wide.bmp");
  const CliResult wide = RunTool({"encode", "wide.bmp", "--block", "ass", "--position", "left-and-right"});
  // Being drawn smaller is a warning, not a refusal: the status is still 0.
  ASSERT_EQ(wide.status, 0);
  EXPECT_EQ(wide.err, "tressling-cli: warning: the avatar is too large to stand beside the subtitles at its usual "
                      "size; it is drawn at 73.09%\n");

  // A script that keeps its shrunk overlay gets the same overlay again, byte
  // for byte: its scale is kept, not its height rounded to a pixel.
  std::vector<TColor32> bar(513 * 47, 0x2040C0u);
  // Pixels run from the top row down, so row 46 of 47 at column 0 is the bottom left corner. The
  // odd height matters: at 73.09%, for example, 47 pixels become 34.35, and a height rounded to 34
  // would give back 72.34%.
  bar[46 * 513] = 0;  // the key, in the bottom left corner
  TransparentBitmap24(513, 47, bar).SaveToFile("bar.bmp");
  std::string long_line = kFilm;
  // Lengthens the dialogue, which leaves less room beside it for an overlay on both sides. The 5
  // is the length of "Hello".
  long_line.replace(long_line.rfind("Hello"), 5, "Hello there, this is a rather long line of dialogue, spoken slowly");
  WriteFileBytes("shrunk.ass", BytesOf(long_line));
  const CliResult first = RunTool({"append", "shrunk.ass", "bar.bmp", "--position", "left-and-right"});
  // Must hold for the rest to mean anything: if the first run had not shrunk the overlay, there
  // would be no fractional scale to keep.
  ASSERT_NE(first.err.find("it is drawn at"), std::string::npos) << first.err;
  const std::string shrunk = ReadText("shrunk.ass");
  const CliResult kept = RunTool({"append", "shrunk.ass", "bar.bmp"});
  ASSERT_EQ(kept.status, 0) << kept.err;
  EXPECT_NE(kept.err.find("keeps its overlay height"), std::string::npos) << kept.err;
  // Compared inside EXPECT_TRUE, so a failure does not print two whole scripts.
  EXPECT_TRUE(ReadText("shrunk.ass") == shrunk);
}

TEST_F(OverlayCliTest, RefusalsWriteNothing) {
  const std::string no_events = "[Script Info]\nPlayResY: 480\n";
  // Has an [Events] section, so the refusal can come only from its PlayResY.
  const std::string damaged = "[Script Info]\nPlayResY: big\n\n[Events]\nFormat: Start, End, Style, Text\n";
  WriteFileBytes("none.ass", BytesOf(no_events));
  WriteFileBytes("damaged.ass", BytesOf(damaged));
  WriteFileBytes("film.ass", BytesOf(kFilm));
  WriteFileBytes("broken.bmp", BytesOf("BM not a picture"));
  const struct {
    const char* what;
    std::vector<std::string> args;
    // The rows expect 1 when a file cannot be used and 2 when the command line itself is wrong.
    // The 0:00:09.99 row ends just one hundredth of a second before its start.
    int status;
    // Null where only the status is checked and the wording is left open.
    const char* err;
  } rows[] = {
      {"no events section", {"append", "none.ass"}, 1,
       "tressling-cli: none.ass: the script has no [Events] section\n"},
      {"a damaged header", {"append", "damaged.ass"}, 1,
       "tressling-cli: damaged.ass: the script's PlayResY is not a size: \"big\"\n"},
      {"a picture that cannot be read", {"append", "film.ass", "broken.bmp"}, 1, nullptr},
      {"an empty picture", {"append", "film.ass", TestData("samples/hopper.ico")}, 1, nullptr},
      {"a time that is not one", {"append", "film.ass", "--from", "1:2:3"}, 2, nullptr},
      {"an end before the start", {"append", "film.ass", "--from", "0:00:10", "--to", "0:00:09.99"}, 2, nullptr},
      {"decoding a script without our overlay", {"decode", "film.ass"}, 1,
       "tressling-cli: film.ass: no avatar overlay: no events of style \"Tressling Avatar\"\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const CliResult result = RunTool(row.args);
    EXPECT_EQ(result.status, row.status) << result.err;
    if (row.err) {
      EXPECT_EQ(result.err, row.err);
    }
    // Checked after each row, so that a changed file is reported under the run that changed it.
    EXPECT_EQ(ReadText("none.ass"), no_events);
    EXPECT_EQ(ReadText("damaged.ass"), damaged);
    EXPECT_EQ(ReadText("film.ass"), kFilm);
    // The name decode would have given its picture, had film.ass held an overlay.
    EXPECT_FALSE(FileExists("film.bmp"));
  }
  // The four are none.ass, damaged.ass, film.ass and broken.bmp. A backup or temporary file left
  // behind by a refused run would raise the count.
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 4);
}

}  // namespace

namespace {

// A fade given once stays the script's own: a later append keeps it, decode
// reports it, and only a fade given again changes it.
TEST_F(OverlayCliTest, AScriptKeepsItsFadeAsItKeepsItsOtherValues) {
  WriteFileBytes("film.ass", BytesOf(kFilm));
  // The space after the comma is part of the test: the two numbers may be written apart.
  ASSERT_EQ(RunTool({"append", "film.ass", "--fade", "500, 300"}).status, 0);
  const std::string faded = ReadText("film.ass");
  EXPECT_NE(faded.find("\\fad(500,300)"), std::string::npos);
  // Only the fades differ from the default options, in milliseconds, so this also shows that
  // --fade alone changes nothing else in the script.
  EXPECT_EQ(AppendOverlay(ReadAssScript(kFilm), BuiltinAvatar(), [] {
              TOverlayOptions options;
              options.fade_in = 500;
              options.fade_out = 300;
              return options;
            }()).script,
            faded);

  const CliResult kept = RunTool({"append", "film.ass", "--position", "right"});
  ASSERT_EQ(kept.status, 0) << kept.err;
  EXPECT_NE(kept.err.find("keeps its overlay fade, 500 ms in, 300 ms out"), std::string::npos) << kept.err;
  const CliResult decoded = RunTool({"decode", "film.ass", "-o", "back.bmp"});
  ASSERT_EQ(decoded.status, 0) << decoded.err;
  EXPECT_NE(decoded.out.find("fade: 500 ms in, 300 ms out\n"), std::string::npos) << decoded.out;

  // Zero removes the fade, which is not the same as leaving the option out: that keeps it.
  const CliResult changed = RunTool({"append", "film.ass", "--fade", "0"});
  ASSERT_EQ(changed.status, 0) << changed.err;
  EXPECT_NE(changed.err.find("overlay fade, 500 ms in, 300 ms out, changed to no fade"), std::string::npos);
  EXPECT_EQ(ReadText("film.ass").find("\\fad("), std::string::npos);

  // In turn: not a number, a second number missing, too large, and negative. Each is an error of
  // the command line, hence status 2.
  for (const char* wrong : {"x", "500,", "70000", "-5"}) {
    SCOPED_TRACE(wrong);
    EXPECT_EQ(RunTool({"append", "film.ass", "--fade", wrong}).status, 2);
  }
}

}  // namespace

namespace {

// A corner is the overlay's alone: a script keeps its own, decode reports
// it, lines standing there meanwhile are warned of, and frame-based lines
// never carry it.
TEST_F(OverlayCliTest, AnOverlayInACornerIsKeptReportedAndWarnedOf) {
  std::string film = kFilm;
  // \an8 puts this line at the top, and its 2 to 4 seconds fall while the overlay is shown.
  // "Hello" keeps its style's alignment 2, at the bottom, so the warning counts one line and not
  // two.
  film += "Dialogue: 0,0:00:02.00,0:00:04.00,Default,,0,0,0,,{\\an8}A sign at the top\r\n";
  WriteFileBytes("film.ass", BytesOf(film));
  WriteFileBytes("film.txt", BytesOf("{1}{2}Hello\n"));
  const CliResult put = RunTool({"append", "film.ass", "film.txt", "--corner", "top-right"});
  ASSERT_EQ(put.status, 0) << put.err;
  EXPECT_NE(put.err.find("warning: film.ass: 1 of its lines stands in the top-right corner while the overlay is "
                         "shown there"),
            std::string::npos)
      << put.err;
  EXPECT_EQ(ReadText("film.txt").find("corner"), std::string::npos);
  // The corner is stored in the overlay's own tag, from which later runs and decode can read it.
  // The drawing is placed by \pos from its top left, as \an7 sets.
  EXPECT_NE(ReadText("film.ass").find(" corner=TR}{\\an7\\pos("), std::string::npos);

  // Changes something unrelated, so a corner that survives must have come from the script.
  const CliResult kept = RunTool({"append", "film.ass", "--fade", "100"});
  ASSERT_EQ(kept.status, 0) << kept.err;
  EXPECT_NE(kept.err.find("keeps its overlay in the top-right corner"), std::string::npos) << kept.err;
  const CliResult decoded = RunTool({"decode", "film.ass", "-o", "back.bmp"});
  EXPECT_NE(decoded.out.find("corner: top-right\n"), std::string::npos) << decoded.out;

  // "none" has to be said to leave the corner, since a run without --corner keeps it.
  const CliResult moved = RunTool({"append", "film.ass", "--corner", "none"});
  ASSERT_EQ(moved.status, 0) << moved.err;
  EXPECT_NE(moved.err.find("overlay in the top-right corner now stands beside the line"), std::string::npos);
  EXPECT_EQ(ReadText("film.ass").find("corner="), std::string::npos);
  EXPECT_EQ(RunTool({"append", "film.ass", "--corner", "middle"}).status, 2);
}

// Smooth shapes are lossy and say so; the picture chosen comes back from
// decode byte for byte; a script keeps its shapes as it keeps its other
// values; lines for other films are never traced.
TEST_F(OverlayCliTest, ATracedOverlayIsSaidKeptAndDecodedExactly) {
  WriteFileBytes("film.ass", BytesOf(kFilm));
  WriteFileBytes("film.txt", BytesOf("{1}{2}Hello\n"));
  // Starts out the same as film.txt but is appended to without --trace, to serve as the reference
  // for it.
  WriteFileBytes("exact.txt", BytesOf("{1}{2}Hello\n"));
  // A logo: a disc and a bar, on the key.
  std::vector<TColor32> drawn(80 * 40, 0xFF00FF00u);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 80; ++x) {
      // The comparison is strict, so the disc covers columns 6 to 34: at x = 35, y = 20 the square
      // is 225, which is not below 225.
      if ((x - 20) * (x - 20) + (y - 20) * (y - 20) < 15 * 15) drawn[y * 80 + x] = 0xFFD02020u;
      // Covers columns 41 to 75 and rows 15 to 25, clear of the disc, so the two shapes never
      // touch.
      if (x > 40 && x < 76 && y > 14 && y < 26) drawn[y * 80 + x] = 0xFF2040D0u;
    }
  }
  const std::string logo = "logo.bmp";
  TransparentBitmap24(80, 40, drawn).SaveToFile(logo);
  const CliResult traced = RunTool({"append", "film.ass", "film.txt", "--trace", logo});
  ASSERT_EQ(traced.status, 0) << traced.err;
  EXPECT_NE(traced.err.find("film.ass: 3 overlay events added; smooth shapes keep 100% "), std::string::npos) << traced.err;
  EXPECT_NE(traced.err.find("; the exact overlay about "), std::string::npos) << traced.err;
  ASSERT_EQ(RunTool({"append", "exact.txt", logo}).status, 0);
  // Equal files show that --trace had no effect on the frame-based lines.
  EXPECT_EQ(ReadText("film.txt"), ReadText("exact.txt"));

  const CliResult decoded = RunTool({"decode", "film.ass", "-o", "back.bmp"});
  ASSERT_EQ(decoded.status, 0) << decoded.err;
  EXPECT_NE(decoded.out.find("shapes: smooth (traced)"), std::string::npos) << decoded.out;
  // Whole files are compared, headers included. Smooth shapes could not give the pixels back, so
  // the script has to carry the exact picture besides them.
  EXPECT_EQ(ReadFileBytes("back.bmp"), ReadFileBytes(logo));

  // Gives the same picture again but not --trace; the smooth shapes must come from the script's
  // own setting.
  const CliResult kept = RunTool({"append", "film.ass", "--fade", "100", logo});
  ASSERT_EQ(kept.status, 0) << kept.err;
  EXPECT_NE(kept.err.find("keeps its overlay in smooth shapes"), std::string::npos) << kept.err;
  EXPECT_NE(ReadText("film.ass").find(" traced}"), std::string::npos);
  const CliResult exact = RunTool({"append", "film.ass", "--exact", logo});
  ASSERT_EQ(exact.status, 0) << exact.err;
  EXPECT_NE(exact.err.find("overlay in smooth shapes now drawn in exact pixels"), std::string::npos) << exact.err;
  // kFilm has no Comment event of its own, so one found here would be left over from the traced
  // overlay.
  EXPECT_EQ(ReadText("film.ass").find("Comment:"), std::string::npos);

  // A picture of too many colours is told it does better exact.
  const CliResult photo = RunTool({"encode", "--block", "ass", "--trace", "--prepare", TestData("pictures/mandelbrot-444.jpg")});
  // The advice does not stop the run: the traced overlay is still made, with status 0.
  EXPECT_EQ(photo.status, 0) << photo.err;
  EXPECT_NE(photo.err.find("warning: the picture has too many colours or areas for smooth shapes: the exact overlay "
                           "draws it better"),
            std::string::npos)
      << photo.err;
}

}  // namespace
