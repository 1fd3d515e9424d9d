// The text of a multi-line edit box without its view: lines, positions in
// them, edits, and the undo history. Lines are held in UTF-8, one byte per
// character for the hexadecimal blocks, so a box holding millions of digits
// costs no more than the digits.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A place in the text: a line, and a byte offset in it that always starts a
// character.
struct TTextPosition {
  int line = 0;
  size_t column = 0;
  auto operator<=>(const TTextPosition&) const = default;
};

struct TTextLine {
  std::string text;
  // What a view measured of the line (character positions every few
  // thousand bytes, the whole width); emptied whenever the line changes.
  struct TCheckpoint {
    size_t column;
    int64_t x;
  };
  mutable std::vector<TCheckpoint> checkpoints;
  mutable int64_t width = -1;
};

// How an edit joins the undo history.
enum class TEditKind {
  kTyping,  // joins typing that ended where it starts: a run of typing is undone at once
  kOther,   // a step of its own
};

class TTextBuffer {
 public:
  TTextBuffer();

  // Replaces all lines (split at "\n"); the undo history starts afresh.
  void SetText(std::string_view utf8);
  void SetLines(std::vector<std::string> lines);

  int LineCount() const { return static_cast<int>(lines_.size()); }
  const TTextLine& Line(int index) const { return lines_[static_cast<size_t>(index)]; }
  // All lines joined by "\n".
  std::string Text() const;
  std::string TextBetween(TTextPosition from, TTextPosition to) const;
  TTextPosition End() const;
  // The nearest position inside the text, moved back to a character's start.
  TTextPosition Clamp(TTextPosition position) const;

  // Replaces the text between two positions (in either order) with text,
  // which may hold "\n"; returns the position after the inserted text.
  TTextPosition Replace(TTextPosition from, TTextPosition to, std::string_view text,
                        TEditKind kind = TEditKind::kOther);

  bool CanUndo() const { return done_ > 0; }
  bool CanRedo() const { return done_ < history_.size(); }
  // Each returns the place the caret goes: after the text put back.
  TTextPosition Undo();
  TTextPosition Redo();

  TTextPosition NextCharacter(TTextPosition position) const;
  TTextPosition PreviousCharacter(TTextPosition position) const;
  // Words are runs of letters, digits and '_' (any character beyond ASCII
  // counts as a letter). Ctrl+Right goes to the next word's start, Ctrl+Left
  // to the start of the word before.
  TTextPosition NextWord(TTextPosition position) const;
  TTextPosition PreviousWord(TTextPosition position) const;
  // The word (or the run of other characters) around a position.
  std::pair<TTextPosition, TTextPosition> WordAt(TTextPosition position) const;

 private:
  struct TEdit {
    TTextPosition from;
    std::string removed, inserted;
    TEditKind kind;
  };
  TTextPosition Apply(TTextPosition from, TTextPosition to, std::string_view text);
  TTextPosition EndOf(TTextPosition from, std::string_view text) const;

  std::vector<TTextLine> lines_;
  std::vector<TEdit> history_;
  size_t done_ = 0;  // edits of the history in effect; the rest can be redone
};

// Whether a byte starts a UTF-8 character (is not a continuation byte).
inline bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }
