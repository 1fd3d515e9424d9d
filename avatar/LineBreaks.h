// Line breaks in a large text, found 16 bytes at a time. A film holds
// millions of short lines: a search per line for each break character
// costs more than reading the whole film, these run at the speed of memory.
#pragma once

#include <cstddef>

// The first '\n' or '\r' in [from, end); end when there is none.
const char* FindLineBreak(const char* from, const char* end);

// How many lines end in [begin, end), as a line reader ends them: at each
// "\r\n", lone '\r' and lone '\n'. A '\r' just before end counts as an end
// of its own.
size_t CountLineEnds(const char* begin, const char* end);

// The first line start in (from, end) (just after a '\n' or '\r') whose
// bytes begin with the first three of a mark, "{99" or "23:", or end when
// there is none. Only the bytes after the break are looked at, at most
// three, and never at or beyond end.
const char* FindMarkedLineStart(const char* from, const char* end);
