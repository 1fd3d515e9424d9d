#include "workflow/FilmAvatar.h"

#include <algorithm>
#include <cstring>

#include "avatar/AssScript.h"
#include "platform/Exception.h"
#include "workflow/Names.h"

namespace {

// What is read at a time: large enough that the calls cost little beside
// the copying, small enough to stay in the processor's cache while the
// lines are looked through.
constexpr size_t kPiece = 256 * 1024;

// Tells when the first bytes of a film, given again each time with more
// after them, hold its first line that is not blank, whole: all that tells
// a script by its bytes. Each byte is looked at once.
class TFirstLine {
 public:
  bool Whole(std::string_view bytes) {
    if (!content_) {
      looked_ = std::min(bytes.find_first_not_of(" \t\r\n", looked_), bytes.size());
      content_ = looked_ < bytes.size();
      if (!content_) return false;
    }
    looked_ = std::min(bytes.find_first_of("\r\n", looked_), bytes.size());
    return looked_ < bytes.size();
  }

 private:
  size_t looked_ = 0;     // the bytes before are known
  bool content_ = false;  // a byte that is not blank found
};

// The input whole: the first held bytes of buffer, and the rest, read
// through buffer.
std::string ReadRest(TInputFile& file, std::string& buffer, size_t held, const TInputFile::TRead& read) {
  std::string bytes;
  bytes.reserve(std::max<size_t>(held, static_cast<size_t>(std::max<int64_t>(file.KnownSize(), 0))));
  bytes.append(buffer, 0, held);
  while (const size_t got = file.ReadSome(buffer.data(), buffer.size(), kMaxInputBytes, read)) bytes.append(buffer, 0, got);
  return bytes;
}

}  // namespace

const TBitmap& TFilmAvatar::Picture() const { return Lines() ? Lines()->picture : Overlay()->picture; }

const std::string& TFilmAvatar::Position() const { return Lines() ? Lines()->lines.position : Overlay()->position; }

TFilmAvatar ReadFilmAvatar(const std::string& path, TInputKinds accepted, const TProgress& progress) {
  TInputFile file(path, accepted);
  const uint64_t total = file.KnownSize() > 0 ? static_cast<uint64_t>(file.KnownSize()) : 0;
  const TInputFile::TRead told = [&](uint64_t done) { return progress(done, std::max(done, total)); };
  const TInputFile::TRead& read = progress ? told : TInputFile::TRead();
  if (IsAssFileName(path)) return {DecodeOverlay(file.ReadAll(kMaxInputBytes, read), path)};
  // A film is read a piece at a time and never held whole (its avatar lines
  // are at its end), unless its first line shows it to be a script.
  TAvatarLinesReader lines(path);
  std::string buffer(kPiece, '\0');
  size_t held = 0;
  TFirstLine first_line;
  bool told_apart = false;
  for (;;) {
    if (buffer.size() - held < kPiece / 2) {
      // A long line: room twice over, but never much beyond the rest of a
      // file of known size, so that a file of one line is held once.
      const uint64_t rest = total > file.BytesRead() ? total - file.BytesRead() : 0;
      const uint64_t room = std::min<uint64_t>(2 * buffer.size(), held + rest + kPiece);
      buffer.resize(static_cast<size_t>(std::max<uint64_t>(held + kPiece, room)));
    }
    const size_t got = file.ReadSome(buffer.data() + held, buffer.size() - held, kMaxInputBytes, read);
    held += got;
    const std::string_view bytes(buffer.data(), held);
    if (!told_apart) {
      if (got != 0 && !first_line.Whole(bytes)) continue;
      told_apart = true;
      if (BeginsAsAssScript(bytes)) return {DecodeOverlay(ReadRest(file, buffer, held, read), path)};
    }
    const size_t taken = lines.Take(bytes, got == 0 ? TPiece::kLast : TPiece::kMore);
    if (got == 0) return {lines.Finish()};
    std::memmove(buffer.data(), buffer.data() + taken, held - taken);
    held -= taken;
  }
}
