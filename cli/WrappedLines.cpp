/*
 * Gathers output in line_ a character at a time and passes it on at each newline, or unfinished
 * through Release.
 */
#include "cli/WrappedLines.h"

#include "cli/HelpText.h"

TWrappedLines::TWrappedLines(std::ostream& out, std::optional<int> columns)
    : std::ostream(nullptr), buffer_(out, columns) {
  // The base is built before buffer_, so it starts with none; setting it here also clears the bad
  // state that caused.
  rdbuf(&buffer_);
}

TWrappedLines::~TWrappedLines() { buffer_.Release(); }

void TWrappedLines::TBuffer::Release() {
  out_ << line_;
  out_.flush();
  line_.clear();
}

TWrappedLines::TBuffer::int_type TWrappedLines::TBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  line_ += traits_type::to_char_type(c);
  if (line_.back() == '\n') {
    out_ << (columns_ ? WrapHelp(line_, *columns_) : line_);
    line_.clear();
  }
  return c;
}

// Without a carriage return, an unfinished line stays held through a flush, to be wrapped once
// whole.
int TWrappedLines::TBuffer::sync() {
  // A line redrawn in place starts with a carriage return: it goes out now.
  if (line_.find('\r') != std::string::npos) Release();
  out_.flush();
  return out_ ? 0 : -1;
}
