#include "prepare/Fit.h"

#include <algorithm>
#include <optional>

#include "platform/Exception.h"

// Heights are tried with the quantiser at its quickest, on the picture
// already scaled to the largest avatar: doubling from 1, then halving the
// step, so that the largest avatar tried is at most twice the height found.
// The height found and its neighbours are then checked with the real
// avatar, which the result always is.
TFitted PrepareToFit(const TRgbaPicture& source, const TPrepareOptions& options, size_t limit, const TLineText& text,
                     const std::string& name) {
  if (source.Empty()) throw EInvalidGraphic(Said("The picture is empty"));
  const int most = options.height;
  // The tries start from the picture scaled to the largest avatar: scaling
  // a large photo costs more than making its avatar.
  const TRgbaPicture largest = ScaledToAvatar(source, options);
  std::optional<TPrepared> kept;  // the last real avatar that fitted
  auto fits = [&](int height, TQuantizing quantizing) {
    TPrepareOptions shape = options;
    shape.height = height;
    shape.quantizing = quantizing;
    TPrepared prepared = PrepareAvatar(quantizing == TQuantizing::kQuick ? largest : source, shape);
    const bool within = MeasureLines(prepared.bitmap, text).Longest() <= limit;
    if (within && quantizing == TQuantizing::kBest) kept = std::move(prepared);
    return within;
  };
  int low = 0;          // the largest height known to fit; 0 for none
  int high = most + 1;  // the least height known not to fit
  for (int height = 1; low < most; height = std::min(height * 2, most)) {
    if (!fits(height, TQuantizing::kQuick)) {
      high = height;
      break;
    }
    low = height;
  }
  while (high - low > 1) {
    const int middle = low + (high - low) / 2;
    (fits(middle, TQuantizing::kQuick) ? low : high) = middle;
  }
  // The quick quantiser's palette differs a little from the real one's.
  int chosen = std::max(low, 1);
  while (!fits(chosen, TQuantizing::kBest)) {
    if (chosen == 1) {
      throw Exception(Said("no height makes lines of at most %1 characters of %2", limit, name));
    }
    --chosen;
  }
  TFitted found{std::move(*kept), chosen};
  for (int step = 0; step < 4 && found.height < most && fits(found.height + 1, TQuantizing::kBest); ++step) {
    found = TFitted{std::move(*kept), found.height + 1};
  }
  return found;
}
