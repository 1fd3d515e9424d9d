// One job of the avatar's, as every front end holds it: the picture, the
// values the user gave and where they came from, the blocks of lines they
// make, and the plans for films. A front end shows the session and hands
// it what the user does; the rules and the words are the session's.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "avatar/AssOverlay.h"
#include "avatar/LineEncoding.h"
#include "avatar/LineMeasure.h"
#include "avatar/Position.h"
#include "platform/Picture.h"
#include "text/Text.h"
#include "workflow/Append.h"
#include "workflow/FilmAvatar.h"

// Whether a value given is the user's own choice, which a film that carries
// the avatar takes in place of its own; kIfChanged: when it differs from
// the value held.
enum class TChosen { kIfChanged, kYes, kNo };

// The files a user chose or dropped at once, sorted: at most one picture,
// the films, and what is not taken, each with the reason.
struct TFileSort {
  std::optional<std::string> picture;
  std::vector<std::string> films;
  std::vector<TText> not_taken;  // each naming the file
};

class TSession {
 public:
  // The built-in avatar with the usual values, none of them chosen.
  TSession();

  // The picture held. Holding another (loaded, made of a picture, a film's)
  // makes every value usual again in the sense of the rule for keeping:
  // none is chosen.
  // Whoever takes the picture may change it (fetching an icon as a bitmap
  // empties it): the blocks are made anew for it.
  TPicture& Picture() {
    made_.clear();
    return picture_;
  }
  void HoldPicture(TPicture picture);
  // A film's avatar: its picture, and the values its lines carry (position,
  // display frames or time; an overlay's position, interval and height),
  // none chosen.
  void HoldFilmAvatar(const TFilmAvatar& film);

  // The values as typed. Frames and time are carried as typed, whatever
  // they are (see FramesNote); times and heights are read when used.
  void SetPosition(TPosition position, TChosen chosen = TChosen::kIfChanged);
  void SetFrames(const std::string& frames, TChosen chosen = TChosen::kIfChanged);
  void SetTime(const std::string& time, TChosen chosen = TChosen::kIfChanged);
  // The overlay's interval as typed (see ReadOverlayInterval), both chosen
  // together; empty fields give the usual interval.
  void SetOverlayInterval(const std::string& from, const std::string& to, TChosen chosen = TChosen::kIfChanged);
  // The overlay's height; nothing for the automatic one.
  void SetOverlayHeight(std::optional<int> height, TChosen chosen = TChosen::kIfChanged);
  // The overlay's fade as typed (see ReadOverlayFade); empty for none.
  void SetOverlayFade(const std::string& fade, TChosen chosen = TChosen::kIfChanged);
  // The corner the overlay stands in; kNone: beside the line.
  void SetOverlayCorner(TCorner corner, TChosen chosen = TChosen::kIfChanged);
  // Pixel for pixel, or traced into smooth shapes.
  void SetOverlayShapes(TOverlayShapes shapes, TChosen chosen = TChosen::kIfChanged);

  TPosition Position() const { return position_; }
  const std::string& Frames() const { return frames_; }
  const std::string& Time() const { return time_; }
  const std::string& OverlayFrom() const { return from_; }
  const std::string& OverlayTo() const { return to_; }
  std::optional<int> OverlayHeight() const { return height_; }
  const std::string& OverlayFade() const { return fade_; }
  TCorner OverlayCorner() const { return corner_; }
  TOverlayShapes OverlayShapes() const { return shapes_; }
  // What a film that carries the avatar keeps of its own: what the user
  // has not chosen.
  const TKept& Kept() const { return kept_; }

  // The texts the blocks' first lines carry.
  TLineText LineText() const;
  // Both blocks for the picture held and texts, made once for each texts.
  const TBlocks& BlocksFor(const TLineText& text);
  const TBlocks& Blocks() { return BlocksFor(LineText()); }

  // The lines of the picture held for the values held, made into the sinks
  // a front end gives (nullptr for a block not wanted) as they are spelled:
  // the frame-based block whole, then between (when given), then the
  // time-based block. Each block's lines are measured against what a
  // common player keeps of them, for the words of BlockLongLinesWarning.
  struct TLinesMade {
    TBlockLengths frame, time;
  };
  TLinesMade MakeLines(TLineSink* frame, TLineSink* time, const std::function<void()>& between = nullptr);

  // Sorts the files a user chose or dropped: subtitle files are films, and
  // one picture is taken, the first; readable says which other names are
  // pictures a front end makes an avatar of.
  static TFileSort SortFiles(const std::vector<std::string>& files,
                             const std::function<bool(const std::string&)>& readable);

  // The films of a drop once its picture was loaded (taken) or not: all of
  // them while the picture held is one; none when it was not taken or is
  // empty (an empty file, an icon, a metafile), each then with its words:
  // films get no lines of nothing.
  TFileSort FilmsOfDrop(const std::vector<std::string>& films, bool picture_taken);

  // What appending to each film will write, with what it keeps and the
  // warnings; a film named twice is refused. The lines are those of
  // shown where given (the boxes' lines as the user may have edited them),
  // else Blocks(); a film that keeps texts of its own gets lines made for
  // them. While the picture held is empty no film is read, and each is
  // refused (EmptyPictureProblem): decode would refuse its lines. backup: whether originals may be kept, which makes an earlier
  // backup worth a word. progress is told how much of all the films is
  // read; its answer false raises ECancelled, the one exception raised.
  std::vector<TAppendPlan> PlanFilms(const std::vector<std::string>& films, TBackup backup,
                                     const TBlocks* shown = nullptr, const TProgress& progress = nullptr);

  // The same for a script's bytes held by an editor, named name in the
  // words (see PlanScript in Append.h); refused as PlanFilms refuses.
  TAppendPlan PlanScript(const std::string& name, std::string bytes);

  // Writes what the plans built, film by film (see CarryOut). progress is
  // told how much of all there is to write is written; its answer false
  // stops the film being written, which stays as it was, and the films
  // after it are not written. Raises nothing.
  static std::vector<TAppendOutcome> CarryOutAll(const std::vector<TAppendPlan>& plans, TBackup backup,
                                                 const TProgress& progress = nullptr);

 private:
  void Choose(bool& kept, bool changed, TChosen chosen);
  // The request for the values held, without blocks of lines.
  TAppendRequest OverlayRequest(const TOverlayInterval& interval);

  TPicture picture_;
  TPosition position_ = TPosition::kLeft;
  std::string frames_, time_, from_, to_, fade_;
  std::optional<int> height_;
  TCorner corner_ = TCorner::kNone;
  TOverlayShapes shapes_ = TOverlayShapes::kExact;
  TKept kept_ = TKept::All();
  // The blocks made for the picture held, by their texts.
  std::map<std::string, TBlocks> made_;
};

// Why a film dropped with a picture is not appended: the picture was not
// taken, or it is empty (an empty file, an icon, a metafile), and films get
// no lines of nothing.
TText PictureNotTaken(const std::string& film);
TText PictureEmpty(const std::string& film);

// Why no film is appended while the picture held is empty (see PlanFilms),
// and what a front end says when such a picture is loaded.
TText EmptyPictureProblem();
TText EmptyPictureLoaded(const std::string& picture);

// What a film will get, what of its own it keeps and what changes, and
// the warnings, for a confirmation: the film's line without its name.
TText PlanWords(const TAppendPlan& plan);

// What was done to a film, or why not: the film's line without its name.
TText OutcomeWords(const TAppendPlan& plan, const TAppendOutcome& outcome);
