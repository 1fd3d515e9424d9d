// What marks the overlay's events as ours, for the writer and the reader alike.
#pragma once

#include <string>

#include "avatar/AssScript.h"
#include "platform/Bitmap.h"

// The comment that opens each of our events: the picture's size, its key
// colour and which copy of the avatar the event draws ('L', 'R' or 'C'),
// so that the picture can be read back: "{tressling-avatar WxH key=RRGGBB at=L}";
// an overlay in a corner names it too: "... at=L corner=TR}".
inline constexpr char kOverlayMarkStart[] = "{tressling-avatar ";
std::string OverlayMark(int width, int height, TColor32 key, char copy, std::string_view corner = {});

// "RRGGBB" of a colour.
std::string Hex6(TColor32 colour);

// Whether a line is one of ours: our style in the styles section, an event
// of our style in the events section.
bool IsOverlayLine(const TAssScript& script, const TAssLine& line);
