/*
 * Checks how avatar lines are read out of subtitle text and put into it. SplitSubtitle cuts a file
 * into lines and refuses bytes that are not text, DetectFormat settles between frame-based and
 * time-based, and AppendBlock or FindAvatarLines works on the split text. The decode tests go on
 * to the picture: Outcome turns a result or an exception into one string, so that a whole decode
 * and a decode in pieces can be compared alike. Inputs are literals, generated films, sample files
 * and the kept fuzzer inputs, the last tied by name to a table of outcomes.
 */
#include "avatar/SubtitleFile.h"
#include "avatar/SubtitleDecode.h"
#include "avatar/AssOverlay.h"
#include "avatar/OverlayReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "fuzz/PiecesDecode.h"
#include "support/TestFiles.h"

namespace {

const std::vector<std::string> kFrameBlock = {"{999990}{999990}{1}{2}{L}|0001", "{999991}{999991}|02"};
const std::vector<std::string> kTimeBlock = {"23:59:50:{0:00:01}{L}|0001", "23:59:51:|02"};

TEST(SubtitleFile, AppendingKeepsEveryByteOfTheFile) {
  const struct {
    const char* what;
    std::string file;
    TSubtitleFormat format;
    std::string expected;
  } rows[] = {
      {"LF", "{1}{2}a\n{3}{4}b\n", TSubtitleFormat::kFrameBased,
       "{1}{2}a\n{3}{4}b\n{999990}{999990}{1}{2}{L}|0001\n{999991}{999991}|02\n"},
      {"CRLF with a frame rate line", "{1}{1}23.976\r\n{5}{9}x\r\n", TSubtitleFormat::kFrameBased,
       "{1}{1}23.976\r\n{5}{9}x\r\n{999990}{999990}{1}{2}{L}|0001\r\n{999991}{999991}|02\r\n"},
      {"CR, no final newline", "00:00:01:a\r00:00:05:b", TSubtitleFormat::kTimeBased,
       "00:00:01:a\r00:00:05:b\r23:59:50:{0:00:01}{L}|0001\r23:59:51:|02\r"},
      {"BOM and Windows-1250 bytes", "\xEF\xBB\xBF{1}{2}\xB9\xEA\n", TSubtitleFormat::kFrameBased,
       "\xEF\xBB\xBF{1}{2}\xB9\xEA\n{999990}{999990}{1}{2}{L}|0001\n{999991}{999991}|02\n"},
      {"an earlier block is replaced",
       "0:00:01=a\n23:59:50:{x}{C}|FF\n23:59:51:|EE\n23:59:510:|\n", TSubtitleFormat::kTimeBased,
       "0:00:01=a\n23:59:50:{0:00:01}{L}|0001\n23:59:51:|02\n"},
      {"film lines that only look like avatar lines stay",
       "0:00:01:a\n23:59:55:Happy new year!\n23:59:50:|x\n23:59:51:|AB\n", TSubtitleFormat::kTimeBased,
       "0:00:01:a\n23:59:55:Happy new year!\n23:59:50:|x\n23:59:50:{0:00:01}{L}|0001\n23:59:51:|02\n"},
      {"frame lines that only look like avatar lines stay",
       "{1}{2}a\n{999995}{999995}Credits\n{999990}{999990}Intro | film\n", TSubtitleFormat::kFrameBased,
       "{1}{2}a\n{999995}{999995}Credits\n{999990}{999990}Intro | film\n{999990}{999990}{1}{2}{L}|0001\n"
       "{999991}{999991}|02\n"},
      {"mixed endings stay as they were", "{1}{2}a\r\n{3}{4}b\n", TSubtitleFormat::kFrameBased,
       "{1}{2}a\r\n{3}{4}b\n{999990}{999990}{1}{2}{L}|0001\r\n{999991}{999991}|02\r\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const TSubtitleText text = SplitSubtitle(row.file);
    // Stops the test on a mismatch, because the row's format chooses the block below and is passed
    // on to AppendBlock.
    ASSERT_EQ(DetectFormat(text), row.format);
    const auto& block = row.format == TSubtitleFormat::kFrameBased ? kFrameBlock : kTimeBlock;
    // A film without a final line end gets one before the block, and a film with one CRLF and then
    // one LF gets a block in CRLF. Among the look-alike times, 23:59:50:|x stays because x is no
    // hexadecimal digit, while the well-formed 23:59:51:|AB is gone from the result.
    EXPECT_EQ(AppendBlock(text, row.format, block), row.expected);
  }
}

// A film whose lines end in '\r' alone is read once: each line was once
// searched to the film's end for a '\n', half a minute for 20 MB.
TEST(SubtitleFile, AFilmOfCarriageReturnsAloneIsReadOnce) {
  std::string film;
  // Some 9 MB in 400,000 lines, from "{0}{1}a line" on: enough for work that grows with the square
  // of the line count to show as a very long run.
  for (int i = 0; i < 400'000; ++i) film += "{" + std::to_string(i) + "}{" + std::to_string(i + 1) + "}a line\r";
  const TSubtitleText text = SplitSubtitle(film);
  ASSERT_EQ(DetectFormat(text), TSubtitleFormat::kFrameBased);
  EXPECT_EQ(AppendBlock(text, TSubtitleFormat::kFrameBased, kFrameBlock), film + kFrameBlock[0] + "\r" + kFrameBlock[1] + "\r");
}

TEST(SubtitleFile, FormatsItCannotTellOrRead) {
  EXPECT_EQ(MessageOf([] { DetectFormat(SplitSubtitle("just some text\nand more\n")); }),
            "cannot tell the subtitle format: no line looks like {start}{end}text or hh:mm:ss:text");
  // One line of each kind is a tie, and a tie is refused rather than settled by which came first.
  EXPECT_EQ(MessageOf([] { DetectFormat(SplitSubtitle("{1}{2}a\n00:00:01:b\n")); }),
            "cannot tell the subtitle format: as many lines look frame-based as time-based");
  // The hour may have one digit, and '=' may stand where the last ':' does.
  EXPECT_EQ(DetectFormat(SplitSubtitle("1:02:03:a\n12:00:00=b\n")), TSubtitleFormat::kTimeBased);
}

// UTF-16 is told apart from bytes that are no text at all.
TEST(SubtitleFile, Utf16AndBinaryFilesAreToldApart) {
  const std::string utf16 = "UTF-16 subtitle files are not supported; save the file as UTF-8 or in an 8-bit code page";
  const std::string binary = "not a subtitle file: its bytes are not text";
  std::string random;
  // A fixed seed gives the same "random" bytes on every run, so a failure can be repeated; the
  // unsigned arithmetic wraps at 32 bits by definition.
  uint32_t state = 99;
  for (int i = 0; i < 5000; ++i) {
    state = state * 1103515245u + 12345u;
    random.push_back(static_cast<char>(state >> 23));
  }
  // A good frame line follows the 600 control characters, so the refusal has to come from the
  // share of controls and not from a lack of subtitle lines.
  std::string controls(600, '\x01');
  controls += "{1}{2}a\n";
  const struct {
    const char* what;
    // The literals with zero bytes are built with an explicit length, as a plain conversion would
    // stop at the first zero. An octal escape takes at most three digits, so \0001 is a zero byte
    // and then the character '1': "{\0001\0}\0" is 7B 00 31 00 7D 00.
    std::string bytes;
    std::string message;
  } rows[] = {
      {"little-endian with its mark", std::string("\xFF\xFE{\0001\0}\0", 8), utf16},
      {"big-endian with its mark", std::string("\xFE\xFF\0{\0001\0}", 8), utf16},
      {"little-endian without a mark", std::string("{\0001\0}\0{\0002\0}\0a\0\n\0", 16), utf16},
      {"big-endian without a mark", std::string("\0{\0001\0}\0{\0002\0}\0a\0\n", 16), utf16},
      {"random bytes", random, binary},
      {"a film with a zero byte in it", std::string("{1}{2}a\n{3}{4}b\0\n", 16), binary},
      {"control characters", controls, binary},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // The refusal comes from SplitSubtitle itself, before any format is looked for.
    EXPECT_EQ(MessageOf([&] { SplitSubtitle(row.bytes); }), row.message);
  }
  EXPECT_EQ(DetectFormat(SplitSubtitle("{1}{2}a\tb\x1B[0m\f\n")), TSubtitleFormat::kFrameBased) << "text's own controls";
}

TEST(SubtitleFile, AvatarLinesAreCheckedLineByLine) {
  // Line numbers count from 1, so the block after one film line starts at 2. The digits of all
  // avatar lines are joined in order, in either case: 0A0b and FF give 0A 0B FF.
  const TAvatarLines found = FindAvatarLines(SplitSubtitle(
      "{1}{2}a\n{999990}{999990}{1}{2}{LR}|0A0b\n{999991}{999991}|FF\n"));
  EXPECT_EQ(found.format, TSubtitleFormat::kFrameBased);
  EXPECT_EQ(found.first_line, 2u);
  EXPECT_EQ(found.line_count, 2u);
  EXPECT_EQ(found.display, "{1}{2}");
  EXPECT_EQ(found.position, "LR");
  EXPECT_EQ(Hex(found.archive), "0A 0B FF");

  // A time range comes back without its braces, unlike a frame range, and a last line with nothing
  // after its '|' is accepted.
  const TAvatarLines timed = FindAvatarLines(SplitSubtitle("0:00:01:a\n23:59:50:{00:00:30}{C}|01\n23:59:51:|\n"));
  EXPECT_EQ(timed.display, "00:00:30");
  EXPECT_EQ(timed.position, "C");

  const std::pair<const char*, const char*> rows[] = {
      {"{1}{2}a\n", "no avatar lines found (frames from {999990}{999990} or times from 23:59:50:)"},
      {"{999990}{999990}|00\n{999992}{999992}|00\n",
       "line 2: avatar line 2 where line 1 belongs (lines missing or out of order)"},
      {"{999991}{999991}|00\n", "line 1: avatar line 1 where line 0 belongs (lines missing or out of order)"},
      {"{999990}{999990}|00\n{999991}{999991}|0G\n", "line 2: 'G' is not a hexadecimal digit"},
      {"{999990}{999990}|000\n", "line 1: an odd number of hexadecimal digits"},
      {"{999990}{999990}|00\n{999991}{999991}00\n", "line 2: the avatar lines are interrupted by other text"},
      {"{999990}{999990}|00\n{5}{6}x\n{999991}{999991}|00\n",
       "line 2: the avatar lines are interrupted by other text"},
  };
  for (const auto& row : rows) {
    const std::string file = row.first;
    EXPECT_EQ(MessageOf([&] { FindAvatarLines(SplitSubtitle(file)); }), row.second) << file;
  }
}

std::string TextOf(const std::string& path) {
  const Bytes bytes = ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // The search goes on after the inserted text. Without that, replacing {999992} by a text that
  // itself contains {999992} would never end; for the same reason the text looked for must not be
  // empty.
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
  return text;
}

// What a decode gives, to compare: the lines and the picture, or the message.
std::string Outcome(const std::function<TDecodedAvatar()>& decode) {
  try {
    const TDecodedAvatar decoded = decode();
    const TAvatarLines& lines = decoded.lines;
    return "lines " + std::to_string(lines.first_line) + "+" + std::to_string(lines.line_count) + " form " +
           std::to_string(static_cast<int>(lines.format)) + " " + lines.display + " " + lines.position + " " +
           decoded.contents.first.name + " " + std::to_string(decoded.picture.Width()) + "x" +
           std::to_string(decoded.picture.Height());
  } catch (const Exception& e) {
    // A refusal becomes its message, so two decodes that fail agree only if they fail in the same
    // words. Other exception types pass through.
    return e.Message();
  }
}

// A film read a piece at a time decodes as one read whole, whatever the
// pieces: the same lines, numbered alike, or the same refusal.
TEST(SubtitleDecode, APieceAtATimeAsAllAtOnce) {
  const std::string frames = TextOf(TestData("subtitles/frame-based.txt"));
  // Drops the three bytes of the byte order mark: the rows put these lines after others, and a
  // mark belongs at the very start of a film.
  const std::string times = TextOf(TestData("subtitles/time-based-crlf-bom.txt")).substr(3);
  // Where the avatar lines begin, so that the interrupted row can alter them and leave the film
  // lines before them alone.
  const size_t avatar = frames.find("{999990}");
  std::string lines, crlf_lines;
  for (int i = 0; i < 3000; ++i) {
    lines += "{" + std::to_string(i * 10) + "}{" + std::to_string(i * 10 + 5) + "}A line of dialogue|" + std::to_string(i) + "\n";
    crlf_lines += "0:" + std::to_string(10 + i % 50) + ":00:A line of dialogue\r\n";
  }
  std::string zero_late = lines + frames;
  // The generated lines take 110,668 bytes, so this offset lies in the dialogue and beyond the
  // first piece of 65,537 bytes.
  zero_late[100'000] = '\0';
  std::string zero_in_avatar = lines + frames;
  zero_in_avatar[zero_in_avatar.size() - 10] = '\0';
  const struct {
    const char* what;
    std::string film;
  } rows[] = {
      {"LF", lines + frames},
      {"CRLF with a byte order mark, time-based", "\xEF\xBB\xBF" + crlf_lines + times},
      {"CR alone", Replaced(lines + frames, "\n", "\r")},
      {"a line longer than the pieces", lines + std::string(200'000, 'x') + "\n" + frames},
      {"lines that only begin like avatar lines", Replaced(lines, "{1", "{999995}{999995}Credits\n{99990}{") + frames},
      {"time-based avatar lines first", lines + times + frames},
      {"a zero byte far in", zero_late},
      {"a zero byte among the avatar lines", zero_in_avatar},
      {"interrupted", lines + frames.substr(0, avatar) + Replaced(frames.substr(avatar), "{999992}", "{5}{6}x\n{999992}")},
      {"no avatar lines", lines},
      {"no line end at all", std::string(100'000, 'x')},
  };
  for (const auto& row : rows) {
    const std::string whole = Outcome([&] { return DecodeAvatar(row.film, "film"); });
    // From a cut between all bytes up to one piece that holds the whole film. The row with 200,000
    // x's has a line that spans several pieces even at 65,537.
    for (const size_t piece : {size_t{1}, size_t{3}, size_t{1000}, size_t{65'537}, row.film.size() + 1}) {
      SCOPED_TRACE(testing::Message() << row.what << ", pieces of " << piece);
      EXPECT_EQ(Outcome([&] { return DecodeInPieces(row.film, piece); }), whole);
    }
  }
  EXPECT_EQ(Outcome([&] { return DecodeAvatar(lines + frames, "film"); }),
            "lines 3003+10 form 0 {733}{777} L avatar.bmp 48x48");
}

// The fuzzer's finds and the hand-made attacks on the decode path, with the
// outcome each must keep giving; a kept input without a row fails.
TEST(SubtitleDecode, FuzzerFindingsKeepTheirOutcome) {
  const std::pair<std::string, std::string> rows[] = {
      {"entry-claims-4-gib.txt",
       "film: lines 2-11: archive entry 1 (avatar.bmp): 4294967295 bytes announced; at most 67108864 are read"},
      {"lines-out-of-order.txt", "film: line 2: avatar line 1 where line 0 belongs (lines missing or out of order)"},
      {"overlay-event-short-of-fields.ass",
       "line 6: an event of style \"Tressling Avatar\" with fewer fields than its Format line"},
      {"overlay-paints-over-and-over.ass", "line 6: the overlay's drawings paint far more than its picture"},
      {"overlay-rectangle-leaves-picture.ass",
       "line 6: the overlay's drawing is not made of rectangles within the picture"},
      {"stored-name-climbs-out.txt", "decodes as 8 x 8"},
      {"zeros-past-the-picture.txt",
       "film: lines 2-11: archive entry 1 (avatar.bmp): inflates to more than 1286 bytes, more than its contents can need"},
  };
  std::set<std::string> listed;
  for (const auto& [file, outcome] : rows) {
    SCOPED_TRACE(file);
    listed.insert(file);
    // Read outside the try block, so that an exception from reading is not taken for the decoder's
    // outcome.
    const Bytes bytes = ReadFileBytes(SourceFile("fuzz/regressions/subtitle/" + file));
    // A view into bytes, which has to live as long as text is used.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string found;
    try {
      // Scripts are read as decode reads them: for the overlay they carry.
      const TBitmap picture = file.ends_with(".ass") ? DecodeOverlay(text).picture : DecodeAvatar(text, "film").picture;
      found = "decodes as " + std::to_string(picture.Width()) + " x " + std::to_string(picture.Height());
    } catch (const Exception& e) {
      found = e.Message();
    }
    EXPECT_EQ(found, outcome);
  }
  // The check in the other direction: the loop above goes through the table, this one through the
  // folder.
  for (const std::string& path : FilesIn(SourceFile("fuzz/regressions/subtitle"))) {
    const std::string name = std::filesystem::path(path).filename().string();
    EXPECT_TRUE(listed.count(name)) << name << " has no expected outcome";
  }
}

}  // namespace
