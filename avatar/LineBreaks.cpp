#include "avatar/LineBreaks.h"

#include <bit>
#include <cstdint>
#include <cstring>

// How the searches run, chosen when the file is built (TRESSLING_LINE_SCAN
// names one, for the tests of each): on x86 over blocks of bytes held in the
// compiler's vectors, written once and built twice, for the SSE2 every such
// processor has, in 16 bytes, and for AVX2, in 32, chosen when the
// processor runs it; elsewhere (the page's WebAssembly has no vectors) with
// the C library's byte searches, which read a word at a time.
#define TRESSLING_SCAN_WIDE 1
#define TRESSLING_SCAN_NARROW 2
#define TRESSLING_SCAN_BYTES 3
#if !defined(TRESSLING_LINE_SCAN)
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define TRESSLING_LINE_SCAN TRESSLING_SCAN_WIDE
#else
#define TRESSLING_LINE_SCAN TRESSLING_SCAN_BYTES
#endif
#endif

namespace {

// The first four bytes of either mark at p (four bytes are there to read).
bool MarkedAfter(const char* p) { return std::memcmp(p, "{999", 4) == 0 || std::memcmp(p, "23:5", 4) == 0; }

#if TRESSLING_LINE_SCAN != TRESSLING_SCAN_BYTES

bool IsBreak(char c) { return c == '\n' || c == '\r'; }

template <int kWidth>
struct TBlock {
  // Lanes compare to 0 or -1 (all bits set).
  typedef signed char type __attribute__((vector_size(kWidth)));
};

// The kWidth bytes at p. (Returned by reference: a vector wider than the
// baseline's registers would change the ABI of a function returning it.)
template <int kWidth>
[[gnu::always_inline]] inline void Load(typename TBlock<kWidth>::type& block, const char* p) {
  std::memcpy(&block, p, kWidth);
}

// The same bytes as pairs, each pair of bytes a lane.
template <int kWidth>
struct TPairs {
  typedef short type __attribute__((vector_size(kWidth)));
};

// The lane of two bytes, as a block of pairs holds them.
constexpr short Pair(const char (&bytes)[3]) {
  const unsigned first = static_cast<unsigned char>(bytes[0]), second = static_cast<unsigned char>(bytes[1]);
  return static_cast<short>(std::endian::native == std::endian::little ? first | second << 8 : first << 8 | second);
}

// Whether any lane of a comparison's result is set.
template <int kWidth, class TLanes = typename TBlock<kWidth>::type>
[[gnu::always_inline]] inline bool Any(const TLanes& lanes) {
  uint64_t words[kWidth / 8];
  std::memcpy(words, &lanes, kWidth);
  uint64_t any = 0;
  for (const uint64_t word : words) any |= word;
  return any != 0;
}

// The sum of the lanes, each a count of at most 255.
template <int kWidth>
[[gnu::always_inline]] inline size_t SumLanes(const typename TBlock<kWidth>::type& counts) {
  uint64_t words[kWidth / 8];
  std::memcpy(words, &counts, kWidth);
  size_t sum = 0;
  for (const uint64_t word : words) {
    const uint64_t pairs = (word & 0x00FF00FF00FF00FF) + (word >> 8 & 0x00FF00FF00FF00FF);
    sum += (pairs * 0x0001000100010001) >> 48;
  }
  return sum;
}

template <int kWidth>
[[gnu::always_inline]] inline const char* FindBreakIn(const char* from, const char* end) {
  for (; end - from >= kWidth; from += kWidth) {
    typename TBlock<kWidth>::type block;
    Load<kWidth>(block, from);
    if (Any<kWidth>((block == '\n') | (block == '\r'))) break;
  }
  while (from < end && !IsBreak(*from)) ++from;
  return from;
}

// The line ends in [p, end), a byte at a time.
size_t CountEndsAfter(const char* p, const char* end) {
  size_t lines = 0;
  for (; p < end; ++p) lines += *p == '\n' || (*p == '\r' && (p + 1 == end || p[1] != '\n'));
  return lines;
}

// A lane counts every '\n' and every lone '\r': a "\r\n" is counted by its '\n'.
template <int kWidth>
[[gnu::always_inline]] inline void CountEnds(typename TBlock<kWidth>::type& counts,
                                             const typename TBlock<kWidth>::type& bytes,
                                             const typename TBlock<kWidth>::type& next) {
  counts -= (bytes == '\n') | ((bytes == '\r') & ~(next == '\n'));
}

// What a run of blocks tallies: nothing; the '\n' alone (while no '\r' is
// among them, as in most files); or every line end.
enum class TTallied { kNothing, kNewlines, kEnds };

// A run's tally, in lanes: each lane counts at most 255 blocks.
template <int kWidth>
struct TRun {
  typename TBlock<kWidth>::type ends = {}, zeros = {}, carriages = {};
  bool marked = false;  // the run stopped at a block that holds a marked line start
};

// Whether the block at p holds a marked line start: a break and a mark's
// first four bytes after it. The loads reach four bytes past the block.
template <int kWidth>
[[gnu::always_inline]] inline bool MarkedIn(const char* p) {
  using TLanes = typename TBlock<kWidth>::type;
  TLanes bytes, first, second, third, fourth;
  Load<kWidth>(bytes, p);
  Load<kWidth>(first, p + 1);
  Load<kWidth>(second, p + 2);
  Load<kWidth>(third, p + 3);
  Load<kWidth>(fourth, p + 4);
  const TLanes frames = (first == '{') & (second == '9') & (third == '9') & (fourth == '9');
  const TLanes time = (first == '2') & (second == '3') & (third == ':') & (fourth == '5');
  return Any<kWidth>(((bytes == '\n') | (bytes == '\r')) & (frames | time));
}

// Runs through at most 255 blocks from p on, as far as the first that
// holds a marked line start, tallying each block passed. Most blocks are
// told apart by one look at the pairs of bytes from p + 3 on: after a
// break at b, "{999" puts "99" at both b + 2 and b + 3, "23:5" puts "3:"
// and ":5" there, and one of the two is a pair of that look. The loads
// reach four bytes past the block, so the run stops that far short of end.
template <int kWidth, TTallied kTallied>
[[gnu::always_inline]] inline const char* RunToMarked(const char* p, const char* end, TRun<kWidth>& run) {
  using TLanes = typename TBlock<kWidth>::type;
  constexpr short nines = Pair("99"), three = Pair("3:"), five = Pair(":5");
  for (int round = 0; round < 255 && end - p >= kWidth + 4; ++round, p += kWidth) {
    typename TPairs<kWidth>::type pairs;
    std::memcpy(&pairs, p + 3, kWidth);
    if (Any<kWidth>((pairs == nines) | (pairs == three) | (pairs == five)) && MarkedIn<kWidth>(p)) {
      run.marked = true;
      return p;
    }
    if constexpr (kTallied == TTallied::kNothing) continue;
    TLanes bytes;
    Load<kWidth>(bytes, p);
    run.zeros |= bytes == 0;
    if constexpr (kTallied == TTallied::kNewlines) {
      run.ends -= bytes == '\n';
      run.carriages |= bytes == '\r';
    }
    if constexpr (kTallied == TTallied::kEnds) {
      TLanes next;
      Load<kWidth>(next, p + 1);
      CountEnds<kWidth>(run.ends, bytes, next);
    }
  }
  return p;
}

// FindMarkedLineStart over blocks of kWidth bytes.
template <int kWidth>
[[gnu::always_inline]] inline const char* FindMarkedIn(const char* p, const char* end, TLineTally* tally) {
  TTallied tallied = tally ? TTallied::kNewlines : TTallied::kNothing;
  bool marked = false;
  while (!marked && end - p >= kWidth + 4) {
    TRun<kWidth> run;
    const char* const start = p;
    if (tallied == TTallied::kNothing) {
      p = RunToMarked<kWidth, TTallied::kNothing>(p, end, run);
    } else if (tallied == TTallied::kNewlines) {
      p = RunToMarked<kWidth, TTallied::kNewlines>(p, end, run);
      // A '\r' seen: the run is counted again, every line end, and so is
      // the rest of the text.
      if (Any<kWidth>(run.carriages)) tallied = TTallied::kEnds;
    }
    if (tallied == TTallied::kEnds) {
      run = {};
      p = RunToMarked<kWidth, TTallied::kEnds>(start, end, run);
    }
    marked = run.marked;
    if (tally) {
      tally->line_ends += SumLanes<kWidth>(run.ends);
      tally->zero = tally->zero || Any<kWidth>(run.zeros);
    }
  }
  // The block that holds one, or the last bytes, a byte at a time.
  const char* found = end;
  const char* const rest = p;
  for (; found == end && end - p >= 5; ++p) {
    if (IsBreak(*p) && MarkedAfter(p + 1)) found = p + 1;
  }
  if (tally) {
    tally->line_ends += CountEndsAfter(rest, found);
    tally->zero = tally->zero || std::memchr(rest, 0, found - rest) != nullptr;
  }
  return found;
}

#if TRESSLING_LINE_SCAN == TRESSLING_SCAN_WIDE
[[gnu::target("avx2")]] const char* FindBreakWide(const char* from, const char* end) {
  return FindBreakIn<32>(from, end);
}
[[gnu::target("avx2")]] const char* FindMarkedWide(const char* from, const char* end, TLineTally* tally) {
  return FindMarkedIn<32>(from, end, tally);
}

const bool kWide = __builtin_cpu_supports("avx2");
#endif

#else

// The next '\n' or '\r' in [from, end), found by the byte searches: the
// '\r' looked for only as far as the '\n', and both in stretches that
// double from about a line's length, so that a file of lines ended by '\r'
// alone is not searched to its end for a '\n' at every line.
const char* FindBreakByBytes(const char* from, const char* end) {
  for (size_t stretch = 256; from < end; from += stretch, stretch *= 2) {
    const char* const stop = end - from > static_cast<ptrdiff_t>(stretch) ? from + stretch : end;
    const auto* newline = static_cast<const char*>(std::memchr(from, '\n', stop - from));
    const char* const bound = newline ? newline : stop;
    const auto* carriage = static_cast<const char*>(std::memchr(from, '\r', bound - from));
    if (carriage || newline) return carriage ? carriage : newline;
    if (stop == end) break;
  }
  return end;
}

// A line start at p marked as FindMarkedLineStart finds them.
bool MarkedStart(const char* p, const char* end) { return end - p >= 4 && MarkedAfter(p); }

// FindMarkedLineStart by the byte searches: from break to break.
const char* FindMarkedByBytes(const char* from, const char* end, TLineTally* tally) {
  const char* found = end;
  size_t ends = 0;
  for (const char* p = from; p < end;) {
    const char* const at = FindBreakByBytes(p, end);
    if (at == end) break;
    ends += *at == '\n' || at + 1 == end || at[1] != '\n';
    p = at + 1;
    if (MarkedStart(p, end)) {
      found = p;
      break;
    }
  }
  if (tally) {
    tally->line_ends += ends;
    tally->zero = tally->zero || std::memchr(from, 0, found - from) != nullptr;
  }
  return found;
}

#endif

}  // namespace

const char* FindLineBreak(const char* from, const char* end) {
#if TRESSLING_LINE_SCAN == TRESSLING_SCAN_WIDE
  if (kWide) return FindBreakWide(from, end);
#endif
#if TRESSLING_LINE_SCAN == TRESSLING_SCAN_BYTES
  return FindBreakByBytes(from, end);
#else
  return FindBreakIn<16>(from, end);
#endif
}

const char* FindMarkedLineStart(const char* from, const char* end, TLineTally* tally) {
#if TRESSLING_LINE_SCAN == TRESSLING_SCAN_WIDE
  if (kWide) return FindMarkedWide(from, end, tally);
#endif
#if TRESSLING_LINE_SCAN == TRESSLING_SCAN_BYTES
  return FindMarkedByBytes(from, end, tally);
#else
  return FindMarkedIn<16>(from, end, tally);
#endif
}
