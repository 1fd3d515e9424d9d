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
#include "prepare/PrepareOptions.h"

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
