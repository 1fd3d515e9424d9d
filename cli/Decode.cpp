// tressling-cli decode (see Commands.h).
#include "cli/Commands.h"

#include <ostream>

#include "avatar/OverlayReader.h"
#include "cli/Printable.h"
#include "cli/Report.h"
#include "platform/Exception.h"
#include "platform/MemoryStream.h"
#include "platform/Paths.h"
#include "workflow/FilmAvatar.h"

namespace {

// The file name a name stored in the archive gives in the current folder:
// its last part, when the name holds no control character and that part is
// not hidden (nor "." or ".."); nothing otherwise.
std::optional<std::string> UsableStoredName(std::string_view stored) {
  for (const char c : stored) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
  }
  const std::string_view name = ExtractFileName(stored);
  if (name.empty() || name[0] == '.') return std::nullopt;
  return std::string(name);
}

// The picture an overlay draws, written back: to -o, or to the script's
// name with .bmp in the current folder.
void WriteOverlay(const TDecodedOverlay& decoded, const TDecodeArgs& args, std::ostream& out) {
  const std::string& subtitle = args.subtitles.front();
  std::string target;
  if (args.output) {
    target = *args.output;
  } else {
    const std::string_view name = ExtractFileName(subtitle);
    const size_t dot = name.rfind('.');
    target = std::string(name.substr(0, dot == 0 ? name.size() : dot)) + ".bmp";
    if (subtitle == "-" || target.starts_with('.')) {
      throw Exception(subtitle + ": the overlay stores no file name; name the file with -o");
    }
  }
  TMemoryStream bmp;
  decoded.picture.SaveToStream(bmp);
  WritePicture(target,
               std::string_view(reinterpret_cast<const char*>(bmp.Memory()), static_cast<size_t>(bmp.GetSize())),
               args.force);
  out << "format: ASS overlay, " << decoded.events << " events from line " << decoded.first_line << "\n";
  out << "display time: " << Printable(decoded.from) << " to " << Printable(decoded.to) << "\n";
  out << "position: " << decoded.position << " (" << PositionName(decoded.position) << ")\n";
  out << "scale: " << Printable(decoded.scale) << "%\n";
  if (const std::optional<TCorner> corner = CornerOfCode(decoded.corner); corner && *corner != TCorner::kNone) {
    out << "corner: " << FactsOf(*corner).option << "\n";
  }
  if (decoded.shapes == TOverlayShapes::kTraced) out << "shapes: smooth (traced); the picture is the one it carries\n";
  if (decoded.fade_in > 0 || decoded.fade_out > 0) {
    out << "fade: " << decoded.fade_in << " ms in, " << decoded.fade_out << " ms out\n";
  }
  out << "picture: " << decoded.picture.Width() << " x " << decoded.picture.Height() << ", key colour "
      << HexColour(decoded.key) << "\n";
  out << "written: " << PrintablePath(ExpandFileName(target)) << "\n";
}

// The picture the lines carry, written as the archive stored it.
void WriteLinesPicture(const TDecodedAvatar& decoded, const TDecodeArgs& args, std::ostream& out) {
  const std::string& subtitle = args.subtitles.front();
  const TAvatarLines& lines = decoded.lines;
  const TArchiveContents& contents = decoded.contents;
  const TBitmap& bitmap = decoded.picture;
  const TArchiveEntry& entry = contents.first;

  // The stored name comes from the file: only its last part is used, so that
  // it can never point outside the current folder, and only a plain one.
  std::string target;
  if (args.output) {
    target = *args.output;
  } else {
    const std::optional<std::string> name = UsableStoredName(entry.name);
    if (!name) {
      throw Exception(subtitle + ": the picture's stored name \"" + Printable(entry.name) +
                      "\" cannot be a file name here; name the file with -o");
    }
    target = *name;
  }
  const std::string_view picture(reinterpret_cast<const char*>(entry.data.data()), entry.data.size());
  WritePicture(target, picture, args.force);

  // Reported only once the picture is written: a refusal never looks like success.
  const bool frame_based = lines.format == TSubtitleFormat::kFrameBased;
  out << "format: " << (frame_based ? "frame-based (MicroDVD)" : "time-based (TMPlayer)") << ", lines "
      << lines.first_line << "-" << lines.first_line + lines.line_count - 1 << "\n";
  if (!lines.position.empty()) {
    out << (frame_based ? "display frames: " : "display time: ") << Printable(lines.display) << "\n";
    out << "position: " << Printable(lines.position) << " (" << PositionName(lines.position) << ")\n";
  }
  out << "entry: " << Printable(entry.name) << ", " << entry.uncompressed_size << " bytes (" << entry.compressed_size
      << " compressed)\n";
  if (contents.further_count > 0) {
    out << "further entries: " << contents.further_count << " (not written)";
    for (size_t i = 0; i < contents.further.size(); ++i) out << (i == 0 ? ": " : ", ") << Printable(contents.further[i].name);
    out << (contents.further_count > contents.further.size() ? ", ...\n" : "\n");
  }
  out << "picture: " << bitmap.Width() << " x " << bitmap.Height() << ", " << bitmap.Format().bits_per_pixel
      << " bits per pixel\n";
  out << "written: " << PrintablePath(ExpandFileName(target)) << "\n";
}

}  // namespace

int Decode(const TDecodeArgs& args, std::ostream& out) {
  const TFilmAvatar film = ReadFilmAvatar(args.subtitles.front(), TInputKinds::kFilesAndPipes);
  if (const TDecodedOverlay* overlay = film.Overlay()) {
    WriteOverlay(*overlay, args, out);
  } else {
    WriteLinesPicture(*film.Lines(), args, out);
  }
  return 0;
}
