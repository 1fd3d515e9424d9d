/*
 * Keeps one picture and the values typed for it, and turns them into lines, plans for films and
 * the words about both. The setters store a value and note in kept_ whether the user chose it;
 * LineText gathers the values the lines carry, and BlocksFor makes the blocks and holds them in
 * made_. PlanFilms and PlanScript check the values and put them into requests, and CarryOutAll
 * writes what the plans hold. The blocks in made_ belong to the picture held at the time, so
 * whatever replaces or lends out the picture must clear them.
 */
#include "workflow/Session.h"

#include <algorithm>
#include <utility>

#include "archive/ZlibMultiple.h"
#include "avatar/OverlayReader.h"
#include "avatar/Regeneration.h"
#include "avatar/SubtitleFile.h"
#include "platform/Exception.h"
#include "platform/WorkingDirectory.h"
#include "port/Files.h"
#include "workflow/AppendWords.h"
#include "workflow/AvatarPicture.h"
#include "workflow/Names.h"
#include "workflow/Values.h"

namespace {

// The blocks' lines as a sink gathers them.
class TLines : public TWholeLineSink {
 public:
  void Clear() override { lines.clear(); }
  // Copied into a string of its own, so the block does not depend on the buffer the view looks
  // into.
  void Add(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

}  // namespace

TSession::TSession() : picture_(BuiltinAvatarPicture()) {
  const TLineText usual;
  frames_ = usual.frames;
  time_ = usual.time;
}

// The keys of made_ hold the texts but not the picture, so without the clearing the former
// picture's blocks would be given out for the same texts. The typed values stay; only the marks of
// choice go.
void TSession::HoldPicture(TPicture picture) {
  picture_ = std::move(picture);
  made_.clear();
  kept_ = TKept::All();
}

// The values are written straight into the fields and not through the setters, which would mark
// each one that differs as chosen.
void TSession::HoldFilmAvatar(const TFilmAvatar& film) {
  HoldPicture(AvatarPicture(film.Picture()));
  // An overlay's copies name the position: "LR" for both sides.
  const std::optional<TPosition> position = PositionOfCode(film.Position());
  // Without a known position the picture is already replaced, but the other values, an overlay's
  // included, stay as they were.
  if (!position) return;
  position_ = *position;
  // Only the display of the film's own kind is taken over; the other kind's text stays as typed
  // before.
  if (const TDecodedAvatar* decoded = film.Lines()) {
    (decoded->lines.format == TSubtitleFormat::kFrameBased ? frames_ : time_) = decoded->lines.display;
  }
  if (const TDecodedOverlay* overlay = film.Overlay()) {
    from_ = overlay->from;
    to_ = overlay->to;
    height_ = DrawnHeight(*overlay);
    // Put back into the form ReadOverlayFade reads: 500 and 0 give "500,0", while 0 and 0 give the
    // empty text for no fade.
    fade_ = overlay->fade_in > 0 || overlay->fade_out > 0
                ? std::to_string(overlay->fade_in) + "," + std::to_string(overlay->fade_out)
                : std::string();
    corner_ = CornerOfCode(overlay->corner).value_or(TCorner::kNone);
    shapes_ = overlay->shapes;
  }
}

// kept true means not chosen. kIfChanged can only clear it, so a value changed and then changed
// back still counts as chosen; here only kNo sets it again.
void TSession::Choose(bool& kept, bool changed, TChosen chosen) {
  if (chosen == TChosen::kYes || (chosen == TChosen::kIfChanged && changed)) kept = false;
  if (chosen == TChosen::kNo) kept = true;
}

void TSession::SetPosition(TPosition position, TChosen chosen) {
  // The comparison must come before the assignment, or the value would never differ. The other
  // setters keep the same order.
  Choose(kept_.position, position != position_, chosen);
  position_ = position;
}

void TSession::SetFrames(const std::string& frames, TChosen chosen) {
  Choose(kept_.frames, frames != frames_, chosen);
  frames_ = frames;
}

void TSession::SetTime(const std::string& time, TChosen chosen) {
  Choose(kept_.time, time != time_, chosen);
  time_ = time;
}

void TSession::SetOverlayInterval(const std::string& from, const std::string& to, TChosen chosen) {
  // One flag covers both ends: changing only the start marks the whole interval as chosen.
  Choose(kept_.interval, from != from_ || to != to_, chosen);
  from_ = from;
  to_ = to;
}

void TSession::SetOverlayCorner(TCorner corner, TChosen chosen) {
  Choose(kept_.corner, corner != corner_, chosen);
  corner_ = corner;
}

void TSession::SetOverlayShapes(TOverlayShapes shapes, TChosen chosen) {
  Choose(kept_.shapes, shapes != shapes_, chosen);
  shapes_ = shapes;
}

void TSession::SetOverlayFade(const std::string& fade, TChosen chosen) {
  Choose(kept_.fade, fade != fade_, chosen);
  fade_ = fade;
}

void TSession::SetOverlayHeight(std::optional<int> height, TChosen chosen) {
  Choose(kept_.height, height != height_, chosen);
  height_ = height;
}

TLineText TSession::LineText() const { return {frames_, time_, FactsOf(position_).code}; }

// The reference stays good while blocks for other texts are added, since a std::map does not move
// its entries; it ends when HoldPicture or Picture() clears made_.
const TBlocks& TSession::BlocksFor(const TLineText& text) {
  // The newlines keep neighbouring texts apart: frames "a" with time "bc" and frames "ab" with
  // time "c" get different keys. A new entry starts out empty and is filled below.
  auto [it, fresh] = made_.try_emplace(text.frames + '\n' + text.time + '\n' + text.position);
  if (fresh) {
    try {
      TLines frame_block, time_block;
      TZlibMultiple zip(nullptr);
      Regenerate({picture_.Bitmap(), text.frames, text.time, text.position}, zip,
                 TWorkingDirectory::ForThisRun().Path(), frame_block, time_block);
      it->second = {std::move(frame_block.lines), std::move(time_block.lines)};
    } catch (...) {
      // Left in place, the empty entry would be found by the next call and given out as finished
      // blocks.
      made_.erase(it);
      throw;
    }
  }
  return it->second;
}

// Goes past made_: the lines go straight to the caller's sinks and are not held. One archive
// serves both blocks and is spelled once for each that is wanted.
TSession::TLinesMade TSession::MakeLines(TLineSink* frame, TLineSink* time, const std::function<void()>& between) {
  const TLineText text = LineText();
  // Each block is spelled once, into its own sink; the other's lines are dropped.
  TMeasuredSink frame_lines(frame, kFrameLineKept), time_lines(time, kTimeLineKept), dropped(nullptr, 0);
  TZlibMultiple zip(nullptr);
  Regenerate(
      {picture_.Bitmap(), text.frames, text.time, text.position}, zip, TWorkingDirectory::ForThisRun().Path(),
      [&] {
        frame_lines.Clear();
        time_lines.Clear();
      },
      [&](std::span<const uint8_t> archive) {
        if (frame) EncodeLines(archive, text.frames, text.time, text.position, frame_lines, dropped);
        // Called even when one of the blocks is not wanted, but always after the frame-based lines
        // and before the time-based ones.
        if (between) between();
        if (time) EncodeLines(archive, text.frames, text.time, text.position, dropped, time_lines);
      });
  return {frame_lines.Lengths(), time_lines.Lengths()};
}

// Works in two passes, as what is left over is known only once the picture is settled. Given
// film.txt, one.bmp and two.bmp, the first pass takes the film and one.bmp, and the second reports
// two.bmp.
TFileSort TSession::SortFiles(const std::vector<std::string>& files,
                              const std::function<bool(const std::string&)>& readable) {
  TFileSort sort;
  const auto is_picture = [&](const std::string& file) { return IsAvatarPictureName(file) || readable(file); };
  for (const std::string& file : files) {
    if (IsSubtitleFileName(file)) {
      sort.films.push_back(file);
    } else if (!sort.picture && is_picture(file)) {
      sort.picture = file;
    }
  }
  // Without a picture and films, the first file is loaded as the load
  // command would, and its own error says why it is not taken.
  if (!sort.picture && sort.films.empty() && !files.empty()) sort.picture = files.front();
  // What is not taken, in the order given.
  for (const std::string& file : files) {
    // Compared by name, so the chosen picture given twice is not reported. With no picture chosen
    // the comparison is false for every file.
    if (IsSubtitleFileName(file) || file == sort.picture) continue;
    sort.not_taken.push_back(is_picture(file) ? Said("%1: not loaded: one picture is taken at a time", file)
                                              : Said("%1: neither a picture nor a subtitle file", file));
  }
  return sort;
}

// Gives one plan for each film, in the order given. A refusal becomes that plan's problem and does
// not stop the films after it.
std::vector<TAppendPlan> TSession::PlanFilms(const std::vector<std::string>& films, TBackup backup,
                                             const TBlocks* shown, const TProgress& progress) {
  std::vector<TAppendPlan> plans;
  uint64_t total = 0, done = 0;
  for (const std::string& film : films) {
    // A film whose facts cannot be had adds nothing to total, which is why the progress below is
    // held to total at most.
    if (const std::optional<port::TFileFacts> facts = port::FactsOf(film)) total += facts->size;
  }
  const TInputFile::TRead read = [&](uint64_t bytes) { return progress(std::min(done + bytes, total), total); };
  const std::optional<TText> twice = FilmNamedTwice(films);
  const TOverlayInterval interval = ReadOverlayInterval(from_, to_);
  // Scripts take the overlay: the lines are made only for a film that takes them.
  const TBlocks none;
  // The address of none marks that no blocks are made yet. Films named as scripts leave it so, and
  // a list of scripts alone costs no making of lines.
  const TBlocks* blocks = &none;
  for (const std::string& film : films) {
    TAppendPlan plan;
    plan.film = film;
    // One name given twice refuses the whole list: every plan gets the same problem.
    if (twice) {
      plan.problem = *twice;
    } else if (picture_.Bitmap().Empty()) {
      plan.problem = EmptyPictureProblem();
    } else if (IsAssFileName(film) && interval.fault != TOverlayInterval::TFault::kNone) {
      plan.problem = OverlayIntervalProblem(interval.fault);
    } else if (IsAssFileName(film) && !ReadOverlayFade(fade_)) {
      plan.problem = OverlayFadeProblem(fade_);
    } else {
      TAppendRequest request = OverlayRequest(interval);
      try {
        // When the making fails, blocks still points at none, so the next film that takes lines
        // tries again.
        if (!IsAssFileName(film) && blocks == &none) blocks = shown ? shown : &Blocks();
      } catch (...) {
        plan.problem = CurrentExceptionText();
        plans.push_back(std::move(plan));
        continue;
      }
      request.frame_block = &blocks->frame;
      request.time_block = &blocks->time;
      request.backup = backup;
      request.text = LineText();
      // For a film that keeps texts of its own. The blocks added to made_ here leave those that
      // request.frame_block and request.time_block point to in place.
      request.make_blocks = [this](const TLineText& own) -> const TBlocks& { return BlocksFor(own); };
      plan = PlanAppend(film, request, progress ? read : nullptr);
      // The next film's progress goes on from here; a film without an append does not move it.
      if (plan.append) done += plan.append->original.size();
    }
    plans.push_back(std::move(plan));
  }
  return plans;
}

TAppendRequest TSession::OverlayRequest(const TOverlayInterval& interval) {
  TAppendRequest request;
  // Points into the picture held and copies nothing, so the request must be used before the
  // picture is replaced.
  request.picture = &picture_.Bitmap();
  request.overlay.position = position_;
  request.overlay.from = interval.from;
  request.overlay.to = interval.to;
  request.overlay.height = height_;
  // PlanFilms refuses an unreadable fade for films named as scripts, and PlanScript refuses it
  // outright, so the zero fade stands in only for other films.
  const TOverlayFade fade = ReadOverlayFade(fade_).value_or(TOverlayFade{});
  request.overlay.fade_in = fade.in;
  request.overlay.fade_out = fade.out;
  request.overlay.corner = corner_;
  request.overlay.shapes = shapes_;
  request.kept = kept_;
  return request;
}

// Refuses for the same reasons as PlanFilms and in the same order: first the empty picture, then
// the interval, then the fade.
TAppendPlan TSession::PlanScript(const std::string& name, std::string bytes) {
  const TOverlayInterval interval = ReadOverlayInterval(from_, to_);
  if (picture_.Bitmap().Empty()) {
    TAppendPlan plan;
    plan.film = name;
    plan.problem = EmptyPictureProblem();
    return plan;
  }
  if (interval.fault != TOverlayInterval::TFault::kNone || !ReadOverlayFade(fade_)) {
    TAppendPlan plan;
    plan.film = name;
    plan.problem = interval.fault != TOverlayInterval::TFault::kNone ? OverlayIntervalProblem(interval.fault)
                                                                     : OverlayFadeProblem(fade_);
    return plan;
  }
  // The leading :: is needed: inside the class the bare name finds this method and not the
  // function of Append.h.
  return ::PlanScript(name, std::move(bytes), OverlayRequest(interval));
}

std::vector<TAppendOutcome> TSession::CarryOutAll(const std::vector<TAppendPlan>& plans, TBackup backup,
                                                  const TProgress& progress) {
  uint64_t total = 0, done = 0;
  for (const TAppendPlan& plan : plans) {
    if (!plan.append) continue;
    // A kept original is counted as written too: a film of 1000 bytes growing to 1500 counts 2500
    // with a backup and 1500 without.
    total += plan.append->ResultSize() + (backup == TBackup::kKeepOriginal ? plan.append->original.size() : 0);
  }
  std::vector<TAppendOutcome> outcomes;
  bool cancelled = false;
  for (const TAppendPlan& plan : plans) {
    if (cancelled && plan.append) {
      TAppendOutcome outcome;
      outcome.cancelled = true;
      outcome.problem = Said("not appended: cancelled");
      outcomes.push_back(std::move(outcome));
      continue;
    }
    // Turns the bytes of one film into a share of the whole, so the film's own total is not used.
    const TWriteProgress written = [&](uint64_t bytes, uint64_t) { return progress(done + bytes, total); };
    outcomes.push_back(CarryOut(plan, backup, progress ? written : nullptr));
    cancelled = outcomes.back().cancelled;
    if (plan.append && outcomes.back().written) {
      // Must be the same sum as in total above, or the progress would drift from film to film.
      done += plan.append->ResultSize() + (backup == TBackup::kKeepOriginal ? plan.append->original.size() : 0);
    }
  }
  return outcomes;
}

// Takes all the films or none. It looks at the picture held, so the dropped picture must be loaded
// before this is called.
TFileSort TSession::FilmsOfDrop(const std::vector<std::string>& films, bool picture_taken) {
  TFileSort kept;
  if (picture_taken && !picture_.Bitmap().Empty()) {
    kept.films = films;
    return kept;
  }
  for (const std::string& film : films) {
    kept.not_taken.push_back(picture_taken ? PictureEmpty(film) : PictureNotTaken(film));
  }
  return kept;
}

TText PictureNotTaken(const std::string& film) {
  return Said("%1: not appended: the picture dropped with it was not taken", film);
}

TText PictureEmpty(const std::string& film) {
  return Said("%1: not appended: the picture dropped with it is empty", film);
}

TText EmptyPictureProblem() { return Said("not appended: the picture is empty, and films get no lines of nothing"); }

TText EmptyPictureLoaded(const std::string& picture) {
  return Said("%1 loads as an empty picture: its lines carry no picture, and no film is appended with it", picture);
}

TText PlanWords(const TAppendPlan& plan) {
  if (!plan.append) return plan.problem;
  std::vector<TText> parts = {PlannedWords(*plan.append), plan.append->overlay_cost};
  parts.insert(parts.end(), plan.keeps.begin(), plan.keeps.end());
  parts.insert(parts.end(), plan.warnings.begin(), plan.warnings.end());
  return Joined(parts);
}

TText OutcomeWords(const TAppendPlan& plan, const TAppendOutcome& outcome) {
  // Below this line plan.append is used without a check, so the outcome must be the one that came
  // from this very plan.
  if (!outcome.written) return outcome.problem;
  std::vector<TText> parts = {AppendedWords(*plan.append), plan.append->overlay_cost};
  parts.insert(parts.end(), plan.keeps.begin(), plan.keeps.end());
  parts.push_back(BackupWords(plan.film, outcome.backup));
  return Joined(parts);
}
