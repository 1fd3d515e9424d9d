#include "workflow/FilmAvatar.h"

#include <algorithm>

#include "platform/Exception.h"
#include "workflow/Names.h"

const TBitmap& TFilmAvatar::Picture() const { return Lines() ? Lines()->picture : Overlay()->picture; }

const std::string& TFilmAvatar::Position() const { return Lines() ? Lines()->lines.position : Overlay()->position; }

TFilmAvatar ReadFilmAvatar(const std::string& path, TInputKinds accepted, const TProgress& progress) {
  TInputFile file(path, accepted);
  const uint64_t total = file.KnownSize() > 0 ? static_cast<uint64_t>(file.KnownSize()) : 0;
  const TInputFile::TRead read = [&](uint64_t done) { return progress(done, std::max(done, total)); };
  const std::string bytes = file.ReadAll(kMaxInputBytes, progress ? read : nullptr);
  if (IsAssFilm(path, bytes)) return {DecodeOverlay(bytes, path)};
  return {DecodeAvatar(bytes, path)};
}
