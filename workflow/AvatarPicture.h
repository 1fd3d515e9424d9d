// The picture the lines carry, as every front end holds it: its bitmaps
// transparent (drawn without their bottom-left colour), the built-in
// avatar until another is loaded.
#pragma once

#include <string>

#include "platform/Bitmap.h"
#include "platform/Picture.h"

// The built-in avatar.
TPicture BuiltinAvatarPicture();

// A bitmap made or read elsewhere (an avatar made of any picture, a
// film's avatar), held as a loaded one is.
TPicture AvatarPicture(TBitmap bitmap);

// The picture file loaded by its name (see TPicture::LoadFromFile): a
// bitmap, or an icon or metafile, which the lines carry as the empty
// bitmap. Raises what the loading raises.
TPicture LoadAvatarPicture(const std::string& path);
