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

// The largest avatar made: taller or wider ones make lines no player keeps,
// and would cost seconds and hundreds of megabytes to make.
inline constexpr int kMaxAvatarHeight = 256;
inline constexpr int kMaxAvatarWidth = 1024;
inline constexpr int kDefaultMaxWidth = 512;

// The largest picture read: 32 million pixels, 128 MB as 32-bit pixels. Qt's
// readers are held to the same allocation limit, for the formats whose size
// is not known before decoding.
inline constexpr int64_t kMaxSourcePixels = int64_t{32} << 20;
inline constexpr int kSourceAllocationLimitMB = 128;
// The largest picture file read, far above any photo of that many pixels.
inline constexpr int64_t kMaxSourceFileBytes = int64_t{256} << 20;

enum class TQuantizing {
  kBest,   // the quantiser's usual care
  kQuick,  // its fastest, for trying sizes
};

struct TPrepareOptions {
  // The box the picture is scaled into, keeping its proportions: this
  // height, unless that would make it wider than max_width.
  int height = 48;
  int max_width = kDefaultMaxWidth;
  int colours = 256;     // 16 (a 4-bit BMP) or 256 (an 8-bit BMP), the key colour included
  bool dither = true;
  std::optional<TColor32> background;  // the key colour; by default one the picture lacks
  TQuantizing quantizing = TQuantizing::kBest;
};

struct TPrepared {
  TBitmap bitmap;          // uncompressed, 40-byte header, bottom-up rows
  int colours = 0;         // palette entries used
  bool transparent = false;  // whether it has a key colour at all
  TColor32 key = 0;        // the key colour, when transparent
  bool padded = false;     // a transparent column was added on the left
};

// Reads a picture file of any format Qt reads (PNG, JPEG, GIF, BMP; WebP and
// TIFF with the image-format plugins), or standard input for "-", turned
// upright as a photo's orientation says. Only a regular file (or a pipe, for
// standard input) is read, and nothing of more than kMaxSourceFileBytes or
// kMaxSourcePixels. What the readers' libraries print on the way is kept in
// library_messages instead of reaching standard error. Raises EFOpenError
// when the file cannot be opened or is not a file, and EInvalidGraphic
// naming the file and the reason when it does not read as a picture or is
// too large.
QImage ReadSourcePicture(const std::string& path, std::string& library_messages);

// Whether the name's extension is one of a picture format Qt can read.
bool IsReadablePictureName(const std::string& path);

// The size of the avatar of a picture of that size: scaled into the box of
// options' height and max_width, keeping its proportions, at least 1 x 1.
// Without the column that padding may add.
QSize AvatarSize(QSize source, const TPrepareOptions& options);

// The avatar of a picture. Pixels at least half transparent become the key
// colour; the rest keep their colours (unpremultiplied), reduced to the
// palette. When the bottom-left pixel would be an opaque colour, a
// transparent column is added on the left, so that the player hides that
// column and no colour of the picture. Raises EInvalidGraphic for an empty
// picture and when the quantiser fails.
TPrepared PrepareAvatar(const QImage& source, const TPrepareOptions& options);
