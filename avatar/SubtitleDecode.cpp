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

[[noreturn]] void NotABmp(const std::string& where, const Exception& fault) {
  throw Exception(where + "the picture in the archive is not a BMP file (" + fault.Message() + ")");
}

}  // namespace

TDecodedAvatar DecodeAvatar(std::string_view subtitle, const std::string& name) {
  TDecodedAvatar decoded;
  try {
    decoded.lines = FindAvatarLines(SplitSubtitle(subtitle));
  } catch (const ESubtitleError& e) {
    throw Exception(name + ": " + e.Message());
  }
  const TAvatarLines& lines = decoded.lines;
  const std::string where = name + ": lines " + std::to_string(lines.first_line) + "-" +
                            std::to_string(lines.first_line + lines.line_count - 1) + ": ";
  try {
    decoded.contents = ReadArchive(lines.archive, PictureLimit);
    const std::vector<uint8_t>& bmp = decoded.contents.first.data;
    if (bmp.empty()) throw EInvalidGraphic("it is empty");
    decoded.picture = ReadBmp(bmp.data(), bmp.size());
  } catch (const EArchiveReadError& e) {
    throw Exception(where + e.Message());
  } catch (const EStreamError& e) {  // a picture cut short
    NotABmp(where, e);
  } catch (const EInvalidGraphic& e) {
    NotABmp(where, e);
  }
  decoded.lines.archive = {};
  return decoded;
}
