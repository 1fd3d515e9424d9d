// The session every front end holds: the rule for keeping a film's own
// values, the files sorted, the values' rules, and the words of a plan.
#include <gtest/gtest.h>

#include <filesystem>

#include "avatar/AssOverlay.h"
#include "platform/BuiltinAvatar.h"
#include "platform/Exception.h"
#include "support/TestFiles.h"
#include "workflow/AppendWords.h"
#include "workflow/Session.h"
#include "platform/ColourNames.h"
#include "workflow/Values.h"

namespace {

// The script the tests append to: 1280 x 720, one line, no styles.
const std::string& Script() {
  static const std::string script = ReadText(TestData("subtitles/hello.ass"));
  return script;
}

class SessionTest : public ::testing::Test {
 protected:
  // A film that carries the avatar at Center, {500}{600}, and a script
  // whose overlay stands Right from 0:02:00 to 0:02:30.
  void SetUp() override {
    TSession maker;
    maker.SetPosition(TPosition::kCenter);
    maker.SetFrames("{500}{600}");
    std::string film = "{1}{2}Hello\n";
    for (const std::string& line : maker.Blocks().frame) film += line + "\n";
    WriteFileBytes(dir_.File("film.txt"), BytesOf(film));
    WriteFileBytes(dir_.File("film.ass"),
                   BytesOf(AppendOverlay(ReadAssScript(Script()), BuiltinAvatar(),
                                         {.position = TPosition::kRight, .from = 12000, .to = 15000, .height = std::nullopt, .own_scale = std::nullopt})
                               .script));
  }

  std::vector<std::string> Films() const { return {dir_.File("film.txt"), dir_.File("film.ass")}; }

  // Plans both films and appends them, returning each film's words.
  std::vector<std::string> Append(TSession& session) {
    std::vector<std::string> words;
    for (const TAppendPlan& plan : session.PlanFilms(Films(), TBackup::kNone)) {
      words.push_back(PlanWords(plan).English());
      EXPECT_TRUE(CarryOut(plan, TBackup::kNone).written) << words.back();
    }
    return words;
  }

  ScratchDir dir_;
};

// A fresh session, its fields untouched, leaves each film its own values,
// and says so where they differ from the fields.
TEST_F(SessionTest, AFilmKeepsWhatTheUserDidNotChoose) {
  TSession session;
  const std::vector<std::string> words = Append(session);
  EXPECT_EQ(words[0], "frame-based (MicroDVD), 10 avatar lines to add, replacing the 10 it has; keeps its position "
                      "Center; keeps its display frames {500}{600}");
  EXPECT_NE(words[1].find("; keeps its position Right; keeps its overlay interval 0:02:00.00 to 0:02:30.00"),
            std::string::npos)
      << words[1];
  EXPECT_NE(ReadText(dir_.File("film.txt")).find("{999990}{999990}{500}{600}{C}|"), std::string::npos);
  EXPECT_NE(ReadText(dir_.File("film.ass")).find("0:02:00.00,0:02:30.00,Tressling Avatar"), std::string::npos);
  EXPECT_NE(ReadText(dir_.File("film.ass")).find("at=R"), std::string::npos);
}

// A value the user chose goes to every film; holding a picture again makes
// every value the films' own again.
TEST_F(SessionTest, WhatTheUserChoseReplacesTheFilmsOwn) {
  TSession session;
  session.SetPosition(TPosition::kLeft);  // as held: not a choice
  session.SetPosition(TPosition::kLeftAndRight);
  session.SetOverlayInterval("0:00:05", "");
  std::vector<std::string> words = Append(session);
  EXPECT_EQ(words[0], "frame-based (MicroDVD), 10 avatar lines to add, replacing the 10 it has; position Center "
                      "changed to Left and Right; keeps its display frames {500}{600}");
  EXPECT_NE(words[1].find("position Right changed to Left and Right; overlay interval 0:02:00.00 to 0:02:30.00 "
                          "changed to 0:00:05.00 to 0:00:30.00"),
            std::string::npos)
      << words[1];
  EXPECT_NE(ReadText(dir_.File("film.txt")).find("{999990}{999990}{500}{600}{LR}|"), std::string::npos);

  session.HoldPicture(session.Picture());
  EXPECT_TRUE(session.Kept().position && session.Kept().interval);
  session.SetFrames("{500}{600}");  // as the film has it: nothing to say
  words = Append(session);
  EXPECT_EQ(words[0], "frame-based (MicroDVD), 10 avatar lines to add, replacing the 10 it has");
}

// The CLI's options are choices whether or not they differ from the usual.
// The avatar maker's values as typed become its options by the rules, or
// the words of each value refused.
TEST(PrepareValues, TypedValuesBecomeOptionsOrProblems) {
  const TPrepareValues made = ReadPrepareValues("64", 16, false, "#00ff00");
  ASSERT_TRUE(made.options);
  EXPECT_EQ(made.options->height, 64);
  EXPECT_EQ(made.options->colours, 16);
  EXPECT_FALSE(made.options->dither);
  EXPECT_EQ(made.options->background, ColourNamed("#00ff00"));
  EXPECT_FALSE(ReadPrepareValues("48", 256, true, "").options->background) << "a key the picture lacks";
  const TPrepareValues refused = ReadPrepareValues("300", 256, true, "plaid");
  EXPECT_FALSE(refused.options);
  EXPECT_EQ(refused.height_problem.English(), "the avatar's height is a whole number of pixels from 1 to 256, not 300");
  EXPECT_EQ(refused.key_problem.English(),
            "not a colour: plaid; give #RRGGBB or a colour name, or leave it empty for a colour the picture lacks");
}

TEST_F(SessionTest, AnOptionGivenIsAChoiceEvenAtItsUsualValue) {
  TSession session;
  session.SetPosition(TPosition::kLeft, TChosen::kYes);
  session.SetFrames("{733}{777}", TChosen::kYes);
  Append(session);
  EXPECT_NE(ReadText(dir_.File("film.txt")).find("{999990}{999990}{733}{777}{L}|"), std::string::npos);
}

// Values players cannot read are carried, and said before anything is written.
TEST_F(SessionTest, DisplayValuesPlayersCannotReadAreWarnedOf) {
  WriteFileBytes(dir_.File("plain.txt"), BytesOf("{1}{2}Hello\n"));
  WriteFileBytes(dir_.File("times.txt"), BytesOf("00:00:01:Hello\n"));
  TSession session;
  session.SetFrames("abc");
  session.SetTime("1:2");
  const std::vector<TAppendPlan> plans =
      session.PlanFilms({dir_.File("plain.txt"), dir_.File("times.txt")}, TBackup::kNone);
  ASSERT_EQ(plans[0].warnings.size(), 1u);
  EXPECT_EQ(plans[0].warnings[0].English(),
            "its display frames abc are not a frame range such as {733}{777}: players will not show the avatar");
  ASSERT_EQ(plans[1].warnings.size(), 1u);
  EXPECT_EQ(plans[1].warnings[0].English(),
            "its display time 1:2 is not a time such as 00:00:30: players will not show the avatar");
  EXPECT_NE(plans[0].append->ResultText().find("{999990}{999990}abc{L}|"), std::string::npos);
}

// Cancelled while writing, the film being written stays as it was, with no
// backup of it left, and the films after it are not written; cancelled
// while reading, nothing is planned.
TEST_F(SessionTest, CancellingLeavesEveryFilmNotYetWrittenAsItWas) {
  const Bytes film = ReadFileBytes(dir_.File("film.txt")), script = ReadFileBytes(dir_.File("film.ass"));
  TSession session;
  const std::vector<TAppendPlan> plans = session.PlanFilms(Films(), TBackup::kKeepOriginal);
  for (const int cancel_at : {1, 2}) {
    SCOPED_TRACE(cancel_at);
    int calls = 0;
    uint64_t last_total = 0;
    const std::vector<TAppendOutcome> outcomes =
        TSession::CarryOutAll(plans, TBackup::kKeepOriginal, [&](uint64_t done, uint64_t total) {
          EXPECT_LE(done, total);
          last_total = total;
          return ++calls < cancel_at;
        });
    EXPECT_GT(last_total, plans[0].append->ResultSize() + plans[0].append->original.size());
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_TRUE(outcomes[0].cancelled && outcomes[1].cancelled);
    EXPECT_EQ(OutcomeWords(plans[0], outcomes[0]).English(), "cancelled: left as it was");
    EXPECT_EQ(OutcomeWords(plans[1], outcomes[1]).English(), "not appended: cancelled");
    EXPECT_EQ(ReadFileBytes(dir_.File("film.txt")), film);
    EXPECT_EQ(ReadFileBytes(dir_.File("film.ass")), script);
    EXPECT_FALSE(FileExists(dir_.File("film.txt~"))) << "the backup of a film left as it was";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()), {}), 2) << "nothing left behind";
  }
  EXPECT_THROW(session.PlanFilms(Films(), TBackup::kNone, nullptr, [](uint64_t, uint64_t) { return false; }),
               ECancelled);
}

// A large film is written in pieces: cancelled between them, it is left
// byte for byte as it was, and nothing of its new version is left.
TEST_F(SessionTest, ALargeFilmCancelledMidWriteIsAsItWas) {
  std::string big;
  for (int line = 0; big.size() < (size_t{12} << 20); ++line) {
    big += "{" + std::to_string(line * 10) + "}{" + std::to_string(line * 10 + 5) + "}A line of the film\n";
  }
  WriteFileBytes(dir_.File("big.txt"), BytesOf(big));
  TSession session;
  int reads = 0;
  const std::vector<TAppendPlan> plans =
      session.PlanFilms({dir_.File("big.txt")}, TBackup::kNone, nullptr, [&](uint64_t done, uint64_t total) {
        EXPECT_EQ(total, big.size());
        EXPECT_LE(done, total);
        ++reads;
        return true;
      });
  EXPECT_GT(reads, 2) << "told as the film is read";
  int writes = 0;
  const TAppendOutcome outcome =
      TSession::CarryOutAll(plans, TBackup::kNone, [&](uint64_t, uint64_t) { return ++writes < 2; }).front();
  EXPECT_TRUE(outcome.cancelled);
  EXPECT_EQ(writes, 2) << "stopped between pieces";
  EXPECT_EQ(ReadText(dir_.File("big.txt")), big);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()), {}), 3) << "nothing left behind";
}

// A film saved by another program, or replaced by another append, after it
// was read and before the new version takes its place is never replaced:
// the change stays, no backup is left, and the outcome says why. Each row
// changes the film at another moment: while it is read, while the user is
// asked, while its new version is written.
TEST_F(SessionTest, AFilmChangedSinceItWasReadKeepsTheChange) {
  std::string film;
  for (int line = 0; film.size() < (size_t{9} << 20); ++line) {
    film += "{" + std::to_string(line * 10) + "}{" + std::to_string(line * 10 + 5) + "}A line of the film\n";
  }
  const std::string edited = film + "{999}{1000}A line another program added\n";
  const std::string path = dir_.File("film.txt");
  enum class TWhen { kRead, kAsked, kWritten, kReplacedByAnother };
  for (const TWhen when : {TWhen::kRead, TWhen::kAsked, TWhen::kWritten, TWhen::kReplacedByAnother}) {
    SCOPED_TRACE(static_cast<int>(when));
    WriteFileBytes(path, BytesOf(film));
    const auto files = std::distance(std::filesystem::directory_iterator(dir_.Path()), {});
    TSession session;
    bool changed = false;
    std::string changed_to;
    const auto change = [&] {
      if (changed) return;
      changed = true;
      if (when == TWhen::kReplacedByAnother) {
        TSession other;
        ASSERT_TRUE(TSession::CarryOutAll(other.PlanFilms({path}, TBackup::kNone), TBackup::kNone).front().written);
      } else {
        WriteFileBytes(path, BytesOf(edited));  // as an editor saves: written in place
      }
      changed_to = ReadText(path);
    };
    std::vector<TAppendPlan> plans = session.PlanFilms({path}, TBackup::kKeepOriginal, nullptr, [&](uint64_t done, uint64_t) {
      if (when == TWhen::kRead && done > 0) change();
      return true;
    });
    ASSERT_TRUE(plans[0].append);
    if (when == TWhen::kAsked || when == TWhen::kReplacedByAnother) change();
    const TAppendOutcome outcome =
        TSession::CarryOutAll(plans, TBackup::kKeepOriginal, [&](uint64_t done, uint64_t total) {
          if (when == TWhen::kWritten && done * 2 > total) change();
          return true;
        }).front();
    EXPECT_TRUE(changed);
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(outcome.problem.English(), "changed since it was read: not appended; try again");
    EXPECT_TRUE(ReadText(path) == changed_to) << "the change is kept";
    EXPECT_TRUE(changed_to != film);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()), {}), files) << "nothing left behind";
  }
  // Unchanged, the same film is appended, and its backup is what was read.
  WriteFileBytes(path, BytesOf(film));
  TSession session;
  EXPECT_TRUE(TSession::CarryOutAll(session.PlanFilms({path}, TBackup::kKeepOriginal), TBackup::kKeepOriginal).front().written);
  EXPECT_TRUE(ReadText(path + "~") == film);
}

TEST(SessionFiles, OnePictureTheFilmsAndWhatIsNotTakenInTheOrderGiven) {
  const auto readable = [](const std::string& name) { return name.ends_with(".png"); };
  const struct {
    std::vector<std::string> files;
    std::optional<std::string> picture;
    std::vector<std::string> films, not_taken;
  } rows[] = {
      {{"a.txt", "logo.png", "b.ass"}, "logo.png", {"a.txt", "b.ass"}, {}},
      {{"notes.doc", "a.txt", "x.bmp", "y.png"},
       "x.bmp",
       {"a.txt"},
       {"notes.doc: neither a picture nor a subtitle file", "y.png: not loaded: one picture is taken at a time"}},
      {{"notes.doc", "more.doc"}, "notes.doc", {}, {"more.doc: neither a picture nor a subtitle file"}},
      {{"a.sub"}, std::nullopt, {"a.sub"}, {}},
  };
  for (const auto& row : rows) {
    const TFileSort sort = TSession::SortFiles(row.files, readable);
    EXPECT_EQ(sort.picture, row.picture);
    EXPECT_EQ(sort.films, row.films);
    std::vector<std::string> not_taken;
    for (const TText& text : sort.not_taken) not_taken.push_back(text.English());
    EXPECT_EQ(not_taken, row.not_taken);
  }
}

TEST(SessionValues, OneRuleForEachValue) {
  for (const char* frames : {"{733}{777}", "{0}{}", "{1}{2}"}) EXPECT_TRUE(LooksLikeFrames(frames)) << frames;
  for (const char* frames : {"", "abc", "{}{1}", "{1}{2}x", "{1}", "{-1}{2}", "{1}{2} "}) {
    EXPECT_FALSE(LooksLikeFrames(frames)) << frames;
    EXPECT_FALSE(FramesNote(frames).Empty()) << frames;
  }
  for (const char* time : {"00:00:30", "1:59:59", "99:00:00"}) EXPECT_TRUE(LooksLikeTime(time)) << time;
  for (const char* time : {"", "0:0:30", "00:60:00", "100:00:00", "00:00:30.5", "a0:00:00"}) {
    EXPECT_FALSE(LooksLikeTime(time)) << time;
  }
  const struct {
    const char* typed;
    std::optional<int> height, colours;
    bool overlay_valid;
    std::optional<int> overlay;
  } rows[] = {
      {"48", 48, std::nullopt, true, 48},   {" 256 ", 256, 256, true, 256},   {"16", 16, 16, true, 16},
      {"0", std::nullopt, std::nullopt, true, std::nullopt},                    {"", std::nullopt, std::nullopt, true, std::nullopt},
      {"300", std::nullopt, std::nullopt, true, 300},                          {"-5", std::nullopt, std::nullopt, false, std::nullopt},
      {"1.5", std::nullopt, std::nullopt, false, std::nullopt},                {"16385", std::nullopt, std::nullopt, false, std::nullopt},
      {"9999999999", std::nullopt, std::nullopt, false, std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.typed);
    EXPECT_EQ(AvatarHeightOf(row.typed), row.height);
    EXPECT_EQ(AvatarHeightProblem(row.typed).Empty(), row.height.has_value());
    EXPECT_EQ(ColoursOf(row.typed), row.colours);
    EXPECT_EQ(OverlayHeightOf(row.typed).valid, row.overlay_valid);
    EXPECT_EQ(OverlayHeightOf(row.typed).height, row.overlay);
  }
  EXPECT_EQ(AvatarHeightProblem("300").English(), "the avatar's height is a whole number of pixels from 1 to 256, not 300");
}

}  // namespace

namespace {

// A drop's films once its picture was loaded: appended only while the
// picture held is one; each refused with its words otherwise.
TEST(SessionDrop, FilmsGetNoLinesOfAPictureNotTakenOrEmpty) {
  TSession session;
  const std::vector<std::string> films = {"a.txt", "b.ass"};
  const TFileSort taken = session.FilmsOfDrop(films, true);
  EXPECT_EQ(taken.films, films);
  EXPECT_TRUE(taken.not_taken.empty());

  const TFileSort refused = session.FilmsOfDrop(films, false);
  EXPECT_TRUE(refused.films.empty());
  ASSERT_EQ(refused.not_taken.size(), 2u);
  EXPECT_EQ(refused.not_taken[1].English(), "b.ass: not appended: the picture dropped with it was not taken");

  session.Picture().Assign(TBitmap());  // an icon or a metafile loads so
  const TFileSort empty = session.FilmsOfDrop(films, true);
  EXPECT_TRUE(empty.films.empty());
  ASSERT_EQ(empty.not_taken.size(), 2u);
  EXPECT_EQ(empty.not_taken[0].English(), "a.txt: not appended: the picture dropped with it is empty");
}

}  // namespace
