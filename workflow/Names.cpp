/*
 * Sorts files by lower-cased extension, so FILM.ASS counts as a script.
 */
#include "workflow/Names.h"

#include <string>

#include "avatar/AssScript.h"
#include "platform/Paths.h"
#include "platform/Picture.h"

bool IsSubtitleFileName(std::string_view name) {
  const std::string extension = LowerFileExtension(name);
  return extension == "txt" || extension == "sub" || IsAssFileName(name);
}

bool IsAssFileName(std::string_view name) {
  const std::string extension = LowerFileExtension(name);
  return extension == "ass" || extension == "ssa";
}

bool IsAvatarPictureName(std::string_view name) { return TPicture::KindOfFileName(name).has_value(); }

bool IsAssFilm(std::string_view name, std::string_view bytes) {
  // The bytes matter only when the name does not settle it, as for a script named film.txt.
  return IsAssFileName(name) || BeginsAsAssScript(bytes);
}
