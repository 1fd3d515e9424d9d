#include "cli/Cli.h"

#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "archive/ArchiveReader.h"
#include "archive/ZlibMultiple.h"
#include "avatar/Position.h"
#include "avatar/Regeneration.h"
#include "avatar/SubtitleFile.h"
#include "platform/BuiltinAvatar.h"
#include "platform/Exception.h"
#include "platform/MemoryStream.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/Picture.h"
#include "platform/Version.h"
#include "platform/WorkingDirectory.h"

namespace {

// Common players cut subtitle lines longer than this.
constexpr size_t kLongLine = 2048;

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
    "  decode SUBTITLE    find the avatar lines at the end of a subtitle file, check\n"
    "                     them (numbering, hex digits, archive, zlib data, sizes,\n"
    "                     Adler-32), say what they carry, and write the picture\n"
    "    -o FILE          where to write it (default: the name stored in the lines,\n"
    "                     in the current folder)\n"
    "    --force          overwrite FILE if it exists (default: refuse)\n"
    "\n"
    "  append SUBTITLE... add the avatar lines to each subtitle file, in its own\n"
    "                     format (told from its lines), line endings and encoding;\n"
    "                     avatar lines already there are replaced. PICTURE is the\n"
    "                     argument ending in .bmp, .ico, .wmf or .emf; without one,\n"
    "                     the built-in avatar. Each file is replaced atomically and\n"
    "                     keeps its permissions; a failure leaves it as it was.\n"
    "    --position, --frames, --time   as for encode\n"
    "    --dry-run        print the resulting file instead of writing it\n"
    "    --backup         keep the original as SUBTITLE~\n"
    "\n"
    "Exit status: 0 done, 1 failed, 2 wrong usage.\n";

class UsageError {
 public:
  explicit UsageError(std::string what) : what_(std::move(what)) {}
  const std::string& What() const { return what_; }

 private:
  std::string what_;
};

// Writes each line as it comes, or keeps the block for later.
class StreamSink : public TLineSink {
 public:
  explicit StreamSink(std::ostream* out) : out_(out) {}
  void Clear() override { kept_.clear(); }
  void Append(std::string_view piece) override {
    line_length_ += piece.size();
    Put(piece);
  }
  void EndLine() override {
    if (line_length_ > kLongLine) ++long_lines_;
    line_length_ = 0;
    Put("\n");
  }
  const std::string& Kept() const { return kept_; }
  size_t LongLines() const { return long_lines_; }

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
  size_t long_lines_ = 0;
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

void WarnOfLongLines(size_t long_lines, std::ostream& err) {
  if (long_lines > 0) {
    err << "tressling-cli: warning: " << long_lines << " lines are longer than " << kLongLine
        << " characters; many players cut such lines\n";
  }
}

class VectorSink : public TWholeLineSink {
 public:
  void Clear() override { lines.clear(); }
  void Add(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

int Encode(const Options& options, std::ostream& out, std::ostream& err) {
  if (options.positional.size() > 1) throw UsageError("more than one picture: " + options.positional[1]);
  const std::optional<std::string> file =
      options.positional.empty() ? std::nullopt : std::optional<std::string>(options.positional[0]);
  TPicture picture = LoadPicture(file, err);
  TZlibMultiple zip(nullptr);
  const std::string position = PositionCode(options.position_index);
  const bool frame_only = options.block == "frame", time_only = options.block == "time";

  StreamSink frame_lines(time_only ? nullptr : &out);
  StreamSink time_lines(time_only ? &out : nullptr);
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
  WarnOfLongLines(frame_lines.LongLines() + time_lines.LongLines(), err);
  return 0;
}

std::string ReadWhole(const std::string& file_name) {
  TMemoryStream stream;
  stream.LoadFromFile(file_name);
  return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.GetSize()));
}

const char* PositionName(const std::string& code) {
  if (code == "L") return "left";
  if (code == "R") return "right";
  if (code == "LR") return "left and right";
  if (code == "C") return "center";
  return "unknown";
}

int Decode(const Options& options, std::ostream& out, std::ostream& err) {
  if (options.positional.size() != 1) throw UsageError("decode takes one subtitle file");
  const std::string& subtitle = options.positional[0];
  TAvatarLines lines;
  std::vector<TArchiveEntry> entries;
  try {
    lines = FindAvatarLines(SplitSubtitle(ReadWhole(subtitle)));
    entries = ReadArchive(lines.archive);
  } catch (const ESubtitleError& e) {
    throw Exception(subtitle + ": " + e.Message());
  } catch (const EArchiveReadError& e) {
    throw Exception(subtitle + ": lines " + std::to_string(lines.first_line) + "-" +
                    std::to_string(lines.first_line + lines.line_count - 1) + ": " + e.Message());
  }
  if (entries.empty()) throw Exception(subtitle + ": the avatar lines hold an empty archive");
  const TArchiveEntry& entry = entries.front();

  // The stored name comes from the file: only its last part is used, so that
  // it can never point outside the current folder.
  std::string target;
  if (options.output) {
    target = *options.output;
  } else {
    target = std::string(ExtractFileName(entry.name));
    if (target.empty() || target == "." || target == "..") {
      throw Exception(subtitle + ": the picture has no usable file name in the archive; name it with -o");
    }
  }

  const bool frame_based = lines.format == TSubtitleFormat::kFrameBased;
  out << "format: " << (frame_based ? "frame-based (MicroDVD)" : "time-based (TMPlayer)") << ", lines "
      << lines.first_line << "-" << lines.first_line + lines.line_count - 1 << "\n";
  if (!lines.position.empty()) {
    out << (frame_based ? "display frames: " : "display time: ") << lines.display << "\n";
    out << "position: " << lines.position << " (" << PositionName(lines.position) << ")\n";
  }
  out << "entry: " << entry.name << ", " << entry.uncompressed_size << " bytes (" << entry.compressed_size
      << " compressed)\n";
  if (entries.size() > 1) out << "further entries: " << entries.size() - 1 << " (not written)\n";
  try {
    const TBitmap bitmap = ReadBmp(entry.data.data(), entry.data.size());
    out << "picture: " << bitmap.Width() << " x " << bitmap.Height() << ", "
        << bitmap.Format().bits_per_pixel << " bits per pixel\n";
  } catch (const Exception& e) {
    err << "tressling-cli: warning: the picture does not read as a bitmap: " << e.Message() << "\n";
  }
  const std::string_view bytes(reinterpret_cast<const char*>(entry.data.data()), entry.data.size());
  if (!options.force && std::filesystem::exists(target)) {
    throw Exception(ExpandFileName(target) + " exists; overwrite it with --force or name another file with -o");
  }
  if (options.force) {
    ReplaceFile(target, bytes);
  } else {
    CreateNewFile(target, bytes);
  }
  out << "written: " << ExpandFileName(target) << "\n";
  return 0;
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

  TPicture picture = LoadPicture(picture_file, err);
  TZlibMultiple zip(nullptr);
  VectorSink frame_block, time_block;
  Regenerate({picture.Bitmap(), options.frames, options.time, PositionCode(options.position_index)}, zip,
             TWorkingDirectory::ForThisRun().Path(), frame_block, time_block);
  size_t long_lines = 0;
  for (const auto& line : frame_block.lines) long_lines += line.size() > kLongLine;
  WarnOfLongLines(long_lines, err);

  bool failed = false;
  for (const std::string& subtitle : subtitles) {
    try {
      const std::string original = ReadWhole(subtitle);
      const TSubtitleText text = SplitSubtitle(original);
      const TSubtitleFormat format = DetectFormat(text);
      const bool frame_based = format == TSubtitleFormat::kFrameBased;
      const std::string result = AppendBlock(text, format, frame_based ? frame_block.lines : time_block.lines);
      if (options.dry_run) {
        out << result;
        continue;
      }
      if (options.backup) ReplaceFile(subtitle + "~", original);
      ReplaceFile(subtitle, result);
      err << "tressling-cli: " << subtitle << ": " << frame_block.lines.size() << " "
          << (frame_based ? "frame-based" : "time-based") << " avatar lines added\n";
    } catch (...) {
      err << "tressling-cli: " << subtitle << ": " << CurrentExceptionMessage() << "\n";
      failed = true;
    }
  }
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
