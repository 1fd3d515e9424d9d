// tressling-cli append (see Commands.h).
#include "cli/Commands.h"

#include <ostream>

#include "avatar/Position.h"
#include "cli/ProgressLine.h"
#include "port/Process.h"
#include "workflow/Append.h"
#include "workflow/Names.h"
#include "workflow/Session.h"

namespace {

// An option given is the user's choice, which a film's own value gives way to.
TChosen ChosenIf(bool given) { return given ? TChosen::kYes : TChosen::kNo; }

}  // namespace

int Append(const TAppendArgs& args, std::ostream& out, std::ostream& err) {
  std::optional<std::string> picture_file;
  std::vector<std::string> films;
  for (const std::string& arg : args.files) {
    if (arg == "-") {
      throw TUsageError("- (standard input) cannot be appended to: each file is rewritten in place; name the file");
    }
    const bool readable = IsPreparablePictureName(arg);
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
  if (const std::optional<TText> twice = FilmNamedTwice(films)) throw TUsageError(twice->English());

  OverlayOf(args.overlay, args.placement);  // refuses times that are not times before anything is read
  TSession session;
  session.HoldPicture(PictureFor(picture_file, args.prepare, args.shape, args.placement, err));
  const TKept& kept = args.kept;
  session.SetPosition(PositionOfOption(args.placement.position).value(), ChosenIf(!kept.position));
  session.SetFrames(args.placement.frames, ChosenIf(!kept.frames));
  session.SetTime(args.placement.time, ChosenIf(!kept.time));
  session.SetOverlayInterval(args.overlay.from, args.overlay.to, ChosenIf(!kept.interval));
  session.SetOverlayHeight(args.overlay.height, ChosenIf(!kept.height));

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
    if (plan.append && args.dry_run) {
      for (const std::string_view piece : plan.append->Result()) out << piece;
      continue;
    }
    const TAppendOutcome outcome = TSession::CarryOutAll(plans, backup, progress.For(film + ": writing")).front();
    progress.Wipe();
    err << "tressling-cli: " << film << ": " << OutcomeWords(plan, outcome).English() << "\n";
    failed |= !outcome.written;
  }
  out.flush();
  return failed ? 1 : 0;
}
