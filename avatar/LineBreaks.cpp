#include "avatar/LineBreaks.h"

#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool IsBreak(char c) { return c == '\n' || c == '\r'; }

bool MarkedAfter(const char* p) {
  return (p[0] == '{' && p[1] == '9' && p[2] == '9') || (p[0] == '2' && p[1] == '3' && p[2] == ':');
}

#if defined(__SSE2__)
__m128i Load(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
__m128i Equal(__m128i bytes, char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); }
unsigned Mask(__m128i lanes) { return static_cast<unsigned>(_mm_movemask_epi8(lanes)); }
#endif

}  // namespace

const char* FindLineBreak(const char* from, const char* end) {
#if defined(__SSE2__)
  for (; end - from >= 16; from += 16) {
    const __m128i bytes = Load(from);
    const unsigned mask = Mask(_mm_or_si128(Equal(bytes, '\n'), Equal(bytes, '\r')));
    if (mask != 0) return from + std::countr_zero(mask);
  }
#endif
  while (from < end && !IsBreak(*from)) ++from;
  return from;
}

size_t CountLineEnds(const char* begin, const char* end) {
  size_t lines = 0;
  const char* p = begin;
#if defined(__SSE2__)
  // Each lane counts up to 255 ends before the lanes are summed: one
  // '\n' for every "\n" and every lone "\r", a "\r\n" counted by its '\n'.
  // The block's next byte is read too, so the loop stops 17 bytes short.
  while (end - p >= 17) {
    __m128i counts = _mm_setzero_si128();
    for (int round = 0; round < 255 && end - p >= 17; ++round, p += 16) {
      const __m128i bytes = Load(p), next = Load(p + 1);
      const __m128i newline = Equal(bytes, '\n');
      const __m128i lone_carriage = _mm_andnot_si128(Equal(next, '\n'), Equal(bytes, '\r'));
      counts = _mm_sub_epi8(counts, _mm_or_si128(newline, lone_carriage));
    }
    const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    lines += static_cast<size_t>(_mm_cvtsi128_si32(sums)) + static_cast<size_t>(_mm_extract_epi16(sums, 4));
  }
#endif
  for (; p < end; ++p) lines += *p == '\n' || (*p == '\r' && (p + 1 == end || p[1] != '\n'));
  return lines;
}

const char* FindMarkedLineStart(const char* from, const char* end) {
  const char* p = from;
#if defined(__SSE2__)
  // A break at p and the mark's three bytes after it: four loads a block,
  // so the loop stops 19 bytes short.
  for (; end - p >= 19; p += 16) {
    const __m128i breaks = _mm_or_si128(Equal(Load(p), '\n'), Equal(Load(p), '\r'));
    const __m128i first = Load(p + 1), second = Load(p + 2), third = Load(p + 3);
    const __m128i frames = _mm_and_si128(Equal(first, '{'), _mm_and_si128(Equal(second, '9'), Equal(third, '9')));
    const __m128i times = _mm_and_si128(Equal(first, '2'), _mm_and_si128(Equal(second, '3'), Equal(third, ':')));
    const unsigned mask = Mask(_mm_and_si128(breaks, _mm_or_si128(frames, times)));
    if (mask != 0) return p + std::countr_zero(mask) + 1;
  }
#endif
  for (; end - p >= 4; ++p) {
    if (IsBreak(*p) && MarkedAfter(p + 1)) return p + 1;
  }
  return end;
}
