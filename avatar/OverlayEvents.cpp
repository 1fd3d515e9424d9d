#include "avatar/OverlayEvents.h"

#include <cstdio>

#include "avatar/AssOverlay.h"

std::string Hex6(TColor32 colour) {
  char text[8];
  std::snprintf(text, sizeof text, "%06X", colour & 0xFFFFFFu);
  return text;
}

std::string OverlayMark(int width, int height, TColor32 key, char copy, std::string_view corner) {
  std::string mark = kOverlayMarkStart + std::to_string(width) + "x" + std::to_string(height) + " key=" + Hex6(key) +
                     " at=" + copy;
  if (!corner.empty()) (mark += " corner=") += corner;
  return mark + "}";
}

bool IsOverlayLine(const TAssScript& script, const TAssLine& line) {
  if (line.header) return false;
  const bool style = line.section == TAssSection::kStyles;
  if (!style && line.section != TAssSection::kEvents) return false;
  const TAssFormat& format = style ? script.style_format : script.event_format;
  const auto values = AssValue(line.text, style ? "Style" : "Dialogue");
  // Every line of a film passes here: its one field is read where it stands.
  const auto name =
      values ? format.Field(*values, style ? script.style_name_field : script.event_style_field) : std::nullopt;
  return name == kOverlayStyle;
}

