// A multi-line edit box that stays quick with very long lines.
//
// The blocks of a large picture hold lines of millions of characters. A
// general text widget lays out and shapes whole lines, which takes minutes
// for such blocks and cannot scroll past a few million characters; this one
// keeps its text in a TTextBuffer and draws only the characters in view,
// each at the place its advance widths give (kerning off, so that widths
// add up), so the caret, the selection and the mouse meet the characters
// exactly. It wraps no line and shows no scroll bars: the view follows the
// caret, the keys and the mouse wheel.
//
// What users expect of an edit box: typing and the editing keys, Ctrl with
// the arrows to move by word, selection by Shift, the mouse (double-click a
// word, triple-click a line, drag past the edge to scroll on), undo and redo
// (Ctrl+Z, Ctrl+Shift+Z, Ctrl+Y), the clipboard and the X11 primary
// selection (middle-click pastes it), a context menu with the standard
// actions, a blinking caret, a focus frame, input methods and the
// accessibility interface for text.
#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QRawFont>
#include <QString>

#include <string>
#include <string_view>
#include <vector>

#include "app/TextBuffer.h"

class QMenu;
class QPainter;

class TMemo : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit TMemo(QWidget* parent = nullptr);

  // Replaces every line with those of text (UTF-8, lines separated by "\n");
  // the undo history starts afresh.
  void SetText(std::string_view utf8);
  void SetLines(std::vector<std::string> lines);
  void Clear();
  // The lines joined by "\n".
  QString Text() const;
  int LineCount() const { return buffer_.LineCount(); }
  QString Line(int index) const;
  const TTextBuffer& Buffer() const { return buffer_; }
  QString SelectedText() const;
  bool HasSelection() const { return anchor_ != caret_; }

  // The edit actions, as the keys and the context menu run them.
  void Undo();
  void Redo();
  void Cut();
  void Copy() const;
  void Paste();
  void DeleteSelected();
  void SelectAll();

  // The context menu: Undo, Redo, Cut, Copy, Paste, Delete, Select All,
  // enabled as they apply, in the words and with the shortcuts of Qt's own
  // edit boxes, then the actions added here. The caller owns the menu.
  QMenu* CreateStandardContextMenu();
  void AddContextAction(QAction* action) { extra_actions_.push_back(action); }

  // The rectangle of the character cell at a position, in viewport
  // coordinates: where the caret stands before it.
  QRect CaretRect(TTextPosition position) const;
  TTextPosition Caret() const { return caret_; }
  TTextPosition Anchor() const { return anchor_; }
  // Selects from anchor to caret (the same for no selection); the view follows the caret.
  void Select(TTextPosition anchor, TTextPosition caret);
  TTextPosition PositionAt(const QPoint& viewport_point) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void timerEvent(QTimerEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool event(QEvent* event) override;

 private:
  int Advance(char32_t code) const;
  void Measure(const TTextLine& line) const;
  int64_t LineWidth(const TTextLine& line) const;
  int64_t XOf(const TTextLine& line, size_t column) const;
  size_t ColumnAt(const TTextLine& line, int64_t x) const;
  int LineHeight() const;
  void DrawCharacters(QPainter& painter, const TTextLine& line, size_t from, size_t to, int64_t x, int baseline,
                      const QColor& colour) const;

  // Replaces the selection with text (UTF-8) as one undoable edit.
  void Insert(std::string_view text, TEditKind kind = TEditKind::kOther);
  void MoveCaret(TTextPosition to, bool select);
  void SelectionChanged();
  void TextChanged();
  void UpdateScrollRanges();
  void EnsureCaretVisible();
  void RestartBlinking();
  void DragTo(const QPoint& viewport_point);

  TTextBuffer buffer_;
  TTextPosition caret_;
  TTextPosition anchor_;
  int64_t widest_ = 0;
  mutable int advances_[256] = {};  // Latin-1 advance widths, measured on first use
  mutable QRawFont raw_font_;        // the font's glyphs, for drawing runs at our positions

  QString preedit_;  // what an input method is composing, shown at the caret
  bool caret_shown_ = true;
  QBasicTimer blink_;
  QBasicTimer drag_scroll_;  // keeps a drag going while the mouse is past the edge
  QPoint drag_point_;
  // A press soon after a double-click at the same place selects the line.
  qint64 double_click_time_ = -1;
  QPoint double_click_point_;
  std::vector<QAction*> extra_actions_;
};
