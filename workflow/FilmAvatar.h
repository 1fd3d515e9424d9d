// The avatar a film carries, read back: the lines of a frame- or time-based
// film, or the overlay of an ASS or SSA script. The window shows it and
// decode writes it out; both read it here.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "avatar/AssOverlay.h"
#include "avatar/OverlayReader.h"
#include "avatar/SubtitleDecode.h"
#include "platform/InputFile.h"
#include "workflow/Append.h"

struct TFilmAvatar {
  std::variant<TDecodedAvatar, TDecodedOverlay> decoded;

  const TDecodedAvatar* Lines() const { return std::get_if<TDecodedAvatar>(&decoded); }
  const TDecodedOverlay* Overlay() const { return std::get_if<TDecodedOverlay>(&decoded); }
  // The picture: the archive's bitmap, or the one the overlay draws.
  const TBitmap& Picture() const;
  // "L", "R", "LR" or "C"; empty when the lines do not carry it.
  const std::string& Position() const;
};

// Reads the film (see TInputFile for what accepted lets in) and decodes its
// avatar, as a script when IsAssFilm says so. Raises the file's errors, and
// Exception with a message beginning with the film's name for a film whose
// avatar cannot be read. progress is told how much of the film is read; its
// answer false raises ECancelled.
TFilmAvatar ReadFilmAvatar(const std::string& path, TInputKinds accepted, const TProgress& progress = nullptr);
