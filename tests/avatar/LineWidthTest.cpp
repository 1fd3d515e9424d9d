// Reading which lines of dialogue a script shows while the overlay is, and
// how wide they are.
#include "avatar/LineWidth.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Ends right after the events' Format line, so adding events to it makes a whole script. The tests
// lean on its numbers: the script is 1920 wide, Default stands at the bottom centre (alignment 2)
// with side margins of 60, and Sign (8) and Left (1) differ from it in alignment alone.
const std::string kHead =
    "[Script Info]\nPlayResX: 1920\nPlayResY: 1080\n\n[V4+ Styles]\n"
    "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, "
    "Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, "
    "MarginR, MarginV, Encoding\n"
    "Style: Default,Arial,54,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,1,2,60,60,50,1\n"
    "Style: Sign,Arial,54,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,1,8,60,60,50,1\n"
    "Style: Left,Arial,54,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,1,1,60,60,50,1\n"
    "Style: Tressling Avatar,Arial,20,&H00FFFFFF,&H00FFFFFF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,0,0,7,0,"
    "0,0,1\n\n[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";

// The times are two fields in one string, start and end with the comma between them. Margins of
// zero leave the style's own in force. The text is the last field and so may hold commas itself.
std::string Event(const std::string& times, const std::string& style, const std::string& text) {
  return "Dialogue: 0," + times + "," + style + ",,0,0,0,," + text + "\n";
}

// Styles' numbers read alike in every locale, as renderers read them.
TEST(LineWidth, NumbersOfStylesAndEvents) {
  // Text after the digits is ignored, so 12px reads as 12. Without digits there is no value at
  // all, which is not the same as zero.
  const struct {
    const char* text;
    std::optional<double> value;
  } rows[] = {{"54", 54},        {" 54.5", 54.5},     {"-2", -2},           {"+3", 3},       {"12px", 12},
              {"0.25", 0.25},    {"abc", std::nullopt}, {"", std::nullopt}, {"-", std::nullopt},
              {"100000", std::nullopt}};
  for (const auto& row : rows) EXPECT_EQ(AssNumber(row.text), row.value) << row.text;
}

// The overlay is shown from 0:00:10 to 0:00:20 in every row.
TEST(LineWidth, OnlyTheCentredLinesShownMeanwhileAreRead) {
  const std::string line = "A line";
  const struct {
    const char* what;
    std::string events;
    // A line shown in time is either read, its width being known, or unread, when it may be in the
    // way but cannot be measured. Lines out of time or at the top are in neither count.
    size_t read, unread;
  } rows[] = {
      {"nothing shown", "", 0, 0},
      {"before and after", Event("0:00:01.00,0:00:10.00", "Default", line) +
                               Event("0:00:20.00,0:00:25.00", "Default", line), 0, 0},
      {"overlapping either end", Event("0:00:05.00,0:00:10.01", "Default", line) +
                                     Event("0:00:19.99,0:00:25.00", "Default", line), 2, 0},
      {"a comment is not shown", "Comment: 0,0:00:11.00,0:00:12.00,Default,,0,0,0,,A line\n", 0, 0},
      {"our own events are not the film's",
       Event("0:00:00.00,0:00:30.00", "Tressling Avatar", "{tressling-avatar 1x1 key=000000 at=L}{\\p1}m 0 0"), 0, 0},
      {"a sign at the top stands elsewhere", Event("0:00:11.00,0:00:12.00", "Sign", line), 0, 0},
      {"a line at the bottom left may reach the avatar", Event("0:00:11.00,0:00:12.00", "Left", line), 0, 1},
      {"placed by its tags", Event("0:00:11.00,0:00:12.00", "Default", "{\\pos(960,1000)}" + line), 0, 1},
      {"sized by its tags", Event("0:00:11.00,0:00:12.00", "Default", "{\\fs80}" + line), 0, 1},
      {"made bold by its tags", Event("0:00:11.00,0:00:12.00", "Default", "{\\b1}" + line), 0, 1},
      {"a drawing", Event("0:00:11.00,0:00:12.00", "Default", "{\\p1}m 0 0 l 9 0 9 9{\\p0}"), 0, 1},
      {"italics and colours leave it readable",
       Event("0:00:11.00,0:00:12.00", "Default", "{\\i1\\c&H00FFFF&}" + line + "{\\i0} and a {note}"), 1, 0},
      {"a style that is not there is the Default", Event("0:00:11.00,0:00:12.00", "Nowhere", line), 1, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // The times are in hundredths of a second, 1000 being 0:00:10.00. An event that ends at 10.00
    // is not counted, while one that ends at 10.01 is.
    const TLinesShown shown = LinesShown(ReadAssScript(kHead + row.events), 1000, 2000);
    EXPECT_EQ(shown.read, row.read);
    EXPECT_EQ(shown.unread, row.unread);
  }
}

// Widths follow the text, its style and its breaks; a line the margins
// would wrap is as wide as they leave.
TEST(LineWidth, TheWidestLineIsTheLongestOfItsLines) {
  const auto widest = [](const std::string& events) {
    return LinesShown(ReadAssScript(kHead + events), 1000, 2000).widest;
  };
  const std::string at = "0:00:11.00,0:00:12.00";
  const double short_line = widest(Event(at, "Default", "Yes."));
  const double long_line = widest(Event(at, "Default", "Yes, and I never said she stole my money."));
  EXPECT_GT(short_line, 0);
  EXPECT_GT(long_line, 5 * short_line);
  EXPECT_DOUBLE_EQ(widest(Event(at, "Default", "Yes.") + Event(at, "Default", "Yes, and I never said she stole my money.")),
                   long_line);
  // A break inside an event counts as two events would: the longest part decides, not the sum.
  EXPECT_DOUBLE_EQ(widest(Event(at, "Default", "Yes.\\NYes, and I never said she stole my money.")), long_line);
  EXPECT_DOUBLE_EQ(widest(Event(at, "Default", "{\\i1}Yes.{\\i0}")), short_line);
  // Letters outside ASCII must add their own width; if they were skipped, the left side would be
  // the narrower one.
  EXPECT_GT(widest(Event(at, "Default", "Zażółć gęślą")), widest(Event(at, "Default", "Zazolc gesla")));
  // Both side margins come off the script's width: 1920 - 120 = 1800, however many letters follow.
  EXPECT_DOUBLE_EQ(widest(Event(at, "Default", std::string(400, 'W'))), 1920 - 2 * 60);
  // Written out because Event leaves the margins at zero. The event's own 300 a side replace the
  // style's 60, leaving 1920 - 600 = 1320.
  EXPECT_DOUBLE_EQ(widest("Dialogue: 0," + at + ",Default,,300,300,0,," + std::string(400, 'W') + "\n"),
                   1920 - 2 * 300);
}

}  // namespace
