// An append said line by line, as an editor's macro applies it: taking out
// the lines dropped and putting in those added gives the file append writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "avatar/SubtitleAppend.h"
#include "platform/BuiltinAvatar.h"

namespace {

// Ends a line at "\r\n", '\r' or '\n', so "a\r\nb" and "a\nb\n" both give a and b. Comparisons
// made through it therefore ignore the kind of line ending and whether the last line has one.
// Empty lines in between are kept.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.push_back(line);
      line.clear();
    } else {
      line += text[i];
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The lines of original with the changes applied, as an editor holds them.
std::vector<std::string> Applied(const std::string& original, const TLineChanges& changes) {
  const std::vector<std::string> lines = Lines(original);
  std::vector<std::string> result;
  size_t dropped = 0, added = 0;
  // Line numbers count from 1. Pass 0 stands for the place before the first line, so additions
  // with after == 0 are applied as well.
  for (size_t number = 0; number <= lines.size(); ++number) {
    if (number > 0) {
      // Only the next entry is compared, so the dropped numbers must be ascending and without
      // duplicates.
      if (dropped < changes.dropped.size() && changes.dropped[dropped] == number) {
        ++dropped;
      } else {
        result.push_back(lines[number - 1]);
      }
    }
    for (; added < changes.added.size() && changes.added[added].after == number; ++added) {
      result.push_back(changes.added[added].line);
    }
  }
  // An entry left over was out of order, repeated or past the last line, and so was never applied.
  EXPECT_EQ(dropped, changes.dropped.size());
  EXPECT_EQ(added, changes.added.size());
  return result;
}

const std::string kHeader =
    "[Script Info]\nScriptType: v4.00+\nPlayResX: 1280\nPlayResY: 720\n\n";
const std::string kStyles =
    "[V4+ Styles]\nFormat: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, "
    "Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, "
    "MarginL, MarginR, MarginV, Encoding\n"
    "Style: Default,Arial,48,&H00FFFFFF,&H00FFFFFF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,0,2,20,20,20,1\n\n";
// Ends without a line break on purpose; the cases that want one add it themselves.
const std::string kEvents =
    "[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
    "Dialogue: 0,0:00:01.00,0:00:04.00,Default,,0,0,0,,Hello there\n"
    "Dialogue: 0,0:00:05.00,0:00:08.00,Default,,0,0,0,,Goodbye";

TEST(LineChanges, AppliedLineByLineTheyGiveWhatAppendWrites) {
  const TBitmap picture = BuiltinAvatar();
  // Ignores the parsed script and takes default options, so the results differ only through the
  // script's text.
  const auto appended = [&](const std::string& script) {
    return AppendOverlayTo(script, picture, [](const TAssScript&) { return TOverlayOptions{}; });
  };
  const std::string plain = kHeader + kStyles + kEvents + "\n";
  const std::string with_overlay = appended(plain).ResultText();
  // The mark goes in front, and each '\n' of the plain script, which has no '\r', becomes "\r\n".
  const std::string crlf_bom = [&] {
    std::string text = "\xEF\xBB\xBF";
    for (const char c : plain) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return text;
  }();
  struct Case {
    const char* name;
    std::string script;
  } cases[] = {
      {"a script without the overlay", plain},
      {"one that has it: replaced", with_overlay},
      {"its last line without an ending", kHeader + kStyles + kEvents},
      {"no styles section", kHeader + kEvents + "\n"},
      {"CRLF and a byte order mark", crlf_bom},
      {"events only a Format line", kHeader + kStyles +
                                        "[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, "
                                        "Effect, Text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TSubtitleAppend append = appended(c.script);
    // Builds the new script from the changes alone and compares it with the text append produced,
    // so the two descriptions of one edit cannot drift apart.
    EXPECT_EQ(Applied(c.script, LineChangesOf(append)), Lines(append.ResultText()));
    // Removal starts from the appended text, so its line numbers refer to that text and not to the
    // case's script.
    const TSubtitleAppend removed = RemoveOverlayFrom(append.ResultText());
    EXPECT_EQ(Applied(append.ResultText(), LineChangesOf(removed)), Lines(removed.ResultText()));
    // Taking the overlay out only drops lines; nothing is rewritten.
    EXPECT_TRUE(LineChangesOf(removed).added.empty());
    // Removal must find as many lines as the append reported for its block.
    EXPECT_EQ(removed.replaced_lines, append.block_lines);
  }
  // Taken out again, the overlay leaves the script as it was.
  EXPECT_EQ(RemoveOverlayFrom(with_overlay).ResultText(), plain);
}

}  // namespace
