#include "cli/Cli.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "archive/ArchiveReader.h"
#include "archive/ZlibMultiple.h"
#include "avatar/AssOverlay.h"
#include "avatar/LineMeasure.h"
#include "avatar/Position.h"
#include "avatar/Regeneration.h"
#include "avatar/SubtitleAppend.h"
#include "avatar/SubtitleDecode.h"
#include "avatar/SubtitleFile.h"
#include "cli/PictureTools.h"
#include "cli/Printable.h"
#include "platform/BuiltinAvatar.h"
#include "platform/Exception.h"
#include "platform/InputFile.h"
#include "platform/MemoryStream.h"
#include "platform/Paths.h"
#include "platform/Picture.h"
#include "platform/SafeFile.h"
#include "platform/Version.h"
#include "platform/WorkingDirectory.h"
#include "port/Files.h"

namespace {

// The line lengths --fit takes: from a line's prefix and a few digits to
// far beyond what any player keeps.
constexpr int kMinFit = 64;
constexpr int kMaxFit = 1 << 20;
// The tallest overlay: far beyond any screen.
constexpr int kMaxOverlayHeight = 1 << 14;

constexpr char kFooter[] =
    "Frame-based lines over 2047 characters and time-based ones over 4095 are\n"
    "warned of: a common player cuts them there.\n"
    "Exit status: 0 done, 1 failed, 2 wrong usage.";

// Wrong usage found after the command line was read.
class UsageError {
 public:
  explicit UsageError(std::string what) : what_(std::move(what)) {}
  const std::string& What() const { return what_; }

 private:
  std::string what_;
};

struct Options {
  std::vector<std::string> pictures;   // encode's and prepare's picture
  std::vector<std::string> subtitles;  // decode's one, append's files and picture
  std::string position = "left";
  std::string frames = "{733}{777}";
  std::string time = "00:00:30";
  std::string block = "both";
  // The overlay an ASS script takes.
  std::string from = "0:00:00";
  std::string to = "0:00:30";
  std::optional<int> overlay_height;
  std::optional<std::string> output;
  bool force = false;
  bool dry_run = false;
  bool backup = false;
  // Making an avatar of any picture.
  bool prepare = false;
  TPrepareOptions shape;
  bool no_dither = false;
  std::string background;
  std::optional<int> fit;
  bool verbose = false;  // the picture readers' own messages too
};

int PositionIndex(const std::string& name) {
  static const std::map<std::string, int> kPositions = {
      {"left", 0}, {"right", 1}, {"left-and-right", 2}, {"center", 3}};
  return kPositions.at(name);
}

// The warning for a block of the kind named, when any line is longer than
// a common player keeps (kept characters).
void WarnOfLongLines(const char* kind, size_t kept, const TBlockLengths& lengths, std::ostream& err) {
  if (lengths.too_long == 0) return;
  err << "tressling-cli: warning: " << lengths.too_long << " " << kind << " line"
      << (lengths.too_long == 1 ? " is" : "s are") << " longer than " << kept << " characters (the longest has "
      << lengths.longest << "); a common player cuts them there\n";
}

// The warning for an overlay of much text, for the file named (with ": ").
void WarnOfLargeOverlay(const std::string& file, size_t bytes, std::ostream& err) {
  if (bytes <= kLargeOverlay) return;
  err << "tressling-cli: warning: " << file << "the overlay is " << (bytes + 500) / 1000
      << " KB of text; fewer colours or no dithering (--prepare with --colours 16 or --no-dither) make it smaller\n";
}

// How many lines of a block are longer than a player keeps, and the longest.
class LineLengths {
 public:
  explicit LineLengths(size_t kept) : kept_(kept) {}
  void Count(size_t length) { lengths_.Count(length, kept_); }
  void Warn(const char* kind, std::ostream& err) const { WarnOfLongLines(kind, kept_, lengths_, err); }

 private:
  size_t kept_;
  TBlockLengths lengths_;
};

// Writes each line as it comes, counting the lines' lengths.
class StreamSink : public TLineSink {
 public:
  StreamSink(std::ostream* out, size_t kept) : out_(out), lengths_(kept) {}
  void Clear() override {}
  void Append(std::string_view piece) override {
    line_length_ += piece.size();
    out_->write(piece.data(), static_cast<std::streamsize>(piece.size()));
  }
  void EndLine() override {
    lengths_.Count(line_length_);
    line_length_ = 0;
    out_->put('\n');
  }
  const LineLengths& Lengths() const { return lengths_; }

 private:
  std::ostream* out_;
  size_t line_length_ = 0;
  LineLengths lengths_;
};

// A sink that drops its lines, for the block that is not wanted.
class NullSink : public TLineSink {
 public:
  void Clear() override {}
  void Append(std::string_view) override {}
  void EndLine() override {}
};

class VectorSink : public TWholeLineSink {
 public:
  explicit VectorSink(size_t kept) : lengths(kept) {}
  void Clear() override { lines.clear(); }
  void Add(std::string_view line) override {
    lines.emplace_back(line);
    lengths.Count(line.size());
  }
  std::vector<std::string> lines;
  LineLengths lengths;
};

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

// The picture as the window would hold it: the built-in one, or the file
// loaded by its extension, an icon or metafile becoming the empty bitmap.
TPicture LoadPicture(const std::optional<std::string>& file, std::ostream& err) {
  TPicture picture;
  picture.SetTransparentBitmaps(true);
  picture.Assign(BuiltinAvatar());
  if (file) {
    picture.LoadFromFile(*file);
    if (picture.Kind() != TPicture::TKind::kBitmap) {
      err << "tressling-cli: warning: " << *file
          << " is not a bitmap; it is packed as an empty picture, as the window does\n";
    }
  }
  return picture;
}

const char* PositionName(const std::string& code) {
  if (code == "L") return "left";
  if (code == "R") return "right";
  if (code == "LR") return "left and right";
  if (code == "C") return "center";
  return "unknown";
}

// Writes a picture file: a new one, or with force a regular file replaced;
// anything else is refused before a byte is written.
void WritePicture(const std::string& target, std::string_view bytes, bool force) {
  if (!force && port::NameTaken(target)) {
    throw Exception(ExpandFileName(target) + " exists; overwrite it with --force or name another file with -o");
  }
  if (force) {
    ReplaceFile(target, bytes);
  } else {
    CreateNewFile(target, bytes);
  }
}

// The picture an overlay draws, written back: to -o, or to the script's
// name with .bmp in the current folder.
int DecodeOverlayOf(const std::string& subtitle, std::string_view bytes, const Options& options, std::ostream& out) {
  const TDecodedOverlay decoded = DecodeOverlay(bytes, subtitle);
  std::string target;
  if (options.output) {
    target = *options.output;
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
               options.force);
  char key[8];
  std::snprintf(key, sizeof key, "#%06X", decoded.key & 0xFFFFFFu);
  out << "format: ASS overlay, " << decoded.events << " events from line " << decoded.first_line << "\n";
  out << "display time: " << Printable(decoded.from) << " to " << Printable(decoded.to) << "\n";
  out << "position: " << decoded.position << " (" << PositionName(decoded.position) << ")\n";
  out << "scale: " << Printable(decoded.scale) << "%\n";
  out << "picture: " << decoded.picture.Width() << " x " << decoded.picture.Height() << ", key colour " << key
      << "\n";
  out << "written: " << Printable(ExpandFileName(target)) << "\n";
  return 0;
}

int Decode(const Options& options, std::ostream& out) {
  const std::string& subtitle = options.subtitles.front();
  const std::string bytes = ReadInputFile(subtitle, TInputKinds::kFilesAndPipes);
  if (IsAssFilm(subtitle, bytes)) return DecodeOverlayOf(subtitle, bytes, options, out);
  const TDecodedAvatar decoded = DecodeAvatar(bytes, subtitle);
  const TAvatarLines& lines = decoded.lines;
  const TArchiveContents& contents = decoded.contents;
  const TBitmap& bitmap = decoded.picture;
  const TArchiveEntry& entry = contents.first;

  // The stored name comes from the file: only its last part is used, so that
  // it can never point outside the current folder, and only a plain one.
  std::string target;
  if (options.output) {
    target = *options.output;
  } else {
    const std::optional<std::string> name = UsableStoredName(entry.name);
    if (!name) {
      throw Exception(subtitle + ": the picture's stored name \"" + Printable(entry.name) +
                      "\" cannot be a file name here; name the file with -o");
    }
    target = *name;
  }
  const std::string_view picture(reinterpret_cast<const char*>(entry.data.data()), entry.data.size());
  WritePicture(target, picture, options.force);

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
  out << "written: " << Printable(ExpandFileName(target)) << "\n";
  return 0;
}

// The texts the lines carry, as the options give them.
TLineText LineTextOf(const Options& options) {
  return {options.frames, options.time, PositionCode(PositionIndex(options.position))};
}

TOverlayOptions OverlayOf(const Options& options) {
  TOverlayOptions overlay;
  overlay.position = PositionCode(PositionIndex(options.position));
  const std::optional<int> from = AssCentiseconds(options.from), to = AssCentiseconds(options.to);
  if (!from) throw UsageError("--from is not a time (H:MM:SS or H:MM:SS.CC): " + options.from);
  if (!to) throw UsageError("--to is not a time (H:MM:SS or H:MM:SS.CC): " + options.to);
  if (*to <= *from) throw UsageError("--to must come after --from");
  overlay.from = *from;
  overlay.to = *to;
  overlay.height = options.overlay_height;
  return overlay;
}

TPrepareRequest RequestOf(const Options& options) {
  return {options.shape, options.fit, options.verbose, LineTextOf(options)};
}

void ReportPrepared(const TPrepared& prepared, std::ostream& report) {
  const TBitmap& bitmap = prepared.bitmap;
  report << "picture: " << bitmap.Width() << " x " << bitmap.Height() << ", " << bitmap.Format().bits_per_pixel
         << " bits per pixel, " << prepared.colours << " colours\n";
  if (prepared.transparent) {
    char key[8];
    std::snprintf(key, sizeof key, "#%06X", prepared.key & 0xFFFFFFu);
    report << "transparent areas: key colour " << key << ", in the bottom-left corner\n";
  }
  if (prepared.padded) {
    report << "padded: a transparent column on the left, so that no colour of the picture vanishes\n";
  }
}

// The picture as the lines will carry it: loaded as the window loads it, or
// with --prepare made an avatar of first (its report to report).
TPicture PictureFor(const std::optional<std::string>& file, const Options& options, std::ostream& err) {
  if (!options.prepare || !file) return LoadPicture(file, err);
  TPicture picture;
  picture.SetTransparentBitmaps(true);
  picture.Assign(PrepareFromFile(*file, RequestOf(options), err, err).bitmap);
  return picture;
}

int Encode(const Options& options, std::ostream& out, std::ostream& err) {
  if (options.pictures.size() > 1) throw UsageError("more than one picture: " + options.pictures[1]);
  const std::optional<std::string> file =
      options.pictures.empty() ? std::nullopt : std::optional<std::string>(options.pictures[0]);
  if (options.block == "ass") {
    const TOverlayOptions overlay = OverlayOf(options);
    TPicture picture = PictureFor(file, options, err);
    const TOverlayResult script = OverlayScript(picture.Bitmap(), overlay);
    out << script.script;
    out.flush();
    if (!out) throw Exception("Cannot write the output");
    WarnOfLargeOverlay("", script.overlay_bytes, err);
    return 0;
  }
  TPicture picture = PictureFor(file, options, err);
  TZlibMultiple zip(nullptr);
  const std::string position = PositionCode(PositionIndex(options.position));
  const bool frame_only = options.block == "frame", time_only = options.block == "time";

  // Each block is spelled straight to the output, one after the other, from
  // the archive read back: neither is held.
  StreamSink frame_lines(&out, kFrameLineKept), time_lines(&out, kTimeLineKept);
  NullSink dropped;
  const TRegenerationInputs inputs{picture.Bitmap(), options.frames, options.time, position};
  Regenerate(
      inputs, zip, TWorkingDirectory::ForThisRun().Path(), [] {},
      [&](std::span<const uint8_t> archive) {
        if (!time_only) EncodeLines(archive, inputs.frames, inputs.time, inputs.position, frame_lines, dropped);
        if (!frame_only && !time_only) out << '\n';
        if (!frame_only) EncodeLines(archive, inputs.frames, inputs.time, inputs.position, dropped, time_lines);
      });
  out.flush();
  if (!out) throw Exception("Cannot write the output");
  if (!time_only) frame_lines.Lengths().Warn("frame-based", err);
  if (!frame_only) time_lines.Lengths().Warn("time-based", err);
  return 0;
}

int Prepare(const Options& options, std::ostream& out, std::ostream& err) {
  const std::string& file = options.pictures.front();
  std::ostringstream lines;
  const TPrepared prepared = PrepareFromFile(file, RequestOf(options), lines, err);
  TMemoryStream bmp;
  prepared.bitmap.SaveToStream(bmp);
  const TLineMeasure measure = MeasureLines(prepared.bitmap, LineTextOf(options));
  WritePicture(*options.output,
               std::string_view(reinterpret_cast<const char*>(bmp.Memory()), static_cast<size_t>(bmp.GetSize())),
               options.force);
  out << lines.str();
  ReportPrepared(prepared, out);
  out << "archive: " << measure.archive_bytes << " bytes\n";
  out << "longest line: " << measure.Longest() << " characters\n";
  out << "written: " << Printable(ExpandFileName(*options.output)) << "\n";
  out.flush();
  WarnOfLongLines("frame-based", kFrameLineKept, measure.frame, err);
  WarnOfLongLines("time-based", kTimeLineKept, measure.time, err);
  return 0;
}

// Refuses, as wrong usage, a subtitle file named twice, through the same
// name or another (a link, another path): the second append would replace
// the first, and a backup would keep the appended text instead of the original.
void CheckNamedOnce(const std::vector<std::string>& subtitles) {
  std::map<std::pair<uint64_t, uint64_t>, std::string> seen;
  for (const std::string& subtitle : subtitles) {
    const std::optional<port::TFileFacts> facts = port::FactsOf(subtitle);
    if (!facts) continue;  // reported when it is read
    const auto [earlier, fresh] = seen.emplace(std::pair(facts->device, facts->inode), subtitle);
    if (!fresh) throw UsageError(subtitle + " is the same file as " + earlier->second + "; name each file once");
  }
}

int Append(const Options& options, std::ostream& out, std::ostream& err) {
  std::optional<std::string> picture_file;
  std::vector<std::string> subtitles;
  for (const std::string& arg : options.subtitles) {
    const bool readable = IsPreparablePictureName(arg);
    const bool picture = TPicture::KindOfFileName(arg).has_value() || (options.prepare && readable);
    if (!picture && readable) {
      throw UsageError(arg + " is a picture the window cannot load as it is; add --prepare to make an avatar of it");
    }
    if (!picture) {
      subtitles.push_back(arg);
    } else if (picture_file) {
      throw UsageError("more than one picture: " + arg);
    } else {
      picture_file = arg;
    }
  }
  if (subtitles.empty()) throw UsageError("append needs a subtitle file");
  CheckNamedOnce(subtitles);

  const TOverlayOptions overlay = OverlayOf(options);
  TPicture picture = PictureFor(picture_file, options, err);
  // The lines are made only when a film takes them: scripts take the overlay.
  VectorSink frame_block(kFrameLineKept), time_block(kTimeLineKept);
  if (!std::all_of(subtitles.begin(), subtitles.end(), [](const std::string& name) { return IsAssFileName(name); })) {
    TZlibMultiple zip(nullptr);
    Regenerate({picture.Bitmap(), options.frames, options.time, PositionCode(PositionIndex(options.position))}, zip,
               TWorkingDirectory::ForThisRun().Path(), frame_block, time_block);
  }

  bool failed = false, frame_used = false, time_used = false;
  for (const std::string& subtitle : subtitles) {
    try {
      const TSubtitleAppend append = IsAssFileName(subtitle)
                                         ? PrepareOverlayAppend(subtitle, picture.Bitmap(), overlay)
                                         : PrepareAppend(subtitle, frame_block.lines, time_block.lines);
      frame_used |= append.format == TSubtitleFormat::kFrameBased;
      time_used |= append.format == TSubtitleFormat::kTimeBased;
      if (options.dry_run) {
        out << append.result;
        continue;
      }
      const uint64_t other_names = WriteAppend(subtitle, append, options.backup ? TBackup::kKeepOriginal : TBackup::kNone);
      if (other_names > 0) {
        err << "tressling-cli: warning: " << subtitle << " has " << other_names << " other name"
            << (other_names > 1 ? "s" : "") << " (hard links), which keep the text it had\n";
      }
      err << "tressling-cli: " << subtitle << ": " << AppendedLines(append) << "\n";
      WarnOfLargeOverlay(subtitle + ": ", append.overlay_bytes, err);
    } catch (...) {
      err << "tressling-cli: " << subtitle << ": " << CurrentExceptionMessage() << "\n";
      failed = true;
    }
  }
  if (frame_used) frame_block.lengths.Warn("frame-based", err);
  if (time_used) time_block.lengths.Warn("time-based", err);
  out.flush();
  return failed ? 1 : 0;
}

}  // namespace

namespace {

void AddPlacement(CLI::App* command, Options& options) {
  command->add_option("--position", options.position, "where the picture stands")
      ->check(CLI::IsMember({"left", "right", "left-and-right", "center"}))
      ->capture_default_str();
  command->add_option("--frames", options.frames, "display frames of the first frame-based line")
      ->capture_default_str();
  command->add_option("--time", options.time, "display time of the first time-based line")->capture_default_str();
}

// Where and when an ASS script shows the overlay.
void AddOverlay(CLI::App* command, Options& options) {
  command->add_option("--from", options.from, "when an ASS script starts showing the overlay (H:MM:SS[.CC])")
      ->capture_default_str();
  command->add_option("--to", options.to, "when it stops")->capture_default_str();
  command->add_option("--overlay-height", options.overlay_height,
                      "the overlay's height in script pixels (default: a tenth of the script's height, to a whole "
                      "number of pixels per picture pixel)")
      ->check(CLI::Range(1, kMaxOverlayHeight));
}

// The options that shape an avatar; prepare always uses them, encode and
// append with --prepare.
void AddShape(CLI::App* command, Options& options) {
  command->add_option("--height", options.shape.height, "the avatar's height in pixels, the width following")
      ->check(CLI::Range(1, kMaxAvatarHeight))
      ->capture_default_str();
  command->add_option("--max-width", options.shape.max_width,
                      "the avatar's widest; a wider picture is scaled to this width, and its height follows")
      ->check(CLI::Range(1, kMaxAvatarWidth))
      ->capture_default_str();
  command->add_option("--colours", options.shape.colours, "16 (a 4-bit BMP) or 256 (an 8-bit BMP)")
      ->check(CLI::IsMember({16, 256}))
      ->capture_default_str();
  command->add_flag("--no-dither", options.no_dither, "reduce the colours without dithering");
  command->add_option("--background", options.background,
                      "the key colour that stands for transparent areas (#RRGGBB or a colour name)")
      ->check([](const std::string& value) {
        return ColourNamed(value) ? std::string() : "not a colour: " + value;
      });
  command->add_option("--fit", options.fit,
                      "choose the largest height up to --height whose lines are all at most MAX characters")
      ->expected(0, 1)
      ->default_str("2047")
      ->check(CLI::Range(kMinFit, kMaxFit))
      ->type_name("[MAX]");
  command->add_flag("--verbose", options.verbose, "show what the picture readers say, too");
}

void ReadShape(Options& options) {
  options.shape.dither = !options.no_dither;
  if (!options.background.empty()) {
    options.shape.background = ColourNamed(options.background);
  }
}

}  // namespace

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  Options options;
  CLI::App app("Turns a picture into the avatar lines that go at the end of a subtitle file.", "tressling-cli");
  app.footer(kFooter);
  app.require_subcommand(1);
  app.set_version_flag("--version", std::string("tressling-cli ") + kTresslingVersion);

  CLI::App* encode = app.add_subcommand(
      "encode",
      "Print the frame-based block (MicroDVD), an empty line and the time-based block (TMPlayer) for a picture "
      "(.bmp; an .ico, .wmf or .emf gives an empty picture, as in the window); without one, the built-in avatar.");
  encode->add_option("picture", options.pictures, "the picture");
  AddPlacement(encode, options);
  encode->add_option("--block", options.block,
                     "which block to print; ass prints an ASS script holding only the overlay, at 1920 x 1080")
      ->check(CLI::IsMember({"frame", "time", "both", "ass"}))
      ->capture_default_str();
  AddOverlay(encode, options);
  encode->add_flag("--prepare", options.prepare, "make an avatar of a picture of any format first (see prepare)");
  AddShape(encode, options);

  CLI::App* decode = app.add_subcommand(
      "decode",
      "Find the avatar lines at the end of a subtitle file (- for standard input), check them (numbering, hex "
      "digits, archive, zlib data, sizes, Adler-32) and the picture they carry (a BMP file of at most 64 MiB; only "
      "the first entry is read), write the picture and say what the lines carry. From an ASS or SSA script, the "
      "picture its overlay draws (written by default as the script's name with .bmp).");
  decode->add_option("subtitle", options.subtitles, "the subtitle file")->required()->expected(1);
  decode->add_option("-o", options.output,
                     "where to write the picture (default: the name stored in the lines, in the current folder; a "
                     "name with control characters or a hidden one is refused)");
  decode->add_flag("--force", options.force, "overwrite the file if it is a regular file (default: refuse)");

  CLI::App* append = app.add_subcommand(
      "append",
      "Add the avatar lines to each subtitle file, in its own format (told from its lines), line endings and "
      "encoding; avatar lines already there are replaced. The picture is the argument ending in .bmp, .ico, .wmf "
      "or .emf (with --prepare, any picture format); without one, the built-in avatar. Each file is replaced "
      "atomically and keeps its permissions; a failure leaves it as it was. Refused: anything but a regular file, "
      "a file you could not write in place, a file named twice. An ASS or SSA script (.ass, .ssa) takes the avatar "
      "as an overlay instead: one drawing event per colour, beside a centred line at the bottom margin (see --from, "
      "--to, --overlay-height); an overlay already there is replaced.");
  append->add_option("files", options.subtitles, "the subtitle files and the picture")->required();
  AddPlacement(append, options);
  AddOverlay(append, options);
  append->add_flag("--dry-run", options.dry_run, "print the resulting file instead of writing it");
  append->add_flag("--backup", options.backup, "keep the original as SUBTITLE~, with its permissions");
  append->add_flag("--prepare", options.prepare, "make an avatar of a picture of any format first (see prepare)");
  AddShape(append, options);

  CLI::App* prepare = app.add_subcommand(
      "prepare",
      "Make an avatar of a picture of any format Qt reads (PNG, JPEG, GIF, BMP, and WebP or TIFF with the image "
      "format plugins): scaled to --height, its colours reduced to 16 or 256, transparent areas turned into one "
      "key colour found nowhere else, standing in the bottom-left corner where players look for it. Writes an "
      "uncompressed BMP file.");
  prepare->add_option("picture", options.pictures, "the picture")->required()->expected(1);
  prepare->add_option("-o", options.output, "the avatar's BMP file")->required();
  prepare->add_flag("--force", options.force, "overwrite the file if it is a regular file (default: refuse)");
  AddShape(prepare, options);
  AddPlacement(prepare, options);

  try {
    // Plainer words than the parser's for a missing or mistyped command.
    if (argc < 2) throw UsageError("no command");
    const std::string first = argv[1];
    const bool known = first == encode->get_name() || first == decode->get_name() || first == append->get_name() ||
                       first == prepare->get_name();
    if (!first.starts_with("-") && !known) {
      throw UsageError("unknown command: " + first);
    }
    try {
      app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
      return app.exit(e, out, err);
    } catch (const CLI::CallForVersion& e) {
      return app.exit(e, out, err);
    } catch (const CLI::ParseError& e) {
      throw UsageError(e.what());
    }
    CLI::App* command = app.get_subcommands().front();
    ReadShape(options);
    if (command == encode) return Encode(options, out, err);
    if (command == decode) return Decode(options, out);
    if (command == append) return Append(options, out, err);
    return Prepare(options, out, err);
  } catch (const UsageError& e) {
    err << "tressling-cli: " << e.What() << "\nRun tressling-cli --help (or COMMAND --help) for more information.\n";
    return 2;
  } catch (...) {
    err << "tressling-cli: " << CurrentExceptionMessage() << '\n';
    return 1;
  }
}
