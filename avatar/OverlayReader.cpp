/*
 * Turns a script that carries the overlay back into the picture it draws. The lines are walked
 * once: each dialogue line of ours is parsed and checked alone, then compared with the first,
 * which sets the size, key and display settings. Rectangles are painted onto one pixel buffer in
 * script order, while comment lines are set aside until the events have given the size and key to
 * hold them to. For traced shapes the picture comes from those comment lines instead of the
 * buffer. Damage is reported by throwing, so no partial picture is returned.
 */
#include "avatar/OverlayReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <optional>
#include <vector>

#include "archive/ArchiveReader.h"
#include "avatar/AssOverlay.h"
#include "avatar/AssScript.h"
#include "avatar/OverlayCover.h"
#include "avatar/OverlayEvents.h"
#include "avatar/SubtitleFile.h"

namespace {

// Callers rely on this not returning: they go on to use values that their check has just found
// present.
[[noreturn]] void EventError(size_t line_number, TText what) {
  throw ESubtitleError(Said("line %1: %2", line_number, std::move(what)));
}

bool ParseInt(std::string_view text, int& value) {
  // The whole text must be the number: "12 " and "+12" fail, as does a value too large for an int,
  // while "-12" passes, so callers check the sign themselves.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// The value after tag in an override block, up to the next tag or its end.
std::optional<std::string_view> TagValue(std::string_view block, std::string_view tag) {
  // The first occurrence counts, and a missing tag gives nullopt rather than an empty value.
  const size_t at = block.find(tag);
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view rest = block.substr(at + tag.size());
  return rest.substr(0, rest.find('\\'));
}

struct TEvent {
  int width = 0, height = 0;
  TColor32 key = 0;
  char copy = 0;
  std::string corner;  // its code, "" for none
  TOverlayShapes shapes = TOverlayShapes::kExact;
  TColor32 colour = 0;
  std::string scale;
  int fade_in = 0, fade_out = 0;
  std::vector<TRect> rects;
};

TEvent ReadEvent(std::string_view text, size_t line_number) {
  TEvent event;
  const size_t mark_end = text.find('}');
  if (!text.starts_with(kOverlayMarkStart) || mark_end == std::string_view::npos) {
    EventError(line_number, Said("an event of style \"%1\" without the overlay's mark", kOverlayStyle));
  }
  const std::string mark(text.substr(0, mark_end + 1));
  // What comes before the corner and the shapes' word, which are read first.
  std::string base = mark;
  if (base.ends_with(" traced}")) {
    event.shapes = TOverlayShapes::kTraced;
    // Takes out the seven characters of " traced" and leaves the closing brace, so that the
    // corner's code below ends the same way in both kinds of mark.
    base.erase(base.size() - 8, 7);
  }
  unsigned key = 0;
  char copy = 0;
  if (const size_t at = base.find(" corner="); at != std::string::npos) {
    // Eight characters of " corner=" and the closing brace make the nine taken off: "TR" is left
    // of " corner=TR}".
    event.corner = base.substr(at + 8, base.size() - at - 9);
    if (!CornerOfCode(event.corner) || event.corner.empty()) EventError(line_number, Said("the overlay's mark is damaged"));
  }
  // The scan starts past the fixed opening, whose size counts a terminating zero. It accepts more
  // than the writer produces, such as "0640x360", which the rebuilt mark below turns down because
  // it says "640x360".
  if (std::sscanf(base.c_str() + sizeof kOverlayMarkStart - 1, "%dx%d key=%6X at=%c", &event.width, &event.height, &key,
                  &copy) != 4 ||
      event.width < 1 || event.height < 1 || event.width > kMaxOverlaySide || event.height > kMaxOverlaySide) {
    EventError(line_number, Said("the overlay's mark is damaged"));
  }
  // The mark holds six digits only, so full alpha is put back to match the opaque colours painted
  // beside it.
  event.key = 0xFF000000u | key;
  event.copy = copy;
  // Read loosely, then held to the one form written.
  if (OverlayMark(event.width, event.height, key, copy, event.corner, event.shapes) != mark ||
      (copy != 'L' && copy != 'R' && copy != 'C')) {
    EventError(line_number, Said("the overlay's mark is damaged"));
  }

  text.remove_prefix(mark_end + 1);
  const size_t block_end = text.find('}');
  if (!text.starts_with('{') || block_end == std::string_view::npos) {
    EventError(line_number, Said("the overlay's event has no override block"));
  }
  // The closing brace is left out, so the last tag's value ends cleanly at the end of the block.
  const std::string_view block = text.substr(0, block_end);
  const auto colour = TagValue(block, "\\1c&H");
  unsigned bgr = 0;
  // Seven characters are six hexadecimal digits and the closing '&'. Comparing the end pointer
  // makes sure that all six were digits.
  if (!colour || colour->size() != 7 || colour->back() != '&' ||
      std::from_chars(colour->data(), colour->data() + 6, bgr, 16).ptr != colour->data() + 6) {
    EventError(line_number, Said("the overlay's event has no colour"));
  }
  // The script writes blue first: "0000FF" is red and becomes 0xFFFF0000.
  event.colour = 0xFF000000u | ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
  // Kept as text and turned into a number only in DrawnHeight; without the tag it stays empty.
  if (const auto scale = TagValue(block, "\\fscx")) event.scale = std::string(scale->substr(0, 16));
  if (const auto fade = TagValue(block, "\\fad(")) {
    // The value looks like "200,300)": the comma must come before the bracket, or the lengths
    // computed below would be wrong.
    const size_t comma = fade->find(','), close = fade->find(')');
    if (comma == std::string_view::npos || close == std::string_view::npos || comma > close ||
        !ParseInt(fade->substr(0, comma), event.fade_in) ||
        !ParseInt(fade->substr(comma + 1, close - comma - 1), event.fade_out) || event.fade_in < 0 ||
        event.fade_out < 0) {
      EventError(line_number, Said("the overlay's fade is damaged"));
    }
  }

  // Smooth shapes are drawn, not read: their picture comes with them.
  if (event.shapes == TOverlayShapes::kTraced) return event;
  std::string_view drawing = text.substr(block_end + 1);
  drawing = drawing.substr(0, drawing.find('{'));
  std::vector<std::string_view> tokens;
  while (!drawing.empty()) {
    const size_t space = drawing.find(' ');
    // A space at the very start means an empty token, so runs of spaces count as one.
    if (space != 0) tokens.push_back(drawing.substr(0, space));
    if (space == std::string_view::npos) break;
    drawing.remove_prefix(space + 1);
  }
  // One rectangle takes ten tokens: two commands and eight coordinates. An empty drawing passes
  // and gives an event without rectangles.
  if (tokens.size() % 10 != 0) EventError(line_number, Said("the overlay's drawing is not made of rectangles"));
  for (size_t t = 0; t < tokens.size(); t += 10) {
    int v[8];
    // Places of the coordinates among the ten tokens, skipping "m" at 0 and "l" at 3.
    const size_t at[] = {1, 2, 4, 5, 6, 7, 8, 9};
    bool numbers = tokens[t] == "m" && tokens[t + 3] == "l";
    // Stops at the first token that is no number; the values after it stay unset, which is why the
    // test below looks at numbers first.
    for (size_t i = 0; i < 8 && numbers; ++i) numbers = ParseInt(tokens[t + at[i]], v[i]);
    // m x0 y0 l x1 y0 x1 y1 x0 y1
    if (!numbers || v[3] != v[1] || v[4] != v[2] || v[6] != v[0] || v[7] != v[5] || v[0] < 0 || v[1] < 0 ||
        v[0] >= v[2] || v[1] >= v[5] || v[2] > event.width || v[5] > event.height) {
      EventError(line_number, Said("the overlay's drawing is not made of rectangles within the picture"));
    }
    // Opposite corners are enough once the others are known to agree: "m 0 0 l 8 0 8 4 0 4"
    // becomes {0, 0, 8, 4}.
    event.rects.push_back({v[0], v[1], v[2], v[5]});
  }
  return event;
}

// A comment line of our style: its text, and where it stands (1-based).
struct TPictureLine {
  // A view, not a copy: the text it points into must outlive the decoding.
  std::string_view text;
  size_t line_number;
};

// The picture a traced overlay's comment lines carry, held to the size and
// key colour its events name. first_event names the overlay where it has none.
TBitmap CarriedPicture(const std::vector<TPictureLine>& lines, int width, int height, TColor32 key,
                       size_t first_event) {
  if (lines.empty()) EventError(first_event, Said("the traced overlay carries no picture"));
  const std::string mark = OverlayPictureMark(width, height, key);
  // A BMP of that size holds no more than 4 bytes a pixel and its headers,
  // and its archive little more: lines that spell more are refused as they
  // are read, before they cost the memory they claim.
  const uint64_t most = uint64_t{4} * static_cast<uint64_t>(width) * static_cast<uint64_t>(height) + 4096;
  // For 640 x 360 the picture may take 925,696 bytes and its archive 941,184.
  const uint64_t most_archived = most + most / 64 + 1024;
  std::vector<uint8_t> archive;
  for (const TPictureLine& line : lines) {
    if (!line.text.starts_with(mark)) EventError(line.line_number, Said("the overlay's picture line is damaged"));
    const std::string_view digits = line.text.substr(mark.size());
    // Each line must spell whole bytes; a pair of digits is not carried over to the next line.
    if (digits.size() % 2 != 0) EventError(line.line_number, Said("the overlay's picture line is damaged"));
    // Counts the bytes gathered so far together with this line's, before its digits are decoded,
    // so many short lines are bounded like one long line.
    if (archive.size() + digits.size() / 2 > most_archived) {
      EventError(line.line_number, Said("the overlay's picture is not the one its events draw"));
    }
    for (size_t i = 0; i < digits.size(); i += 2) {
      const int high = HexValue(digits[i]), low = HexValue(digits[i + 1]);
      if (high < 0 || low < 0) EventError(line.line_number, Said("the overlay's picture line is damaged"));
      archive.push_back(static_cast<uint8_t>(high << 4 | low));
    }
  }
  TBitmap picture;
  try {
    const TArchiveContents contents = ReadArchive(archive, [&](std::span<const uint8_t>) { return most; });
    picture = ReadBmp(contents.first.data.data(), contents.first.data.size());
  } catch (const Exception& e) {
    // Failures of the archive and of the bitmap alike become an ESubtitleError, the type that the
    // overload taking a name catches to put the name in front.
    EventError(lines.front().line_number, Said("the overlay's picture cannot be read: %1", e.Text()));
  }
  // The bitmap brings its own size and key, so they are compared with what the events said before
  // it is accepted.
  if (picture.Width() != width || picture.Height() != height || picture.TransparentColor() != key) {
    EventError(lines.front().line_number, Said("the overlay's picture is not the one its events draw"));
  }
  return picture;
}

}  // namespace

TDecodedOverlay DecodeOverlay(std::string_view bytes) { return DecodeOverlay(ReadAssScript(bytes)); }

TDecodedOverlay DecodeOverlay(const TAssScript& script) {
  TDecodedOverlay decoded;
  std::vector<TColor32> pixels;
  int width = 0, height = 0;
  char first_copy = 0;
  int64_t painted = 0;
  std::vector<TPictureLine> picture_lines;
  for (size_t i = 0; i < script.lines.size(); ++i) {
    const TAssLine& line = script.lines[i];
    if (line.section != TAssSection::kEvents || !line.ours) continue;
    // Its style field is ours, but the line may end before its text does.
    const std::optional<std::string_view> dialogue = AssValue(line.text, "Dialogue");
    // The second value is used unchecked: a line of ours among the events has to be either a
    // Dialogue or a Comment.
    const auto fields = script.event_format.Split(dialogue ? *dialogue : *AssValue(line.text, "Comment"));
    if (!fields) {
      EventError(i + 1, Said("an event of style \"%1\" with fewer fields than its Format line", kOverlayStyle));
    }
    if (!dialogue) {
      // Held back because these lines may stand before the first event, when the size and key are
      // not known yet.
      picture_lines.push_back({fields->back(), i + 1});
      continue;
    }
    const TEvent event = ReadEvent(fields->back(), i + 1);
    if (decoded.events++ == 0) {
      width = event.width;
      height = event.height;
      first_copy = event.copy;
      decoded.key = event.key;
      decoded.first_line = i + 1;
      decoded.from = std::string((*fields)[*script.event_format.Find("Start")].substr(0, 16));
      decoded.to = std::string((*fields)[*script.event_format.Find("End")].substr(0, 16));
      decoded.scale = event.scale;
      decoded.corner = event.corner;
      decoded.fade_in = event.fade_in;
      decoded.fade_out = event.fade_out;
      decoded.shapes = event.shapes;
      // Starts out all key colour, so pixels that no rectangle reaches stay transparent.
      pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), event.key);
    } else if (event.width != width || event.height != height || event.key != decoded.key ||
               event.shapes != decoded.shapes) {
      // Only size, key and shapes must agree; times, scale, corner and fades are taken from the
      // first event.
      EventError(i + 1, Said("the overlay's events describe different pictures"));
    }
    // Gathers each copy's letter once, in the order met: events marked L, L, R give "LR".
    if (decoded.position.find(event.copy) == std::string::npos) decoded.position += event.copy;
    // One copy is enough to rebuild the picture. Events of the others have still been parsed,
    // checked and counted by now.
    if (event.copy != first_copy) continue;
    for (const TRect& rect : event.rects) {
      painted += int64_t{rect.x1 - rect.x0} * (rect.y1 - rect.y0);
      // Tested before the fill, so the work stays bounded however many rectangles overlap: 640 x
      // 360 allows 3,686,400 pixels in all.
      if (painted > kMaxPaintPerPixel * int64_t{width} * height) {
        EventError(i + 1, Said("the overlay's drawings paint far more than its picture"));
      }
      for (int y = rect.y0; y < rect.y1; ++y) {
        TColor32* row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        // Later events overwrite earlier ones, as stacked colours need, so the script's order must
        // be kept.
        std::fill(row + rect.x0, row + rect.x1, event.colour);
      }
    }
  }
  // Picture lines alone do not make an overlay, since only dialogue lines are counted.
  if (decoded.events == 0) {
    throw ESubtitleError(Said("no avatar overlay: no events of style \"%1\"", kOverlayStyle));
  }
  if (decoded.shapes == TOverlayShapes::kTraced) {
    decoded.picture = CarriedPicture(picture_lines, width, height, decoded.key, decoded.first_line);
  } else {
    decoded.picture = Bitmap24(width, height, pixels);
  }
  return decoded;
}

TDecodedOverlay DecodeOverlay(std::string_view bytes, const TText& name) {
  try {
    return DecodeOverlay(bytes);
  } catch (const ESubtitleError& e) {
    // Other exceptions pass through without the name.
    throw Exception(Said("%1: %2", name, e.Text()));
  }
}

std::optional<int> DrawnHeight(const TDecodedOverlay& overlay) {
  // Read the same in every locale: the window's Polish one takes a comma.
  const std::optional<double> scale = AssNumber(overlay.scale);
  // Written as a negated comparison so that a NaN is refused along with zero and negative scales.
  if (!scale || !(*scale > 0)) return std::nullopt;
  const double percent = *scale;
  // A height of 360 at scale 150 gives 540; a tiny scale still gives one pixel.
  return std::max(1, static_cast<int>(std::lround(overlay.picture.Height() * percent / 100)));
}
