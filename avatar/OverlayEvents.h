// What marks the overlay's events as ours, for the writer and the reader alike.
#pragma once

#include <string>

#include "avatar/AssScript.h"
#include "platform/Bitmap.h"

// The comment that opens each of our events: the picture's size, its key
// colour and which copy of the avatar the event draws ('L', 'R' or 'C'),
// so that the picture can be read back: "{tressling-avatar WxH key=RRGGBB at=L}";
// an overlay in a corner names it too: "... at=L corner=TR}", and one in
// smooth shapes says so: "... at=L traced}".
inline constexpr char kOverlayMarkStart[] = "{tressling-avatar ";
// How the overlay draws the picture: pixel for pixel, or traced into smooth
// shapes (see OverlayTrace.h), which carries the picture itself beside them.
enum class TOverlayShapes { kExact, kTraced };
std::string OverlayMark(int width, int height, TColor32 key, char copy, std::string_view corner = {},
                        TOverlayShapes shapes = TOverlayShapes::kExact);
// The comment lines that carry a traced overlay's picture, which no player
// shows: this mark, then the picture's archive (see MemoryArchive.h) in
// upper-case hexadecimal, cut into lines of kPictureDigitsPerLine digits:
// "{tressling-avatar WxH key=RRGGBB picture}HEX".
std::string OverlayPictureMark(int width, int height, TColor32 key);
inline constexpr size_t kPictureDigitsPerLine = 4000;

// "RRGGBB" of a colour.
std::string Hex6(TColor32 colour);

