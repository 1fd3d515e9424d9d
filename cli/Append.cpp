// tressling-cli append (see Commands.h).
#include "cli/Commands.h"

#include <ostream>

#include "avatar/Position.h"
#include "cli/Changes.h"
#include "cli/ProgressLine.h"
#include "port/Process.h"
#include "workflow/Append.h"
#include "workflow/Names.h"
#include "workflow/Session.h"

namespace {

// An option given is the user's choice, which a film's own value gives way to.
TChosen ChosenIf(bool given) { return given ? TChosen::kYes : TChosen::kNo; }

}  // namespace

// Sorts the arguments into at most one picture and the films, and throws TUsageError for
// combinations that do not go together. Append calls it before it loads a picture and
// AppendChanges before it begins its reply, so wrong usage is refused with nothing half done.
TAppendFiles AppendFilesOf(const TAppendArgs& args) {
  if (args.remove && !args.changes) throw TUsageError("--remove is for --changes");
  if (args.changes && (args.dry_run || args.backup)) {
    throw TUsageError(std::string("--changes writes no file: ") + (args.dry_run ? "--dry-run" : "--backup") +
                      " is not for it");
  }
  TAppendFiles files;
  // Starting from --picture makes a picture found among the files a second one, which the loop
  // refuses.
  files.picture = args.picture;
  for (const std::string& arg : args.files) {
    if (arg == "-" && !args.changes) {
      throw TUsageError("- (standard input) cannot be appended to: each file is rewritten in place; name the file");
    }
    // Three cases: a name the window can load is a picture; one that is only preparable is a
    // picture with --prepare and an error without it; any other name is taken for a subtitle file.
    const bool readable = IsPreparablePictureName(arg);
    const bool picture = IsAvatarPictureName(arg) || (args.prepare && readable);
    if (!picture && readable) {
      throw TUsageError(arg + " is a picture the window cannot load as it is; add --prepare to make an avatar of it");
    }
    if (!picture) {
      files.films.push_back(arg);
    } else if (files.picture) {
      throw TUsageError("more than one picture: " + arg);
    } else {
      files.picture = arg;
    }
  }
  // These checks need the sorted lists: --changes may have a picture beside the -, but --remove
  // may not.
  if (args.remove && files.picture) throw TUsageError("--remove takes no picture: " + *files.picture);
  if (args.changes && (files.films.size() != 1 || files.films.front() != "-")) {
    throw TUsageError("--changes reads the script on standard input: give - and no other subtitle file");
  }
  if (files.films.empty()) throw TUsageError("append needs a subtitle file");
  if (const std::optional<TText> twice = FilmNamedTwice(files.films)) throw TUsageError(twice->English());
  // Times that are not times are refused before anything is read; a reply
  // words them as the session does.
  if (!args.changes) OverlayOf(args.overlay, args.placement);
  return files;
}

// Hands the session each value together with whether it was given. It needs args.kept as
// TCommandLine::Finish fills it: without --frames, kept.frames is true and the default goes in as
// kNo.
void HoldValues(const TAppendArgs& args, TSession& session) {
  const TKept& kept = args.kept;
  // value() throws for a name that is no position; the parser admits only names from kPositions,
  // and a caller that fills args in another way must keep to them too.
  session.SetPosition(PositionOfOption(args.placement.position).value(), ChosenIf(!kept.position));
  session.SetFrames(args.placement.frames, ChosenIf(!kept.frames));
  session.SetTime(args.placement.time, ChosenIf(!kept.time));
  session.SetOverlayInterval(args.overlay.from, args.overlay.to, ChosenIf(!kept.interval));
  session.SetOverlayHeight(args.overlay.height, ChosenIf(!kept.height));
  session.SetOverlayFade(args.overlay.fade, ChosenIf(!kept.fade));
  session.SetOverlayCorner(CornerOfOption(args.overlay.corner).value_or(TCorner::kNone), ChosenIf(!kept.corner));
  session.SetOverlayShapes(args.overlay.trace ? TOverlayShapes::kTraced : TOverlayShapes::kExact,
                           ChosenIf(!kept.shapes));
}

int Append(const TAppendArgs& args, std::ostream& out, std::ostream& err) {
  if (args.changes) return AppendChanges(args, out);
  const auto [picture_file, films] = AppendFilesOf(args);
  TSession session;
  session.HoldPicture(PictureFor(picture_file, args.prepare, args.shape, args.placement, err));
  HoldValues(args, session);

  // One film at a time, so that only one is held; its warnings before it is written.
  bool failed = false;
  const TBackup backup = args.backup ? TBackup::kKeepOriginal : TBackup::kNone;
  TProgressLine progress(err, port::ErrorIsTerminal());
  for (const std::string& film : films) {
    // Held once: a copy of the plan would hold the film twice more.
    const std::vector<TAppendPlan> plans = session.PlanFilms({film}, backup, nullptr, progress.For(film + ": reading"));
    const TAppendPlan& plan = plans.front();
    progress.Wipe();
    for (const TText& warning : plan.warnings) err << "tressling-cli: warning: " << film << ": " << warning.English() << "\n";
    // Only a plan with something to append ends here in a dry run; one without goes on to the
    // outcome below, so that it is reported on err and can make the status 1.
    if (plan.append && args.dry_run) {
      for (const std::string_view piece : plan.append->Result()) out << piece;
      continue;
    }
    const TAppendOutcome outcome = TSession::CarryOutAll(plans, backup, progress.For(film + ": writing")).front();
    progress.Wipe();
    err << "tressling-cli: " << film << ": " << OutcomeWords(plan, outcome).English() << "\n";
    // One film that is not written makes the exit status 1, but the loop still goes on to the
    // films after it.
    failed |= !outcome.written;
  }
  out.flush();
  return failed ? 1 : 0;
}
