#include "avatar/LineEncoding.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// "00", "01", ... "FF": one table look-up per byte.
constexpr std::array<char, 512> MakeHexPairs() {
  std::array<char, 512> pairs{};
  constexpr char kDigits[] = "0123456789ABCDEF";
  for (int i = 0; i < 256; ++i) {
    pairs[2 * i] = kDigits[i >> 4];
    pairs[2 * i + 1] = kDigits[i & 15];
  }
  return pairs;
}
constexpr std::array<char, 512> kHexPairs = MakeHexPairs();

// The digits of a line go out in pieces of this many bytes' worth, spelled
// into a small buffer that stays in the cache.
constexpr size_t kPieceBytes = 16384;

#ifdef __SSE2__
// Spells 16 bytes as 32 digits at once: each nibble n becomes '0' + n, and 7
// more ('A' - '0' - 10) where n > 9; the high and low digits are then
// interleaved. Twice the speed of the table on large archives.
void SpellSixteen(const uint8_t* bytes, char* out) {
  const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  const __m128i nibble = _mm_set1_epi8(0x0F);
  const auto digits = [](__m128i n) {
    const __m128i letters = _mm_and_si128(_mm_cmpgt_epi8(n, _mm_set1_epi8(9)), _mm_set1_epi8(7));
    return _mm_add_epi8(_mm_add_epi8(n, _mm_set1_epi8('0')), letters);
  };
  const __m128i high = digits(_mm_and_si128(_mm_srli_epi16(in, 4), nibble));
  const __m128i low = digits(_mm_and_si128(in, nibble));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(high, low));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_unpackhi_epi8(high, low));
}
#endif

// Spells bytes as two digits each into out.
void Spell(std::span<const uint8_t> bytes, char* out) {
  size_t i = 0;
#ifdef __SSE2__
  for (; i + 16 <= bytes.size(); i += 16) SpellSixteen(bytes.data() + i, out + 2 * i);
#endif
  for (; i < bytes.size(); ++i) std::memcpy(out + 2 * i, &kHexPairs[2 * bytes[i]], 2);
}

void AppendHex(TLineSink& sink, std::span<const uint8_t> bytes) {
  char digits[2 * kPieceBytes];
  while (!bytes.empty()) {
    const size_t count = std::min(bytes.size(), kPieceBytes);
    Spell(bytes.first(count), digits);
    sink.Append(std::string_view(digits, 2 * count));
    bytes = bytes.subspan(count);
  }
}

void Line(TLineSink& block, std::string_view prefix, std::span<const uint8_t> bytes) {
  block.BeginLine(prefix.size() + 2 * bytes.size());
  block.Append(prefix);
  AppendHex(block, bytes);
  block.EndLine();
}

class PairWriter {
 public:
  PairWriter(std::string_view frames, std::string_view time, std::string_view position,
             TLineSink& frame_block, TLineSink& time_block)
      : frames_(frames), time_(time), position_(position), frame_block_(frame_block),
        time_block_(time_block) {}

  void Add(bool first, uint64_t number, std::span<const uint8_t> bytes) {
    const std::string n = first ? "0" : std::to_string(number);
    std::string prefix = "{99999" + n + "}{99999" + n + "}";
    if (first) prefix.append(frames_).append("{").append(position_).append("}");
    Line(frame_block_, prefix.append("|"), bytes);

    prefix = "23:59:5" + n + ":";
    if (first) prefix.append("{").append(time_).append("}{").append(position_).append("}");
    Line(time_block_, prefix.append("|"), bytes);
  }

 private:
  std::string_view frames_, time_, position_;
  TLineSink& frame_block_;
  TLineSink& time_block_;
};

}  // namespace

void AppendHexDigits(std::string& out, std::span<const uint8_t> bytes) {
  const size_t at = out.size();
  out.resize(at + 2 * bytes.size());
  Spell(bytes, out.data() + at);
}

void EncodeLines(std::span<const uint8_t> archive, std::string_view frames, std::string_view time,
                 std::string_view position, TLineSink& frame_block, TLineSink& time_block) {
  const uint64_t size = archive.size();
  // The chunk length is a 32-bit signed count of the 64-bit size; archives
  // this program can make stay far below its limit.
  const auto chunk = static_cast<int32_t>(size / 9);
  PairWriter writer(frames, time, position, frame_block, time_block);

  // A countdown from c that fires each time it reaches zero: every c bytes
  // when c > 0; never when c = 0 (it only goes below zero).
  uint64_t number = 0;
  uint64_t at = 0;
  if (chunk > 0) {
    for (; size - at >= static_cast<uint64_t>(chunk); at += static_cast<uint64_t>(chunk)) {
      writer.Add(number == 0, number, archive.subspan(at, static_cast<size_t>(chunk)));
      ++number;
    }
  }
  writer.Add(false, number, archive.subspan(at));
}
