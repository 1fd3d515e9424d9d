#include "cli/Cli.h"

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "archive/ArchiveReader.h"
#include "archive/ZlibMultiple.h"
#include "avatar/Position.h"
#include "avatar/Regeneration.h"
#include "avatar/SubtitleAppend.h"
#include "avatar/SubtitleFile.h"
#include "platform/BuiltinAvatar.h"
#include "platform/Exception.h"
#include "platform/InputFile.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/Picture.h"
#include "platform/Version.h"
#include "platform/WorkingDirectory.h"

namespace {

// The largest picture decode inflates: far above any avatar (a few KB, since
// players cut long lines), and above a 4000 x 3000 photo that encode packs.
constexpr uint64_t kMaxDecodedPicture = uint64_t{64} << 20;

constexpr char kUsage[] =
    "usage: tressling-cli encode [PICTURE] [--position P] [--frames TEXT] [--time TEXT]\n"
    "                            [--block frame|time|both]\n"
    "       tressling-cli decode SUBTITLE [-o PICTURE.bmp] [--force]\n"
    "       tressling-cli append SUBTITLE... [PICTURE] [--position P] [--frames TEXT]\n"
    "                            [--time TEXT] [--dry-run] [--backup]\n"
    "       tressling-cli --help | --version\n";

constexpr char kHelp[] =
    "Turns a picture into the avatar lines that go at the end of a subtitle file.\n"
    "\n"
    "  encode [PICTURE]   print the frame-based block (MicroDVD), an empty line and\n"
    "                     the time-based block (TMPlayer) for PICTURE (.bmp; an\n"
    "                     .ico, .wmf or .emf gives an empty picture, as in the\n"
    "                     window); without PICTURE, the built-in avatar\n"
    "    --position P     left (default), right, left-and-right or center\n"
    "    --frames TEXT    display frames of the first frame-based line (default {733}{777})\n"
    "    --time TEXT      display time of the first time-based line (default 00:00:30)\n"
    "    --block B        frame, time or both (default)\n"
    "\n"
    "  decode SUBTITLE    find the avatar lines at the end of a subtitle file (- for\n"
    "                     standard input), check them (numbering, hex digits,\n"
    "                     archive, zlib data, sizes, Adler-32) and the picture they\n"
    "                     carry (a BMP file of at most 64 MiB; only the first entry\n"
    "                     is read), write the picture and say what the lines carry\n"
    "    -o FILE          where to write it (default: the name stored in the lines,\n"
    "                     in the current folder; a name with control characters or\n"
    "                     a hidden one is refused)\n"
    "    --force          overwrite FILE if it is a regular file (default: refuse)\n"
    "\n"
    "  append SUBTITLE... add the avatar lines to each subtitle file, in its own\n"
    "                     format (told from its lines), line endings and encoding;\n"
    "                     avatar lines already there are replaced. PICTURE is the\n"
    "                     argument ending in .bmp, .ico, .wmf or .emf; without one,\n"
    "                     the built-in avatar. Each file is replaced atomically and\n"
    "                     keeps its permissions; a failure leaves it as it was.\n"
    "                     Refused: anything but a regular file, a file you could\n"
    "                     not write in place, a file named twice.\n"
    "    --position, --frames, --time   as for encode\n"
    "    --dry-run        print the resulting file instead of writing it\n"
    "    --backup         keep the original as SUBTITLE~, with its permissions\n"
    "\n"
    "Frame-based lines over 2047 characters and time-based ones over 4095 are\n"
    "warned of: a common player cuts them there.\n"
    "\n"
    "Exit status: 0 done, 1 failed, 2 wrong usage.\n";

class UsageError {
 public:
  explicit UsageError(std::string what) : what_(std::move(what)) {}
  const std::string& What() const { return what_; }

 private:
  std::string what_;
};

// How many lines of a block are longer than a player keeps, and the longest.
class LineLengths {
 public:
  explicit LineLengths(size_t kept) : kept_(kept) {}
  void Count(size_t length) {
    longest_ = std::max(longest_, length);
    too_long_ += length > kept_;
  }
  // The warning for a block of the kind named, when any line is too long.
  void Warn(const char* kind, std::ostream& err) const {
    if (too_long_ == 0) return;
    err << "tressling-cli: warning: " << too_long_ << " " << kind << " line" << (too_long_ == 1 ? " is" : "s are")
        << " longer than " << kept_ << " characters (the longest has " << longest_
        << "); a common player cuts them there\n";
  }

 private:
  size_t kept_;
  size_t longest_ = 0;
  size_t too_long_ = 0;
};

// Writes each line as it comes, or keeps the block for later.
class StreamSink : public TLineSink {
 public:
  StreamSink(std::ostream* out, size_t kept) : out_(out), lengths_(kept) {}
  void Clear() override { kept_.clear(); }
  void Append(std::string_view piece) override {
    line_length_ += piece.size();
    Put(piece);
  }
  void EndLine() override {
    lengths_.Count(line_length_);
    line_length_ = 0;
    Put("\n");
  }
  const std::string& Kept() const { return kept_; }
  const LineLengths& Lengths() const { return lengths_; }

 private:
  void Put(std::string_view text) {
    if (out_ != nullptr) {
      out_->write(text.data(), static_cast<std::streamsize>(text.size()));
    } else {
      kept_.append(text);
    }
  }

  std::ostream* out_;
  std::string kept_;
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

struct Options {
  std::vector<std::string> positional;
  int position_index = 0;
  std::string frames = "{733}{777}";
  std::string time = "00:00:30";
  std::string block = "both";
  std::optional<std::string> output;
  bool force = false;
  bool dry_run = false;
  bool backup = false;
};

// Which options each command takes.
enum Accepts : unsigned {
  kPicturePlacement = 1,  // --position, --frames, --time
  kBlock = 2,             // --block
  kDecodeOutput = 4,      // -o, --force
  kAppendWriting = 8,     // --dry-run, --backup
};

Options ParseOptions(const std::vector<std::string>& args, unsigned accepts) {
  static const std::map<std::string, int> kPositions = {
      {"left", 0}, {"right", 1}, {"left-and-right", 2}, {"center", 3}};
  Options options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
      return args[++i];
    };
    if (arg == "--position" && (accepts & kPicturePlacement)) {
      const std::string& name = value();
      const auto found = kPositions.find(name);
      if (found == kPositions.end()) throw UsageError("unknown position: " + name);
      options.position_index = found->second;
    } else if (arg == "--frames" && (accepts & kPicturePlacement)) {
      options.frames = value();
    } else if (arg == "--time" && (accepts & kPicturePlacement)) {
      options.time = value();
    } else if (arg == "--block" && (accepts & kBlock)) {
      options.block = value();
      if (options.block != "frame" && options.block != "time" && options.block != "both") {
        throw UsageError("unknown block: " + options.block);
      }
    } else if (arg == "-o" && (accepts & kDecodeOutput)) {
      options.output = value();
    } else if (arg == "--force" && (accepts & kDecodeOutput)) {
      options.force = true;
    } else if (arg == "--dry-run" && (accepts & kAppendWriting)) {
      options.dry_run = true;
    } else if (arg == "--backup" && (accepts & kAppendWriting)) {
      options.backup = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      throw UsageError("unknown option: " + arg);
    } else {
      options.positional.push_back(arg);
    }
  }
  return options;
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

// Text taken from a file, made safe to print: control characters, bytes
// that are not UTF-8 and the C1 controls a terminal may obey are shown as
// \xNN, so that nothing read can move the cursor, colour the text or forge
// a line of the report.
std::string Printable(std::string_view text) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  auto escape = [&](unsigned char c) {
    out += "\\x";
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  };
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if (c < 0x20 || c == 0x7F || c == '\\') {
        escape(c);
      } else {
        out += static_cast<char>(c);
      }
      ++i;
      continue;
    }
    const size_t length = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    bool valid = length > 0 && i + length <= text.size();
    for (size_t k = 1; valid && k < length; ++k) valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    // U+0080 to U+009F are C1 controls: two bytes, C2 80 to C2 9F.
    if (valid && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) valid = false;
    if (!valid) {
      escape(c);
      ++i;
      continue;
    }
    out.append(text.substr(i, length));
    i += length;
  }
  return out;
}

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

int Encode(const Options& options, std::ostream& out, std::ostream& err) {
  if (options.positional.size() > 1) throw UsageError("more than one picture: " + options.positional[1]);
  const std::optional<std::string> file =
      options.positional.empty() ? std::nullopt : std::optional<std::string>(options.positional[0]);
  TPicture picture = LoadPicture(file, err);
  TZlibMultiple zip(nullptr);
  const std::string position = PositionCode(options.position_index);
  const bool frame_only = options.block == "frame", time_only = options.block == "time";

  StreamSink frame_lines(time_only ? nullptr : &out, kFrameLineKept);
  StreamSink time_lines(time_only ? &out : nullptr, kTimeLineKept);
  NullSink dropped;
  TLineSink& frame_block = time_only ? static_cast<TLineSink&>(dropped) : frame_lines;
  TLineSink& time_block = frame_only ? static_cast<TLineSink&>(dropped) : time_lines;
  Regenerate({picture.Bitmap(), options.frames, options.time, position}, zip,
             TWorkingDirectory::ForThisRun().Path(), frame_block, time_block);
  if (!frame_only && !time_only) {
    out << '\n' << time_lines.Kept();
  }
  out.flush();
  if (!out) throw Exception("Cannot write the output");
  if (!time_only) frame_lines.Lengths().Warn("frame-based", err);
  if (!frame_only) time_lines.Lengths().Warn("time-based", err);
  return 0;
}

const char* PositionName(const std::string& code) {
  if (code == "L") return "left";
  if (code == "R") return "right";
  if (code == "LR") return "left and right";
  if (code == "C") return "center";
  return "unknown";
}

// The most the archive's first entry may inflate to: what a BMP of its
// header can hold, and never more than kMaxDecodedPicture.
uint64_t PictureLimit(std::span<const uint8_t> inflated) {
  const std::optional<uint64_t> bound = BmpFileSizeBound(inflated.data(), inflated.size());
  return bound ? std::min(*bound, kMaxDecodedPicture) : kMaxDecodedPicture;
}

int Decode(const Options& options, std::ostream& out, std::ostream&) {
  if (options.positional.size() != 1) throw UsageError("decode takes one subtitle file");
  const std::string& subtitle = options.positional[0];
  const std::string bytes = ReadInputFile(subtitle, TInputKinds::kFilesAndPipes);
  TAvatarLines lines;
  try {
    lines = FindAvatarLines(SplitSubtitle(bytes));
  } catch (const ESubtitleError& e) {
    throw Exception(subtitle + ": " + e.Message());
  }
  const std::string where = subtitle + ": lines " + std::to_string(lines.first_line) + "-" +
                            std::to_string(lines.first_line + lines.line_count - 1) + ": ";
  TArchiveContents contents;
  TBitmap bitmap;
  try {
    contents = ReadArchive(lines.archive, PictureLimit);
    if (contents.first.data.empty()) throw EInvalidGraphic("it is empty");
    bitmap = ReadBmp(contents.first.data.data(), contents.first.data.size());
  } catch (const EArchiveReadError& e) {
    throw Exception(where + e.Message());
  } catch (const EStreamError& e) {  // a picture cut short
    throw Exception(where + "the picture in the archive is not a BMP file (" + e.Message() + ")");
  } catch (const EInvalidGraphic& e) {
    throw Exception(where + "the picture in the archive is not a BMP file (" + e.Message() + ")");
  }
  lines.archive = {};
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
  struct stat existing {};
  if (!options.force && ::lstat(target.c_str(), &existing) == 0) {
    throw Exception(ExpandFileName(target) + " exists; overwrite it with --force or name another file with -o");
  }
  if (options.force) {
    ReplaceFile(target, picture);
  } else {
    CreateNewFile(target, picture);
  }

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

// Refuses, as wrong usage, a subtitle file named twice, through the same
// name or another (a link, another path): the second append would replace
// the first, and a backup would keep the appended text instead of the original.
void CheckNamedOnce(const std::vector<std::string>& subtitles) {
  std::map<std::pair<dev_t, ino_t>, std::string> seen;
  for (const std::string& subtitle : subtitles) {
    struct stat status {};
    if (::stat(subtitle.c_str(), &status) != 0) continue;  // reported when it is read
    const auto [earlier, fresh] = seen.emplace(std::pair(status.st_dev, status.st_ino), subtitle);
    if (!fresh) throw UsageError(subtitle + " is the same file as " + earlier->second + "; name each file once");
  }
}

int Append(const Options& options, std::ostream& out, std::ostream& err) {
  std::optional<std::string> picture_file;
  std::vector<std::string> subtitles;
  for (const std::string& arg : options.positional) {
    if (!TPicture::KindOfFileName(arg)) {
      subtitles.push_back(arg);
    } else if (picture_file) {
      throw UsageError("more than one picture: " + arg);
    } else {
      picture_file = arg;
    }
  }
  if (subtitles.empty()) throw UsageError("append needs a subtitle file");
  CheckNamedOnce(subtitles);

  TPicture picture = LoadPicture(picture_file, err);
  TZlibMultiple zip(nullptr);
  VectorSink frame_block(kFrameLineKept), time_block(kTimeLineKept);
  Regenerate({picture.Bitmap(), options.frames, options.time, PositionCode(options.position_index)}, zip,
             TWorkingDirectory::ForThisRun().Path(), frame_block, time_block);

  bool failed = false, frame_used = false, time_used = false;
  for (const std::string& subtitle : subtitles) {
    try {
      const TSubtitleAppend append = PrepareAppend(subtitle, frame_block.lines, time_block.lines);
      const bool frame_based = append.format == TSubtitleFormat::kFrameBased;
      (frame_based ? frame_used : time_used) = true;
      if (options.dry_run) {
        out << append.result;
        continue;
      }
      const nlink_t other_names = WriteAppend(subtitle, append, options.backup ? TBackup::kKeepOriginal : TBackup::kNone);
      if (other_names > 0) {
        err << "tressling-cli: warning: " << subtitle << " has " << other_names << " other name"
            << (other_names > 1 ? "s" : "") << " (hard links), which keep the text it had\n";
      }
      err << "tressling-cli: " << subtitle << ": " << append.block_lines << " "
          << (frame_based ? "frame-based" : "time-based") << " avatar lines added\n";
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

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.empty()) throw UsageError("no command");
    const std::string& command = args[0];
    if (command == "--help" || command == "-h") {
      out << kUsage << '\n' << kHelp;
      return 0;
    }
    if (command == "--version") {
      out << "tressling-cli " << kTresslingVersion << '\n';
      return 0;
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command == "encode") return Encode(ParseOptions(rest, kPicturePlacement | kBlock), out, err);
    if (command == "decode") return Decode(ParseOptions(rest, kDecodeOutput), out, err);
    if (command == "append") return Append(ParseOptions(rest, kPicturePlacement | kAppendWriting), out, err);
    throw UsageError("unknown command: " + command);
  } catch (const UsageError& e) {
    err << "tressling-cli: " << e.What() << '\n' << kUsage;
    return 2;
  } catch (...) {
    err << "tressling-cli: " << CurrentExceptionMessage() << '\n';
    return 1;
  }
}
