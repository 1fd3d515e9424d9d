/*
 * Holds the text as lines, at least one, and changes ranges of it through one primitive, Apply.
 * Replace clamps and orders its positions, records in the history what goes and what comes, then
 * calls Apply; Undo and Redo call Apply again with the recorded strings. done_ divides the history
 * into edits in effect and edits that can be redone. SetText and SetLines bypass this and drop the
 * history. The movement methods clamp first, so a position left over from a longer text still
 * lands inside.
 */
#include "app/TextBuffer.h"

#include <algorithm>
#include <utility>

namespace {

// Bytes from 0x80 up count as word bytes, so a byte-by-byte scan for a word's edge cannot stop
// inside a multi-byte character.
bool IsWordByte(char byte) {
  const auto c = static_cast<unsigned char>(byte);
  return c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

}  // namespace

TTextBuffer::TTextBuffer() { SetText({}); }

void TTextBuffer::SetText(std::string_view utf8) {
  std::vector<std::string> lines;
  for (size_t start = 0;;) {
    // A trailing break leaves an empty last line: "a\n" gives "a" and "". Empty text gives one
    // empty line.
    const size_t end = utf8.find('\n', start);
    lines.emplace_back(utf8.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  SetLines(std::move(lines));
}

void TTextBuffer::SetLines(std::vector<std::string> lines) {
  lines_.clear();
  lines_.reserve(std::max<size_t>(1, lines.size()));
  // No checkpoints and a width of -1 mean not measured yet.
  for (std::string& line : lines) lines_.push_back(TTextLine{std::move(line), {}, -1});
  if (lines_.empty()) lines_.emplace_back();
  history_.clear();
  done_ = 0;
}

std::string TTextBuffer::Text() const { return TextBetween({}, End()); }

std::string TTextBuffer::TextBetween(TTextPosition from, TTextPosition to) const {
  from = Clamp(from), to = Clamp(to);
  if (to < from) std::swap(from, to);
  const std::string& first = lines_[static_cast<size_t>(from.line)].text;
  if (from.line == to.line) return first.substr(from.column, to.column - from.column);
  size_t size = first.size() - from.column + to.column;
  // Counts one byte for each break and the middle lines whole; the ends are counted above. From
  // {0,1} to {2,2} in "abc", "de", "fgh": 2 + 2, then 1 + 2, then 1, makes 8 for "bc\nde\nfg".
  for (int i = from.line + 1; i <= to.line; ++i) size += 1 + (i < to.line ? lines_[static_cast<size_t>(i)].text.size() : 0);
  std::string text;
  text.reserve(size);
  text.append(first, from.column);
  for (int i = from.line + 1; i < to.line; ++i) (text += '\n') += lines_[static_cast<size_t>(i)].text;
  text += '\n';
  text.append(lines_[static_cast<size_t>(to.line)].text, 0, to.column);
  return text;
}

TTextPosition TTextBuffer::End() const { return {LineCount() - 1, lines_.back().text.size()}; }

TTextPosition TTextBuffer::Clamp(TTextPosition position) const {
  position.line = std::clamp(position.line, 0, LineCount() - 1);
  const std::string& text = lines_[static_cast<size_t>(position.line)].text;
  position.column = std::min(position.column, text.size());
  // The end of the line is a valid place and is not read. Column 1 inside a two-byte character
  // goes back to 0.
  while (position.column > 0 && position.column < text.size() && !StartsCharacter(text[position.column])) {
    --position.column;
  }
  return position;
}

// Works from the text alone, not the lines: from {2,5}, "ab" ends at {2,7} and "ab\ncd" at {3,2}.
TTextPosition TTextBuffer::EndOf(TTextPosition from, std::string_view text) const {
  const size_t last_break = text.rfind('\n');
  if (last_break == std::string_view::npos) return {from.line, from.column + text.size()};
  return {from.line + static_cast<int>(std::count(text.begin(), text.end(), '\n')), text.size() - last_break - 1};
}

// Needs from and to clamped and in order, and leaves the history alone.
TTextPosition TTextBuffer::Apply(TTextPosition from, TTextPosition to, std::string_view text) {
  TTextLine& first = lines_[static_cast<size_t>(from.line)];
  // Copied before anything is cut, as to may be on the line shortened next or on one that is
  // erased.
  const std::string rest = lines_[static_cast<size_t>(to.line)].text.substr(to.column);
  first.text.resize(from.column);
  first.checkpoints.clear();
  first.width = -1;
  lines_.erase(lines_.begin() + from.line + 1, lines_.begin() + to.line + 1);
  size_t start = 0;
  int line = from.line;
  for (;;) {
    const size_t end = text.find('\n', start);
    const std::string_view piece = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (line == from.line) {
      first.text.append(piece);
    } else {
      // Inserting may move the lines in memory, so the reference first is not used from here on.
      lines_.insert(lines_.begin() + line, TTextLine{std::string(piece), {}, -1});
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
    ++line;
  }
  TTextLine& last = lines_[static_cast<size_t>(line)];
  // Taken before the rest is joined on, so that it marks the end of the inserted text.
  const TTextPosition after{line, last.text.size()};
  last.text += rest;
  last.checkpoints.clear();
  last.width = -1;
  return after;
}

TTextPosition TTextBuffer::Replace(TTextPosition from, TTextPosition to, std::string_view text, TEditKind kind) {
  from = Clamp(from), to = Clamp(to);
  if (to < from) std::swap(from, to);
  std::string removed = TextBetween(from, to);
  if (removed.empty() && text.empty()) return from;
  // A new edit discards the undone ones, whose positions fit only the text they were made in.
  history_.resize(done_);
  // Typing joins the typing just before it when it goes on where that ended.
  if (kind == TEditKind::kTyping && removed.empty() && !history_.empty()) {
    TEdit& previous = history_.back();
    // Text with a break starts its own step, but typing that follows can join that step. A joined
    // edit leaves done_ as it is.
    if (previous.kind == TEditKind::kTyping && EndOf(previous.from, previous.inserted) == from &&
        text.find('\n') == std::string_view::npos) {
      previous.inserted += text;
      return Apply(from, to, text);
    }
  }
  history_.push_back(TEdit{from, std::move(removed), std::string(text), kind});
  ++done_;
  return Apply(from, to, text);
}

// Recorded positions hold because edits are undone strictly last first. With nothing to undo, the
// text stays and the result is its start.
TTextPosition TTextBuffer::Undo() {
  if (!CanUndo()) return {};
  const TEdit& edit = history_[--done_];
  return Apply(edit.from, EndOf(edit.from, edit.inserted), edit.removed);
}

TTextPosition TTextBuffer::Redo() {
  if (!CanRedo()) return {};
  const TEdit& edit = history_[done_++];
  return Apply(edit.from, EndOf(edit.from, edit.removed), edit.inserted);
}

TTextPosition TTextBuffer::NextCharacter(TTextPosition position) const {
  position = Clamp(position);
  const std::string& text = lines_[static_cast<size_t>(position.line)].text;
  // A line break counts as one character; at the end of the text the position stays.
  if (position.column == text.size()) {
    return position.line + 1 < LineCount() ? TTextPosition{position.line + 1, 0} : position;
  }
  do ++position.column;
  while (position.column < text.size() && !StartsCharacter(text[position.column]));
  return position;
}

TTextPosition TTextBuffer::PreviousCharacter(TTextPosition position) const {
  position = Clamp(position);
  if (position.column == 0) {
    return position.line > 0 ? TTextPosition{position.line - 1, lines_[static_cast<size_t>(position.line - 1)].text.size()}
                             : position;
  }
  const std::string& text = lines_[static_cast<size_t>(position.line)].text;
  do --position.column;
  while (position.column > 0 && !StartsCharacter(text[position.column]));
  return position;
}

// In "foo, bar" column 0 goes to 5, past the word and then what separates it. The scan stops at
// the line's end; only a call made from there crosses to the next line.
TTextPosition TTextBuffer::NextWord(TTextPosition position) const {
  position = Clamp(position);
  const std::string& text = lines_[static_cast<size_t>(position.line)].text;
  if (position.column == text.size()) return NextCharacter(position);
  size_t at = position.column;
  while (at < text.size() && IsWordByte(text[at])) ++at;
  while (at < text.size() && !IsWordByte(text[at])) ++at;
  return {position.line, at};
}

// Mirrors NextWord: in "foo, bar" column 8 goes to 5, then to 0.
TTextPosition TTextBuffer::PreviousWord(TTextPosition position) const {
  position = Clamp(position);
  if (position.column == 0) return PreviousCharacter(position);
  const std::string& text = lines_[static_cast<size_t>(position.line)].text;
  size_t at = position.column;
  while (at > 0 && !IsWordByte(text[at - 1])) --at;
  while (at > 0 && IsWordByte(text[at - 1])) --at;
  return {position.line, at};
}

std::pair<TTextPosition, TTextPosition> TTextBuffer::WordAt(TTextPosition position) const {
  position = Clamp(position);
  const std::string& text = lines_[static_cast<size_t>(position.line)].text;
  if (text.empty()) return {position, position};
  // At the line's end the last byte decides. It may be inside a character, but begin still moves
  // back over that character's other bytes, which are word bytes too.
  size_t at = std::min(position.column, text.size() - 1);
  const bool word = IsWordByte(text[at]);
  size_t begin = at, end = at;
  while (begin > 0 && IsWordByte(text[begin - 1]) == word) --begin;
  while (end < text.size() && IsWordByte(text[end]) == word) ++end;
  return {{position.line, begin}, {position.line, end}};
}
