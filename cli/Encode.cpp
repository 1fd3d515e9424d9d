// tressling-cli encode (see Commands.h).
#include "cli/Commands.h"

#include <ostream>
#include <sstream>

#include "avatar/Position.h"
#include "cli/Printable.h"
#include "cli/Report.h"
#include "platform/Paths.h"
#include "platform/Exception.h"
#include "workflow/Session.h"
#include "workflow/Values.h"

namespace {

// The blocks, or the script, written to out.
void EncodeTo(const TEncodeArgs& args, std::ostream& out, std::ostream& err) {
  // Encode has already refused a second picture, so the first is the only one; none at all selects
  // the built-in picture.
  const std::optional<std::string> file =
      args.pictures.empty() ? std::nullopt : std::optional<std::string>(args.pictures[0]);
  if (args.block == "ass") {
    // The options are read before the picture, so a wrong time is raised before any file is
    // loaded.
    const TOverlayOptions overlay = OverlayOf(args.overlay, args.placement);
    TPicture picture = PictureFor(file, args.prepare, args.shape, args.placement, err);
    const TOverlayResult script = OverlayScript(picture.Bitmap(), overlay);
    out << script.script;
    out.flush();
    // Output may be buffered, so a failed write can show only after the flush. The warnings
    // follow, and are given only for a script that went out.
    if (!out) throw Exception("Cannot write the output");
    WarnOfShrunkOverlay("", script.shrunk_to, err);
    WarnOfLargeOverlay("", script.overlay_bytes, err);
    if (script.costly) err << "tressling-cli: warning: " << script.cost.English() << "\n";
    // Smooth shapes are lossy: how close they come is said every time.
    if (script.traced) err << "tressling-cli: " << script.cost.English() << "\n";
    if (script.unsuited) err << "tressling-cli: warning: " << UnsuitedShapesWords().English() << "\n";
    return;
  }
  TSession session;
  session.HoldPicture(PictureFor(file, args.prepare, args.shape, args.placement, err));
  const TLineText text = LineTextOf(args.placement);
  session.SetPosition(PositionOfOption(args.placement.position).value());
  session.SetFrames(text.frames);
  session.SetTime(text.time);
  // Any other word, such as the default "both", leaves the two false, and both blocks are made.
  const bool frame_only = args.block == "frame", time_only = args.block == "time";
  // Each block is spelled straight to the output, one after the other:
  // neither is held.
  TStreamSink frame_lines(&out), time_lines(&out);
  // A null sink leaves a block out. With "time" the first sink is null and the callback writes
  // nothing; with "both" it adds the newline that parts the blocks.
  const TSession::TLinesMade made = session.MakeLines(time_only ? nullptr : &frame_lines, frame_only ? nullptr : &time_lines,
                                                      [&] {
                                                        if (!frame_only && !time_only) out << '\n';
                                                      });
  out.flush();
  if (!out) throw Exception("Cannot write the output");
  if (!time_only) WarnOfLongLines(TSubtitleFormat::kFrameBased, made.frame, err);
  if (!frame_only) WarnOfLongLines(TSubtitleFormat::kTimeBased, made.time, err);
  // The lines carry the values as typed; say which ones players will not read.
  const TText frames_note = time_only ? TText() : FramesNote(text.frames);
  // A block that was not made gets an empty note, so its option is not warned about.
  const TText time_note = frame_only ? TText() : TimeNote(text.time);
  if (!frames_note.Empty()) err << "tressling-cli: warning: --frames " << Printable(text.frames) << ": " << frames_note.English() << "\n";
  if (!time_note.Empty()) err << "tressling-cli: warning: --time " << Printable(text.time) << ": " << time_note.English() << "\n";
}

}  // namespace

int Encode(const TEncodeArgs& args, std::ostream& out, std::ostream& err) {
  if (args.pictures.size() > 1) throw TUsageError("more than one picture: " + args.pictures[1]);
  // Here out carries the script or lines themselves, so no "written" line is added to it.
  if (!args.output || *args.output == "-") {
    EncodeTo(args, out, err);
    return 0;
  }
  CheckOutput(*args.output, args.force);  // before the work, not only after it
  // The result is held in memory, so a failure while encoding leaves the target file untouched.
  // Warnings still go straight to err, before the file is written.
  std::ostringstream blocks;
  EncodeTo(args, blocks, err);
  WriteOutput(*args.output, blocks.view(), args.force);
  out << "written: " << PrintablePath(ExpandFileName(*args.output)) << "\n";
  return 0;
}
