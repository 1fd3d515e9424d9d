// Reading back the picture an ASS overlay draws (see AssOverlay.h).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "avatar/AssScript.h"
#include "avatar/OverlayEvents.h"
#include "platform/Bitmap.h"
#include "text/Text.h"

struct TDecodedOverlay {
  TBitmap picture;  // 24 bits per pixel, transparent areas in the key colour
  TColor32 key = 0;
  std::string position;  // the copies drawn, as a position code
  std::string from, to;  // as the first event has them
  std::string scale;     // \fscx of the first event, in percent
  int fade_in = 0, fade_out = 0;  // \fad of the first event, in milliseconds
  std::string corner;             // the corner's code the first event names (see kCorners), "" for none
  TOverlayShapes shapes = TOverlayShapes::kExact;  // traced: picture is the one its comment lines carry
  size_t first_line = 0;  // 1-based, of the first event
  size_t events = 0;
};

// Reads back the picture our events draw (the first copy of it). Raises
// ESubtitleError for a script that cannot be read, has none of our events,
// or whose events of our style are not what we write, naming the line.
TDecodedOverlay DecodeOverlay(std::string_view bytes);
// The same for a script read already.
TDecodedOverlay DecodeOverlay(const TAssScript& script);
// The same for a film, every failure raising Exception with a message that
// begins with name (the file as the user knows it), as DecodeAvatar's do.
TDecodedOverlay DecodeOverlay(std::string_view bytes, const TText& name);

// The height the overlay is drawn at, in script pixels: the picture's
// height at the first event's scale. Nothing when the scale is not a
// sensible percentage.
std::optional<int> DrawnHeight(const TDecodedOverlay& overlay);
