// tressling-cli's command line: each command's options, described once.
// The parser built here reads them; the launcher asks it which options take
// a value and which need the picture readers (see Launch.h).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "avatar/LineMeasure.h"
#include "prepare/PrepareOptions.h"
#include "workflow/Append.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

// Where and when the lines show the picture.
struct TPlacementArgs {
  std::string position = "left";
  std::string frames = TLineText{}.frames;
  std::string time = TLineText{}.time;
};

// Where and when an ASS script shows the overlay.
struct TOverlayArgs {
  std::string from = "0:00:00";
  std::string to = "0:00:30";
  std::optional<int> height;
  std::string fade;  // "IN,OUT" in milliseconds; empty for none
  std::string corner = "none";
  bool trace = false;  // smooth shapes; --exact sets it false
};

// How an avatar is made of a picture of any format.
struct TShapeArgs {
  TPrepareOptions shape;  // dither and background filled in from the two below once parsed
  bool no_dither = false;
  std::string background;
  std::optional<int> fit;
  bool verbose = false;  // the picture readers' own messages too
};

struct TEncodeArgs {
  std::vector<std::string> pictures;
  TPlacementArgs placement;
  std::string block = "both";
  TOverlayArgs overlay;
  bool prepare = false;
  TShapeArgs shape;
  std::optional<std::string> output;  // "-" or none: standard output
  bool force = false;
};

struct TDecodeArgs {
  std::vector<std::string> subtitles;  // exactly one
  std::optional<std::string> output;
  bool force = false;
};

struct TAppendArgs {
  std::vector<std::string> files;  // the films and the picture
  std::optional<std::string> picture;  // the picture named as one, whatever its name
  TKept kept;                      // what a film keeps of its avatar: what was not given
  TPlacementArgs placement;
  TOverlayArgs overlay;
  bool dry_run = false;
  bool changes = false;  // the script on standard input, the changes replied (see Changes.h)
  bool remove = false;   // with changes: the overlay taken out instead
  bool backup = false;
  bool prepare = false;
  TShapeArgs shape;
};

struct TPrepareArgs {
  std::vector<std::string> pictures;  // exactly one
  std::optional<std::string> output;
  bool force = false;
  TShapeArgs shape;
  TPlacementArgs placement;
};

enum class TCommand { kEncode, kDecode, kAppend, kPrepare };

class TCommandLine {
 public:
  TCommandLine();
  ~TCommandLine();
  TCommandLine(const TCommandLine&) = delete;
  TCommandLine& operator=(const TCommandLine&) = delete;

  CLI::App& Parser() { return *app_; }
  // The command the parser chose, after a parse.
  TCommand Chosen() const;
  // Completes what the parse leaves open (the avatar's dithering and key colour).
  void Finish();

  TEncodeArgs encode;
  TDecodeArgs decode;
  TAppendArgs append;
  TPrepareArgs prepare;

  // What the launcher needs to know of an option of a command.
  enum class TOptionUse {
    kUnknown,       // no such command or option, or help: the full build answers
    kFlag,          // takes no value
    kValue,         // takes one value
    kNeedsPictures  // only the build with the picture readers can use it
  };
  TOptionUse UseOf(std::string_view command, std::string_view option) const;

  // Every option of every command, by its longest name, for a caller that
  // walks them all.
  std::vector<std::pair<std::string, std::string>> Options() const;

 private:
  // Marks an option that only the build with the picture readers can use.
  CLI::Option* NeedingPictures(CLI::Option* option);

  std::unique_ptr<CLI::App> app_;
  std::vector<const CLI::Option*> need_pictures_;
};
