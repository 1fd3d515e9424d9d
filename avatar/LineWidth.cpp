#include "avatar/LineWidth.h"

#include <cstdio>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "avatar/AssOverlay.h"
#include "avatar/OverlayEvents.h"

namespace {

// Advance widths of Liberation Sans, which has Arial's, for the printable
// ASCII characters from the space on, in units of which a font's ascent and
// descent together make 2288: renderers size a font by that height.
constexpr int kUnitsPerSize = 2288;
constexpr int kRegular[95] = {
    569,  569,  727,  1139, 1139, 1821, 1366, 391,  682,  682,  797,  1196, 569,  682,  569,  569,
    1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 569,  569,  1196, 1196, 1196, 1139,
    2079, 1366, 1366, 1479, 1479, 1366, 1251, 1593, 1479, 569,  1024, 1366, 1139, 1706, 1479, 1593,
    1366, 1593, 1479, 1366, 1251, 1479, 1366, 1933, 1366, 1366, 1251, 569,  569,  569,  961,  1139,
    682,  1139, 1139, 1024, 1139, 1139, 569,  1139, 1139, 455,  455,  1024, 455,  1706, 1139, 1139,
    1139, 1139, 682,  1024, 569,  1139, 1024, 1479, 1024, 1024, 1024, 684,  532,  684,  1196};
constexpr int kBold[95] = {
    569,  682,  971,  1139, 1139, 1821, 1479, 487,  682,  682,  797,  1196, 569,  682,  569,  569,
    1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 682,  682,  1196, 1196, 1196, 1251,
    1997, 1479, 1479, 1479, 1479, 1366, 1251, 1593, 1479, 569,  1139, 1479, 1251, 1706, 1479, 1593,
    1366, 1593, 1479, 1366, 1251, 1479, 1366, 1933, 1366, 1366, 1251, 682,  569,  682,  1196, 1139,
    682,  1139, 1251, 1139, 1251, 1139, 682,  1251, 1251, 569,  569,  1139, 569,  1821, 1251, 1251,
    1251, 1251, 797,  1139, 682,  1251, 1139, 1593, 1139, 1139, 1024, 797,  573,  797,  1196};
// Beyond ASCII: letters of the Latin alphabets as wide as a wide small
// letter (most of them are small ones), anything else a whole em (as the
// ideographs are).
constexpr int kLatin = 1251, kOther = 2048;
// A font standing in for the style's may be wider: DejaVu Sans, where Arial
// is missing, draws lines about a tenth wider.
constexpr double kStandIn = 1.1;

struct TLineStyle {
  double size = 18, scale_x = 100, spacing = 0, outline = 2, shadow = 2;
  bool bold = false;
  int alignment = 2;
  double margin_l = 20, margin_r = 20;
};

// The styles of the script by name; a renderer's own for a script without.
struct TStyles {
  std::vector<std::pair<std::string_view, TLineStyle>> named;
  TLineStyle fallback;

  const TLineStyle& Find(std::string_view name) const {
    while (!name.empty() && name.front() == '*') name.remove_prefix(1);
    const TLineStyle* found = nullptr;
    const TLineStyle* default_style = nullptr;
    for (const auto& [style_name, style] : named) {
      if (style_name == name) found = &style;
      if (style_name == "Default") default_style = &style;
    }
    return found ? *found : default_style ? *default_style : fallback;
  }
};

TStyles ReadStyles(const TAssScript& script) {
  TStyles styles;
  const double scale = script.play_res_y / 288.0;
  styles.fallback.size = 18 * scale;
  const TAssFormat& format = script.style_format;
  const auto name = format.Find("Name");
  if (!name) return styles;
  for (const TAssLine& line : script.lines) {
    if (line.section != TAssSection::kStyles || line.header) continue;
    const auto values = AssValue(line.text, "Style");
    const auto fields = values ? format.Split(*values) : std::nullopt;
    if (!fields || (*fields)[*name] == kOverlayStyle) continue;
    TLineStyle style;
    const auto read = [&](const char* field, double fallback) {
      const auto at = format.Find(field);
      return at ? AssNumber((*fields)[*at]).value_or(fallback) : fallback;
    };
    style.size = read("Fontsize", style.size);
    style.scale_x = read("ScaleX", style.scale_x);
    style.spacing = read("Spacing", style.spacing);
    style.outline = read("Outline", style.outline);
    style.shadow = read("Shadow", style.shadow);
    style.bold = read("Bold", 0) != 0;
    style.alignment = static_cast<int>(read("Alignment", style.alignment));
    style.margin_l = read("MarginL", style.margin_l);
    style.margin_r = read("MarginR", style.margin_r);
    styles.named.emplace_back((*fields)[*name], style);
  }
  return styles;
}

// Whether an override block changes where or how large its event is drawn,
// or draws a shape: then its width is not the text's.
bool PlacesOrSizes(std::string_view block) {
  for (const std::string_view tag : {"\\pos", "\\move", "\\org", "\\an", "\\fs", "\\fn", "\\fr", "\\fa", "\\t("}) {
    if (block.find(tag) != std::string_view::npos) return true;
  }
  for (size_t at = block.find('\\'); at != std::string_view::npos; at = block.find('\\', at + 1)) {
    const std::string_view tag = block.substr(at + 1, 2);
    const bool digit_follows = tag.size() == 2 && tag[1] >= '0' && tag[1] <= '9';
    if (digit_follows && (tag[0] == 'a' || tag[0] == 'b' || (tag[0] == 'p' && tag[1] != '0'))) return true;
  }
  return false;
}

struct TLineUnits {
  int64_t units = 0;  // the characters' advances, in font units
  int characters = 0;
  int64_t widest_gap = 0;  // the widest run of spaces between its words, in font units
  int64_t run = 0;         // the run of spaces being read
  bool word = false;       // a word came before it
};

// A space (or a hard space) grows the run; a word after it makes it a gap.
void Space(TLineUnits& line, int64_t units) { line.run += units; }
void Word(TLineUnits& line) {
  if (line.word) line.widest_gap = std::max(line.widest_gap, line.run);
  line.run = 0;
  line.word = true;
}

// The widths of an event's lines; nothing when its tags place or size it.
std::optional<std::vector<TLineUnits>> LineUnits(std::string_view text, bool bold) {
  std::vector<TLineUnits> lines(1);
  const int* advances = bold ? kBold : kRegular;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '{') {
      const size_t end = text.find('}', i);
      if (end != std::string_view::npos) {
        if (PlacesOrSizes(text.substr(i, end - i))) return std::nullopt;
        i = end + 1;
        continue;
      }
    }
    if (c == '\\' && i + 1 < text.size() && (text[i + 1] == 'N' || text[i + 1] == 'n' || text[i + 1] == 'h')) {
      if (text[i + 1] == 'N') {
        lines.emplace_back();
      } else {
        Space(lines.back(), advances[0]);
        lines.back().units += advances[0];
        ++lines.back().characters;
      }
      i += 2;
      continue;
    }
    if (c < 0x80) {
      if (c == 0x20) {
        Space(lines.back(), advances[0]);
      } else if (c > 0x20 && c < 0x7F) {
        Word(lines.back());
      }
      if (c >= 0x20 && c < 0x7F) {
        lines.back().units += advances[c - 0x20];
        ++lines.back().characters;
      }
      ++i;
      continue;
    }
    Word(lines.back());
    // A character beyond ASCII: its lead byte tells its length and roughly
    // its script.
    const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    lines.back().units += c < 0xCA ? kLatin : kOther;  // up to U+027F: the Latin alphabets
    ++lines.back().characters;
    i += length;
  }
  return lines;
}

}  // namespace

namespace {

// Calls shown with the fields of each event of the script's own shown
// between from and to (centiseconds, the end excluded), ours left out. A
// film's events are many, and few are shown meanwhile: their times first,
// the rest only for those.
template <class TShown>
void ForEachShown(const TAssScript& script, int from, int to, const TShown& shown) {
  const TAssFormat& format = script.event_format;
  const auto end_at = format.Find("End");
  for (const TAssLine& line : script.lines) {
    // The start was read with the line: most lines are passed by it alone.
    if (line.start < 0 || line.start >= to || line.ours) continue;
    const auto values = AssValue(line.text, "Dialogue");
    const auto end_field = format.Field(*values, *end_at);
    const auto end = end_field ? AssCentiseconds(*end_field) : std::nullopt;
    if (!end || *end <= from) continue;
    const auto fields = format.Split(*values);
    if (fields) shown(&*fields);
  }
}

}  // namespace

TLinesShown LinesShown(const TAssScript& script, int from, int to) {
  TLinesShown shown;
  const TStyles styles = ReadStyles(script);
  const TAssFormat& format = script.event_format;
  const auto style_at = format.Find("Style");
  const auto margin_l_at = format.Find("MarginL"), margin_r_at = format.Find("MarginR");
  ForEachShown(script, from, to, [&](const std::vector<std::string_view>* fields) {
    const TLineStyle& style = styles.Find((*fields)[*style_at]);
    // Bottom left and right, in ASS's numbering and in SSA's alike.
    if (style.alignment == 1 || style.alignment == 3) {
      ++shown.unread;
      return;
    }
    if (style.alignment != 2) return;
    const auto units = LineUnits(fields->back(), style.bold);
    if (!units) {
      ++shown.unread;
      return;
    }
    const auto margin = [&](std::optional<size_t> at, double own) {
      const double value = at ? AssNumber((*fields)[*at]).value_or(0) : 0;
      return value > 0 ? value : own;
    };
    const double room =
        script.play_res_x - margin(margin_l_at, style.margin_l) - margin(margin_r_at, style.margin_r);
    const double scale = style.scale_x / 100;
    for (const TLineUnits& units_of : *units) {
      if (units_of.characters == 0) continue;
      const double drawn =
          (static_cast<double>(units_of.units) * style.size / kUnitsPerSize + style.spacing * units_of.characters) *
              scale * kStandIn +
          2 * style.outline + style.shadow;
      shown.widest = std::max(shown.widest, std::min(drawn, std::max(room, 0.0)));
      // Only a run of spaces between words is a gap for the avatar.
      const double gap = static_cast<double>(units_of.widest_gap) * style.size / kUnitsPerSize * scale;
      shown.narrowest_gap = std::min(shown.narrowest_gap, gap);
      shown.line_height = std::max(shown.line_height, style.size * static_cast<double>(units->size()));
    }
    ++shown.read;
  });
  return shown;
}

namespace {

// The number after tag in a line's override blocks (the first), if any.
std::optional<int> TagNumber(std::string_view text, std::string_view tag) {
  for (size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
    const size_t close = text.find('}', open);
    if (close == std::string_view::npos) break;
    const std::string_view block = text.substr(open, close - open);
    for (size_t at = block.find(tag); at != std::string_view::npos; at = block.find(tag, at + 1)) {
      const size_t digits = at + tag.size();
      if (digits < block.size() && block[digits] >= '0' && block[digits] <= '9') {
        int value = 0;
        for (size_t i = digits; i < block.size() && block[i] >= '0' && block[i] <= '9' && i < digits + 3; ++i) {
          value = value * 10 + (block[i] - '0');
        }
        return value;
      }
    }
  }
  return std::nullopt;
}

// SSA's alignment numbers (1-3 bottom, 5-7 top, 9-11 middle) as ASS's.
int AssAlignment(int legacy) {
  if (legacy >= 9) return legacy - 5;
  if (legacy >= 5) return legacy + 2;
  return legacy;
}

}  // namespace

size_t LinesInCorner(const TAssScript& script, int from, int to, bool top, bool left) {
  size_t count = 0;
  const TStyles styles = ReadStyles(script);
  const auto style_at = script.event_format.Find("Style");
  ForEachShown(script, from, to, [&](const std::vector<std::string_view>* fields) {
    const std::string_view text = fields->back();
    int alignment = styles.Find((*fields)[*style_at]).alignment;
    if (script.ssa) alignment = AssAlignment(alignment);
    if (const auto an = TagNumber(text, "\\an")) {
      alignment = *an;
    } else if (const auto a = TagNumber(text, "\\a")) {
      alignment = AssAlignment(*a);
    }
    bool there = top ? alignment >= 7 : alignment == (left ? 1 : 3);
    if (const size_t pos = text.find("\\pos("); pos != std::string_view::npos) {
      double x = 0, y = 0;
      const std::string numbers(text.substr(pos + 5, text.find(')', pos) - pos - 5));
      if (std::sscanf(numbers.c_str(), "%lf,%lf", &x, &y) == 2) {
        there = (top ? y < script.play_res_y / 2.0 : y >= script.play_res_y / 2.0) &&
                (left ? x < script.play_res_x / 2.0 : x >= script.play_res_x / 2.0);
      }
    }
    count += there;
  });
  return count;
}
