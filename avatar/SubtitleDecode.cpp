/*
 * Turns a subtitle's bytes into a picture in three stages: avatar lines to archive bytes, archive
 * to its first entry, entry to bitmap. The exceptions caught on the way are raised again with the
 * file's name put in front. PictureLimit is handed to the archive reader as a callback, so the cap
 * can follow the picture's own header.
 */
#include "avatar/SubtitleDecode.h"

#include <algorithm>
#include <optional>

#include "platform/Exception.h"

namespace {

// The most the archive's first entry may inflate to: what a BMP of its
// header can hold, and never more than kMaxDecodedPicture.
uint64_t PictureLimit(std::span<const uint8_t> inflated) {
  const std::optional<uint64_t> bound = BmpFileSizeBound(inflated.data(), inflated.size());
  return bound ? std::min(*bound, kMaxDecodedPicture) : kMaxDecodedPicture;
}

[[noreturn]] void NotABmp(const TText& where, const Exception& fault) {
  throw Exception(Said("%1: the picture in the archive is not a BMP file (%2)", where, fault.Text()));
}

}  // namespace

TDecodedAvatar DecodeAvatar(std::string_view subtitle, const TText& name) {
  TDecodedAvatar decoded;
  try {
    decoded.lines = FindAvatarLines(SplitSubtitle(subtitle));
  } catch (const ESubtitleError& e) {
    throw Exception(Said("%1: %2", name, e.Text()));
  }
  const TAvatarLines& lines = decoded.lines;
  const TText where = Said("%1: lines %2-%3", name, lines.first_line, lines.first_line + lines.line_count - 1);
  try {
    decoded.contents = ReadArchive(lines.archive, PictureLimit);
    const std::vector<uint8_t>& bmp = decoded.contents.first.data;
    if (bmp.empty()) throw EInvalidGraphic(Said("it is empty"));
    decoded.picture = ReadBmp(bmp.data(), bmp.size());
  } catch (const EArchiveReadError& e) {
    throw Exception(Said("%1: %2", where, e.Text()));
  } catch (const EStreamError& e) {  // a picture cut short
    NotABmp(where, e);
  } catch (const EInvalidGraphic& e) {
    NotABmp(where, e);
  }
  // Emptied only now, because ReadArchive takes these bytes through the lines reference.
  decoded.lines.archive = {};
  return decoded;
}
