// Feeds arbitrary bytes to the subtitle-file reader as decode and append
// meet a user's film: splitting the lines, finding the avatar lines, reading
// the archive they spell and its picture, whole and a piece at a time (the
// two alike); then telling the format and adding
// the built-in avatar's lines; and reading it as an ASS script, drawing the
// built-in avatar's overlay into it and reading that back. Anything but a
// clean refusal, or an overlay that does not give the avatar back, is a
// finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

#include "avatar/AssOverlay.h"
#include "avatar/OverlayReader.h"
#include "avatar/SubtitleDecode.h"
#include "fuzz/FuzzBlocks.h"
#include "fuzz/PiecesDecode.h"
#include "platform/BuiltinAvatar.h"

namespace {

// What a decode gives: the lines' place and the picture's bytes, or the
// message.
std::string Outcome(const std::function<TDecodedAvatar()>& decode) {
  try {
    const TDecodedAvatar decoded = decode();
    return std::to_string(decoded.lines.first_line) + " " + std::to_string(decoded.lines.line_count) + " " +
           decoded.lines.display + decoded.lines.position +
           std::string(decoded.contents.first.data.begin(), decoded.contents.first.data.end());
  } catch (const Exception& e) {
    return e.Message();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Outcome([&] { return DecodeAvatar(bytes, "film"); });
  // Read a piece at a time, after a film's first lines that fill the part
  // of a film read whole, it must decode the same.
  if (size > 0) {
    static const std::string kFilmStart = [] {
      std::string lines;
      while (lines.size() < 70'000) lines += "{1}{2}a line of the film\n";
      return lines;
    }();
    const std::string film = kFilmStart + std::string(bytes.substr(1));
    const size_t piece = 1 + data[0] % 64 * 97;  // the first byte chooses the pieces' size
    if (Outcome([&] { return DecodeInPieces(film, piece); }) != Outcome([&] { return DecodeAvatar(film, "film"); })) {
      std::abort();
    }
  }
  try {
    const TSubtitleText text = SplitSubtitle(bytes);
    const TSubtitleFormat format = DetectFormat(text);
    const TFuzzBlocks& blocks = TFuzzBlocks::Get();
    AppendBlock(text, format, format == TSubtitleFormat::kFrameBased ? blocks.frame : blocks.time);
  } catch (const Exception&) {
  }
  try {
    DecodeOverlay(bytes);
  } catch (const Exception&) {
  }
  try {
    static const TBitmap avatar = BuiltinAvatar();
    const TOverlayResult once = AppendOverlay(ReadAssScript(bytes), avatar, {});
    const TDecodedOverlay back = DecodeOverlay(once.script);
    const TColor32 key = avatar.TransparentColor();
    for (size_t i = 0; i < avatar.Pixels().size(); ++i) {
      if (back.picture.Pixels()[i] != (avatar.Pixels()[i] == key ? key : avatar.Pixels()[i])) std::abort();
    }
    if (AppendOverlay(ReadAssScript(once.script), avatar, {}).script != once.script) std::abort();
  } catch (const Exception&) {
  }
  return 0;
}
