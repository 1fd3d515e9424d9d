// The avatar picture a new window starts with: 48 x 48 pixels, 8 bits per
// pixel with a 256-entry colour table, uncompressed, on a light-grey
// (201, 201, 201) background that includes the bottom-left pixel. Drawn by
// tools/make_builtin_avatar.py into platform/BuiltinAvatar.bmp (3382 bytes).
#pragma once

#include "platform/Bitmap.h"

TBitmap BuiltinAvatar();
