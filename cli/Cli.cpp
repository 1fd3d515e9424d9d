#include "cli/Cli.h"

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "archive/ZlibMultiple.h"
#include "avatar/Position.h"
#include "avatar/Regeneration.h"
#include "platform/BuiltinAvatar.h"
#include "platform/Exception.h"
#include "platform/Picture.h"
#include "platform/WorkingDirectory.h"

namespace {

constexpr char kVersion[] = "0.1.0.0";
// Common players cut subtitle lines longer than this.
constexpr size_t kLongLine = 2048;

constexpr char kUsage[] =
    "usage: tressling-cli encode [PICTURE] [--position left|right|left-and-right|center]\n"
    "                            [--frames TEXT] [--time TEXT] [--block frame|time|both]\n"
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
  void Add(std::string_view line) override {
    if (line.size() > kLongLine) ++long_lines_;
    if (out_ != nullptr) {
      out_->write(line.data(), static_cast<std::streamsize>(line.size()));
      out_->put('\n');
    } else {
      kept_.append(line).push_back('\n');
    }
  }
  const std::string& Kept() const { return kept_; }
  size_t LongLines() const { return long_lines_; }

 private:
  std::ostream* out_;
  std::string kept_;
  size_t long_lines_ = 0;
};

// A sink that drops its lines, for the block that is not wanted.
class NullSink : public TLineSink {
 public:
  void Clear() override {}
  void Add(std::string_view) override {}
};

struct EncodeOptions {
  std::optional<std::string> picture;
  int position_index = 0;
  std::string frames = "{733}{777}";
  std::string time = "00:00:30";
  std::string block = "both";
};

EncodeOptions ParseEncode(const std::vector<std::string>& args) {
  static const std::map<std::string, int> kPositions = {
      {"left", 0}, {"right", 1}, {"left-and-right", 2}, {"center", 3}};
  EncodeOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
      return args[++i];
    };
    if (arg == "--position") {
      const std::string& name = value();
      const auto found = kPositions.find(name);
      if (found == kPositions.end()) throw UsageError("unknown position: " + name);
      options.position_index = found->second;
    } else if (arg == "--frames") {
      options.frames = value();
    } else if (arg == "--time") {
      options.time = value();
    } else if (arg == "--block") {
      options.block = value();
      if (options.block != "frame" && options.block != "time" && options.block != "both") {
        throw UsageError("unknown block: " + options.block);
      }
    } else if (arg.starts_with("--") || (arg.size() > 1 && arg[0] == '-')) {
      throw UsageError("unknown option: " + arg);
    } else if (!options.picture) {
      options.picture = arg;
    } else {
      throw UsageError("more than one picture: " + arg);
    }
  }
  return options;
}

int Encode(const EncodeOptions& options, std::ostream& out, std::ostream& err) {
  TPicture picture;
  picture.SetTransparentBitmaps(true);
  picture.Assign(BuiltinAvatar());
  if (options.picture) {
    picture.LoadFromFile(*options.picture);
    if (picture.Kind() != TPicture::TKind::kBitmap) {
      err << "tressling-cli: warning: " << *options.picture
          << " is not a bitmap; it is packed as an empty picture, as the window does\n";
    }
  }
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
  const size_t long_lines = frame_lines.LongLines() + time_lines.LongLines();
  if (long_lines > 0) {
    err << "tressling-cli: warning: " << long_lines << " lines are longer than " << kLongLine
        << " characters; many players cut such lines\n";
  }
  return 0;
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
      out << "tressling-cli " << kVersion << '\n';
      return 0;
    }
    if (command == "encode") {
      return Encode(ParseEncode({args.begin() + 1, args.end()}), out, err);
    }
    throw UsageError("unknown command: " + command);
  } catch (const UsageError& e) {
    err << "tressling-cli: " << e.What() << '\n' << kUsage;
    return 2;
  } catch (const Exception& e) {
    err << "tressling-cli: " << e.Message() << '\n';
    return 1;
  } catch (const std::bad_alloc&) {
    err << "tressling-cli: Out of memory\n";
    return 1;
  }
}
