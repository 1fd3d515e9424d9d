/*
 * Holds a text buffer to its editing rules: an edit replaces a range and returns the caret after
 * it, undo and redo move by whole steps, and movement goes by character and by word. Positions are
 * a line and a byte offset in it, so a two-byte letter takes two columns.
 */
#include "app/TextBuffer.h"

#include <gtest/gtest.h>

namespace {

using P = TTextPosition;

TEST(TextBuffer, EditsReplaceRangesAndUndoRestoresThem) {
  const struct {
    const char* what;
    std::string text;
    P from, to;
    std::string inserted;
    std::string after;
    P caret;
  } rows[] = {
      {"typing into a line", "abc", {0, 1}, {0, 1}, "XY", "aXYbc", {0, 3}},
      {"a line break", "abc", {0, 1}, {0, 1}, "\n", "a\nbc", {1, 0}},
      {"joining two lines", "ab\ncd", {0, 2}, {1, 0}, "", "abcd", {0, 2}},
      {"across lines, backwards", "ab\ncd\nef", {2, 1}, {0, 1}, "-", "a-f", {0, 2}},
      {"several lines in", "ab", {0, 1}, {0, 1}, "1\n2\n3", "a1\n2\n3b", {2, 1}},
      {"everything replaced", "ab\ncd", {0, 0}, {1, 2}, "z", "z", {0, 1}},
      {"past the end, clamped", "ab", {0, 9}, {5, 9}, "!", "ab!", {0, 3}},
      {"inside a character, moved to its start", "\xC5\xBC" "a", {0, 1}, {0, 1}, "b", "b\xC5\xBC" "a", {0, 1}},
  };
  // A fresh buffer for each row leaves one step to undo. In the backwards row the range runs from
  // {2, 1} to {0, 1}; the text between goes, and the caret ends after the dash, at {0, 2}.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    TTextBuffer buffer;
    buffer.SetText(row.text);
    EXPECT_FALSE(buffer.CanUndo());
    EXPECT_EQ(buffer.Replace(row.from, row.to, row.inserted), row.caret);
    EXPECT_EQ(buffer.Text(), row.after);
    EXPECT_TRUE(buffer.CanUndo());
    buffer.Undo();
    EXPECT_EQ(buffer.Text(), row.text);
    EXPECT_TRUE(buffer.CanRedo());
    EXPECT_EQ(buffer.Redo(), row.caret);
    EXPECT_EQ(buffer.Text(), row.after);
  }
}

TEST(TextBuffer, TypingIsUndoneAtOnceAndANewEditEndsRedo) {
  TTextBuffer buffer;
  buffer.SetText("{733}{777}");
  buffer.Replace({0, 0}, buffer.End(), "", TEditKind::kOther);  // select all, then type
  P at{};
  // The caret returned is where the next character goes, {0, 1} after the first and {0, 5} after
  // the last, so the characters adjoin and merge into one step.
  for (const char c : std::string("{100}")) at = buffer.Replace(at, at, std::string(1, c), TEditKind::kTyping);
  EXPECT_EQ(buffer.Text(), "{100}");
  EXPECT_EQ(buffer.Undo(), P{});
  EXPECT_EQ(buffer.Text(), "") << "the typing went at once";
  buffer.Undo();
  EXPECT_EQ(buffer.Text(), "{733}{777}") << "and then the deletion";
  EXPECT_FALSE(buffer.CanUndo());

  // Redo repeats the deletion alone, so the typing can still be redone until the new edit drops
  // it.
  buffer.Redo();
  buffer.Replace({0, 0}, {0, 0}, "x");
  EXPECT_FALSE(buffer.CanRedo()) << "a new edit ends what could be redone";
  EXPECT_EQ(buffer.Text(), "x");

  // Typing elsewhere, or after a line break, is a step of its own.
  buffer.SetText("ab");
  buffer.Replace({0, 0}, {0, 0}, "1", TEditKind::kTyping);
  // The text is 1ab by now: column 3 is its end, not next to the 1 just typed.
  buffer.Replace({0, 3}, {0, 3}, "2", TEditKind::kTyping);
  buffer.Undo();
  EXPECT_EQ(buffer.Text(), "1ab");
}

TEST(TextBuffer, MovesByCharacterAndWord) {
  TTextBuffer buffer;
  // The literal is split because the hex escape would take the d as another digit. The letter
  // fills bytes 4 and 5, and the line ends at 9.
  buffer.SetText("ab, \xC5\xBC" "d_e\nx");
  EXPECT_EQ(buffer.NextCharacter({0, 4}), (P{0, 6})) << "a two-byte character is one step";
  EXPECT_EQ(buffer.PreviousCharacter({0, 6}), (P{0, 4}));
  EXPECT_EQ(buffer.NextCharacter({0, 9}), (P{1, 0})) << "past a line's end to the next line";
  EXPECT_EQ(buffer.PreviousCharacter({1, 0}), (P{0, 9}));
  EXPECT_EQ(buffer.NextWord({0, 0}), (P{0, 4}));
  EXPECT_EQ(buffer.NextWord({0, 4}), (P{0, 9}));
  EXPECT_EQ(buffer.PreviousWord({0, 9}), (P{0, 4}));
  EXPECT_EQ(buffer.PreviousWord({0, 4}), (P{0, 0}));
  EXPECT_EQ(buffer.WordAt({0, 7}), (std::pair<P, P>{{0, 4}, {0, 9}}));
  EXPECT_EQ(buffer.WordAt({0, 2}), (std::pair<P, P>{{0, 2}, {0, 4}})) << "the run of other characters";
  EXPECT_EQ(buffer.TextBetween({0, 4}, {1, 1}), "\xC5\xBC" "d_e\nx");
}

}  // namespace
