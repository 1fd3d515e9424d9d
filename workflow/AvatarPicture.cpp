/*
 * Makes the picture from the built-in bitmap, a given one or a file, turning transparency on
 * before the content goes in.
 */
#include "workflow/AvatarPicture.h"

#include <utility>

#include "platform/BuiltinAvatar.h"

TPicture BuiltinAvatarPicture() { return AvatarPicture(BuiltinAvatar()); }

TPicture AvatarPicture(TBitmap bitmap) {
  TPicture picture;
  picture.SetTransparentBitmaps(true);
  picture.Assign(std::move(bitmap));
  return picture;
}

TPicture LoadAvatarPicture(const std::string& path) {
  TPicture picture;
  picture.SetTransparentBitmaps(true);
  picture.LoadFromFile(path);
  return picture;
}
