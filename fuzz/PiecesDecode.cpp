/*
 * Runs the reader over the film until an empty piece, marked kLast, ends it; piece must be above
 * zero, or the first is already empty.
 */
#include "fuzz/PiecesDecode.h"

#include <algorithm>
#include <string>

TDecodedAvatar DecodeInPieces(std::string_view film, size_t piece) {
  TAvatarLinesReader reader("film");
  std::string held;
  for (size_t at = 0;; at += piece) {
    // at may pass the end, where substr would throw: 10 bytes in fours end at 12.
    const std::string_view next = film.substr(std::min(at, film.size()), piece);
    held += next;
    held.erase(0, reader.Take(held, next.empty() ? TPiece::kLast : TPiece::kMore));
    if (next.empty()) return reader.Finish();
  }
}
