// The page's front end over the core: the window's job, given and giving
// bytes. The page hands a file's bytes under its name; the core reads and
// writes them as files of its own in memory, as the desktop's would.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "archive/ZlibMultiple.h"
#include "avatar/AssOverlay.h"
#include "avatar/Banner.h"
#include "avatar/LineEncoding.h"
#include "avatar/LineMeasure.h"
#include "avatar/Position.h"
#include "avatar/Regeneration.h"
#include "platform/Exception.h"
#include "platform/Paths.h"
#include "platform/Picture.h"
#include "platform/WorkingDirectory.h"
#include "port/Files.h"
#include "prepare/Fit.h"
#include "prepare/Prepare.h"
#include "prepare/SourcePicture.h"
#include "text/Languages.h"
#include "workflow/Append.h"
#include "workflow/AvatarPicture.h"
#include "workflow/FilmAvatar.h"
#include "workflow/AppendWords.h"
#include "workflow/Names.h"
#include "workflow/Session.h"
#include "workflow/Values.h"

using emscripten::val;

namespace {

// The job, as the window holds it: the picture, the values and where they
// came from.
TSession& Session() {
  static TSession session;
  return session;
}

// The picture being made an avatar (RGBA, as the browser decoded it), held
// here so that each change of the options does not send it again.
struct TSource {
  std::string name;
  TRgbaPicture picture;
};
std::optional<TSource>& Source() {
  static std::optional<TSource> source;
  return source;
}

// A file of the page's, in the core's memory under its own name, for as
// long as one lives: the page's memory holds no film longer than its work.
// The core works in its own folder, so that its messages name the file as
// the user knows it.
class TStored {
 public:
  // The file takes the array given as its contents, without a copy: the
  // page hands its bytes over.
  TStored(const std::string& name, const val& bytes) : path_(ExtractFileName(name)) {
    std::filesystem::current_path(TWorkingDirectory::ForThisRun().Path());
    val options = val::object();
    options.set("canOwn", true);
    val::module_property("FS").call<void>("writeFile", path_, bytes, options);
  }
  ~TStored() { port::RemoveFileIgnoringResult(path_); }
  TStored(const TStored&) = delete;
  TStored& operator=(const TStored&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The bytes of a Uint8Array, copied in one go.
std::vector<uint8_t> BytesOf(const val& array) {
  std::vector<uint8_t> bytes(array["length"].as<size_t>());
  val(emscripten::typed_memory_view(bytes.size(), bytes.data())).call<void>("set", array);
  return bytes;
}

// A copy of bytes the page owns.
val BytesFor(std::string_view bytes) {
  return val(emscripten::typed_memory_view(bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data())))
      .call<val>("slice");
}

// One copy, the page's, of bytes in pieces.
val BytesFor(const port::TPieces& pieces) {
  size_t size = 0;
  for (const std::string_view piece : pieces) size += piece.size();
  val bytes = val::global("Uint8Array").new_(size);
  size_t at = 0;
  for (const std::string_view piece : pieces) {
    bytes.call<void>("set", val(emscripten::typed_memory_view(piece.size(), reinterpret_cast<const uint8_t*>(piece.data()))), at);
    at += piece.size();
  }
  return bytes;
}

// A band of a bitmap's rows as the banner draws it: {width, height (of the
// whole bitmap), top (the band's first row), rgba (the band's rows)}, its
// transparent colour fully transparent. A banner shows only rows_shown
// rows, in the middle: a tall picture need not cross to the page whole.
val Drawn(const TBitmap& bitmap, int rows_shown) {
  const int height = bitmap.Height();
  // The banner draws the picture at y = (H - h) div 2, rounded toward zero.
  const int top = height > rows_shown ? (height - rows_shown) / 2 : 0;
  const int rows = std::min(height, rows_shown);
  std::string rgba;
  if (!bitmap.Empty()) {
    const size_t width = static_cast<size_t>(bitmap.Width());
    rgba.resize(width * static_cast<size_t>(rows) * 4);
    const TColor32 transparent = bitmap.TransparentColor();
    // Only the band's rows are decoded where the picture can be cut.
    const std::optional<TBitmap> band = bitmap.Band(top, rows);
    const TColor32* pixel = band ? band->Pixels().data() : bitmap.Pixels().data() + width * static_cast<size_t>(top);
    for (size_t at = 0; at < rgba.size(); at += 4, ++pixel) {
      const bool hidden = bitmap.Transparent() && *pixel == transparent;
      rgba[at] = static_cast<char>(*pixel >> 16);
      rgba[at + 1] = static_cast<char>(*pixel >> 8);
      rgba[at + 2] = static_cast<char>(*pixel);
      rgba[at + 3] = static_cast<char>(hidden ? 0 : 255);
    }
  }
  val drawn = val::object();
  drawn.set("width", bitmap.Width());
  drawn.set("height", height);
  drawn.set("top", top);
  drawn.set("rgba", BytesFor(rgba));
  return drawn;
}

// One block's lines as one text, each line ended by LF, spelled straight
// into an array of the page's: a large picture's block is tens of
// megabytes, which this way is copied once, not held in the core as well.
class TPageTextSink : public TLineSink {
 public:
  void Clear() override { used_ = 0; }
  // A block is at most ten lines, none longer than its first: room for them
  // all at the first.
  void BeginLine(size_t length) override { Reserve(used_ == 0 ? 10 * (length + 1) : used_ + length + 1); }
  void Append(std::string_view piece) override {
    Reserve(used_ + piece.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(piece.data());
    text_.call<void>("set", val(emscripten::typed_memory_view(piece.size(), bytes)), used_);
    used_ += piece.size();
  }
  void EndLine() override { Append("\n"); }
  // The text made, as an array the page may take.
  val Text() const { return used_ == 0 ? val::global("Uint8Array").new_(0) : text_.call<val>("subarray", 0, used_); }

 private:
  // Doubles, at least, when the text would not fit.
  void Reserve(size_t wanted) {
    if (wanted <= capacity_) return;
    const size_t capacity = std::max(wanted, 2 * capacity_);
    val grown = val::global("Uint8Array").new_(capacity);
    if (used_ > 0) grown.call<void>("set", text_.call<val>("subarray", 0, used_));
    text_ = grown;
    capacity_ = capacity;
  }

  val text_ = val::null();
  size_t capacity_ = 0;
  size_t used_ = 0;
};

// A message as the page words it: a plain value as a string, a message as
// {pattern, values}.
val Words(const TText& text) {
  if (text.Pattern() == nullptr) return val(text.Value());
  val values = val::array();
  for (const TText& value : text.Values()) values.call<void>("push", Words(value));
  val words = val::object();
  words.set("pattern", std::string(text.Pattern()));
  words.set("values", values);
  return words;
}

val Refusal(const TText& text) {
  val result = val::object();
  result.set("error", Words(text));
  return result;
}

// The exception being handled, naming the file when it does not already.
val Failure(const std::string& name) {
  const TText text = CurrentExceptionText();
  return Refusal(name.empty() || text.English().starts_with(name) ? text : Said("%1: %2", name, text));
}

// The session's values, as the page's fields show them: {position, frames,
// time, from, to, height (0: automatic), fade, corner (its --corner value),
// shapes (an option of ShapesOption)}.
val Values() {
  const TSession& session = Session();
  val values = val::object();
  values.set("position", std::string(FactsOf(session.Position()).code));
  values.set("frames", session.Frames());
  values.set("time", session.Time());
  values.set("from", session.OverlayFrom());
  values.set("to", session.OverlayTo());
  values.set("height", session.OverlayHeight().value_or(0));
  values.set("fade", session.OverlayFade());
  values.set("corner", std::string(FactsOf(session.OverlayCorner()).option));
  values.set("shapes", std::string(ShapesOption(session.OverlayShapes())));
  return values;
}

val WordsOrNull(const TText& text) { return text.Empty() ? val::null() : Words(text); }

// The named fields of a request, as web/page/protocol.js declares each
// operation's.
std::string Text(const val& request, const char* field) { return request[field].as<std::string>(); }
int Number(const val& request, const char* field) { return request[field].as<int>(); }
bool Flag(const val& request, const char* field) { return request[field].as<bool>(); }

// Hands the fields' values to the session, those that changed being the
// user's choice, and says what is wrong with them: {frames, time, overlay,
// height, fade}, each the words of a note or null. A height the rules
// refuse is not taken.
val TakeValues(const val& request) {
  const std::string position = Text(request, "position"), frames = Text(request, "frames"),
                    time = Text(request, "time"), from = Text(request, "from"), to = Text(request, "to"),
                    height = Text(request, "height"), fade = Text(request, "fade"),
                    corner = Text(request, "corner"), shapes = Text(request, "shapes");
  TSession& session = Session();
  session.SetPosition(PositionOfCode(position).value_or(TPosition::kLeft));
  session.SetFrames(frames);
  session.SetTime(time);
  session.SetOverlayInterval(from, to);
  const TOverlayHeight overlay_height = OverlayHeightOf(height);
  if (overlay_height.valid) session.SetOverlayHeight(overlay_height.height);
  session.SetOverlayFade(fade);
  session.SetOverlayCorner(CornerOfOption(corner).value_or(TCorner::kNone));
  session.SetOverlayShapes(shapes == ShapesOption(TOverlayShapes::kTraced) ? TOverlayShapes::kTraced
                                                                           : TOverlayShapes::kExact);
  val notes = val::object();
  notes.set("frames", WordsOrNull(FramesNote(frames)));
  notes.set("time", WordsOrNull(TimeNote(time)));
  notes.set("overlay", WordsOrNull(OverlayIntervalProblem(ReadOverlayInterval(from, to).fault)));
  notes.set("height", WordsOrNull(OverlayHeightProblem(height)));
  notes.set("fade", WordsOrNull(OverlayFadeProblem(fade)));
  return notes;
}

// Loads a picture (BMP, ICO, WMF, EMF) or a film's avatar as the window's
// load command does: {values} (see Values), or {error} when it is not taken.
val LoadPicture(const val& request) {
  const std::string name = Text(request, "name");
  try {
    const TStored stored(name, request["bytes"]);
    const std::string& path = stored.Path();
    if (IsSubtitleFileName(path)) {
      Session().HoldFilmAvatar(ReadFilmAvatar(path, TInputKinds::kRegularOnly));
    } else {
      Session().HoldPicture(LoadAvatarPicture(path));
    }
    val result = val::object();
    result.set("values", Values());
    result.set("empty", Session().Picture().Bitmap().Empty());
    return result;
  } catch (...) {
    return Failure(name);
  }
}

// The files chosen or dropped at once, by their names, sorted as the
// window sorts them: {picture (its index, or -1), films (their indexes),
// notTaken (the words for each file not taken)}.
val SortFiles(const val& request) {
  const val names = request["names"];
  std::vector<std::string> files;
  for (size_t i = 0; i < names["length"].as<size_t>(); ++i) files.push_back(names[i].as<std::string>());
  const TFileSort sort = TSession::SortFiles(files, IsReadablePictureName);
  const auto index = [&](const std::string& file) {
    return static_cast<int>(std::find(files.begin(), files.end(), file) - files.begin());
  };
  val result = val::object();
  result.set("picture", sort.picture ? index(*sort.picture) : -1);
  val films = val::array();
  for (const std::string& film : sort.films) films.call<void>("push", index(film));
  result.set("films", films);
  val not_taken = val::array();
  for (const TText& text : sort.not_taken) not_taken.call<void>("push", Words(text));
  result.set("notTaken", not_taken);
  return result;
}

// The films of a drop once its picture was loaded (taken) or not (see
// TSession::FilmsOfDrop): {films (their indexes), notTaken (words)}.
val DropFilms(const val& request) {
  const val names = request["names"];
  std::vector<std::string> films;
  for (size_t i = 0; i < names["length"].as<size_t>(); ++i) films.push_back(names[i].as<std::string>());
  const TFileSort kept = Session().FilmsOfDrop(films, Flag(request, "taken"));
  val result = val::object();
  val indexes = val::array();
  for (size_t i = 0; i < kept.films.size(); ++i) indexes.call<void>("push", static_cast<int>(i));
  result.set("films", indexes);
  val not_taken = val::array();
  for (const TText& text : kept.not_taken) not_taken.call<void>("push", Words(text));
  result.set("notTaken", not_taken);
  return result;
}

// What the page does with a file of this name, as the window does (see
// KindOfName): "film" (its avatar, or appending to it), "other" (a picture
// the core's readers decode for the avatar maker) or "avatar" (loaded as
// it is, a name of no picture format refused so).
std::string NameKind(const val& request) {
  switch (KindOfName(Text(request, "name"), IsReadablePictureName)) {
    case TNameKind::kFilm: return "film";
    case TNameKind::kPictureToPrepare: return "other";
    case TNameKind::kPictureAsItIs: break;
  }
  return "avatar";
}

// The two blocks for the picture held and the session's values: {frame,
// time, longLines}, each block its lines ended by LF, as UTF-8 bytes (a
// large picture's blocks are tens of megabytes, which the page need not
// make strings of), longLines the words of the note on lines a player
// cuts, or null; or {error}.
val Blocks(const val&) {
  try {
    TPageTextSink frame_block, time_block;
    const TSession::TLinesMade made = Session().MakeLines(&frame_block, &time_block);
    val result = val::object();
    result.set("frame", frame_block.Text());
    result.set("time", time_block.Text());
    const size_t too_long = made.frame.too_long + made.time.too_long;
    result.set("longLines", too_long > 0 ? Words(LongLinesNoteAndReason(too_long)) : val::null());
    return result;
  } catch (...) {
    return Failure("");
  }
}

// The picture held as a banner of rows_shown rows draws it, or {error}.
val Avatar(const val& request) {
  try {
    return Drawn(Session().Picture().Bitmap(), Number(request, "rows"));
  } catch (...) {
    return Failure("");
  }
}

// Appends the avatar to a film as tressling-cli append does with the
// same values, a film that carries the avatar keeping what the user did not
// choose: {bytes, planned, outcome} (the words of the confirmation and of
// what was done) or {error}. report is told (part, done, total) as the
// film is read (part 0) and once its result is handed over (part 1).
val AppendTo(const val& request, const val& report) {
  const std::string name = Text(request, "name");
  try {
    const TStored stored(name, request["bytes"]);
    const std::string& path = stored.Path();
    const auto progress = [&report](int part) -> TProgress {
      return [&report, part](uint64_t done, uint64_t total) {
        report(part, static_cast<double>(done), static_cast<double>(total));
        return true;
      };
    };
    // Held once: a copy of the plan would hold the film twice more.
    const std::vector<TAppendPlan> plans = Session().PlanFilms({path}, TBackup::kNone, nullptr, progress(0));
    const TAppendPlan& plan = plans.front();
    if (!plan.append) return Refusal(Said("%1: %2", name, plan.problem));
    // The page writes no file of the user's: the plan's bytes, byte for byte
    // those tressling-cli writes, are handed over to be saved, and are not
    // written into the core's memory again first.
    TAppendOutcome outcome;
    outcome.written = true;
    val result = val::object();
    const port::TPieces pieces = plan.append->Result();
    result.set("bytes", BytesFor(pieces));
    const double size = static_cast<double>(plan.append->ResultSize());
    report(1, size, size);
    result.set("planned", Words(Said("%1: %2", name, PlanWords(plan))));
    result.set("outcome", Words(Said("%1: %2", name, OutcomeWords(plan, outcome))));
    return result;
  } catch (...) {
    return Failure(name);
  }
}

// Decodes a picture file's bytes with the core's readers, as tressling-cli
// reads it, and holds it for Prepare: null, or {error}.
val HoldSource(const val& request) {
  const std::string name = Text(request, "name");
  try {
    Source().reset();
    const std::vector<uint8_t> file = BytesOf(request["bytes"]);
    std::string library_messages;
    TRgbaPicture picture = DecodeSourcePicture(
        std::string_view(reinterpret_cast<const char*>(file.data()), file.size()), name, library_messages);
    Source() = TSource{name, std::move(picture)};
    return val::null();
  } catch (...) {
    return Failure(name);
  }
}

// Makes an avatar of the picture held by HoldSource with prepare's options,
// as tressling-cli encode PICTURE --prepare does, and holds it in its place
// when take is set. {width, height, colours, archive, longest, chosen (the
// height --fit chose), drawn (the avatar as the banner draws it)},
// {badHeight} or {badKey} for a height or key colour the rules refuse, or
// {error}.
val Prepare(const val& request) {
  const std::string height = Text(request, "height"), key = Text(request, "key");
  const int fit = Number(request, "fit"), colours = Number(request, "colours");
  const bool dither = Flag(request, "dither"), take = Flag(request, "take");
  const std::string name = Source() ? Source()->name : std::string();
  try {
    if (!Source()) throw Exception(Said("The picture is empty"));
    const TRgbaPicture& source = Source()->picture;
    const TPrepareValues values = ReadPrepareValues(height, colours, dither, key);
    if (!values.options) {
      val result = val::object();
      if (!values.height_problem.Empty()) result.set("badHeight", Words(values.height_problem));
      if (!values.key_problem.Empty()) result.set("badKey", Words(values.key_problem));
      return result;
    }
    const TPrepareOptions& options = *values.options;
    const TLineText text = Session().LineText();
    val result = val::object();
    TPrepared prepared;
    if (fit > 0) {
      TFitted fitted = PrepareToFit(source, options, static_cast<size_t>(fit), text, name);
      result.set("chosen", fitted.height);
      prepared = std::move(fitted.prepared);
    } else {
      prepared = PrepareAvatar(source, options);
    }
    const TLineMeasure measure = MeasureLines(prepared.bitmap, text);
    result.set("width", prepared.bitmap.Width());
    result.set("height", prepared.bitmap.Height());
    result.set("colours", prepared.colours);
    result.set("archive", static_cast<double>(measure.archive_bytes));
    result.set("longest", static_cast<double>(measure.Longest()));
    result.set("drawn", Drawn(AvatarPicture(prepared.bitmap).Bitmap(), prepared.bitmap.Height()));
    if (take) {
      Session().HoldPicture(AvatarPicture(std::move(prepared.bitmap)));
      Source().reset();
    }
    return result;
  } catch (...) {
    return Failure(name);
  }
}

// Every position in the position box's order, as JSON: [{code, entry,
// left, right, middle}], the sides telling where the banner draws the avatar.
std::string Positions() {
  std::string json = "[";
  for (const TPositionFacts& facts : kPositions) {
    if (json.size() > 1) json += ',';
    json += std::string("{\"code\":\"") + facts.code + "\",\"entry\":\"" + facts.entry + "\",\"left\":" +
            (facts.left ? "true" : "false") + ",\"right\":" + (facts.right ? "true" : "false") +
            ",\"middle\":" + (facts.middle ? "true" : "false") + "}";
  }
  return json + "]";
}

// What the page keeps to, for the page when it is built: the limit of a
// file it reads, the languages it speaks (the first for those it lacks),
// the banner's size, font and gap, and the extensions of films:
// {maxFileBytes, languages, bannerWidth, bannerHeight, bannerFontPoints,
// bannerGap, filmExtensions
// (".txt" and on), frameLineKept (what a common player keeps of a
// frame-based line, the longest --fit makes by default), frames, time (the
// fields' usual values)}.
val PageRules() {
  val languages = val::array();
  for (const std::string_view code : kLanguageCodes) languages.call<void>("push", std::string(code));
  val rules = val::object();
  rules.set("maxFileBytes", static_cast<double>(kMaxSourceFileBytes));
  rules.set("languages", languages);
  rules.set("bannerWidth", kBannerWidth);
  rules.set("bannerHeight", kBannerHeight);
  rules.set("bannerFontPoints", kBannerFontPoints);
  rules.set("bannerGap", kBannerGap);
  val extensions = val::array();
  for (const std::string_view extension : kFilmExtensions) extensions.call<void>("push", "." + std::string(extension));
  rules.set("filmExtensions", extensions);
  rules.set("frameLineKept", static_cast<double>(kFrameLineKept));
  rules.set("frames", TLineText{}.frames);
  rules.set("time", TLineText{}.time);
  // Where an overlay may stand: {option, entry (the core's words)}.
  val corners = val::array();
  for (const TCornerFacts& facts : kCorners) {
    val corner = val::object();
    corner.set("option", std::string(facts.option));
    corner.set("entry", Words(CornerEntry(facts.corner)));
    corners.call<void>("push", corner);
  }
  rules.set("corners", corners);
  // The two ways of drawing an overlay, exact first: {option, entry}.
  val shapes = val::array();
  for (const TOverlayShapes way : {TOverlayShapes::kExact, TOverlayShapes::kTraced}) {
    val shape = val::object();
    shape.set("option", std::string(ShapesOption(way)));
    shape.set("entry", Words(ShapesWords(way)));
    shapes.call<void>("push", shape);
  }
  rules.set("shapes", shapes);
  return rules;
}

// The language the core chooses for a user of these language tags (an
// array of strings), for the test of the page's copy of the rule.
std::string ChosenLanguageOf(const val& tags) {
  std::vector<std::string> texts;
  for (unsigned i = 0; i < tags["length"].as<unsigned>(); ++i) texts.push_back(tags[i].as<std::string>());
  const std::vector<std::string_view> views(texts.begin(), texts.end());
  return std::string(ChosenLanguage(views));
}

// The room a file in memory may grow to in place (see FileGrowth.js): the
// largest picture file the core reads.
double FileRoom() { return static_cast<double>(kMaxSourceFileBytes); }

// Where the banner puts its text and the avatar at each position, as the
// window lays it out: {width, height (the banner's), textWidths (each
// position's sample text as the page measures it, by code), avatarWidth,
// avatarHeight} -> {code: {textLeft, textTop, avatarTop, avatarLefts}}.
val BannerLayouts(const val& request) {
  const int width = Number(request, "width"), height = Number(request, "height");
  const int avatar_width = Number(request, "avatarWidth"), avatar_height = Number(request, "avatarHeight");
  const val text_widths = request["textWidths"];
  val layouts = val::object();
  for (const TPositionFacts& facts : kPositions) {
    const TBannerLayout layout = LayBanner(width, height, text_widths[facts.code].as<int>(), avatar_width,
                                           avatar_height, facts.position);
    val lefts = val::array();
    for (const int left : layout.avatar_lefts) lefts.call<void>("push", left);
    val at = val::object();
    at.set("textLeft", layout.text_left);
    at.set("textTop", layout.text_top);
    at.set("avatarTop", layout.avatar_top);
    at.set("avatarLefts", lefts);
    layouts.set(facts.code, at);
  }
  return layouts;
}

// Makes an avatar once of a picture of its own (a gradient of a photo's
// size class), so that the browser, which first runs a page's WebAssembly
// through a quick compiler, has its busiest code fully compiled before the
// user's first picture comes.
void WarmUp() {
  constexpr int kWidth = 1024, kHeight = 768;
  TRgbaPicture picture{kWidth, kHeight, std::vector<uint8_t>(size_t{kWidth} * kHeight * 4)};
  for (size_t at = 0; at < picture.pixels.size(); at += 4) {
    const size_t pixel = at / 4, x = pixel % kWidth, y = pixel / kWidth;
    picture.pixels[at] = static_cast<uint8_t>(x), picture.pixels[at + 1] = static_cast<uint8_t>(y);
    picture.pixels[at + 2] = static_cast<uint8_t>(x + y), picture.pixels[at + 3] = 255;
  }
  PrepareAvatar(picture, TPrepareOptions{});
}

}  // namespace

EMSCRIPTEN_BINDINGS(tressling) {
  emscripten::function("positions", &Positions);
  emscripten::function("pageRules", &PageRules);
  emscripten::function("fileRoom", &FileRoom);
  emscripten::function("chosenLanguage", &ChosenLanguageOf);
  emscripten::function("warmUp", &WarmUp);
  emscripten::function("bannerLayouts", &BannerLayouts);
  emscripten::function("prepare", &Prepare);
  emscripten::function("loadPicture", &LoadPicture);
  emscripten::function("blocks", &Blocks);
  emscripten::function("avatar", &Avatar);
  emscripten::function("appendTo", &AppendTo);
  emscripten::function("takeValues", &TakeValues);
  emscripten::function("sortFiles", &SortFiles);
  emscripten::function("dropFilms", &DropFilms);
  emscripten::function("holdSource", &HoldSource);
  emscripten::function("nameKind", &NameKind);
}
