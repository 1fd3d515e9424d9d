// tressling-cli append (see Commands.h).
#include "cli/Commands.h"

#include <map>
#include <ostream>

#include "archive/ZlibMultiple.h"
#include "avatar/Regeneration.h"
#include "cli/Report.h"
#include "platform/WorkingDirectory.h"
#include "workflow/Append.h"
#include "workflow/Names.h"

namespace {

// Both blocks of lines that carry the picture with these texts.
void MakeLines(const TBitmap& picture, const TLineText& text, TVectorSink& frames, TVectorSink& times) {
  TZlibMultiple zip(nullptr);
  Regenerate({picture, text.frames, text.time, text.position}, zip, TWorkingDirectory::ForThisRun().Path(), frames,
             times);
}

}  // namespace

// Sorts the arguments into films and at most one picture, and settles usage errors, the overlay
// and the picture before the first film is touched, so a wrong command line changes no file. The
// films then go through PlanAppend and CarryOut in turn.
int Append(const TAppendArgs& args, std::ostream& out, std::ostream& err) {
  std::optional<std::string> picture_file;
  std::vector<std::string> films;
  for (const std::string& arg : args.files) {
    if (arg == "-") {
      throw TUsageError("- (standard input) cannot be appended to: each file is rewritten in place; name the file");
    }
    const bool readable = IsPreparablePictureName(arg);
    // A name that only the preparing readers take counts as the picture with --prepare and is an
    // error without it. A name neither check knows is a film.
    const bool picture = IsAvatarPictureName(arg) || (args.prepare && readable);
    if (!picture && readable) {
      throw TUsageError(arg + " is a picture the window cannot load as it is; add --prepare to make an avatar of it");
    }
    if (!picture) {
      films.push_back(arg);
    } else if (picture_file) {
      throw TUsageError("more than one picture: " + arg);
    } else {
      picture_file = arg;
    }
  }
  if (films.empty()) throw TUsageError("append needs a subtitle file");
  // A film named twice would be planned and written twice, so it is refused here, ahead of any
  // write.
  if (const std::optional<TText> twice = FilmNamedTwice(films)) throw TUsageError(twice->English());

  const TOverlayOptions overlay = OverlayOf(args.overlay, args.placement);
  TPicture picture = PictureFor(picture_file, args.prepare, args.shape, args.placement, err);
  // The lines are made only when a film takes them: scripts take the overlay.
  const TLineText text = LineTextOf(args.placement);
  TVectorSink frame_block(kFrameLineKept), time_block(kTimeLineKept);
  if (AnyTakesLines(films)) MakeLines(picture.Bitmap(), text, frame_block, time_block);
  TAppendRequest request;
  // The request points at these locals instead of owning them, and make_blocks captures by
  // reference, so they must all outlive the loop below.
  request.frame_block = &frame_block.lines;
  request.time_block = &time_block.lines;
  request.picture = &picture.Bitmap();
  request.overlay = overlay;
  // A film that carries our avatar keeps what the options do not change:
  // its lines are made for its own texts, once for each.
  request.kept = args.kept;
  request.text = text;
  // make_blocks hands out references into this map. A std::map leaves its elements where they are
  // when others are added, so earlier references stay valid.
  std::map<std::string, TBlocks> made;
  request.make_blocks = [&](const TLineText& own) -> const TBlocks& {
    // The line breaks keep the three texts apart: without them "1" with "23" and "12" with "3"
    // would share a key.
    auto [it, fresh] = made.try_emplace(own.frames + '\n' + own.time + '\n' + own.position);
    if (fresh) {
      TVectorSink frames(kFrameLineKept), times(kTimeLineKept);
      MakeLines(picture.Bitmap(), own, frames, times);
      it->second = {std::move(frames.lines), std::move(times.lines)};
    }
    return it->second;
  };

  // One film at a time, so that only one is held.
  bool failed = false, frame_used = false, time_used = false;
  for (const std::string& film : films) {
    const TAppendPlan plan = PlanAppend(film, request);
    if (plan.append) {
      // Noted ahead of the dry-run branch, so that a dry run warns of long lines as well.
      frame_used |= plan.append->format == TSubtitleFormat::kFrameBased;
      time_used |= plan.append->format == TSubtitleFormat::kTimeBased;
    }
    // A film whose plan holds no append goes on to CarryOut even in a dry run, and the outcome
    // decides what is said of it.
    if (plan.append && args.dry_run) {
      out << plan.append->result;
      continue;
    }
    const TAppendOutcome outcome = CarryOut(plan, args.backup ? TBackup::kKeepOriginal : TBackup::kNone);
    if (!outcome.written) {
      err << "tressling-cli: " << film << ": " << outcome.problem.English() << "\n";
      // One film's failure leaves the others to be done and is remembered for the exit status.
      failed = true;
      continue;
    }
    if (outcome.other_names > 0) {
      err << "tressling-cli: warning: " << film << " has " << outcome.other_names << " other name"
          << (outcome.other_names > 1 ? "s" : "") << " (hard links), which keep the text it had\n";
    }
    err << "tressling-cli: " << film << ": " << AppendedLines(*plan.append);
    if (!plan.append->overlay_cost.Empty()) err << "; " << plan.append->overlay_cost.English();
    if (const TText kept = BackupWords(film, outcome.backup); !kept.Empty()) err << "; " << kept.English();
    err << "\n";
    WarnOfShrunkOverlay(film + ": ", plan.append->overlay_shrunk_to, err);
    WarnOfLargeOverlay(film + ": ", plan.append->overlay_bytes, err);
  }
  // One warning for each format that was used, however many films took it.
  if (frame_used) frame_block.lengths.Warn("frame-based", err);
  if (time_used) time_block.lengths.Warn("time-based", err);
  out.flush();
  return failed ? 1 : 0;
}
