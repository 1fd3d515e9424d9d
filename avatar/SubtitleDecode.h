// Reading back the avatar a subtitle file carries: its avatar lines, the
// archive they spell and the BMP picture of its first entry. Subtitle files
// come from anywhere, so only the first entry is inflated, and no further
// than its BMP header says it needs (never beyond kMaxDecodedPicture).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "archive/ArchiveReader.h"
#include "avatar/SubtitleFile.h"
#include "platform/Bitmap.h"
#include "text/Text.h"

// The largest picture inflated: far above any avatar (a few KB, since
// players cut long lines), and above a 4000 x 3000 photo that encode packs.
inline constexpr uint64_t kMaxDecodedPicture = uint64_t{64} << 20;

struct TDecodedAvatar {
  TAvatarLines lines;  // without the archive's bytes, which contents holds
  TArchiveContents contents;
  TBitmap picture;     // the first entry's BMP file, read
};

// Decodes the avatar in a subtitle file's bytes. Every failure raises
// Exception with a message that begins with name (the file as the user
// knows it): "NAME: <what the lines lack>", or "NAME: lines A-B: <what is
// wrong with the archive or its picture>".
TDecodedAvatar DecodeAvatar(std::string_view subtitle, const TText& name);

enum class TPiece { kMore, kLast };

// DecodeAvatar for a subtitle file read a piece at a time. Only the file's
// last lines are held, from the first in an avatar form on; the lines
// before are counted as they pass, so a film of any size costs no more
// memory than its avatar.
class TAvatarLinesReader {
 public:
  explicit TAvatarLinesReader(TText name) : name_(std::move(name)) {}

  // Takes the whole lines at the front of bytes (all of them for the last
  // piece) and says how many bytes it took: the rest is to be given again,
  // at the front of the next piece. It may take nothing, until it has seen
  // enough of the file's beginning or a whole line: give more then. Raises
  // as DecodeAvatar does for bytes that are not text.
  size_t Take(std::string_view bytes, TPiece piece);

  // The avatar, once the last piece is taken; raises as DecodeAvatar does.
  TDecodedAvatar Finish() const;

 private:
  // How the bytes of a whole line or lines are taken: counted, or held.
  void TakeLines(std::string_view lines);

  TText name_;
  bool begun_ = false;     // the file's beginning checked
  std::string_view bom_;   // a byte order mark, as text (it is never held)
  size_t lines_before_ = 0;
  size_t left_ = 0;        // the bytes not taken last time, given again
  bool holding_ = false;   // from the first line in an avatar form on
  std::string held_;
};
