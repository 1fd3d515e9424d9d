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

// The archive the lines spell, read into decoded.
void ReadLinesArchive(TDecodedAvatar& decoded, const TText& name) {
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
  decoded.lines.archive = {};
}

// The first bytes whose text is checked: the checks look no further.
constexpr size_t kHead = 64 * 1024;

}  // namespace

TDecodedAvatar DecodeAvatar(std::string_view subtitle, const TText& name) {
  TDecodedAvatar decoded;
  try {
    decoded.lines = FindAvatarLines(SplitSubtitle(subtitle));
  } catch (const ESubtitleError& e) {
    throw Exception(Said("%1: %2", name, e.Text()));
  }
  ReadLinesArchive(decoded, name);
  return decoded;
}

size_t TAvatarLinesReader::Take(std::string_view bytes, TPiece piece) {
  const bool last = piece == TPiece::kLast;
  size_t taken = 0;
  try {
    if (!begun_) {
      if (bytes.size() < kHead && !last) return 0;
      // The beginning tells text from other bytes and holds the byte order
      // mark; a zero byte further on is looked for as the lines pass.
      bom_ = SplitSubtitle(bytes.substr(0, kHead)).bom.empty() ? std::string_view() : std::string_view("\xEF\xBB\xBF");
      begun_ = true;
      taken = bom_.size();
    }
    std::string_view rest = bytes.substr(taken);
    // Whole lines only, and never up to a '\r' that a '\n' may follow in
    // the next piece. The bytes left last time hold no break but such a
    // '\r': only the rest is looked through, so that a line of any length
    // is read once.
    if (!last) {
      const size_t from = std::min(left_ > 0 ? left_ - 1 : 0, rest.size());
      const std::string_view unseen = rest.substr(from, rest.size() - from - rest.ends_with('\r'));
      const size_t found = unseen.find_last_of("\r\n");
      const size_t whole = found == std::string_view::npos ? 0 : from + found + 1;
      left_ = rest.size() - whole;
      rest = rest.substr(0, whole);
    }
    TakeLines(rest);
    taken += rest.size();
  } catch (const ESubtitleError& e) {
    throw Exception(Said("%1: %2", name_, e.Text()));
  }
  return taken;
}

void TAvatarLinesReader::TakeLines(std::string_view lines) {
  if (!holding_) {
    TLineTally passed;
    const size_t first = FirstAvatarFormLineAt(lines, &passed);
    if (passed.zero) RefuseAsNotText();
    lines_before_ += passed.line_ends;
    lines.remove_prefix(first);
    holding_ = !lines.empty();
  }
  if (lines.find('\0') != std::string_view::npos) RefuseAsNotText();
  held_ += lines;
}

TDecodedAvatar TAvatarLinesReader::Finish() const {
  TDecodedAvatar decoded;
  try {
    TSubtitleText text;
    text.bom = bom_;
    text.body = held_;
    decoded.lines = FindAvatarLines(text, lines_before_);
  } catch (const ESubtitleError& e) {
    throw Exception(Said("%1: %2", name_, e.Text()));
  }
  ReadLinesArchive(decoded, name_);
  return decoded;
}
