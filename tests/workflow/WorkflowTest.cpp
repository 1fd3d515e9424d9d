// What every front end does through the core: names, a film's avatar, and
// appends planned and carried out.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/BuiltinAvatar.h"
#include "support/TestFiles.h"
#include "workflow/Append.h"
#include "workflow/AvatarPicture.h"
#include "workflow/FilmAvatar.h"
#include "workflow/Names.h"

namespace {

TEST(WorkflowNames, FilmsScriptsAndPicturesByName) {
  const struct {
    const char* name;
    bool film, script, picture;
  } rows[] = {
      {"film.txt", true, false, false},  {"FILM.SUB", true, false, false}, {"a.b.Ass", true, true, false},
      {"old.ssa", true, true, false},    {"logo.bmp", false, false, true}, {"ICON.ICO", false, false, true},
      {"x.wmf", false, false, true},     {"x.emf", false, false, true},    {"logo.png", false, false, false},
      {"film.srt", false, false, false}, {"txt", false, false, false},     {"ass", false, false, false},
      {"dir.ass/film", false, false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(IsSubtitleFileName(row.name), row.film);
    EXPECT_EQ(IsAssFileName(row.name), row.script);
    EXPECT_EQ(IsAvatarPictureName(row.name), row.picture);
  }
  // What a front end does with each: a film, a picture to prepare where the
  // readers take it, else loaded as it is (a name of no format refused so).
  const auto readable = [](const std::string& name) { return name.ends_with(".png") || name.ends_with(".bmp"); };
  EXPECT_EQ(KindOfName("film.sub", readable), TNameKind::kFilm);
  EXPECT_EQ(KindOfName("logo.png", readable), TNameKind::kPictureToPrepare);
  EXPECT_EQ(KindOfName("logo.bmp", readable), TNameKind::kPictureAsItIs) << "a BMP is the avatar as it is";
  EXPECT_EQ(KindOfName("logo.xyz", readable), TNameKind::kPictureAsItIs);
  // A script is known by its name, or by its first line whatever its name.
  EXPECT_TRUE(IsAssFilm("film.SSA", "{1}{2}text\n"));
  EXPECT_TRUE(IsAssFilm("film.txt", "\xEF\xBB\xBF[Script Info]\r\n"));
  EXPECT_FALSE(IsAssFilm("film.txt", "{1}{2}[Script Info]\n"));
}

// Each film gets what its format takes; a film that cannot take the avatar
// says why, and nothing of it is written.
TEST(WorkflowAppend, PlansEachFilmAndWritesOnlyWhatWasPlanned) {
  ScratchDir dir;
  WriteFileBytes(dir.File("frames.txt"), BytesOf("{1}{2}a\n"));
  WriteFileBytes(dir.File("times.txt"), BytesOf("00:00:01:a\r\n"));
  WriteFileBytes(dir.File("script.ass"), BytesOf("[Script Info]\nPlayResY: 480\n\n[Events]\n"
                                                 "Format: Layer, Start, End, Style, Name, MarginL, MarginR, "
                                                 "MarginV, Effect, Text\n"));
  WriteFileBytes(dir.File("prose.txt"), BytesOf("no subtitles here\n"));
  const std::vector<std::string> frame_block = {"{999990}{999990}F0", "{999991}{999991}F1"};
  const std::vector<std::string> time_block = {"23:59:50:T0"};
  const TPicture picture = BuiltinAvatarPicture();
  const TBitmap& bitmap = const_cast<TPicture&>(picture).Bitmap();
  TAppendRequest request;
  request.frame_block = &frame_block;
  request.time_block = &time_block;
  request.picture = &bitmap;

  EXPECT_TRUE(AnyTakesLines({"script.ass", "frames.txt"}));
  EXPECT_FALSE(AnyTakesLines({"script.ass", "b.SSA"}));

  const TAppendPlan frames = PlanAppend(dir.File("frames.txt"), request);
  ASSERT_TRUE(frames.append) << frames.problem.English();
  EXPECT_EQ(frames.append->ResultText(), "{1}{2}a\n{999990}{999990}F0\n{999991}{999991}F1\n");
  const TAppendPlan times = PlanAppend(dir.File("times.txt"), request);
  ASSERT_TRUE(times.append) << times.problem.English();
  EXPECT_EQ(times.append->ResultText(), "00:00:01:a\r\n23:59:50:T0\r\n");
  const TAppendPlan script = PlanAppend(dir.File("script.ass"), request);
  ASSERT_TRUE(script.append) << script.problem.English();
  EXPECT_EQ(script.append->format, TSubtitleFormat::kAss);
  EXPECT_GT(script.append->block_lines, 0u);

  const TAppendPlan prose = PlanAppend(dir.File("prose.txt"), request);
  EXPECT_FALSE(prose.append);
  EXPECT_NE(prose.problem.English(), "");
  const TAppendOutcome refused = CarryOut(prose, TBackup::kKeepOriginal);
  EXPECT_FALSE(refused.written);
  EXPECT_EQ(refused.problem.English(), prose.problem.English());
  EXPECT_EQ(ReadFileBytes(dir.File("prose.txt")), BytesOf("no subtitles here\n"));
  EXPECT_FALSE(std::filesystem::exists(dir.File("prose.txt~")));

  const TAppendOutcome written = CarryOut(frames, TBackup::kKeepOriginal);
  ASSERT_TRUE(written.written) << written.problem.English();
  EXPECT_EQ(ReadFileBytes(dir.File("frames.txt")), BytesOf(frames.append->ResultText()));
  EXPECT_EQ(ReadFileBytes(dir.File("frames.txt~")), BytesOf("{1}{2}a\n"));

  // A film named twice, under another name too, is found before anything is read.
  std::filesystem::create_hard_link(dir.File("times.txt"), dir.File("again.txt"));
  EXPECT_EQ(FilmNamedTwice({dir.File("frames.txt"), dir.File("times.txt")}), std::nullopt);
  EXPECT_EQ(FilmNamedTwice({dir.File("times.txt"), dir.File("frames.txt"), dir.File("again.txt")})->English(),
            dir.File("again.txt") + " is the same file as " + dir.File("times.txt") + "; name each file once");
  const TAppendOutcome linked = CarryOut(PlanAppend(dir.File("times.txt"), request), TBackup::kNone);
  EXPECT_EQ(linked.other_names, 1u);
}

// A film that carries our avatar keeps its own texts where the user gave
// none: its lines are made for them.
TEST(WorkflowAppend, AFilmKeepsWhatItsAvatarCarries) {
  ScratchDir dir;
  const std::vector<std::string> frame_block = {"{999990}{999990}{733}{777}{L}|00"}, time_block = {"23:59:50:00:00:30{L}|00"};
  TAppendRequest request;
  request.frame_block = &frame_block;
  request.time_block = &time_block;
  std::vector<TLineText> asked;
  const TBlocks own{{"{999990}{999990}OWN"}, {"23:59:50:OWN"}};
  request.make_blocks = [&](const TLineText& text) -> const TBlocks& {
    asked.push_back(text);
    return own;
  };
  WriteFileBytes(dir.File("times.txt"), BytesOf("00:00:01:a\n23:59:50:01:02:03{R}|0A\n"));
  const struct {
    const char* what;
    TKept kept;
    std::string position, time;
  } rows[] = {
      {"all kept", {true, true, true, true, true}, "R", "01:02:03"},
      {"the position given", {false, true, true, true, true}, "L", "01:02:03"},
      {"the time given", {true, true, false, true, true}, "R", "00:00:30"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    asked.clear();
    request.kept = row.kept;
    const TAppendPlan plan = PlanAppend(dir.File("times.txt"), request);
    ASSERT_TRUE(plan.append) << plan.problem.English();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].position, row.position);
    EXPECT_EQ(asked[0].time, row.time);
    EXPECT_EQ(plan.append->ResultText(), "00:00:01:a\n23:59:50:OWN\n");
  }
  // Nothing kept, or nothing to keep: the request's own blocks.
  request.kept = {};
  asked.clear();
  EXPECT_EQ(PlanAppend(dir.File("times.txt"), request).append->ResultText(), "00:00:01:a\n" + time_block[0] + "\n");
  WriteFileBytes(dir.File("plain.txt"), BytesOf("00:00:01:a\n"));
  request.kept = {true, true, true, true, true};
  EXPECT_EQ(PlanAppend(dir.File("plain.txt"), request).append->ResultText(), "00:00:01:a\n" + time_block[0] + "\n");
  EXPECT_TRUE(asked.empty());
}

// A film's avatar reads back the same way for every front end: lines or overlay.
TEST(WorkflowFilmAvatar, ReadsLinesAndOverlaysAlike) {
  ScratchDir dir;
  WriteFileBytes(dir.File("none.txt"), BytesOf("{1}{2}a\n"));
  try {
    ReadFilmAvatar(dir.File("none.txt"), TInputKinds::kRegularOnly);
    ADD_FAILURE() << "a film without the avatar read as one";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().starts_with(dir.File("none.txt") + ": ")) << e.Message();
  }
  const TOverlayResult overlay = OverlayScript(BuiltinAvatar(), TOverlayOptions{TPosition::kRight, 0, 500, std::nullopt, std::nullopt});
  WriteFileBytes(dir.File("named.txt"), BytesOf(overlay.script));
  const TFilmAvatar film = ReadFilmAvatar(dir.File("named.txt"), TInputKinds::kRegularOnly);
  ASSERT_TRUE(film.Overlay());
  EXPECT_EQ(film.Position(), "R");
  EXPECT_EQ(film.Picture().Width(), BuiltinAvatar().Width());

  // Larger than the pieces a film is read in: a script known by its first
  // line after many blank ones, and a film with a line longer than a piece,
  // its lines numbered as in the whole.
  WriteFileBytes(dir.File("blank.txt"), BytesOf(std::string(700'000, '\n') + overlay.script));
  EXPECT_TRUE(ReadFilmAvatar(dir.File("blank.txt"), TInputKinds::kRegularOnly).Overlay());
  std::string large = std::string(700'000, 'x') + "\n";
  for (int i = 0; i < 20'000; ++i) large += "{1}{2}a\n";
  const Bytes lines = ReadFileBytes(TestData("subtitles/frame-based.txt"));
  large.append(lines.begin(), lines.end());
  WriteFileBytes(dir.File("large.txt"), BytesOf(large));
  const TFilmAvatar read = ReadFilmAvatar(dir.File("large.txt"), TInputKinds::kRegularOnly);
  ASSERT_TRUE(read.Lines());
  EXPECT_EQ(read.Lines()->lines.first_line, 20'004u);
  EXPECT_EQ(read.Position(), "L");
}

}  // namespace
