// A multi-line edit that stays quick with very long lines.
//
// The blocks of a large picture hold lines of millions of characters. A
// general text widget lays out and shapes whole lines, which takes minutes
// for such blocks and cannot scroll past a few million characters; this one
// keeps the lines as they are and draws only the characters in view, placed
// by their advance widths (kerning off, so that widths add up). It wraps no
// line and shows no scroll bars: the view follows the caret, the keys and the
// mouse wheel. Editing: typing, Backspace, Delete, Enter, the arrow keys with
// Home, End, Page Up and Page Down (with Shift to select, with Ctrl for the
// ends of the text), the mouse to place the caret and select, Ctrl+A, Ctrl+C,
// Ctrl+X and Ctrl+V.
#pragma once

#include <QAbstractScrollArea>
#include <QString>

#include <string_view>
#include <vector>

class TMemo : public QAbstractScrollArea {
 public:
  explicit TMemo(QWidget* parent = nullptr);

  // Replaces every line with those of text (UTF-8, lines separated by "\n").
  void SetText(std::string_view utf8);
  void Clear();
  // The lines joined by "\n".
  QString Text() const;
  int LineCount() const { return static_cast<int>(lines_.size()); }
  const QString& Line(int index) const { return lines_[static_cast<size_t>(index)].text; }
  QString SelectedText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  struct Position {
    int line = 0;
    qsizetype column = 0;
    auto operator<=>(const Position&) const = default;
  };
  struct TextLine {
    QString text;
    // Pixel offset of every kCheckpoint-th character; empty until needed.
    mutable std::vector<int64_t> checkpoints;
    mutable int64_t width = -1;
  };
  static constexpr qsizetype kCheckpoint = 4096;

  int Advance(QChar c) const;
  int64_t LineWidth(const TextLine& line) const;
  void Checkpoints(const TextLine& line) const;
  int64_t XOf(const TextLine& line, qsizetype column) const;
  qsizetype ColumnAt(const TextLine& line, int64_t x) const;
  Position PositionAt(const QPoint& point) const;
  int LineHeight() const;

  bool HasSelection() const { return anchor_ != caret_; }
  void DeleteSelection();
  void Insert(const QString& text);
  void MoveCaret(Position to, bool select);
  void Changed();
  void UpdateScrollRanges();
  void EnsureCaretVisible();

  std::vector<TextLine> lines_;
  Position caret_;
  Position anchor_;
  int64_t widest_ = 0;
  mutable int advances_[256] = {};  // Latin-1 advance widths, measured on first use
};
