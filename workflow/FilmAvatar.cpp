/*
 * Reads a film once and decodes it as a script or as lines; the accessors then answer from
 * whichever of the two the variant holds.
 */
#include "workflow/FilmAvatar.h"

#include "workflow/Names.h"

const TBitmap& TFilmAvatar::Picture() const { return Lines() ? Lines()->picture : Overlay()->picture; }

const std::string& TFilmAvatar::Position() const { return Lines() ? Lines()->lines.position : Overlay()->position; }

TFilmAvatar ReadFilmAvatar(const std::string& path, TInputKinds accepted) {
  const std::string bytes = ReadInputFile(path, accepted);
  if (IsAssFilm(path, bytes)) return {DecodeOverlay(bytes, path)};
  return {DecodeAvatar(bytes, path)};
}
