#include "app/Memo.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int kMargin = 2;

}  // namespace

TMemo::TMemo(QWidget* parent) : QAbstractScrollArea(parent) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setBackgroundRole(QPalette::Base);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  QFont plain = font();
  plain.setKerning(false);
  setFont(plain);
  Clear();
}

void TMemo::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) {
    if (font().kerning()) {
      QFont plain = font();
      plain.setKerning(false);
      setFont(plain);
      return;
    }
    std::fill(std::begin(advances_), std::end(advances_), 0);
    for (TextLine& line : lines_) line.checkpoints.clear(), line.width = -1;
    Changed();
  }
  QAbstractScrollArea::changeEvent(event);
}

void TMemo::SetText(std::string_view utf8) {
  lines_.clear();
  size_t start = 0;
  for (;;) {
    const size_t end = utf8.find('\n', start);
    const std::string_view piece = utf8.substr(start, end == std::string_view::npos ? end : end - start);
    lines_.push_back(TextLine{QString::fromUtf8(piece.data(), static_cast<qsizetype>(piece.size())), {}, -1});
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  caret_ = anchor_ = Position{};
  horizontalScrollBar()->setValue(0);
  verticalScrollBar()->setValue(0);
  Changed();
}

void TMemo::Clear() { SetText({}); }

QString TMemo::Text() const {
  qsizetype total = 0;
  for (const TextLine& line : lines_) total += line.text.size() + 1;
  QString text;
  text.reserve(total);
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (i > 0) text += QLatin1Char('\n');
    text += lines_[i].text;
  }
  return text;
}

QString TMemo::SelectedText() const {
  const Position from = std::min(anchor_, caret_), to = std::max(anchor_, caret_);
  if (from.line == to.line) return lines_[static_cast<size_t>(from.line)].text.mid(from.column, to.column - from.column);
  QString text = lines_[static_cast<size_t>(from.line)].text.mid(from.column);
  for (int i = from.line + 1; i < to.line; ++i) text += QLatin1Char('\n') + lines_[static_cast<size_t>(i)].text;
  return text + QLatin1Char('\n') + lines_[static_cast<size_t>(to.line)].text.left(to.column);
}

int TMemo::LineHeight() const { return QFontMetrics(font()).lineSpacing(); }

int TMemo::Advance(QChar c) const {
  const char16_t code = c.unicode();
  if (code < 256) {
    int& cached = advances_[code];
    if (cached == 0) cached = std::max(1, QFontMetrics(font()).horizontalAdvance(c));
    return cached;
  }
  return std::max(1, QFontMetrics(font()).horizontalAdvance(c));
}

void TMemo::Checkpoints(const TextLine& line) const {
  if (!line.checkpoints.empty()) return;
  line.checkpoints.reserve(static_cast<size_t>(line.text.size() / kCheckpoint + 1));
  int64_t x = 0;
  for (qsizetype i = 0; i < line.text.size(); ++i) {
    if (i % kCheckpoint == 0) line.checkpoints.push_back(x);
    x += Advance(line.text[i]);
  }
  if (line.text.isEmpty()) line.checkpoints.push_back(0);
  line.width = x;
}

int64_t TMemo::LineWidth(const TextLine& line) const {
  if (line.width < 0) Checkpoints(line);
  return line.width;
}

int64_t TMemo::XOf(const TextLine& line, qsizetype column) const {
  Checkpoints(line);
  const qsizetype from = column / kCheckpoint * kCheckpoint;
  int64_t x = line.checkpoints[static_cast<size_t>(from / kCheckpoint)];
  for (qsizetype i = from; i < column; ++i) x += Advance(line.text[i]);
  return x;
}

// The column whose left edge is nearest to x.
qsizetype TMemo::ColumnAt(const TextLine& line, int64_t x) const {
  Checkpoints(line);
  if (x <= 0) return 0;
  const auto block = std::upper_bound(line.checkpoints.begin(), line.checkpoints.end(), x) - line.checkpoints.begin() - 1;
  qsizetype column = static_cast<qsizetype>(block) * kCheckpoint;
  int64_t at = line.checkpoints[static_cast<size_t>(block)];
  while (column < line.text.size()) {
    const int advance = Advance(line.text[column]);
    if (at + advance / 2 >= x) break;
    at += advance;
    ++column;
  }
  return column;
}

TMemo::Position TMemo::PositionAt(const QPoint& point) const {
  const int line = std::clamp((point.y() - kMargin) / LineHeight() + verticalScrollBar()->value(), 0,
                              LineCount() - 1);
  const int64_t x = point.x() - kMargin + horizontalScrollBar()->value();
  return Position{line, ColumnAt(lines_[static_cast<size_t>(line)], x)};
}

void TMemo::UpdateScrollRanges() {
  const int visible_lines = std::max(1, (viewport()->height() - 2 * kMargin) / LineHeight());
  verticalScrollBar()->setRange(0, std::max(0, LineCount() - visible_lines));
  verticalScrollBar()->setPageStep(visible_lines);
  const int64_t room = viewport()->width() - 2 * kMargin;
  horizontalScrollBar()->setRange(0, static_cast<int>(std::clamp<int64_t>(widest_ - room + 2, 0, INT32_MAX)));
  horizontalScrollBar()->setPageStep(static_cast<int>(std::max<int64_t>(1, room)));
}

// After any change of the text: the widest line sets how far the view can
// scroll. Widths are cached per line, so only changed lines are measured.
void TMemo::Changed() {
  widest_ = 0;
  for (const TextLine& line : lines_) widest_ = std::max(widest_, LineWidth(line));
  UpdateScrollRanges();
  viewport()->update();
}

void TMemo::EnsureCaretVisible() {
  QScrollBar* vertical = verticalScrollBar();
  if (caret_.line < vertical->value()) vertical->setValue(caret_.line);
  if (caret_.line >= vertical->value() + vertical->pageStep()) vertical->setValue(caret_.line - vertical->pageStep() + 1);
  QScrollBar* horizontal = horizontalScrollBar();
  const int64_t x = XOf(lines_[static_cast<size_t>(caret_.line)], caret_.column);
  const int64_t room = viewport()->width() - 2 * kMargin;
  if (x < horizontal->value()) horizontal->setValue(static_cast<int>(std::max<int64_t>(0, x - room / 3)));
  if (x > horizontal->value() + room - 2) horizontal->setValue(static_cast<int>(std::min<int64_t>(INT32_MAX, x - room + room / 3)));
}

void TMemo::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const QFontMetrics metrics(font());
  const int height = LineHeight();
  const int64_t left = horizontalScrollBar()->value();
  const int room = viewport()->width();
  const Position from = std::min(anchor_, caret_), to = std::max(anchor_, caret_);
  const QPalette& colours = palette();
  for (int row = 0;; ++row) {
    const int index = verticalScrollBar()->value() + row;
    const int top = kMargin + row * height;
    if (index >= LineCount() || top > viewport()->height()) break;
    const TextLine& line = lines_[static_cast<size_t>(index)];
    // The characters in view, from the one at the left edge.
    const qsizetype at_left = ColumnAt(line, left);
    const qsizetype first = at_left > 0 ? at_left - 1 : 0;
    qsizetype last = first;
    const int64_t first_x = XOf(line, first);
    for (int64_t x = first_x; last < line.text.size() && x - left < room;) x += Advance(line.text[last++]);
    const int baseline = top + metrics.ascent();
    painter.setPen(colours.color(QPalette::Text));
    painter.drawText(static_cast<int>(first_x - left) + kMargin, baseline, line.text.mid(first, last - first));
    // The selected part of the line drawn again over its highlight; a line
    // break inside the selection shows as a little highlight after the text.
    if (HasSelection() && index >= from.line && index <= to.line) {
      const qsizetype begin = std::max(first, index == from.line ? from.column : 0);
      const qsizetype end = std::min(last, index == to.line ? to.column : line.text.size());
      const int64_t begin_x = XOf(line, begin) - left + kMargin;
      int64_t end_x = XOf(line, end) - left + kMargin;
      if (index != to.line && end == line.text.size()) end_x += metrics.averageCharWidth();
      if (end_x > begin_x) {
        painter.fillRect(QRect(static_cast<int>(begin_x), top, static_cast<int>(end_x - begin_x), height),
                         colours.highlight());
        painter.setPen(colours.color(QPalette::HighlightedText));
        painter.drawText(static_cast<int>(begin_x), baseline, line.text.mid(begin, end - begin));
      }
    }
    if (hasFocus() && index == caret_.line) {
      const int caret_x = static_cast<int>(XOf(line, caret_.column) - left) + kMargin;
      painter.fillRect(QRect(caret_x, top, 1, height), colours.color(QPalette::Text));
    }
  }
}

void TMemo::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollRanges();
}

void TMemo::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update();
}

void TMemo::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

void TMemo::MoveCaret(Position to, bool select) {
  to.line = std::clamp(to.line, 0, LineCount() - 1);
  to.column = std::clamp<qsizetype>(to.column, 0, lines_[static_cast<size_t>(to.line)].text.size());
  caret_ = to;
  if (!select) anchor_ = caret_;
  EnsureCaretVisible();
  viewport()->update();
}

void TMemo::DeleteSelection() {
  if (!HasSelection()) return;
  const Position from = std::min(anchor_, caret_), to = std::max(anchor_, caret_);
  TextLine& first = lines_[static_cast<size_t>(from.line)];
  first.text = first.text.left(from.column) + lines_[static_cast<size_t>(to.line)].text.mid(to.column);
  first.checkpoints.clear();
  first.width = -1;
  lines_.erase(lines_.begin() + from.line + 1, lines_.begin() + to.line + 1);
  caret_ = anchor_ = from;
}

void TMemo::Insert(const QString& text) {
  DeleteSelection();
  const QStringList pieces = text.split(QLatin1Char('\n'));
  TextLine& line = lines_[static_cast<size_t>(caret_.line)];
  const QString rest = line.text.mid(caret_.column);
  line.text = line.text.left(caret_.column) + pieces.front();
  line.checkpoints.clear();
  line.width = -1;
  Position end{caret_.line, line.text.size()};
  for (qsizetype i = 1; i < pieces.size(); ++i) {
    lines_.insert(lines_.begin() + end.line + 1, TextLine{pieces[i], {}, -1});
    end = Position{end.line + 1, pieces[i].size()};
  }
  TextLine& last = lines_[static_cast<size_t>(end.line)];
  last.text += rest;
  last.checkpoints.clear();
  last.width = -1;
  Changed();
  MoveCaret(end, false);
}

void TMemo::keyPressEvent(QKeyEvent* event) {
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  const bool control = event->modifiers() & Qt::ControlModifier;
  const TextLine& line = lines_[static_cast<size_t>(caret_.line)];
  const int page = std::max(1, verticalScrollBar()->pageStep());
  if (event->matches(QKeySequence::SelectAll)) {
    anchor_ = Position{};
    caret_ = Position{LineCount() - 1, lines_.back().text.size()};
    viewport()->update();
    return;
  }
  if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut)) {
    if (HasSelection()) QApplication::clipboard()->setText(SelectedText());
    if (event->matches(QKeySequence::Cut) && HasSelection()) {
      DeleteSelection();
      Changed();
      MoveCaret(caret_, false);
    }
    return;
  }
  if (event->matches(QKeySequence::Paste)) {
    QString text = QApplication::clipboard()->text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Insert(text);
    return;
  }
  switch (event->key()) {
    case Qt::Key_Left:
      if (caret_.column > 0) MoveCaret({caret_.line, caret_.column - 1}, shift);
      else if (caret_.line > 0) MoveCaret({caret_.line - 1, lines_[static_cast<size_t>(caret_.line - 1)].text.size()}, shift);
      return;
    case Qt::Key_Right:
      if (caret_.column < line.text.size()) MoveCaret({caret_.line, caret_.column + 1}, shift);
      else if (caret_.line + 1 < LineCount()) MoveCaret({caret_.line + 1, 0}, shift);
      return;
    case Qt::Key_Up: MoveCaret({caret_.line - 1, caret_.column}, shift); return;
    case Qt::Key_Down: MoveCaret({caret_.line + 1, caret_.column}, shift); return;
    case Qt::Key_PageUp: MoveCaret({caret_.line - page, caret_.column}, shift); return;
    case Qt::Key_PageDown: MoveCaret({caret_.line + page, caret_.column}, shift); return;
    case Qt::Key_Home: MoveCaret(control ? Position{} : Position{caret_.line, 0}, shift); return;
    case Qt::Key_End:
      MoveCaret(control ? Position{LineCount() - 1, lines_.back().text.size()} : Position{caret_.line, line.text.size()}, shift);
      return;
    case Qt::Key_Backspace:
      if (!HasSelection()) {
        if (caret_.column > 0) anchor_ = Position{caret_.line, caret_.column - 1};
        else if (caret_.line > 0) anchor_ = Position{caret_.line - 1, lines_[static_cast<size_t>(caret_.line - 1)].text.size()};
      }
      Insert(QString());
      return;
    case Qt::Key_Delete:
      if (!HasSelection()) {
        if (caret_.column < line.text.size()) anchor_ = Position{caret_.line, caret_.column + 1};
        else if (caret_.line + 1 < LineCount()) anchor_ = Position{caret_.line + 1, 0};
      }
      Insert(QString());
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter: Insert(QStringLiteral("\n")); return;
    default: break;
  }
  const QString text = event->text();
  if (!text.isEmpty() && !control && text[0].isPrint()) {
    Insert(text);
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

void TMemo::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  MoveCaret(PositionAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void TMemo::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) MoveCaret(PositionAt(event->position().toPoint()), true);
}
