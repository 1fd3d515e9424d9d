/*
 * Tells what a file is by its extension, in lower case, against the lists of Names.h; IsAssFilm
 * alone also looks at bytes, and only when the name has not settled it.
 */
#include "workflow/Names.h"

#include <string>

#include "avatar/AssScript.h"
#include "platform/Paths.h"
#include "platform/Picture.h"

namespace {

bool HasExtensionOf(std::string_view name, std::span<const std::string_view> extensions) {
  const std::string extension = LowerFileExtension(name);
  for (const std::string_view known : extensions) {
    if (extension == known) return true;
  }
  return false;
}

}  // namespace

bool IsSubtitleFileName(std::string_view name) { return HasExtensionOf(name, kFilmExtensions); }

bool IsAssFileName(std::string_view name) { return HasExtensionOf(name, kScriptExtensions); }

bool IsAvatarPictureName(std::string_view name) { return TPicture::KindOfFileName(name).has_value(); }

TNameKind KindOfName(const std::string& name, const std::function<bool(const std::string&)>& readable) {
  if (IsSubtitleFileName(name)) return TNameKind::kFilm;
  // readable is asked only about names that are neither films' nor loadable as they are: face.png
  // reaches it, face.bmp does not.
  if (!IsAvatarPictureName(name) && readable(name)) return TNameKind::kPictureToPrepare;
  return TNameKind::kPictureAsItIs;
}

bool IsAssFilm(std::string_view name, std::string_view bytes) {
  return IsAssFileName(name) || BeginsAsAssScript(bytes);
}
