// Making an avatar from any picture: read through Qt's image readers,
// scaled to the height of an avatar, its colours reduced to a 16- or
// 256-colour palette by a real quantiser, and its transparent areas turned
// into one key colour found nowhere else in it, standing in the bottom-left
// corner, where a player looks for the colour to leave out.
#pragma once

#include <QImage>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Bitmap.h"

struct TPrepareOptions {
  int height = 48;       // pixels; the width keeps the picture's proportions
  int colours = 256;     // 16 (a 4-bit BMP) or 256 (an 8-bit BMP), the key colour included
  bool dither = true;
  std::optional<TColor32> background;  // the key colour; by default one the picture lacks
};

struct TPrepared {
  TBitmap bitmap;          // uncompressed, 40-byte header, bottom-up rows
  int colours = 0;         // palette entries used
  bool transparent = false;  // whether it has a key colour at all
  TColor32 key = 0;        // the key colour, when transparent
  bool padded = false;     // a transparent column was added on the left
};

// Reads a picture file of any format Qt reads (PNG, JPEG, GIF, BMP; WebP and
// TIFF with the image-format plugins), turned upright as a photo's
// orientation says. Raises EFOpenError when the file cannot be opened and
// EInvalidGraphic naming the file and the reader's reason when it does not
// read as a picture.
QImage ReadSourcePicture(const std::string& path);

// Whether the name's extension is one of a picture format Qt can read.
bool IsReadablePictureName(const std::string& path);

// The avatar of a picture. Pixels at least half transparent become the key
// colour; the rest keep their colours (unpremultiplied), reduced to the
// palette. When the bottom-left pixel would be an opaque colour, a
// transparent column is added on the left, so that the player hides that
// column and no colour of the picture. Raises EInvalidGraphic for an empty
// picture and when the quantiser fails.
TPrepared PrepareAvatar(const QImage& source, const TPrepareOptions& options);
