// What the core's picture readers share: one reader per format, each taking
// the whole file's bytes and giving straight 8-bit RGBA, the size checked
// from the header before anything is decoded.
#pragma once

#include <cstdint>
#include <string_view>

#include "prepare/RgbaPicture.h"
#include "text/Text.h"

// Each raises EInvalidGraphic naming the picture: when its bytes are not of
// the format or are cut or damaged (the reason in words), when it has more
// than kMaxSourcePixels pixels, or none. The first frame of an animation is
// read; a photo's orientation is applied.
TRgbaPicture ReadPng(std::string_view bytes, const TText& name);
TRgbaPicture ReadJpeg(std::string_view bytes, const TText& name);
TRgbaPicture ReadGif(std::string_view bytes, const TText& name);
TRgbaPicture ReadWebp(std::string_view bytes, const TText& name);
TRgbaPicture ReadBmpPicture(std::string_view bytes, const TText& name);

// Raises as above when a picture of width x height has too many pixels or none.
void CheckSize(const TText& name, int64_t width, int64_t height);

// A picture of width x height, its pixels all 0 (transparent black), after
// its size is checked as above.
TRgbaPicture NewPicture(const TText& name, int64_t width, int64_t height);

// Refuses the picture as above, why saying what is wrong with its bytes.
[[noreturn]] void Unreadable(const TText& name, TText why);
