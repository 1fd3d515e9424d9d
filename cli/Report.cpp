/*
 * Puts results into words for the console: warnings go to err under the program's name, or not at
 * all when there is nothing to warn of, while a picture's report and the sink's lines go to the
 * stream the caller gives.
 */
#include "cli/Report.h"

#include <cstdio>
#include <ostream>

#include "avatar/AssOverlay.h"
#include "avatar/Position.h"
#include "workflow/AppendWords.h"

void WarnOfLongLines(TSubtitleFormat format, const TBlockLengths& lengths, std::ostream& err) {
  const TText warning = BlockLongLinesWarning(format, lengths);
  if (!warning.Empty()) err << "tressling-cli: warning: " << warning.English() << "\n";
}

void WarnOfLargeOverlay(const std::string& file, size_t bytes, std::ostream& err) {
  // Exactly kLargeOverlay bytes still bring no warning.
  if (bytes <= kLargeOverlay) return;
  err << "tressling-cli: warning: " << file << LargeOverlayWarning(bytes).English() << "\n";
}

void WarnOfShrunkOverlay(const std::string& file, const std::string& percent, std::ostream& err) {
  if (percent.empty()) return;
  err << "tressling-cli: warning: " << file << ShrunkOverlayWarning(percent).English() << "\n";
}

const char* PositionName(const std::string& code) {
  const std::optional<TPosition> position = PositionOfCode(code);
  return position ? FactsOf(*position).words : "unknown";
}

std::string HexColour(uint32_t colour) {
  // The mask drops the alpha byte, so that # with six digits and the closing null just fills key:
  // 0xFFFF00FF gives #FF00FF, where unmasked its eight digits would be cut to #FFFF00.
  char key[8];
  std::snprintf(key, sizeof key, "#%06X", colour & 0xFFFFFFu);
  return key;
}

void ReportPrepared(const TPrepared& prepared, std::ostream& report) {
  const TBitmap& bitmap = prepared.bitmap;
  report << "picture: " << bitmap.Width() << " x " << bitmap.Height() << ", " << bitmap.Format().bits_per_pixel
         << " bits per pixel, " << prepared.colours << " colours\n";
  if (prepared.transparent) {
    report << "transparent areas: key colour " << HexColour(prepared.key) << ", in the bottom-left corner\n";
  }
  if (prepared.padded) {
    report << "padded: a transparent column on the left, so that no colour of the picture vanishes\n";
  }
}

void TStreamSink::Append(std::string_view piece) { out_->write(piece.data(), static_cast<std::streamsize>(piece.size())); }

// Unlike std::endl this does not flush, so a block of many lines is not slowed at each one.
void TStreamSink::EndLine() { out_->put('\n'); }
