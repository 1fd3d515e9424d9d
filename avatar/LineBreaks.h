// Line breaks in a large text, found a block of 16 or 32 bytes at a time. A
// film holds millions of short lines: a search per line for each break
// character costs more than reading the whole film, these run at about the
// speed of reading it.
#pragma once

#include <cstddef>

// The first '\n' or '\r' in [from, end); end when there is none.
const char* FindLineBreak(const char* from, const char* end);

// What FindMarkedLineStart sees on its way, when asked.
struct TLineTally {
  // The lines that end, as a line reader ends them: at each "\r\n", lone
  // '\r' and lone '\n' (a '\r' as the last byte seen counts as an end).
  size_t line_ends = 0;
  bool zero = false;  // a zero byte seen
};

// The first line start in (from, end) (just after a '\n' or '\r') whose
// bytes begin with the first four of a mark, "{999" or "23:5", or end when
// there is none. Only the bytes after the break are looked at, at most
// four, and never at or beyond end. When tally is given, the bytes in
// [from, the start found) are added to it.
const char* FindMarkedLineStart(const char* from, const char* end, TLineTally* tally = nullptr);
