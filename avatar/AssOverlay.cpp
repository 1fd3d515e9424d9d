#include "avatar/AssOverlay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Paths.h"

namespace {

// A colour's rectangles may paint over pixels drawn after them, but no more
// than this many times the picture's area in all: a reader repaints it.
constexpr int64_t kMaxPaintPerPixel = 16;

constexpr char kMark[] = "{tressling-avatar ";

struct TRect {
  int x0, y0, x1, y1;  // picture pixels, ends excluded
};

enum class TRuns {
  kPlain,     // a rectangle covers one colour only
  kPaintOver  // it may run on over colours drawn after its own
};

struct TLayers {
  std::vector<TColor32> colours;         // most frequent first, the order they are drawn in
  std::vector<std::vector<TRect>> rects;  // for each colour
  int64_t area = 0;                       // painted, in pixels
};

// The colours of the picture other than the key, most frequent first, and
// each pixel's place in that order (-1 for the key).
std::pair<std::vector<TColor32>, std::vector<int>> RankColours(const std::vector<TColor32>& pixels, TColor32 key) {
  std::unordered_map<TColor32, int64_t> counts;
  for (const TColor32 pixel : pixels) {
    if (pixel != key) ++counts[pixel];
  }
  std::vector<std::pair<int64_t, TColor32>> order;
  order.reserve(counts.size());
  for (const auto& [colour, count] : counts) order.emplace_back(-count, colour);
  std::sort(order.begin(), order.end());
  std::vector<TColor32> colours;
  std::unordered_map<TColor32, int> rank;
  for (const auto& [count, colour] : order) {
    rank.emplace(colour, static_cast<int>(colours.size()));
    colours.push_back(colour);
  }
  std::vector<int> ranks(pixels.size());
  for (size_t i = 0; i < pixels.size(); ++i) ranks[i] = pixels[i] == key ? -1 : rank.at(pixels[i]);
  return {std::move(colours), std::move(ranks)};
}

// The rectangles that draw the picture, colour by colour: runs along each
// row, merged down the rows while a colour's run repeats exactly.
TLayers Layers(const TBitmap& picture, TRuns runs) {
  const int w = picture.Width(), h = picture.Height();
  auto [colours, ranks] = RankColours(picture.Pixels(), picture.TransparentColor());
  TLayers layers;
  layers.rects.resize(colours.size());
  layers.colours = std::move(colours);

  const size_t n = layers.colours.size();
  std::vector<int> last_x(n, -1), last_row(n, -1), open_row(n, -1);
  std::vector<std::vector<size_t>> open(n);  // each colour's rectangles reaching the row above, left to right
  std::vector<std::vector<std::pair<int, int>>> row_runs(n);
  std::vector<int> touched;
  std::vector<std::pair<int, int>> lower;  // (rank, x): the nearest pixels to the left drawn earlier

  for (int y = 0; y < h; ++y) {
    const int* row = ranks.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
    touched.clear();
    lower.clear();
    for (int x = 0; x < w; ++x) {
      const int r = row[x];
      while (!lower.empty() && lower.back().first >= r) lower.pop_back();
      const int barrier = lower.empty() ? -1 : lower.back().second;
      lower.emplace_back(r, x);
      if (r < 0) continue;
      const bool same_row = last_row[r] == y;
      // Painting over is allowed up to the nearest pixel drawn earlier (or
      // the key, which must stay clear).
      const bool joins = same_row && (runs == TRuns::kPlain ? last_x[r] == x - 1 : last_x[r] > barrier);
      if (!same_row) {
        row_runs[r].clear();
        touched.push_back(r);
      }
      if (joins) {
        row_runs[r].back().second = x + 1;
      } else {
        row_runs[r].emplace_back(x, x + 1);
      }
      last_x[r] = x;
      last_row[r] = y;
    }
    for (const int r : touched) {
      std::vector<TRect>& rects = layers.rects[r];
      std::vector<size_t> above;
      if (open_row[r] == y - 1) above.swap(open[r]);
      open[r].clear();
      size_t i = 0;
      for (const auto& [x0, x1] : row_runs[r]) {
        while (i < above.size() && rects[above[i]].x0 < x0) ++i;
        if (i < above.size() && rects[above[i]].x0 == x0 && rects[above[i]].x1 == x1) {
          rects[above[i]].y1 = y + 1;
          open[r].push_back(above[i++]);
        } else {
          rects.push_back({x0, y, x1, y + 1});
          open[r].push_back(rects.size() - 1);
        }
      }
      open_row[r] = y;
    }
  }
  for (const auto& rects : layers.rects) {
    for (const TRect& rect : rects) {
      layers.area += int64_t{rect.x1 - rect.x0} * (rect.y1 - rect.y0);
    }
  }
  return layers;
}

void AppendNumber(std::string& out, int64_t value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

std::string Hex6(TColor32 colour) {
  char text[8];
  std::snprintf(text, sizeof text, "%06X", colour & 0xFFFFFFu);
  return text;
}

// The scale in hundredths of a percent, as \fscx and \fscy carry it.
struct TScale {
  int64_t hundredths = 10000;
  double Factor() const { return static_cast<double>(hundredths) / 10000.0; }
  std::string Percent() const {
    std::string text = std::to_string(hundredths / 100);
    if (const int64_t fraction = hundredths % 100; fraction != 0) {
      text += '.';
      text += static_cast<char>('0' + fraction / 10);
      if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
    }
    return text;
  }
};

// A tenth of the script's height by default. A picture no taller than that
// is enlarged by a whole number, so that each pixel is a block of whole
// script pixels; a taller one is shrunk to exactly the tenth.
TScale ScaleFor(const TAssScript& script, const TBitmap& picture, const TOverlayOptions& options) {
  const double h = picture.Height();
  const double tenth = script.play_res_y / 10.0;
  double factor = options.height ? *options.height / h : tenth >= h ? std::round(tenth / h) : tenth / h;
  return {std::max<int64_t>(1, std::llround(factor * 10000.0))};
}

double Number(std::string_view text, double fallback) {
  const std::string copy(text.substr(0, 32));
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  if (end == copy.c_str() || !std::isfinite(value) || value < 0 || value > 1e5) return fallback;
  return value;
}

// The bottom margin and the font size of the style a subtitle line takes by
// default: "Default", else the first style.
std::pair<double, double> LineMetrics(const TAssScript& script) {
  const double scale = script.play_res_y / 288.0;
  double margin = 20 * scale, size = 18 * scale;  // a renderer's own when the script has no style
  const TAssFormat& format = script.style_format;
  const auto name = format.Find("Name"), margin_at = format.Find("MarginV"), size_at = format.Find("Fontsize");
  bool found_first = false;
  for (const TAssLine& line : script.lines) {
    if (line.section != TAssSection::kStyles || line.header) continue;
    const auto values = AssValue(line.text, "Style");
    const auto fields = values ? format.Split(*values) : std::nullopt;
    if (!fields || (*fields)[*name] == kOverlayStyle) continue;
    const bool is_default = (*fields)[*name] == "Default";
    if (found_first && !is_default) continue;
    if (margin_at) margin = Number((*fields)[*margin_at], margin);
    if (size_at) size = Number((*fields)[*size_at], size);
    found_first = true;
    if (is_default) break;
  }
  return {margin, size};
}

struct TCopy {
  char code;  // 'L', 'R' or 'C'
  int x, y;   // script pixels
};

// Where the copies stand: beside a centred line at the bottom margin, as
// the preview banner shows them. The line is taken to span the middle three
// fifths of the script's width; the avatar is centred on the line's height
// and kept inside the script.
std::vector<TCopy> Copies(const TAssScript& script, const TBitmap& picture, TScale scale, const std::string& position) {
  const int X = script.play_res_x, Y = script.play_res_y;
  const double ow = picture.Width() * scale.Factor(), oh = picture.Height() * scale.Factor();
  const auto [margin, font_size] = LineMetrics(script);
  int y = static_cast<int>(std::lround(Y - margin - font_size / 2 - oh / 2));
  y = std::max(0, std::min(y, static_cast<int>(std::floor(Y - oh))));
  const int line_left = X / 5;
  const int gap = std::max(1, static_cast<int>(std::lround(oh / 5)));
  const int left = std::max(0, line_left - gap - static_cast<int>(std::lround(ow)));
  const int right = std::max(0, std::min(X - line_left + gap, static_cast<int>(std::floor(X - ow))));
  std::vector<TCopy> copies;
  if (position == "L" || position == "LR") copies.push_back({'L', left, y});
  if (position == "R" || position == "LR") copies.push_back({'R', right, y});
  if (position == "C") copies.push_back({'C', static_cast<int>(std::lround(X / 2.0 - ow / 2)), y});
  return copies;
}

std::string Mark(int width, int height, TColor32 key, char copy) {
  return kMark + std::to_string(width) + "x" + std::to_string(height) + " key=" + Hex6(key) + " at=" + copy + "}";
}

// The ASS colour of a pixel: blue, green, red.
std::string AssColour(TColor32 colour) {
  return Hex6(((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF));
}

std::string EventText(const TBitmap& picture, const TCopy& copy, TScale scale, TColor32 colour,
                      const std::vector<TRect>& rects) {
  const std::string percent = scale.Percent();
  std::string text = Mark(picture.Width(), picture.Height(), picture.TransparentColor(), copy.code);
  text += "{\\an7\\pos(" + std::to_string(copy.x) + "," + std::to_string(copy.y) + ")\\fscx" + percent + "\\fscy" +
          percent + "\\bord0\\shad0\\be0\\blur0\\1c&H" + AssColour(colour) + "&\\1a&H00&\\p1}";
  text.reserve(text.size() + rects.size() * 28 + 8);
  for (size_t i = 0; i < rects.size(); ++i) {
    const TRect& r = rects[i];
    const int64_t points[] = {r.x0, r.y0, r.x1, r.y0, r.x1, r.y1, r.x0, r.y1};
    text += i == 0 ? "m " : " m ";
    for (size_t p = 0; p < 8; ++p) {
      if (p == 2) text += "l ";
      AppendNumber(text, points[p]);
      if (p != 7) text += ' ';
    }
  }
  text += "{\\p0}";
  return text;
}

std::string EventLine(const TAssFormat& format, const TOverlayOptions& options, const std::string& text) {
  std::string line = "Dialogue: ";
  const auto& names = format.Names();
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    const auto is = [&](std::string_view other) { return AssNamesEqual(name, other); };
    if (i > 0) line += ',';
    if (i + 1 == names.size()) {
      line += text;
    } else if (is("Layer")) {
      line += '0';
    } else if (is("Marked")) {
      line += "Marked=0";
    } else if (is("Start")) {
      line += AssTime(options.from);
    } else if (is("End")) {
      line += AssTime(options.to);
    } else if (is("Style")) {
      line += kOverlayStyle;
    } else if (is("MarginL") || is("MarginR") || is("MarginV")) {
      line += '0';
    }
  }
  return line;
}

std::string StyleLine(const TAssFormat& format, bool ssa) {
  std::string line = "Style: ";
  const auto& names = format.Names();
  for (size_t i = 0; i < names.size(); ++i) {
    const auto is = [&](std::string_view other) { return AssNamesEqual(names[i], other); };
    if (i > 0) line += ',';
    if (is("Name")) {
      line += kOverlayStyle;
    } else if (is("Fontname")) {
      line += "Arial";
    } else if (is("Fontsize")) {
      line += "20";
    } else if (is("PrimaryColour") || is("SecondaryColour")) {
      line += "&H00FFFFFF";
    } else if (is("OutlineColour") || is("TertiaryColour") || is("BackColour")) {
      line += "&H00000000";
    } else if (is("ScaleX") || is("ScaleY")) {
      line += "100";
    } else if (is("BorderStyle") || is("Encoding")) {
      line += '1';
    } else if (is("Alignment")) {
      line += ssa ? '5' : '7';  // top left, in SSA's numbering or in ASS's
    } else {
      line += '0';
    }
  }
  return line;
}

const TAssFormat& StandardStyleFormat() {
  static const TAssFormat format({"Name", "Fontname", "Fontsize", "PrimaryColour", "SecondaryColour",
                                  "OutlineColour", "BackColour", "Bold", "Italic", "Underline", "StrikeOut",
                                  "ScaleX", "ScaleY", "Spacing", "Angle", "BorderStyle", "Outline", "Shadow",
                                  "Alignment", "MarginL", "MarginR", "MarginV", "Encoding"});
  return format;
}

std::string FormatLine(const TAssFormat& format) {
  std::string line = "Format: ";
  for (size_t i = 0; i < format.Names().size(); ++i) line += (i > 0 ? ", " : "") + format.Names()[i];
  return line;
}

// Whether a line is one of ours: our style in the styles section, an event
// of our style in the events section.
bool IsOurs(const TAssScript& script, const TAssLine& line) {
  if (line.header) return false;
  const bool style = line.section == TAssSection::kStyles;
  if (!style && line.section != TAssSection::kEvents) return false;
  const TAssFormat& format = style ? script.style_format : script.event_format;
  const auto values = AssValue(line.text, style ? "Style" : "Dialogue");
  // Every line of a film passes here: its one field is read where it stands.
  const auto name = values ? format.Field(*values, *format.Find(style ? "Name" : "Style")) : std::nullopt;
  return name == kOverlayStyle;
}

void CheckPicture(const TBitmap& picture) {
  if (picture.Empty()) throw ESubtitleError("the picture is empty: an overlay needs one with pixels");
  if (picture.Width() > kMaxOverlaySide || picture.Height() > kMaxOverlaySide) {
    throw ESubtitleError("the picture is " + std::to_string(picture.Width()) + " x " +
                         std::to_string(picture.Height()) + " pixels; an overlay draws at most " +
                         std::to_string(kMaxOverlaySide) + " x " + std::to_string(kMaxOverlaySide));
  }
}

}  // namespace

TOverlayResult AppendOverlay(const TAssScript& script, const TBitmap& picture, const TOverlayOptions& options) {
  CheckPicture(picture);
  TLayers layers = Layers(picture, TRuns::kPaintOver);
  const int64_t area = int64_t{picture.Width()} * picture.Height();
  if (layers.area > kMaxPaintPerPixel * area) layers = Layers(picture, TRuns::kPlain);
  const TScale scale = ScaleFor(script, picture, options);

  TOverlayResult result;
  std::vector<std::string> events;
  for (const TCopy& copy : Copies(script, picture, scale, options.position)) {
    for (size_t c = 0; c < layers.colours.size(); ++c) {
      const std::string text = EventText(picture, copy, scale, layers.colours[c], layers.rects[c]);
      events.push_back(EventLine(script.event_format, options, text));
    }
  }
  const std::string_view eol = script.text.line_ending;
  result.events_added = events.size();
  for (const std::string& event : events) result.overlay_bytes += event.size() + eol.size();

  const std::vector<TAssLine>& lines = script.lines;
  std::vector<bool> ours(lines.size());
  // Ours go after the last line of the first styles and events sections
  // that stays, so that the blank line before the next section stays too.
  std::optional<size_t> style_anchor, events_anchor, events_header;
  bool styles_done = false, events_done = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const TAssLine& line = lines[i];
    ours[i] = IsOurs(script, line);
    if (ours[i] && line.section == TAssSection::kEvents) ++result.events_replaced;
    if (line.header) {
      styles_done |= style_anchor.has_value();
      events_done |= events_anchor.has_value();
    }
    const bool blank = line.text.find_first_not_of(" \t") == std::string_view::npos;
    if (ours[i] || blank) continue;
    if (line.section == TAssSection::kStyles && !styles_done) style_anchor = i;
    if (line.section == TAssSection::kEvents && !events_done) {
      events_anchor = i;
      if (line.header && !events_header) events_header = i;
    }
  }

  std::string& out = result.script;
  out.reserve(script.text.bom.size() + script.text.body.size() + events.size() * 256);
  out += script.text.bom;
  const auto add_line = [&](std::string_view text) {
    out += text;
    out += eol;
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    if (ours[i]) continue;
    if (!script.has_styles && i == events_header) {
      const size_t before = out.size();
      add_line("[V4+ Styles]");
      add_line(FormatLine(StandardStyleFormat()));
      add_line(StyleLine(StandardStyleFormat(), false));
      add_line("");
      result.overlay_bytes += out.size() - before;
    }
    out += lines[i].text;
    const bool anchor = i == style_anchor || i == events_anchor;
    out += anchor && lines[i].ending.empty() ? eol : lines[i].ending;
    if (i == style_anchor) {
      const std::string style = StyleLine(script.style_format, script.ssa);
      add_line(style);
      result.overlay_bytes += style.size() + eol.size();
    }
    if (i == events_anchor) {
      for (const std::string& event : events) add_line(event);
    }
  }
  return result;
}

TOverlayResult OverlayScript(const TBitmap& picture, const TOverlayOptions& options) {
  static const char kEmpty[] =
      "[Script Info]\n"
      "; An avatar overlay made by tressling-cli\n"
      "ScriptType: v4.00+\n"
      "PlayResX: 1920\n"
      "PlayResY: 1080\n"
      "ScaledBorderAndShadow: yes\n"
      "\n"
      "[V4+ Styles]\n"
      "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, "
      "Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, "
      "MarginR, MarginV, Encoding\n"
      "Style: Default,Arial,72,&H00FFFFFF,&H00FFFFFF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,3,0,2,60,60,60,1\n"
      "\n"
      "[Events]\n"
      "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";
  return AppendOverlay(ReadAssScript(kEmpty), picture, options);
}

namespace {

[[noreturn]] void EventError(size_t line_number, const std::string& what) {
  throw ESubtitleError("line " + std::to_string(line_number) + ": " + what);
}

bool ParseInt(std::string_view text, int& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// The value after tag in an override block, up to the next tag or its end.
std::optional<std::string_view> TagValue(std::string_view block, std::string_view tag) {
  const size_t at = block.find(tag);
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view rest = block.substr(at + tag.size());
  return rest.substr(0, rest.find('\\'));
}

struct TEvent {
  int width = 0, height = 0;
  TColor32 key = 0;
  char copy = 0;
  TColor32 colour = 0;
  std::string scale;
  std::vector<TRect> rects;
};

TEvent ReadEvent(std::string_view text, size_t line_number) {
  TEvent event;
  const size_t mark_end = text.find('}');
  if (!text.starts_with(kMark) || mark_end == std::string_view::npos) {
    EventError(line_number, "an event of style \"" + std::string(kOverlayStyle) + "\" without the overlay's mark");
  }
  const std::string mark(text.substr(0, mark_end + 1));
  unsigned key = 0;
  char copy = 0;
  if (std::sscanf(mark.c_str() + sizeof kMark - 1, "%dx%d key=%6X at=%c}", &event.width, &event.height, &key,
                  &copy) != 4 ||
      event.width < 1 || event.height < 1 || event.width > kMaxOverlaySide || event.height > kMaxOverlaySide) {
    EventError(line_number, "the overlay's mark is damaged");
  }
  event.key = 0xFF000000u | key;
  event.copy = copy;
  // Read loosely, then held to the one form written.
  if (Mark(event.width, event.height, key, copy) != mark || (copy != 'L' && copy != 'R' && copy != 'C')) {
    EventError(line_number, "the overlay's mark is damaged");
  }

  text.remove_prefix(mark_end + 1);
  const size_t block_end = text.find('}');
  if (!text.starts_with('{') || block_end == std::string_view::npos) {
    EventError(line_number, "the overlay's event has no override block");
  }
  const std::string_view block = text.substr(0, block_end);
  const auto colour = TagValue(block, "\\1c&H");
  unsigned bgr = 0;
  if (!colour || colour->size() != 7 || colour->back() != '&' ||
      std::from_chars(colour->data(), colour->data() + 6, bgr, 16).ptr != colour->data() + 6) {
    EventError(line_number, "the overlay's event has no colour");
  }
  event.colour = 0xFF000000u | ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
  if (const auto scale = TagValue(block, "\\fscx")) event.scale = std::string(scale->substr(0, 16));

  std::string_view drawing = text.substr(block_end + 1);
  drawing = drawing.substr(0, drawing.find('{'));
  std::vector<std::string_view> tokens;
  while (!drawing.empty()) {
    const size_t space = drawing.find(' ');
    if (space != 0) tokens.push_back(drawing.substr(0, space));
    if (space == std::string_view::npos) break;
    drawing.remove_prefix(space + 1);
  }
  if (tokens.size() % 10 != 0) EventError(line_number, "the overlay's drawing is not made of rectangles");
  for (size_t t = 0; t < tokens.size(); t += 10) {
    int v[8];
    const size_t at[] = {1, 2, 4, 5, 6, 7, 8, 9};
    bool numbers = tokens[t] == "m" && tokens[t + 3] == "l";
    for (size_t i = 0; i < 8 && numbers; ++i) numbers = ParseInt(tokens[t + at[i]], v[i]);
    // m x0 y0 l x1 y0 x1 y1 x0 y1
    if (!numbers || v[3] != v[1] || v[4] != v[2] || v[6] != v[0] || v[7] != v[5] || v[0] < 0 || v[1] < 0 ||
        v[0] >= v[2] || v[1] >= v[5] || v[2] > event.width || v[5] > event.height) {
      EventError(line_number, "the overlay's drawing is not made of rectangles within the picture");
    }
    event.rects.push_back({v[0], v[1], v[2], v[5]});
  }
  return event;
}

}  // namespace

TDecodedOverlay DecodeOverlay(std::string_view bytes) {
  const TAssScript script = ReadAssScript(bytes);
  TDecodedOverlay decoded;
  std::vector<TColor32> pixels;
  int width = 0, height = 0;
  char first_copy = 0;
  int64_t painted = 0;
  for (size_t i = 0; i < script.lines.size(); ++i) {
    const TAssLine& line = script.lines[i];
    if (line.section != TAssSection::kEvents || !IsOurs(script, line)) continue;
    // Its style field is ours, but the line may end before its text does.
    const auto fields = script.event_format.Split(*AssValue(line.text, "Dialogue"));
    if (!fields) {
      EventError(i + 1, "an event of style \"" + std::string(kOverlayStyle) + "\" with fewer fields than its Format line");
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
      pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), event.key);
    } else if (event.width != width || event.height != height || event.key != decoded.key) {
      EventError(i + 1, "the overlay's events describe different pictures");
    }
    if (decoded.position.find(event.copy) == std::string::npos) decoded.position += event.copy;
    if (event.copy != first_copy) continue;
    for (const TRect& rect : event.rects) {
      painted += int64_t{rect.x1 - rect.x0} * (rect.y1 - rect.y0);
      if (painted > kMaxPaintPerPixel * int64_t{width} * height) {
        EventError(i + 1, "the overlay's drawings paint far more than its picture");
      }
      for (int y = rect.y0; y < rect.y1; ++y) {
        TColor32* row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        std::fill(row + rect.x0, row + rect.x1, event.colour);
      }
    }
  }
  if (decoded.events == 0) {
    throw ESubtitleError("no avatar overlay: no events of style \"" + std::string(kOverlayStyle) + "\"");
  }
  decoded.picture = Bitmap24(width, height, pixels);
  return decoded;
}

TDecodedOverlay DecodeOverlay(std::string_view bytes, const std::string& name) {
  try {
    return DecodeOverlay(bytes);
  } catch (const ESubtitleError& e) {
    throw Exception(name + ": " + e.Message());
  }
}
