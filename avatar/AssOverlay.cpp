#include "avatar/AssOverlay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <tuple>
#include <utility>
#include <vector>

#include "archive/MemoryArchive.h"
#include "avatar/LineEncoding.h"
#include "avatar/LineWidth.h"
#include "avatar/OverlayCover.h"
#include "avatar/OverlayEvents.h"
#include "avatar/OverlayTrace.h"
#include "platform/MemoryStream.h"

namespace {

void AppendNumber(std::string& out, int64_t value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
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

// Where the centred line the copies stand beside begins, in script pixels
// from the left: by the widest line of dialogue the script shows while the
// overlay is shown, where its events tell it (see LinesShown); else by the
// usual line, taken to span the middle three fifths, or a wider one read.
// The line is taken as no wider than four fifths, so that some room is
// always left beside it.
int LineLeft(const TAssScript& script, const TLinesShown& shown) {
  const double width = script.play_res_x;
  const double usual = width * 3 / 5;
  const double line = shown.read > 0 && shown.unread == 0 ? shown.widest : std::max(usual, shown.widest);
  return static_cast<int>(std::floor((width - std::min(line, width * 4 / 5)) / 2));
}

// The most the avatar may be scaled by: inside the script, and for copies
// beside the line, within the room the line leaves on its side, with the
// gap Copies keeps.
double LargestFactor(const TAssScript& script, const TBitmap& picture, TPosition position, int line_left) {
  const double w = picture.Width(), h = picture.Height();
  double most = std::min(script.play_res_x / w, script.play_res_y / h);
  if (!FactsOf(position).middle) {
    // ow + max(1, oh / 5) within the room, a pixel spared for rounding.
    const double room = line_left - 2;
    most = std::min({most, room / (w + h / 5), room - 1 > 0 ? (room - 1) / w : 0.0});
  }
  return most;
}

// A tenth of the script's height by default. A picture no taller than that
// is enlarged by a whole number, so that each pixel is a block of whole
// script pixels; a taller one is shrunk to exactly the tenth. Either way no
// more than LargestFactor: a smaller whole number where one fits, else
// shrunk to what fits.
TScale ScaleFor(const TAssScript& script, const TBitmap& picture, const TOverlayOptions& options, int line_left,
               bool* shrunk) {
  const double h = picture.Height();
  const double tenth = script.play_res_y / 10.0;
  const double most = LargestFactor(script, picture, options.position, line_left);
  *shrunk = false;
  const std::optional<TOverlayOptions::TOwnScale>& own = options.own_scale;
  if (own && own->picture_height == picture.Height() && own->hundredths > 0) {
    const TScale kept{own->hundredths};
    if (kept.Factor() <= most) return kept;
  }
  const bool whole = !options.height && tenth >= h;
  const double factor = options.height ? *options.height / h : whole ? std::round(tenth / h) : tenth / h;
  if (factor <= most) return {std::max<int64_t>(1, std::llround(factor * 10000.0))};
  if (whole && most >= 1) return {static_cast<int64_t>(std::floor(most)) * 10000};
  *shrunk = true;
  return {std::max<int64_t>(1, static_cast<int64_t>(std::floor(most * 10000.0)))};
}

double Number(std::string_view text, double fallback) {
  const std::optional<double> value = AssNumber(text);
  return value && *value >= 0 ? *value : fallback;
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

// Where the copies stand: beside a centred line at the bottom margin that
// begins at line_left, as the preview banner shows them; the avatar is
// centred on the line's height and kept inside the script.
std::vector<TCopy> Copies(const TAssScript& script, const TBitmap& picture, TScale scale, TPosition position,
                          int line_left, const TLinesShown& shown, bool* above) {
  const int X = script.play_res_x, Y = script.play_res_y;
  const double ow = picture.Width() * scale.Factor(), oh = picture.Height() * scale.Factor();
  const auto [margin, font_size] = LineMetrics(script);
  int y = static_cast<int>(std::lround(Y - margin - font_size / 2 - oh / 2));
  y = std::max(0, std::min(y, static_cast<int>(std::floor(Y - oh))));
  const int gap = std::max(1, static_cast<int>(std::lround(oh / 5)));
  const int left = std::max(0, line_left - gap - static_cast<int>(std::lround(ow)));
  const int right = std::max(0, std::min(X - line_left + gap, static_cast<int>(std::floor(X - ow))));
  std::vector<TCopy> copies;
  const TPositionFacts& facts = FactsOf(position);
  if (facts.left) copies.push_back({'L', left, y});
  if (facts.right) copies.push_back({'R', right, y});
  if (facts.middle) {
    // In the gap the line leaves between its words, where every line shown
    // leaves one wide enough; else above the line, at its centre.
    int middle_y = y;
    *above = shown.read > 0 && shown.narrowest_gap < ow;
    if (*above) {
      const double top = Y - margin - std::max(shown.line_height, font_size);
      middle_y = std::max(0, static_cast<int>(std::lround(top - gap - oh)));
    }
    copies.push_back({'C', static_cast<int>(std::lround(X / 2.0 - ow / 2)), middle_y});
  }
  return copies;
}

// The one copy in a corner: a thirtieth of the script's height from both
// edges, kept inside the script; marked with the position's first copy.
std::vector<TCopy> CornerCopy(const TAssScript& script, const TBitmap& picture, TScale scale,
                              const TOverlayOptions& options) {
  const int X = script.play_res_x, Y = script.play_res_y;
  const int ow = static_cast<int>(std::ceil(picture.Width() * scale.Factor()));
  const int oh = static_cast<int>(std::ceil(picture.Height() * scale.Factor()));
  const int margin = CornerMargin(script);
  const TCornerFacts& corner = FactsOf(options.corner);
  const int x = std::max(0, corner.left ? margin : X - margin - ow);
  const int y = std::max(0, corner.top ? margin : Y - margin - oh);
  const TPositionFacts& position = FactsOf(options.position);
  return {{position.left ? 'L' : position.right ? 'R' : 'C', x, y}};
}

// The ASS colour of a pixel: blue, green, red.
std::string AssColour(TColor32 colour) {
  return Hex6(((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF));
}

// "m x0 y0 l x1 y0 x1 y1 x0 y1" for each rectangle, with a space between.
void AppendDrawing(std::string& text, const std::vector<TRect>& rects) {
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
}

// An event's text: the mark, the tags that place and colour it, and the
// drawing, at level (\p1 in picture pixels, \p3 in quarter pixels).
std::string EventText(const TBitmap& picture, const TCopy& copy, TScale scale, const TOverlayOptions& options,
                      TColor32 colour, int level, std::string_view drawing) {
  const std::string percent = scale.Percent();
  std::string text = OverlayMark(picture.Width(), picture.Height(), picture.TransparentColor(), copy.code,
                                 FactsOf(options.corner).code, options.shapes);
  text += "{\\an7\\pos(" + std::to_string(copy.x) + "," + std::to_string(copy.y) + ")\\fscx" + percent + "\\fscy" +
          percent + "\\bord0\\shad0";
  if (options.Faded()) text += "\\fad(" + std::to_string(options.fade_in) + "," + std::to_string(options.fade_out) + ")";
  text += "\\1c&H" + AssColour(colour) + "&\\1a&H00&\\p" + std::to_string(level) + "}";
  text += drawing;
  return text;
}

// An event line of our style; a comment line (which no player shows) with kComment.
enum class TEventKind { kDialogue, kComment };
std::string EventLine(const TAssFormat& format, const TOverlayOptions& options, const std::string& text,
                      TEventKind kind = TEventKind::kDialogue) {
  std::string line = kind == TEventKind::kComment ? "Comment: " : "Dialogue: ";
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

// The comment lines' texts that carry the picture of a traced overlay.
std::vector<std::string> PictureLines(const TBitmap& picture) {
  TMemoryStream bmp;
  picture.SaveToStream(bmp);
  const std::vector<uint8_t> archive =
      PackBytes("avatar.bmp", {bmp.Memory(), static_cast<size_t>(bmp.GetSize())});
  const std::string mark = OverlayPictureMark(picture.Width(), picture.Height(), picture.TransparentColor());
  std::vector<std::string> lines;
  const size_t per_line = kPictureDigitsPerLine / 2;
  for (size_t at = 0; at < archive.size(); at += per_line) {
    std::string line = mark;
    AppendHexDigits(line, std::span(archive).subspan(at, std::min(per_line, archive.size() - at)));
    lines.push_back(std::move(line));
  }
  return lines;
}

void CheckPicture(const TBitmap& picture) {
  if (picture.Empty()) throw ESubtitleError(Said("the picture is empty: an overlay needs one with pixels"));
  if (picture.Width() > kMaxOverlaySide || picture.Height() > kMaxOverlaySide) {
    throw ESubtitleError(Said("the picture is %1 x %2 pixels; an overlay draws at most %3 x %3", picture.Width(),
                              picture.Height(), kMaxOverlaySide));
  }
}

}  // namespace

TOverlayResult AppendOverlay(const TAssScript& script, const TBitmap& picture, const TOverlayOptions& options,
                             TOverlayText text) {
  CheckPicture(picture);
  TOverlayResult result;
  const bool cornered = options.corner != TCorner::kNone;
  const TLinesShown shown = cornered ? TLinesShown{} : LinesShown(script, options.from, options.to);
  const int line_left = cornered ? 0 : LineLeft(script, shown);
  // In a corner the line leaves its room alone: sized as a copy in the middle is.
  TOverlayOptions sizing = options;
  if (cornered) sizing.position = TPosition::kCenter;
  const TScale scale = ScaleFor(script, picture, sizing, line_left, &result.shrunk);
  if (result.shrunk) result.shrunk_to = scale.Percent();
  const std::vector<TCopy> copies = cornered ? CornerCopy(script, picture, scale, options)
                                             : Copies(script, picture, scale, options.position, line_left, shown,
                                                      &result.above_the_line);
  // Colour by colour, in the order they paint over each other; a colour's
  // rectangles far apart as events of their own where that saves a player
  // work. A traced overlay says what this exact one would cost beside its own.
  const TCover layers = CoverPicture(picture, options.Faded() ? TCoverKind::kDisjoint : TCoverKind::kStacked);
  const size_t cover_colours = layers.colours.size();
  const TEventCover cover = GroupForEvents(layers, scale.Factor());
  result.copies = static_cast<int>(copies.size());
  const double copies_count = static_cast<double>(copies.size());
  result.exact_cost_in_lines = static_cast<double>(cover.cost) * copies_count / kLineCost;
  std::vector<std::string> events;
  if (options.shapes == TOverlayShapes::kTraced) {
    const TTrace trace = TracePicture(picture);
    int64_t cost = 0;
    for (const TTracedShape& shape : trace.shapes) cost += HandedOver(shape.box, scale.Factor()) + kEventCost;
    result.traced = true;
    result.close = trace.close;
    result.unsuited = !trace.logo;
    result.cost_in_lines = static_cast<double>(cost) * copies_count / kLineCost;
    result.cost = TracedCostWords(result.close, result.cost_in_lines, result.exact_cost_in_lines);
    for (const TCopy& copy : copies) {
      for (const TTracedShape& shape : trace.shapes) {
        events.push_back(EventLine(script.event_format, options,
                                   EventText(picture, copy, scale, options, shape.colour, 3, shape.drawing)));
      }
    }
    for (std::string& line : PictureLines(picture)) {
      events.push_back(EventLine(script.event_format, options, line, TEventKind::kComment));
    }
  } else {
    result.cost_in_lines = result.exact_cost_in_lines;
    result.costly = CostlyOverlay(result.cost_in_lines, result.copies, cover_colours);
    result.cost = OverlayCostWords(result.cost_in_lines, result.costly);
    std::string drawing;
    for (const TCopy& copy : copies) {
      for (const TCoverEvent& event : cover.events) {
        drawing.clear();
        AppendDrawing(drawing, event.rects);
        events.push_back(
            EventLine(script.event_format, options, EventText(picture, copy, scale, options, event.colour, 1, drawing)));
      }
    }
  }
  const std::string_view eol = script.text.line_ending;
  result.events_added = events.size();
  for (const std::string& event : events) result.overlay_bytes += event.size() + eol.size();

  const std::vector<TAssLine>& lines = script.lines;
  // Ours go after the last line of the first styles and events sections
  // that stays, so that the blank line before the next section stays too.
  std::optional<size_t> style_anchor, events_anchor, events_header;
  bool styles_done = false, events_done = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const TAssLine& line = lines[i];
    if (line.ours && line.section == TAssSection::kEvents) ++result.events_replaced;
    if (line.header) {
      styles_done |= style_anchor.has_value();
      events_done |= events_anchor.has_value();
    }
    if (line.ours || line.blank) continue;
    if (line.section == TAssSection::kStyles && !styles_done) style_anchor = i;
    if (line.section == TAssSection::kEvents && !events_done) {
      events_anchor = i;
      if (line.header && !events_header) events_header = i;
    }
  }

  // The script's own bytes, spans of which stand as they are, ours between.
  const char* const bytes = script.text.body.data() - script.text.bom.size();
  std::vector<TOverlayResult::TPart>& parts = result.parts;
  const auto keep = [&](std::string_view span) { KeepSpan(parts, bytes, span); };
  const auto add_line = [&](std::string_view line) {
    if (parts.empty() || !parts.back().added) {
      parts.push_back({true, result.added.size(), 0});
      result.added.emplace_back();
    }
    std::string& added = result.added.back();
    added += line;
    added += eol;
  };
  keep(script.text.bom);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].ours) continue;
    if (!script.has_styles && i == events_header) {
      const std::string format = FormatLine(StandardStyleFormat()), style = StyleLine(StandardStyleFormat(), false);
      add_line("[V4+ Styles]");
      add_line(format);
      add_line(style);
      add_line("");
      result.overlay_bytes += std::string_view("[V4+ Styles]").size() + format.size() + style.size() + 4 * eol.size();
    }
    const TAssLine& line = lines[i];
    const bool anchor = i == style_anchor || i == events_anchor;
    if (anchor && line.ending_size == 0) {
      keep(line.text);
      add_line("");
    } else {
      keep({line.text.data(), line.text.size() + line.ending_size});
    }
    if (i == style_anchor) {
      const std::string style = StyleLine(script.style_format, script.ssa);
      add_line(style);
      result.overlay_bytes += style.size() + eol.size();
    }
    if (i == events_anchor) {
      for (const std::string& event : events) add_line(event);
    }
  }
  if (text == TOverlayText::kWhole) {
    size_t size = 0;
    for (const TOverlayResult::TPart& part : parts) size += part.added ? result.added[part.at].size() : part.size;
    result.script.reserve(size);
    for (const TOverlayResult::TPart& part : parts) {
      result.script += part.added ? std::string_view(result.added[part.at]) : std::string_view(bytes + part.at, part.size);
    }
    parts.clear();
    result.added.clear();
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

bool CostlyOverlay(double cost_in_lines, int copies, size_t colours) {
  // As the words say it, to a tenth of a line.
  return std::round(cost_in_lines * 10) > copies * 10 && colours > 16;
}

TText OverlayCostWords(double cost_in_lines, bool costly) {
  char lines[32];
  std::snprintf(lines, sizeof lines, "%.1f", std::max(0.1, cost_in_lines));
  if (costly) {
    return Said("the overlay costs a player about %1 lines of dialogue a frame; an avatar of 16 colours costs much less",
                lines);
  }
  return Said("the overlay costs a player about %1 lines of dialogue a frame", lines);
}

TText TracedCostWords(double close, double cost_in_lines, double exact_cost_in_lines) {
  char lines[32], exact[32];
  std::snprintf(lines, sizeof lines, "%.1f", std::max(0.1, cost_in_lines));
  std::snprintf(exact, sizeof exact, "%.1f", std::max(0.1, exact_cost_in_lines));
  const int percent = static_cast<int>(std::floor(close * 100));
  return Said(
      "smooth shapes keep %1% of the picture's pixels within 8 levels and cost a player about %2 lines of dialogue a frame; the exact overlay about %3",
      percent, lines, exact);
}

TText UnsuitedShapesWords() {
  return Said("the picture has too many colours or areas for smooth shapes: the exact overlay draws it better");
}

TOverlayInterval ReadOverlayInterval(std::string_view from, std::string_view to) {
  TOverlayInterval interval;
  const std::string_view from_text = AssTrimmed(from), to_text = AssTrimmed(to);
  interval.given = !from_text.empty() || !to_text.empty();
  using TFault = TOverlayInterval::TFault;
  for (const auto& [text, time, fault] : {std::tuple{from_text, &interval.from, TFault::kStart},
                                          std::tuple{to_text, &interval.to, TFault::kEnd}}) {
    if (text.empty()) continue;
    const std::optional<int> read = AssCentiseconds(text);
    if (!read) {
      interval.fault = fault;
      return interval;
    }
    *time = *read;
  }
  if (interval.to <= interval.from) interval.fault = TFault::kOrder;
  return interval;
}

TText OverlayIntervalProblem(TOverlayInterval::TFault fault) {
  switch (fault) {
    case TOverlayInterval::TFault::kNone:
      break;
    case TOverlayInterval::TFault::kStart:
      return Said("The overlay's start is not a time such as 0:00:02.50");
    case TOverlayInterval::TFault::kEnd:
      return Said("The overlay's end is not a time such as 0:00:09.00");
    case TOverlayInterval::TFault::kOrder:
      return Said("The overlay ends before it starts");
  }
  return TText();
}

TText ShapesWords(TOverlayShapes shapes) {
  return shapes == TOverlayShapes::kTraced ? Said("smooth shapes") : Said("exact pixels");
}

const char* ShapesOption(TOverlayShapes shapes) { return shapes == TOverlayShapes::kTraced ? "traced" : "exact"; }

TText FadeWords(int fade_in, int fade_out) {
  if (fade_in == 0 && fade_out == 0) return Said("no fade");
  return Said("%1 ms in, %2 ms out", fade_in, fade_out);
}

void KeepSpan(std::vector<TOverlayResult::TPart>& parts, const char* bytes, std::string_view span) {
  if (span.empty()) return;
  const size_t at = static_cast<size_t>(span.data() - bytes);
  if (!parts.empty() && !parts.back().added && parts.back().at + parts.back().size == at) {
    parts.back().size += span.size();
  } else {
    parts.push_back({false, at, span.size()});
  }
}

int CornerMargin(const TAssScript& script) { return std::max(1, static_cast<int>(std::lround(script.play_res_y / 30.0))); }
