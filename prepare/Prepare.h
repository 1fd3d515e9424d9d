// Making an avatar from any picture's pixels: scaled to the height of an
// avatar, its colours reduced to a 16- or 256-colour palette by a real
// quantiser, and its transparent areas turned into one key colour found
// nowhere else in it, standing in the bottom-left corner, where a player
// looks for the colour to leave out. Every front end makes the same avatar
// of the same pixels, byte for byte.
#pragma once

#include "platform/Bitmap.h"
#include "prepare/PrepareOptions.h"
#include "prepare/RgbaPicture.h"

struct TAvatarSize {
  int width = 0, height = 0;
  bool operator==(const TAvatarSize&) const = default;
};

// The size of the avatar of a picture of that size: scaled into the box of
// options' height and max_width, keeping its proportions, at least 1 x 1.
// Without the column that padding may add.
TAvatarSize AvatarSize(int width, int height, const TPrepareOptions& options);

// The picture scaled to the size of its avatar (see Scaled).
TRgbaPicture ScaledToAvatar(const TRgbaPicture& source, const TPrepareOptions& options);

// The avatar of a picture. Pixels at least half transparent become the key
// colour; the rest keep their colours, reduced to the palette. When the
// bottom-left pixel would be an opaque colour, a transparent column is
// added on the left, so that the player hides that column and no colour of
// the picture. Raises EInvalidGraphic for an empty picture and when the
// quantiser fails.
TPrepared PrepareAvatar(const TRgbaPicture& source, const TPrepareOptions& options);
