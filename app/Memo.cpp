/*
 * A plain text editor that measures, draws and edits its lines itself. The text lives in buffer_
 * as UTF-8, and a position is a line and a byte column; the selection runs between anchor_ and
 * caret_, which are equal when nothing is selected. An edit changes buffer_, then calls
 * TextChanged to measure and set the scroll ranges, then MoveCaret, which scrolls within those
 * ranges, so this order must be kept. Drawing and hit testing both build on Advance, so a click
 * finds the character where it was painted. An accessibility adapter translates positions to
 * UTF-16 offsets.
 */
#include "app/Memo.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>

#include <algorithm>

namespace {

// Pixels left free around the text. CaretRect and paintEvent add it and PositionAt takes it off,
// so they must agree on it.
constexpr int kMargin = 2;
// Measured positions are kept every this many bytes of a line.
constexpr size_t kCheckpoint = 4096;
// Characters a horizontal wheel notch moves the view by.
constexpr int kCharactersPerNotch = 24;
// How far an input method sees around the caret in a very long line.
constexpr size_t kSurroundingBytes = 1024;

// Decodes the UTF-8 character at text[at], moving at past it. A byte that
// starts no valid character stands for itself, so that nothing is lost.
char32_t DecodeAt(const std::string& text, size_t& at) {
  // The caller makes sure that at lies inside the text. At least this one byte is consumed, so
  // loops that decode up to the end do finish.
  const auto lead = static_cast<unsigned char>(text[at++]);
  if (lead < 0x80) return lead;
  // The lead byte tells how many bytes follow, and the mask below keeps its payload bits. For E2
  // 82 AC, extra is 2 and the mask 0x0F: the code starts as 2, becomes 0x82 and ends as 0x20AC,
  // the euro sign.
  const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  char32_t code = lead & (0x3F >> extra);
  // Stops at the end of the text or where the next character starts, so a sequence cut short does
  // not swallow its neighbour.
  for (int i = 0; i < extra && at < text.size() && !StartsCharacter(text[at]); ++i) {
    code = code << 6 | (static_cast<unsigned char>(text[at++]) & 0x3F);
  }
  return code;
}

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

std::string ToUtf8(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace

// ---- the accessibility interface for text ----

namespace {

// Offsets of the accessibility interface count UTF-16 units over the whole
// text, lines joined by one "\n".
class TMemoAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
 public:
  explicit TMemoAccessible(TMemo* memo) : QAccessibleWidget(memo, QAccessible::EditableText) {}

  // The result travels as a void pointer, so the cast to the right base has to happen here: with
  // several base classes, each interface sits at its own address within the object.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
  }
  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Value ? Memo()->Text() : QAccessibleWidget::text(kind);
  }

  // There is one selection at most, with index 0. The anchor may lie after the caret, so the two
  // are put in order first; without a selection both ends stay 0.
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    if (index != 0 || !Memo()->HasSelection()) return;
    *start = Offset(std::min(Memo()->Anchor(), Memo()->Caret()));
    *end = Offset(std::max(Memo()->Anchor(), Memo()->Caret()));
  }
  int selectionCount() const override { return Memo()->HasSelection() ? 1 : 0; }
  // With room for a single selection, adding one replaces what was selected.
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  // Collapses the selection onto the caret, which stays where it is.
  void removeSelection(int) override { setCursorPosition(cursorPosition()); }
  void setSelection(int, int start, int end) override { Memo()->Select(Position(start), Position(end)); }
  int cursorPosition() const override { return Offset(Memo()->Caret()); }
  void setCursorPosition(int position) override { Memo()->Select(Position(position), Position(position)); }
  QString text(int start, int end) const override {
    return FromUtf8(Memo()->Buffer().TextBetween(Position(start), Position(end)));
  }
  int characterCount() const override { return Offset(Memo()->Buffer().End()); }
  // CaretRect answers in viewport coordinates, while accessibility clients expect those of the
  // screen.
  QRect characterRect(int offset) const override {
    const QRect cell = Memo()->CaretRect(Position(offset));
    return QRect(Memo()->viewport()->mapToGlobal(cell.topLeft()), cell.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    return Offset(Memo()->PositionAt(Memo()->viewport()->mapFromGlobal(point)));
  }
  // Moving the caret is what scrolls here, since MoveCaret brings it into view; a selection
  // collapses on the way.
  void scrollToSubstring(int start, int) override { setCursorPosition(start); }
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return QString();
  }

  void deleteText(int start, int end) override { replaceText(start, end, QString()); }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  // Selects the range and sends non-empty text as an input method's commit, so that it takes the
  // same way through inputMethodEvent and Insert as composed text and replaces the selection
  // there.
  void replaceText(int start, int end, const QString& text) override {
    setSelection(0, start, end);
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(Memo(), &commit);
  }

 private:
  TMemo* Memo() const { return static_cast<TMemo*>(widget()); }
  static int Units(std::string_view utf8) { return static_cast<int>(FromUtf8(utf8).size()); }
  int Offset(TTextPosition position) const {
    const TTextBuffer& buffer = Memo()->Buffer();
    int64_t offset = 0;
    for (int i = 0; i < position.line; ++i) offset += Units(buffer.Line(i).text) + 1;
    offset += Units(std::string_view(buffer.Line(position.line).text).substr(0, position.column));
    return static_cast<int>(std::min<int64_t>(offset, INT32_MAX));
  }
  TTextPosition Position(int offset) const {
    const TTextBuffer& buffer = Memo()->Buffer();
    for (int i = 0; i < buffer.LineCount(); ++i) {
      const QString line = FromUtf8(buffer.Line(i).text);
      if (offset <= line.size()) return {i, static_cast<size_t>(line.left(offset).toUtf8().size())};
      offset -= static_cast<int>(line.size()) + 1;
    }
    return buffer.End();
  }
};

// Qt asks the installed factories by class name. Null for other classes lets it go on looking, and
// the name check is what justifies the cast to TMemo.
QAccessibleInterface* MemoAccessibleFactory(const QString& class_name, QObject* object) {
  if (class_name == QLatin1String("TMemo") && object != nullptr && object->isWidgetType()) {
    return new TMemoAccessible(static_cast<TMemo*>(object));
  }
  return nullptr;
}

}  // namespace

// ---- the view ----

TMemo::TMemo(QWidget* parent) : QAbstractScrollArea(parent) {
  // A static local is initialised once, so the factory is installed by the first memo and not
  // again by later ones.
  static const bool factory_installed = [] {
    QAccessible::installFactory(MemoAccessibleFactory);
    return true;
  }();
  Q_UNUSED(factory_installed);
  // The scroll bars stay hidden but still hold the view's place: the vertical value is the index
  // of the top line, the horizontal one a distance in pixels.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setBackgroundRole(QPalette::Base);
  setAttribute(Qt::WA_InputMethodEnabled, true);
  // Positions are sums of single advance widths. Kerning would make a width depend on the
  // neighbouring character, and the caret would drift from the drawn text.
  QFont plain = font();
  plain.setKerning(false);
  setFont(plain);
  Clear();
}

bool TMemo::event(QEvent* event) {
  // Shortcuts that a window's actions might claim are the box's own while it has the focus.
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) || key->matches(QKeySequence::Copy) ||
        key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Paste) || key->matches(QKeySequence::SelectAll) ||
        (key->key() == Qt::Key_Y && key->modifiers() == Qt::ControlModifier)) {
      // Accepting the override makes Qt deliver the key as an ordinary press, which keyPressEvent
      // then handles. A shortcut added there needs its place in this test too if a window's action
      // may claim it.
      event->accept();
      return true;
    }
  }
  return QAbstractScrollArea::event(event);
}

void TMemo::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) {
    // setFont brings another FontChange event, this time with kerning off, and that one does the
    // work below. Hence the return, which spares measuring twice.
    if (font().kerning()) {
      QFont plain = font();
      plain.setKerning(false);
      setFont(plain);
      return;
    }
    // Cached advances, the raw font, the checkpoints and the line widths all belong to the old
    // font. They must be dropped before TextChanged, which would otherwise reuse them; a width of
    // -1 marks a line as not measured.
    std::fill(std::begin(advances_), std::end(advances_), 0);
    raw_font_ = QRawFont();
    for (int i = 0; i < LineCount(); ++i) buffer_.Line(i).checkpoints.clear(), buffer_.Line(i).width = -1;
    TextChanged();
  }
  QAbstractScrollArea::changeEvent(event);
}

void TMemo::SetText(std::string_view utf8) {
  buffer_.SetText(utf8);
  // The old positions may lie outside the new text, so both go back to the start before anything
  // uses them.
  caret_ = anchor_ = TTextPosition{};
  horizontalScrollBar()->setValue(0);
  verticalScrollBar()->setValue(0);
  TextChanged();
}

void TMemo::SetLines(std::vector<std::string> lines) {
  buffer_.SetLines(std::move(lines));
  caret_ = anchor_ = TTextPosition{};
  horizontalScrollBar()->setValue(0);
  verticalScrollBar()->setValue(0);
  TextChanged();
}

void TMemo::Clear() { SetText({}); }

QString TMemo::Text() const { return FromUtf8(buffer_.Text()); }

QString TMemo::Line(int index) const { return FromUtf8(buffer_.Line(index).text); }

QString TMemo::SelectedText() const { return FromUtf8(buffer_.TextBetween(anchor_, caret_)); }

int TMemo::LineHeight() const { return QFontMetrics(font()).lineSpacing(); }

// Characters below 256 are measured once per font, with 0 in the table meaning not measured yet;
// others are measured at each call. The result is at least 1, so a measured entry cannot be taken
// for an empty one and x grows with each character, which the binary search in ColumnAt relies on.
int TMemo::Advance(char32_t code) const {
  if (code < 256) {
    int& cached = advances_[code];
    if (cached == 0) cached = std::max(1, QFontMetrics(font()).horizontalAdvance(QChar(code)));
    return cached;
  }
  return std::max(1, QFontMetrics(font()).horizontalAdvance(QString::fromUcs4(&code, 1)));
}

// Sums the advances over the line and notes a checkpoint, a byte column with its x, about every
// kCheckpoint bytes. A line of 10000 ASCII bytes gets them at 0, 4096 and 8192. The result is kept
// in the line, so a second call returns at once until its width is set back to -1.
void TMemo::Measure(const TTextLine& line) const {
  if (line.width >= 0) return;
  line.checkpoints.clear();
  line.checkpoints.reserve(line.text.size() / kCheckpoint + 1);
  // ASCII, all of a block's lines, is summed from a table in a tight loop.
  int ascii[0x80];
  for (char32_t code = 0; code < 0x80; ++code) ascii[code] = Advance(code);
  const std::string& text = line.text;
  int64_t x = 0;
  size_t next = 0;
  for (size_t at = 0; at < text.size();) {
    if (at >= next) {
      line.checkpoints.push_back({at, x});
      next = at + kCheckpoint;
    }
    // The fast loop must halt where the next checkpoint is due. A longer character may reach
    // across that place; the checkpoint then falls on the first character start after it, not
    // inside a character.
    const size_t stop = std::min(text.size(), next);
    while (at < stop && static_cast<unsigned char>(text[at]) < 0x80) x += ascii[static_cast<unsigned char>(text[at++])];
    if (at < stop) x += Advance(DecodeAt(text, at));
  }
  // An empty line needs a checkpoint as well: XOf and ColumnAt step back from the search result
  // and count on one at column 0 with x = 0.
  if (line.checkpoints.empty()) line.checkpoints.push_back({0, 0});
  line.width = x;
}

int64_t TMemo::LineWidth(const TTextLine& line) const {
  Measure(line);
  return line.width;
}

// Starts at the last checkpoint not after the column and adds up from there, so a far column in a
// long line costs no walk from its start: column 5000 of an ASCII line starts at 4096 and adds 904
// advances. A column past the end gives the line's full width.
int64_t TMemo::XOf(const TTextLine& line, size_t column) const {
  Measure(line);
  const auto after = std::upper_bound(line.checkpoints.begin(), line.checkpoints.end(), column,
                                      [](size_t c, const TTextLine::TCheckpoint& p) { return c < p.column; });
  // The first checkpoint has column 0, so the search cannot return the beginning and stepping back
  // by one is valid.
  const TTextLine::TCheckpoint& from = *(after - 1);
  int64_t x = from.x;
  for (size_t at = from.column; at < column && at < line.text.size();) x += Advance(DecodeAt(line.text, at));
  return x;
}

// The column whose left edge is nearest to x.
size_t TMemo::ColumnAt(const TTextLine& line, int64_t x) const {
  Measure(line);
  // Besides answering for points left of the text, this keeps a negative x from the search below,
  // which would find no checkpoint to step back to.
  if (x <= 0) return 0;
  const auto after = std::upper_bound(line.checkpoints.begin(), line.checkpoints.end(), x,
                                      [](int64_t v, const TTextLine::TCheckpoint& p) { return v < p.x; });
  const TTextLine::TCheckpoint& from = *(after - 1);
  int64_t left = from.x;
  for (size_t at = from.column; at < line.text.size();) {
    size_t next = at;
    const int advance = Advance(DecodeAt(line.text, next));
    // The middle of the character decides. With its left edge at 16 and an advance of 8, an x up
    // to 20 gives this column and 21 goes on to the next.
    if (left + advance / 2 >= x) return at;
    left += advance;
    at = next;
  }
  return line.text.size();
}

// The place of the caret in viewport coordinates, one pixel wide; it can lie outside the visible
// area. The row is counted from the vertical bar's value, the x from the horizontal one's.
QRect TMemo::CaretRect(TTextPosition position) const {
  position = buffer_.Clamp(position);
  const int row = position.line - verticalScrollBar()->value();
  const int64_t x = XOf(buffer_.Line(position.line), position.column) - horizontalScrollBar()->value() + kMargin;
  // A very long line can exceed the range of int. Half the range is the limit, so that callers can
  // still add a width or an offset without overflow.
  return QRect(static_cast<int>(std::clamp<int64_t>(x, INT32_MIN / 2, INT32_MAX / 2)), kMargin + row * LineHeight(),
               1, LineHeight());
}

TTextPosition TMemo::PositionAt(const QPoint& point) const {
  const int line = std::clamp((point.y() - kMargin) / LineHeight() + verticalScrollBar()->value(), 0, LineCount() - 1);
  const int64_t x = int64_t{point.x()} - kMargin + horizontalScrollBar()->value();
  return TTextPosition{line, ColumnAt(buffer_.Line(line), x)};
}

// The vertical range counts lines, the horizontal one pixels. A viewport 164 pixels high with
// lines of 16 shows (164 - 4) / 16 = 10 lines, so 100 lines give a range of 0 to 90. The page step
// set here also serves EnsureCaretVisible and the page keys.
void TMemo::UpdateScrollRanges() {
  const int visible_lines = std::max(1, (viewport()->height() - 2 * kMargin) / LineHeight());
  verticalScrollBar()->setRange(0, std::max(0, LineCount() - visible_lines));
  verticalScrollBar()->setPageStep(visible_lines);
  const int64_t room = viewport()->width() - 2 * kMargin;
  // The 2 extra pixels leave room for the caret after the last character of the widest line;
  // EnsureCaretVisible keeps the same 2 free.
  horizontalScrollBar()->setRange(0, static_cast<int>(std::clamp<int64_t>(widest_ - room + 2, 0, INT32_MAX)));
  horizontalScrollBar()->setPageStep(static_cast<int>(std::max<int64_t>(1, room)));
}

// After any change of the text: the widest line sets how far the view can
// scroll. Widths are kept per line, so only changed lines are measured.
void TMemo::TextChanged() {
  widest_ = 0;
  for (int i = 0; i < LineCount(); ++i) widest_ = std::max(widest_, LineWidth(buffer_.Line(i)));
  UpdateScrollRanges();
  viewport()->update();
}

void TMemo::EnsureCaretVisible() {
  QScrollBar* vertical = verticalScrollBar();
  if (caret_.line < vertical->value()) vertical->setValue(caret_.line);
  if (caret_.line >= vertical->value() + vertical->pageStep()) vertical->setValue(caret_.line - vertical->pageStep() + 1);
  QScrollBar* horizontal = horizontalScrollBar();
  const int64_t x = XOf(buffer_.Line(caret_.line), caret_.column);
  const int64_t room = viewport()->width() - 2 * kMargin;
  // Sideways the view jumps by more than needed, so that typing at the edge does not scroll at
  // each character. With 300 pixels of room and the caret at 1000, the view moves to 1000 - 300 +
  // 100 = 800 and the caret stands 200 pixels in.
  if (x < horizontal->value()) horizontal->setValue(static_cast<int>(std::max<int64_t>(0, x - room / 3)));
  if (x > horizontal->value() + room - 2) {
    horizontal->setValue(static_cast<int>(std::min<int64_t>(INT32_MAX, x - room + room / 3)));
  }
}

// Paints the rows from the top line down to the bottom of the viewport, and of each line just the
// part in view, so the cost does not grow with the length of the text. A row takes up to three
// pieces: before, inside and after the selection.
void TMemo::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const QFontMetrics metrics(font());
  const int height = LineHeight();
  const int64_t left = horizontalScrollBar()->value();
  const int room = viewport()->width();
  const TTextPosition from = std::min(anchor_, caret_), to = std::max(anchor_, caret_);
  // Without the focus the selection takes the inactive colours, so the user
  // sees which box Ctrl+C copies from.
  const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
  const QPalette& colours = palette();
  const QColor text_colour = colours.color(group, QPalette::Text);
  for (int row = 0;; ++row) {
    const int index = verticalScrollBar()->value() + row;
    const int top = kMargin + row * height;
    if (index >= LineCount() || top > viewport()->height()) break;
    const TTextLine& line = buffer_.Line(index);
    const int baseline = top + metrics.ascent();
    // The first selected line starts at the selection's column and the last one ends at it; lines
    // between are covered from end to end. Both values count only where selected_line is true.
    const size_t select_begin = index == from.line ? from.column : 0;
    const size_t select_end = index == to.line ? to.column : line.text.size();
    const bool selected_line = HasSelection() && index >= from.line && index <= to.line;
    // A line break inside the selection shows as a little highlight after the text.
    if (selected_line && index != to.line) {
      const int64_t end_x = LineWidth(line) - left + kMargin;
      if (end_x < room) {
        painter.fillRect(QRect(static_cast<int>(std::max<int64_t>(end_x, 0)), top, metrics.averageCharWidth(), height),
                         colours.brush(group, QPalette::Highlight));
      }
    }
    // The characters in view: before, inside and after the selection.
    size_t begin = ColumnAt(line, left);
    // ColumnAt picks the nearest edge, which can lie to the right of the view's left side: 5
    // pixels into a character 8 wide, it returns the one after. Going back one character keeps the
    // half-visible one painted.
    if (begin > 0) begin = buffer_.PreviousCharacter({index, begin}).column;
    const int64_t begin_x = XOf(line, begin) - left + kMargin;
    size_t end = begin;
    for (int64_t x = begin_x; end < line.text.size() && x < room;) x += Advance(DecodeAt(line.text, end));
    // Without a selection the middle piece is empty and sits at the end, so the first piece covers
    // everything in view. Clamping to begin and end keeps a selection that reaches beyond the view
    // from being drawn there.
    const size_t inside_begin = selected_line ? std::clamp(select_begin, begin, end) : end;
    const size_t inside_end = selected_line ? std::clamp(select_end, begin, end) : end;
    const int64_t inside_x = XOf(line, inside_begin) - left + kMargin;
    const int64_t after_x = XOf(line, inside_end) - left + kMargin;
    // The highlight is filled before the characters are drawn, or it would cover them.
    if (inside_end > inside_begin) {
      painter.fillRect(QRect(static_cast<int>(inside_x), top, static_cast<int>(after_x - inside_x), height),
                       colours.brush(group, QPalette::Highlight));
    }
    DrawCharacters(painter, line, begin, inside_begin, begin_x, baseline, text_colour);
    DrawCharacters(painter, line, inside_begin, inside_end, inside_x, baseline,
                   colours.color(group, QPalette::HighlightedText));
    DrawCharacters(painter, line, inside_end, end, after_x, baseline, text_colour);
    if (index == caret_.line && hasFocus()) {
      const QRect caret = CaretRect(caret_);
      if (!preedit_.isEmpty()) {
        // What the input method composes, underlined at the caret.
        painter.setPen(text_colour);
        // The composed text is not in the buffer yet, so it is painted over the line and the
        // characters after the caret do not move aside.
        painter.drawText(QPoint(caret.x(), baseline), preedit_);
        const int width = metrics.horizontalAdvance(preedit_);
        painter.drawLine(caret.x(), baseline + 1, caret.x() + width, baseline + 1);
      }
      if (caret_shown_) painter.fillRect(caret, text_colour);
    }
  }
  if (hasFocus()) {  // the focus frame
    painter.setPen(colours.color(QPalette::Active, QPalette::Highlight));
    // With a pen one pixel wide, drawRect reaches one pixel past the width and height it is given;
    // without the -1 the right and bottom edges would fall outside the viewport.
    painter.drawRect(viewport()->rect().adjusted(0, 0, -1, -1));
  }
}

// Draws the characters of line from one column to another, the first with
// its left edge at x, each where its advance width puts it: as one run of
// glyphs where the font has them all, else one character at a time, so that
// the system's fallback fonts can draw what this font lacks.
void TMemo::DrawCharacters(QPainter& painter, const TTextLine& line, size_t from, size_t to, int64_t x,
                           int baseline, const QColor& colour) const {
  if (from >= to) return;
  painter.setPen(colour);
  const QString text = FromUtf8(std::string_view(line.text).substr(from, to - from));
  // Made at the first drawing after a change of font, since changeEvent leaves an invalid one
  // behind.
  if (!raw_font_.isValid()) raw_font_ = QRawFont::fromFont(font());
  QList<quint32> glyphs = raw_font_.glyphIndexesForString(text);
  // Glyph 0 stands for a character the font lacks. Equal sizes mean one glyph per UTF-16 unit,
  // which the loop below needs to pair positions with glyphs; a character outside the basic plane
  // takes two units, so its text goes the slower way.
  const bool whole = glyphs.size() == text.size() && std::find(glyphs.begin(), glyphs.end(), 0u) == glyphs.end();
  if (whole) {
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    int64_t at = 0;
    for (const QChar c : text) {
      positions.append(QPointF(static_cast<qreal>(at), 0));
      at += Advance(c.unicode());
    }
    QGlyphRun run;
    run.setRawFont(raw_font_);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.drawGlyphRun(QPointF(static_cast<qreal>(x), baseline), run);
    return;
  }
  // Each character gets its own x from Advance, as in a glyph run, so a fallback font's different
  // widths do not shift the characters that follow.
  for (size_t at = from; at < to;) {
    const char32_t code = DecodeAt(line.text, at);
    painter.drawText(QPoint(static_cast<int>(x), baseline), QString::fromUcs4(&code, 1));
    x += Advance(code);
  }
}

void TMemo::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // Lines do not wrap, so a new size changes the scroll ranges but no measured width.
  UpdateScrollRanges();
}

// Shows the caret at once, so that it stays visible while it is being moved, and starts the timer
// anew. The flash time covers one showing and one hiding, hence the half: 1000 gives a change
// every 500 ms. Zero or less means no blinking, and the caret then stays on.
void TMemo::RestartBlinking() {
  caret_shown_ = true;
  const int flash = QApplication::cursorFlashTime();
  if (hasFocus() && flash > 0) {
    blink_.start(flash / 2, this);
  } else {
    blink_.stop();
  }
}

void TMemo::timerEvent(QTimerEvent* event) {
  if (event->timerId() == blink_.timerId()) {
    caret_shown_ = !caret_shown_;
    viewport()->update();
  } else if (event->timerId() == drag_scroll_.timerId()) {
    // Repeats the last drag point. The view has scrolled since, so the same point now means a
    // place further on, and the caret and the scrolling advance together.
    DragTo(drag_point_);
  } else {
    QAbstractScrollArea::timerEvent(event);
  }
}

void TMemo::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  RestartBlinking();
  viewport()->update();
}

void TMemo::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  blink_.stop();
  viewport()->update();
}

void TMemo::SelectionChanged() {
  // Selecting sets the X11 primary selection, where the system has one.
  QClipboard* clipboard = QApplication::clipboard();
  if (HasSelection() && clipboard->supportsSelection()) clipboard->setText(SelectedText(), QClipboard::Selection);
}

// The keys, the mouse and the edits move the caret through here. The target may be out of range,
// as it is clamped first. With select the anchor stays and the selection stretches or shrinks;
// otherwise the anchor follows and the selection is gone. After a change of the text, TextChanged
// has to come first, because scrolling to the caret needs the new ranges.
void TMemo::MoveCaret(TTextPosition to, bool select) {
  const bool had_selection = HasSelection();
  caret_ = buffer_.Clamp(to);
  if (!select) anchor_ = caret_;
  EnsureCaretVisible();
  RestartBlinking();
  if (HasSelection() || had_selection) SelectionChanged();
  viewport()->update();
  if (QAccessible::isActive()) {
    QAccessibleTextCursorEvent moved(this, 0);
    QAccessible::updateAccessibility(&moved);
  }
}

// Sets the anchor directly and lets MoveCaret do the rest; passing true there is what keeps the
// anchor.
void TMemo::Select(TTextPosition anchor, TTextPosition caret) {
  anchor_ = buffer_.Clamp(anchor);
  MoveCaret(caret, true);
}

// Replaces whatever lies between anchor and caret, in one step for the buffer. With no selection
// this inserts at the caret, and with an empty text it deletes the selection, which Cut,
// DeleteSelected and the delete keys use.
void TMemo::Insert(std::string_view text, TEditKind kind) {
  const TTextPosition end = buffer_.Replace(anchor_, caret_, text, kind);
  TextChanged();
  MoveCaret(end, false);
}

void TMemo::Undo() {
  if (!buffer_.CanUndo()) return;
  // The buffer says where the caret belongs after the step. The text is measured again before the
  // caret goes there, as in Insert.
  const TTextPosition at = buffer_.Undo();
  TextChanged();
  MoveCaret(at, false);
}

void TMemo::Redo() {
  if (!buffer_.CanRedo()) return;
  const TTextPosition at = buffer_.Redo();
  TextChanged();
  MoveCaret(at, false);
}

void TMemo::Copy() const {
  if (HasSelection()) QApplication::clipboard()->setText(SelectedText());
}

void TMemo::Cut() {
  if (!HasSelection()) return;
  // Copying comes first, because the deletion below leaves no selection to copy.
  Copy();
  Insert({});
}

void TMemo::Paste() {
  QString text = QApplication::clipboard()->text();
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // An empty clipboard must not reach Insert, where an empty text would delete the selection.
  if (!text.isEmpty()) Insert(ToUtf8(text));
}

void TMemo::DeleteSelected() {
  if (HasSelection()) Insert({});
}

// The caret ends up at the end of the text, so the view scrolls there.
void TMemo::SelectAll() { Select({}, buffer_.End()); }

namespace {

// Qt's own words for its edit boxes' menu, so that Qt's translations apply
// as in its edit boxes. The context is named apart, so that the window's
// own translations do not gather these words.
QString QtEditText(const char* text) {
  static const char kQtEditContext[] = "QWidgetTextControl";
  return QCoreApplication::translate(kQtEditContext, text);
}

}  // namespace

// The memo is the menu's parent, so a menu nobody deletes lives until the memo goes. What is
// enabled reflects the selection, the undo state and the clipboard at the time of the call, so a
// new menu is needed each time one is shown.
QMenu* TMemo::CreateStandardContextMenu() {
  auto* menu = new QMenu(this);
  auto add = [&](const char* text, QKeySequence::StandardKey key, bool enabled, void (TMemo::*action)()) {
    QAction* item = menu->addAction(QtEditText(text), this, action);
    item->setShortcut(key);
    item->setEnabled(enabled);
    return item;
  };
  const bool clipboard_text = !QApplication::clipboard()->text().isEmpty();
  add("&Undo", QKeySequence::Undo, buffer_.CanUndo(), &TMemo::Undo)->setObjectName(QStringLiteral("edit-undo"));
  add("&Redo", QKeySequence::Redo, buffer_.CanRedo(), &TMemo::Redo)->setObjectName(QStringLiteral("edit-redo"));
  menu->addSeparator();
  add("Cu&t", QKeySequence::Cut, HasSelection(), &TMemo::Cut)->setObjectName(QStringLiteral("edit-cut"));
  // Copy is a const method and does not fit the pointer type that add takes, so this item is set
  // up by hand.
  QAction* copy = menu->addAction(QtEditText("&Copy"), this, [this] { Copy(); });
  copy->setShortcut(QKeySequence::Copy);
  copy->setEnabled(HasSelection());
  copy->setObjectName(QStringLiteral("edit-copy"));
  add("&Paste", QKeySequence::Paste, clipboard_text, &TMemo::Paste)->setObjectName(QStringLiteral("edit-paste"));
  QAction* remove = menu->addAction(QtEditText("Delete"), this, &TMemo::DeleteSelected);
  remove->setEnabled(HasSelection());
  remove->setObjectName(QStringLiteral("edit-delete"));
  menu->addSeparator();
  add("Select All", QKeySequence::SelectAll, buffer_.End() != TTextPosition{}, &TMemo::SelectAll)
      ->setObjectName(QStringLiteral("select-all"));
  if (!extra_actions_.empty()) {
    menu->addSeparator();
    // Adding an existing action to a menu does not hand over its ownership, so the same actions
    // can appear in one menu after another.
    for (QAction* action : extra_actions_) menu->addAction(action);
  }
  return menu;
}

void TMemo::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = CreateStandardContextMenu();
  // popup returns while the menu is still open, so the menu cannot be deleted here and does it
  // itself when closed.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void TMemo::keyPressEvent(QKeyEvent* event) {
  // The context menu from the keyboard: the Menu key or Shift+F10, at the caret.
  if (event->key() == Qt::Key_Menu ||
      (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
    const QRect caret = CaretRect(caret_);
    // Carries the caret's lower end in viewport and in screen coordinates; the menu opens at the
    // latter, just below the line.
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, caret.bottomLeft(),
                           viewport()->mapToGlobal(caret.bottomLeft()), event->modifiers());
    contextMenuEvent(&menu);
    return;
  }
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  const bool control = event->modifiers() & Qt::ControlModifier;
  const TTextLine& line = buffer_.Line(caret_.line);
  const int page = std::max(1, verticalScrollBar()->pageStep());
  // The standard shortcuts are tested before the plain keys, since they depend on the platform's
  // bindings and may use keys that the switch below would take otherwise.
  if (event->matches(QKeySequence::Undo)) return Undo();
  if (event->matches(QKeySequence::Redo) || (event->key() == Qt::Key_Y && event->modifiers() == Qt::ControlModifier)) {
    return Redo();
  }
  if (event->matches(QKeySequence::SelectAll)) return SelectAll();
  if (event->matches(QKeySequence::Copy)) return Copy();
  if (event->matches(QKeySequence::Cut)) return Cut();
  if (event->matches(QKeySequence::Paste)) return Paste();
  switch (event->key()) {
    case Qt::Key_Left:
      // A plain arrow key with a selection drops it and goes to its edge on that side, without
      // moving a character further.
      if (HasSelection() && !shift && !control) return MoveCaret(std::min(anchor_, caret_), false);
      return MoveCaret(control ? buffer_.PreviousWord(caret_) : buffer_.PreviousCharacter(caret_), shift);
    case Qt::Key_Right:
      if (HasSelection() && !shift && !control) return MoveCaret(std::max(anchor_, caret_), false);
      return MoveCaret(control ? buffer_.NextWord(caret_) : buffer_.NextCharacter(caret_), shift);
    // The target may lie above the first line or past the end of a shorter one. MoveCaret clamps
    // it, so the vertical keys need no checks of their own.
    case Qt::Key_Up: return MoveCaret({caret_.line - 1, caret_.column}, shift);
    case Qt::Key_Down: return MoveCaret({caret_.line + 1, caret_.column}, shift);
    case Qt::Key_PageUp: return MoveCaret({caret_.line - page, caret_.column}, shift);
    case Qt::Key_PageDown: return MoveCaret({caret_.line + page, caret_.column}, shift);
    case Qt::Key_Home: return MoveCaret(control ? TTextPosition{} : TTextPosition{caret_.line, 0}, shift);
    case Qt::Key_End:
      return MoveCaret(control ? buffer_.End() : TTextPosition{caret_.line, line.text.size()}, shift);
    case Qt::Key_Backspace:
      // With nothing selected, the anchor is moved back over a character or a word first; the
      // deletion is then the same as for a selection.
      if (!HasSelection()) anchor_ = control ? buffer_.PreviousWord(caret_) : buffer_.PreviousCharacter(caret_);
      return Insert({});
    case Qt::Key_Delete:
      if (!HasSelection()) anchor_ = control ? buffer_.NextWord(caret_) : buffer_.NextCharacter(caret_);
      return Insert({});
    case Qt::Key_Return:
    case Qt::Key_Enter: return Insert("\n");
    default: break;
  }
  const QString text = event->text();
  // Keys such as Escape also carry a text, but not a printable one, and go to the base class. The
  // kind tells the buffer that this was typed.
  if (!text.isEmpty() && !control && text[0].isPrint()) return Insert(ToUtf8(text), TEditKind::kTyping);
  QAbstractScrollArea::keyPressEvent(event);
}

void TMemo::mousePressEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (event->button() == Qt::MiddleButton) {
    // The X11 way: paste the primary selection where the mouse is.
    QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard->supportsSelection()) return;
    QString text = clipboard->text(QClipboard::Selection);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Moving the caret first drops the selection, so the text is inserted at the mouse and
    // replaces nothing.
    MoveCaret(PositionAt(point), false);
    if (!text.isEmpty()) Insert(ToUtf8(text));
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  // Qt reports no triple click, so a press counts as one when it follows a double click soon
  // enough and close enough. -1 means no double click is pending, and resetting it below makes a
  // fourth press an ordinary one.
  const bool triple = double_click_time_ >= 0 &&
                      QDateTime::currentMSecsSinceEpoch() - double_click_time_ < QApplication::doubleClickInterval() &&
                      (point - double_click_point_).manhattanLength() < QApplication::startDragDistance();
  double_click_time_ = -1;
  if (triple) {
    const TTextPosition at = PositionAt(point);
    // The selection runs to the start of the next line, so it takes in the line break. The last
    // line has none after it and is selected to its end.
    const TTextPosition line_end = at.line + 1 < LineCount() ? TTextPosition{at.line + 1, 0}
                                                             : TTextPosition{at.line, buffer_.Line(at.line).text.size()};
    return Select({at.line, 0}, line_end);
  }
  MoveCaret(PositionAt(point), event->modifiers() & Qt::ShiftModifier);
}

void TMemo::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mouseDoubleClickEvent(event);
  const QPoint point = event->position().toPoint();
  const auto [begin, end] = buffer_.WordAt(PositionAt(point));
  Select(begin, end);
  // Remembered for mousePressEvent, which recognises a third click by it.
  double_click_time_ = QDateTime::currentMSecsSinceEpoch();
  double_click_point_ = point;
}

// Called by mouse moves and by the timer alike. The anchor stays where the press put it, so the
// selection grows from there.
void TMemo::DragTo(const QPoint& point) {
  MoveCaret(PositionAt(point), true);
  // Past the edge the view goes on scrolling while the mouse is held still.
  if (viewport()->rect().contains(point)) {
    drag_scroll_.stop();
  } else if (!drag_scroll_.isActive()) {
    // Started only when idle: mouse moves arriving faster than every 50 ms would otherwise keep
    // putting the timer off.
    drag_scroll_.start(50, this);
  }
}

void TMemo::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  // Kept in a member, because the drag timer goes on using it when no further move arrives.
  drag_point_ = event->position().toPoint();
  // Beyond the sides, the caret goes a little further each time.
  const QRect inside = viewport()->rect();
  if (drag_point_.x() < inside.left()) drag_point_.rx() -= QFontMetrics(font()).averageCharWidth();
  if (drag_point_.x() > inside.right()) drag_point_.rx() += QFontMetrics(font()).averageCharWidth();
  DragTo(drag_point_);
}

void TMemo::mouseReleaseEvent(QMouseEvent* event) {
  drag_scroll_.stop();
  event->accept();
}

void TMemo::wheelEvent(QWheelEvent* event) {
  // The delta counts 120 for one notch of an ordinary wheel, hence the divisions by 120 below.
  QPoint notches = event->angleDelta();
  // Shift turns the ordinary wheel sideways.
  if (event->modifiers() & Qt::ShiftModifier && notches.x() == 0) notches = QPoint(notches.y(), 0);
  if (notches.x() != 0) {
    const int step = kCharactersPerNotch * QFontMetrics(font()).averageCharWidth();
    QScrollBar* horizontal = horizontalScrollBar();
    // One notch with characters 7 pixels wide moves the view by 24 * 7 = 168 pixels. The product
    // is taken in 64 bits so that it cannot overflow.
    horizontal->setValue(horizontal->value() - static_cast<int>(int64_t{notches.x()} * step / 120));
  }
  if (notches.y() != 0) {
    QScrollBar* vertical = verticalScrollBar();
    // A positive delta means the wheel turned away from the user and lowers the top line. With 3
    // lines per notch, -120 adds 3.
    vertical->setValue(vertical->value() - notches.y() * QApplication::wheelScrollLines() / 120);
  }
  viewport()->update();
  event->accept();
}

void TMemo::inputMethodEvent(QInputMethodEvent* event) {
  if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
    // Committed text replaces the selection, as typed text does.
    Insert(ToUtf8(event->commitString()), TEditKind::kTyping);
  }
  // An empty string arrives when composing ends or is given up, and clears what paintEvent shows
  // at the caret.
  preedit_ = event->preeditString();
  viewport()->update();
  event->accept();
}

QVariant TMemo::inputMethodQuery(Qt::InputMethodQuery query) const {
  // An input method sees the text around the caret, not a whole long line.
  const std::string& text = buffer_.Line(caret_.line).text;
  // The excerpt reaches 1024 bytes to either side of the caret, widened to whole characters so
  // that decoding does not start or end inside one.
  size_t begin = caret_.column > kSurroundingBytes ? caret_.column - kSurroundingBytes : 0;
  while (begin > 0 && !StartsCharacter(text[begin])) --begin;
  size_t end = std::min(text.size(), caret_.column + kSurroundingBytes);
  while (end < text.size() && !StartsCharacter(text[end])) ++end;
  const std::string_view line(text);
  switch (query) {
    case Qt::ImEnabled: return true;
    case Qt::ImCursorRectangle: {
      const QRect caret = CaretRect(caret_);
      // The caret is known in viewport coordinates, but the question is put to the widget, so it
      // is mapped.
      return QRect(viewport()->mapTo(this, caret.topLeft()), caret.size());
    }
    case Qt::ImFont: return font();
    case Qt::ImSurroundingText: return FromUtf8(line.substr(begin, end - begin));
    // Counted in UTF-16 units from the start of the excerpt, as it has to match ImSurroundingText.
    // At column 5000 of a long ASCII line, begin is 3976 and the answer is 1024.
    case Qt::ImCursorPosition:
      return static_cast<int>(FromUtf8(line.substr(begin, caret_.column - begin)).size());
    case Qt::ImAnchorPosition: {
      // An anchor on another line lies outside the excerpt, so the caret's own position is given,
      // which reads as no selection.
      if (anchor_.line != caret_.line) return static_cast<int>(FromUtf8(line.substr(begin, caret_.column - begin)).size());
      // On the same line the anchor can still be further away than the excerpt reaches; it is then
      // reported at the excerpt's edge.
      const size_t anchor = std::clamp(anchor_.column, begin, end);
      return static_cast<int>(FromUtf8(line.substr(begin, anchor - begin)).size());
    }
    case Qt::ImCurrentSelection: return SelectedText();
    case Qt::ImHints: return static_cast<int>(Qt::ImhMultiLine);
    default: return QAbstractScrollArea::inputMethodQuery(query);
  }
}
