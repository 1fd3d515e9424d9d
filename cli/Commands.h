// The four commands of tressling-cli, each given its own options. Each
// returns the exit status: 0 done, 1 failed (said on err). Failures are
// raised as exceptions; wrong usage found after parsing as TUsageError.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "avatar/AssOverlay.h"
#include "avatar/LineMeasure.h"
#include "cli/CommandLine.h"
#include "cli/PictureTools.h"
#include "platform/Picture.h"

int Encode(const TEncodeArgs& args, std::ostream& out, std::ostream& err);
int Decode(const TDecodeArgs& args, std::ostream& out);
int Append(const TAppendArgs& args, std::ostream& out, std::ostream& err);
int Prepare(const TPrepareArgs& args, std::ostream& out, std::ostream& err);

// Wrong usage found after the command line was read.
class TUsageError {
 public:
  explicit TUsageError(std::string what) : what_(std::move(what)) {}
  const std::string& What() const { return what_; }

 private:
  std::string what_;
};

// What the commands share.

// The texts the lines carry, as the options give them.
TLineText LineTextOf(const TPlacementArgs& placement);

// The overlay the options ask for. Raises TUsageError for times that are
// not times or that run backwards.
TOverlayOptions OverlayOf(const TOverlayArgs& overlay, const TPlacementArgs& placement);

// What append is given: the picture, if any, and the films, checked as
// append checks them before anything is read. Raises TUsageError.
struct TAppendFiles {
  std::optional<std::string> picture;
  std::vector<std::string> films;
};
TAppendFiles AppendFilesOf(const TAppendArgs& args);

// The values append's options give, held by session as chosen where given.
void HoldValues(const TAppendArgs& args, class TSession& session);

TPrepareRequest RequestOf(const TShapeArgs& shape, const TPlacementArgs& placement);

// The picture as the lines will carry it: the built-in one, the file loaded
// as the window loads it (an icon or metafile becoming the empty bitmap,
// with a warning), or with prepare made an avatar of first (its report to
// err).
TPicture PictureFor(const std::optional<std::string>& file, bool prepare, const TShapeArgs& shape,
                    const TPlacementArgs& placement, std::ostream& err);

// Writes a file the user named with -o: a new one, or with force a regular
// file replaced; anything else is refused before a byte is written.
void WriteOutput(const std::string& target, std::string_view bytes, bool force);
// Raises what WriteOutput would for a file that is there without force.
void CheckOutput(const std::string& target, bool force);
// The same for a picture, which never goes to standard output ("-"): that
// carries the report. Raises TUsageError for "-".
void WritePicture(const std::string& target, std::string_view bytes, bool force);
