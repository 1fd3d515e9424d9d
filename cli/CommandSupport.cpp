// What the commands share (see Commands.h).
#include "cli/Commands.h"

#include <map>
#include <ostream>

#include "avatar/AssOverlay.h"
#include "avatar/Position.h"
#include "platform/Exception.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "port/Files.h"
#include "workflow/AvatarPicture.h"
#include "workflow/Values.h"

namespace {

// The position an option value names; the command line lets in no other.
TPosition PositionOf(const TPlacementArgs& placement) { return PositionOfOption(placement.position).value(); }

}  // namespace

// Frames and time pass through as typed, without a check here; only the position is translated,
// into the code its facts hold. The values are given by place, in the order frames, time, position
// code.
TLineText LineTextOf(const TPlacementArgs& placement) {
  return {placement.frames, placement.time, FactsOf(PositionOf(placement)).code};
}

TOverlayOptions OverlayOf(const TOverlayArgs& args, const TPlacementArgs& placement) {
  TOverlayOptions overlay;
  overlay.position = PositionOf(placement);
  const TOverlayInterval interval = ReadOverlayInterval(args.from, args.to);
  switch (interval.fault) {
    case TOverlayInterval::TFault::kNone:
      break;
    case TOverlayInterval::TFault::kStart:
      // TUsageError has no base class, so a handler for Exception or std::exception does not catch
      // it; a caller has to name the type.
      throw TUsageError("--from is not a time (H:MM:SS or H:MM:SS.CC): " + args.from);
    case TOverlayInterval::TFault::kEnd:
      throw TUsageError("--to is not a time (H:MM:SS or H:MM:SS.CC): " + args.to);
    case TOverlayInterval::TFault::kOrder:
      throw TUsageError("--to must come after --from");
  }
  overlay.from = interval.from;
  overlay.to = interval.to;
  overlay.height = args.height;
  // Unlike the times above, a fade or corner that cannot be read raises nothing here: it falls
  // back to the default fade or to no corner.
  const TOverlayFade fade = ReadOverlayFade(args.fade).value_or(TOverlayFade{});
  overlay.fade_in = fade.in;
  overlay.fade_out = fade.out;
  overlay.corner = CornerOfOption(args.corner).value_or(TCorner::kNone);
  overlay.shapes = args.trace ? TOverlayShapes::kTraced : TOverlayShapes::kExact;
  return overlay;
}

TPrepareRequest RequestOf(const TShapeArgs& shape, const TPlacementArgs& placement) {
  return {shape.shape, shape.fit, shape.verbose, LineTextOf(placement)};
}

TPicture PictureFor(const std::optional<std::string>& file, bool prepare, const TShapeArgs& shape,
                    const TPlacementArgs& placement, std::ostream& err) {
  // Without a file the built-in picture is used even when prepare is set, so shape matters only
  // together with a named file.
  if (!file) return BuiltinAvatarPicture();
  // Both streams are err, so the preparation's output stays out of the script or lines that encode
  // may be sending to standard output.
  if (prepare) return AvatarPicture(PrepareFromFile(*file, RequestOf(shape, placement), err, err).bitmap);
  TPicture picture = LoadAvatarPicture(*file);
  if (picture.Kind() != TPicture::TKind::kBitmap) {
    err << "tressling-cli: warning: " << *file
        << " is not a bitmap; it is packed as an empty picture, as the window does\n";
  }
  return picture;
}

void CheckOutput(const std::string& target, bool force) {
  // A device or a folder is said at once, for what it is: --force would not
  // make it a file to write.
  if (port::NameTaken(target)) CheckReplaceable(target);
  if (!force && port::NameTaken(target)) {
    throw Exception(ExpandFileName(target) + " exists; overwrite it with --force or name another file with -o");
  }
}

void WriteOutput(const std::string& target, std::string_view bytes, bool force) {
  // Encode also checks before its work starts; this second look catches a file that has appeared
  // in the meantime. With force, ReplaceFile is used whether or not the target exists.
  CheckOutput(target, force);
  if (force) {
    ReplaceFile(target, bytes);
  } else {
    CreateNewFile(target, bytes);
  }
}

void WritePicture(const std::string& target, std::string_view bytes, bool force) {
  // This has to come first: WriteOutput gives "-" no special meaning and would take it as a file
  // name.
  if (target == "-") {
    throw TUsageError("-o -: the picture is written to a file, standard output carrying the report; name the file");
  }
  WriteOutput(target, bytes, force);
}
