#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPainter>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QDir>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTranslator>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "app/Banner.h"
#include "app/Confirmation.h"
#include "app/CoreTexts.h"
#include "app/Memo.h"
#include "app/PositionBox.h"
#include "app/PrepareDialog.h"
#include "app/Settings.h"
#include "app/Startup.h"
#include "app/Unit1.h"
#include "avatar/Position.h"
#include "cli/CliRunner.h"
#include "platform/BuiltinAvatar.h"
#include "pictures/TestPictures.h"
#include "support/TestFiles.h"
#include "workflow/AppendWords.h"
#include "workflow/Values.h"

namespace {

// Runs the tool's encode command with the given options and returns what it prints. The list is
// taken by value, so putting the command in front changes a copy only. The status is checked with
// EXPECT because ASSERT cannot be used in a function that returns a value. An empty list gives the
// tool's defaults, which are also what the window starts with.
std::string CliBlocks(std::vector<std::string> args) {
  args.insert(args.begin(), "encode");
  const CliResult result = RunTool(args);
  EXPECT_EQ(result.status, 0) << result.err;
  return result.out;
}

// Joins the two text boxes the way encode prints its two blocks, with an empty line between them
// and a line end after the last, so that the result can be compared with CliBlocks byte for byte.
std::string Blocks(const TForm1& form) {
  return form.Memo1->Text().toStdString() + "\n\n" + form.Memo2->Text().toStdString() + "\n";
}

// Reads the lines from the box's buffer one by one, in the form SetLines takes them, so that a
// test can edit a copy and put it back.
std::vector<std::string> LinesOfMemo(const TMemo& memo) {
  std::vector<std::string> lines;
  for (int i = 0; i < memo.LineCount(); ++i) lines.push_back(memo.Buffer().Line(i).text);
  return lines;
}

// Gives each test a shown, active window and a scratch folder of its own. Messages and questions
// end up in the vectors below, while next_file_, remake_ and prepare_ decide what the replaced
// dialogs answer; a test sets them before the action that asks, or replaces the hook altogether
// when it needs more.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<TForm1>();
    // Caption and text are kept as one string, so a single comparison covers both, as in
    // "Window_tests: " followed by the message.
    form_->ShowReport = [this](const QString& caption, const QString& text) {
      reports_.push_back(caption.toStdString() + ": " + text.toStdString());
    };
    // An unset next_file_ is the answer of a dialog that was cancelled; a path is the file chosen.
    form_->OpenPictureDialog = [this](QWidget*) { return next_file_; };
    // No box is ever shown: an append is confirmed without backups, and
    // damaged lines are not made anew, unless a test says otherwise; a
    // notice is a failure.
    form_->ConfirmAppend = [](const QString&, const QString&) { return std::optional<TBackup>(TBackup::kNone); };
    form_->AskRemake = [this](const QString&, const QString& text) {
      remake_asked_.push_back(text.toStdString());
      return remake_;
    };
    form_->ShowNotice = [](const QString&, const QString& text) { ADD_FAILURE() << "a notice: " << text.toStdString(); };
    // The name is recorded before any answer is worked out, so a test can tell that the dialog was
    // asked for even when it is cancelled. With no prepare_ set the answer is nullopt.
    form_->PreparePicture = [this](const TRgbaPicture& picture, const std::string& name, QWidget*) {
      prepared_.push_back(name);
      return prepare_ ? prepare_(picture, name) : std::nullopt;
    };
    form_->show();
    // Focus goes to a control only in the active window.
    form_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    // The position box has the focus when a test starts; the tests of its keys and of the wheel
    // rely on that.
    form_->Poz->setFocus();
  }

  // Goes through the button and the replaced open dialog, the same route as a user's, rather than
  // calling LoadPicture. The path stays in next_file_ afterwards, so a later click would load it
  // again unless the test resets it.
  void Load(const std::string& path) {
    next_file_ = QString::fromStdString(path);
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
  }
  // Drops files of the test's folder on the window, as a file manager does.
  void Drop(const std::vector<std::string>& files) {
    // The names are relative to the scratch folder. The same data serves the enter event and the
    // drop, and it may live on the stack because sendEvent returns only after the window has
    // handled the event.
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& file : files) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(dir_.File(file))));
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form_.get(), &enter);
    QDropEvent dropped(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form_.get(), &dropped);
  }
  // Selecting first makes the typed character replace the whole text, so completion starts from
  // that one letter and not from what an earlier step left in the box.
  void SelectAllAndType(char c) {
    form_->Poz->lineEdit()->selectAll();
    QTest::keyClicks(form_->Poz, QString(QChar(c)));
  }

  std::unique_ptr<TForm1> form_;
  std::vector<std::string> reports_;
  std::optional<QString> next_file_;
  std::vector<std::string> remake_asked_;
  bool remake_ = false;
  // The preparation dialog's stand-in: what it was asked to prepare, and
  // what it answers (cancelled when unset).
  std::vector<std::string> prepared_;
  std::function<std::optional<TPrepared>(const TRgbaPicture&, const std::string&)> prepare_;
  ScratchDir dir_;
};

// The box shows "Left" while its index is -1, meaning that nothing has been chosen yet. The lines
// must all the same be those the tool makes by default, and the start must report nothing.
TEST_F(WindowTest, StartsWithLeftUnselectedAndTheBlocksOfLeft) {
  EXPECT_EQ(form_->windowTitle(), "Tressling");
  EXPECT_EQ(form_->Poz->ItemIndex(), -1);
  EXPECT_EQ(form_->Poz->currentText(), "Left");
  EXPECT_EQ(form_->Edit3->text(), "{733}{777}");
  EXPECT_EQ(form_->Edit4->text(), "00:00:30");
  EXPECT_EQ(Blocks(*form_), CliBlocks({}));
  EXPECT_TRUE(reports_.empty());
  EXPECT_EQ(form_->Button1->geometry(), QRect(136, 8, 169, 25));
  EXPECT_EQ(form_->Memo2->geometry(), QRect(24, 368, 497, 81));
  EXPECT_EQ(form_->Banner().size(), QSize(495, 71));
}

// The position box's entries are the core's positions, in its order: the
// designed form carries them, and must not drift from the table.
TEST_F(WindowTest, ThePositionBoxHoldsTheCoresPositions) {
  ASSERT_EQ(form_->Poz->count(), static_cast<int>(std::size(kPositions)));
  for (const TPositionFacts& facts : kPositions) {
    EXPECT_EQ(form_->Poz->itemText(facts.item_index).toStdString(), facts.entry);
  }
}

TEST_F(WindowTest, ThePositionBoxCompletesAndForgets) {
  // One letter is enough to choose an entry: the box fills in the rest and leaves it selected, so
  // that the next letter typed replaces the completion.
  SelectAllAndType('c');
  EXPECT_EQ(form_->Poz->ItemIndex(), 3);
  EXPECT_EQ(form_->Poz->currentText(), "center");
  EXPECT_EQ(form_->Poz->lineEdit()->selectedText(), "enter");
  EXPECT_EQ(Blocks(*form_), CliBlocks({"--position", "center"}));

  // Backspace removes the selected "enter" and leaves "c". The box must not complete it again, or
  // the user could never delete; with the choice gone, the lines fall back to the default ones.
  QTest::keyClick(form_->Poz, Qt::Key_Backspace);
  EXPECT_EQ(form_->Poz->ItemIndex(), -1);
  EXPECT_EQ(form_->Poz->currentText(), "c");
  EXPECT_EQ(Blocks(*form_), CliBlocks({}));

  SelectAllAndType('x');
  EXPECT_EQ(form_->Poz->ItemIndex(), -1);
  EXPECT_EQ(form_->Poz->currentText(), "x");
  EXPECT_EQ(Blocks(*form_), CliBlocks({}));

  // "Left" then "Left and Right": typed letters complete to the first entry.
  SelectAllAndType('l');
  EXPECT_EQ(form_->Poz->ItemIndex(), 0);
  // The letters typed replace the selected rest, and "left" still fits entry 0. The space no
  // longer does, so the first match becomes entry 2. What was typed keeps its small l and only the
  // rest comes from the entry, hence "left and Right".
  QTest::keyClicks(form_->Poz, "eft ");
  EXPECT_EQ(form_->Poz->ItemIndex(), 2);
  EXPECT_EQ(form_->Poz->currentText(), "left and Right");
  EXPECT_EQ(Blocks(*form_), CliBlocks({"--position", "left-and-right"}));

  // Keys that reach the edit itself, as after a click into it, complete too.
  form_->Poz->lineEdit()->selectAll();
  QTest::keyClicks(form_->Poz->lineEdit(), "r");
  EXPECT_EQ(form_->Poz->ItemIndex(), 1);
}

// The order of the positions here is the order of the entries in the box, so the index that is
// emitted picks the matching option of the tool.
TEST_F(WindowTest, PickingEachEntryRegenerates) {
  const char* positions[] = {"left", "right", "left-and-right", "center"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // Emitting the signal does not by itself change the box, so the index and text checked next
    // show that the window's handler sets them, besides making the lines anew.
    emit form_->Poz->activated(i);
    EXPECT_EQ(form_->Poz->ItemIndex(), i);
    EXPECT_EQ(form_->Poz->currentText(), form_->Poz->itemText(i));
    EXPECT_EQ(Blocks(*form_), CliBlocks({"--position", positions[i]}));
  }
}

// A finished edit (Enter, or leaving the field) with a new text regenerates;
// typing alone does not, nor does finishing without a change.
TEST_F(WindowTest, TheLinesFollowFinishedEdits) {
  // Leaving a field finishes its edit only if the focus really moves, and that needs an active
  // window.
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  const std::string before = Blocks(*form_);
  const QImage banner = form_->Banner();
  form_->Edit3->selectAll();
  QTest::keyClicks(form_->Edit3, "{100}{250}");
  EXPECT_EQ(Blocks(*form_), before) << "not while typing";
  QTest::keyClick(form_->Edit3, Qt::Key_Return);
  EXPECT_EQ(Blocks(*form_), CliBlocks({"--frames", "{100}{250}"}));
  // The display frames are part of the lines but not of the picture or its place, so the banner
  // must come out pixel for pixel the same.
  EXPECT_EQ(form_->Banner(), banner);

  form_->Edit4->setFocus();
  // The 9 lands after the text already there, which turns 00:00:30 into 00:00:309. That is no
  // usual time, and the lines must carry it exactly as typed.
  QTest::keyClicks(form_->Edit4, "9");
  form_->Memo1->setFocus();  // leaving the field finishes the edit
  EXPECT_EQ(Blocks(*form_), CliBlocks({"--frames", "{100}{250}", "--time", "00:00:309"}));

  // Lines made anew for another position must take up both edited fields again, not the values the
  // window started with.
  emit form_->Poz->activated(1);
  EXPECT_EQ(Blocks(*form_), CliBlocks({"--position", "right", "--frames", "{100}{250}", "--time", "00:00:309"}));
}

TEST_F(WindowTest, UnusualDisplayValuesAreMarkedAndCarriedAsTyped) {
  EXPECT_TRUE(form_->Edit3->toolTip().isEmpty());
  const struct {
    QLineEdit* edit;
    const char* text;
    bool usual;
  } rows[] = {
      {form_->Edit3, "{100}{250}", true}, {form_->Edit3, "{100}{}", true},  {form_->Edit3, "100-250", false},
      {form_->Edit3, "", false},          {form_->Edit4, "0:01:30", true},  {form_->Edit4, "12:59:59", true},
      {form_->Edit4, "1:30", false},      {form_->Edit4, "00:61:00", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    row.edit->setText(QString::fromLatin1(row.text));
    EXPECT_EQ(row.edit->toolTip().isEmpty(), row.usual);
    EXPECT_EQ(row.edit->styleSheet().isEmpty(), row.usual);
    // Said beside the fields too, without a mouse.
    EXPECT_EQ(form_->DisplayNotice->text().isEmpty(), row.usual);
    row.edit->setText(row.edit == form_->Edit3 ? QStringLiteral("{733}{777}") : QStringLiteral("00:00:30"));
  }
  // Both fields off: both are said, a line each.
  form_->Edit3->setText(QStringLiteral("abc"));
  form_->Edit4->setText(QStringLiteral("99:99"));
  const QStringList said = form_->DisplayNotice->text().split(QLatin1Char('\n'));
  ASSERT_EQ(said.size(), 2);
  EXPECT_TRUE(said[0].contains(QStringLiteral("{733}{777}"))) << said[0].toStdString();
  EXPECT_TRUE(said[1].contains(QStringLiteral("00:00:30"))) << said[1].toStdString();
  form_->Edit4->setText(QStringLiteral("00:00:30"));
  form_->Edit3->setFocus();
  form_->Edit3->setText(QStringLiteral("100-250"));
  QTest::keyClick(form_->Edit3, Qt::Key_Return);
  EXPECT_NE(Blocks(*form_).find("{999990}{999990}100-250{L}|"), std::string::npos);

  // No length limit: a long text stays whole.
  const QString long_text(40000, QLatin1Char('9'));
  form_->Edit4->setText(long_text);
  EXPECT_EQ(form_->Edit4->text(), long_text);
}

// Keys and the wheel start from what the box shows: at start "Left", unselected.
TEST_F(WindowTest, ThePositionBoxStepsFromWhatItShows) {
  // The first Down moves the index from -1 to 0, so it chooses the "Left" already on show instead
  // of skipping to "Right". Only the second Down changes the text.
  QTest::keyClick(form_->Poz, Qt::Key_Down);
  EXPECT_EQ(form_->Poz->ItemIndex(), 0);
  EXPECT_EQ(form_->Poz->currentText(), "Left");
  QTest::keyClick(form_->Poz, Qt::Key_Down);
  EXPECT_EQ(form_->Poz->ItemIndex(), 1);
  EXPECT_EQ(Blocks(*form_), CliBlocks({"--position", "right"}));
  // An angle of -120 is one notch of the wheel towards the user, which is one entry down. It
  // counts here because the box has the focus; without it the wheel is ignored.
  QWheelEvent down(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  QApplication::sendEvent(form_->Poz, &down);
  EXPECT_EQ(form_->Poz->ItemIndex(), 2);
  EXPECT_EQ(form_->Poz->currentText(), "Left and Right");
  QTest::keyClick(form_->Poz, Qt::Key_Up);
  EXPECT_EQ(form_->Poz->ItemIndex(), 1);
  // Page Down goes from entry 1 straight to the last one, 3.
  QTest::keyClick(form_->Poz, Qt::Key_PageDown);
  EXPECT_EQ(form_->Poz->ItemIndex(), 3);
  EXPECT_EQ(Blocks(*form_), CliBlocks({"--position", "center"}));
  QTest::keyClick(form_->Poz, Qt::Key_Down);
  EXPECT_EQ(form_->Poz->ItemIndex(), 3) << "the last entry stays";
}

// The window keeps its designed place unless it would stick out over the far edge, and is then
// moved back just enough: with 1040 rows available, 1040 - 494 gives 546. The near edge has the
// last word. With 364 rows, 364 - 494 is negative, so the top is 0 and the caption stays visible,
// while the width still fits at 683 - 551 = 132.
TEST(WindowPlacement, TheWholeWindowStaysOnTheScreen) {
  const QPoint designed(619, 624);
  const QSize outer(551, 494);
  const struct {
    const char* screen;
    QRect available;
    QPoint expected;
  } rows[] = {
      {"2560 x 1440: as designed", QRect(0, 0, 2560, 1400), QPoint(619, 624)},
      {"1920 x 1080 with a panel", QRect(0, 0, 1920, 1040), QPoint(619, 546)},
      {"1280 x 1024", QRect(0, 0, 1280, 984), QPoint(619, 490)},
      {"1366 x 768", QRect(0, 0, 1366, 728), QPoint(619, 234)},
      {"a second screen to the right", QRect(1920, 0, 1280, 1024), QPoint(1920, 530)},
      {"1366 x 768 at scale 2: too low to fit, the caption in reach", QRect(0, 0, 683, 364), QPoint(132, 0)},
      {"too narrow and too low", QRect(100, 50, 400, 300), QPoint(100, 50)},
  };
  // The position is worked out from plain numbers, so screens of other sizes can be tried without
  // having them.
  for (const auto& row : rows) {
    EXPECT_EQ(PlaceWindow(designed, outer, row.available), row.expected) << row.screen;
  }
}

TEST_F(WindowTest, ADroppedPictureLoadsAsTheLoadCommandWould) {
  // Unlike the fixture's Drop this takes a full path, since the test data lie outside the scratch
  // folder, and it also checks that the window accepts the drag. The window accepts the README
  // too: a file it cannot load is reported on the drop, not turned away at the edge.
  auto drop = [&](const std::string& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form_.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent dropped(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form_.get(), &dropped);
  };
  drop(TestData("bmpsuite/g/pal4.bmp"));
  EXPECT_EQ(Blocks(*form_), CliBlocks({TestData("bmpsuite/g/pal4.bmp")}));
  drop(TestData("samples/README.md"));
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0], "Window_tests: " + TestData("samples/README.md") + ": Unknown picture file extension (.md)");
  // The failed drop must leave the picture loaded before it, so the lines are still those of
  // pal4.bmp and not those of the built-in avatar.
  EXPECT_EQ(Blocks(*form_), CliBlocks({TestData("bmpsuite/g/pal4.bmp")}));
}

// A picture of another format goes through the preparation dialog, whose
// avatar is the one tressling-cli encode --prepare makes with the same
// options; cancelled, it changes nothing.
TEST_F(WindowTest, PreparingAPictureEqualsTheCommandLine) {
  // The picture has what makes preparing it harder: a transparent ground, smoothed edges with
  // partly transparent pixels, and a rectangle that is half see-through throughout.
  QImage logo(300, 120, QImage::Format_ARGB32);
  logo.fill(Qt::transparent);
  {
    // The painter lives in a block of its own so that it has finished with the image before the
    // image is saved.
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(200, 30, 30));
    painter.drawEllipse(QPoint(60, 60), 50, 50);
    painter.fillRect(QRect(140, 20, 140, 80), QColor(30, 60, 200, 160));
  }
  const std::string png = dir_.File("logo.png");
  ASSERT_TRUE(logo.save(QString::fromStdString(png)));
  const std::string before = Blocks(*form_);
  Load(png);
  // With prepare_ unset the hook answers as a cancelled dialog does: it was asked once, with the
  // full path, and the lines stay as they were.
  EXPECT_EQ(prepared_, std::vector<std::string>{png});
  EXPECT_EQ(Blocks(*form_), before) << "cancelled";

  // Each row pairs what is done in the dialog with the options that ask the tool for the same. The
  // first row touches nothing and passes no options, so it also holds the dialog's opening values
  // to the tool's defaults.
  const struct {
    const char* what;
    std::function<void(TPrepareDialog&)> choose;
    std::vector<std::string> options;
  } rows[] = {
      {"as it opens", [](TPrepareDialog&) {}, {}},
      {"16 colours, no dithering, a key colour, 64 high",
       [](TPrepareDialog& dialog) {
         dialog.Height->setValue(64);
         dialog.Colours->setCurrentIndex(dialog.Colours->findData(16));
         dialog.Dither->setChecked(false);
         dialog.KeyColour->setText("#00ff00");
       },
       {"--height", "64", "--colours", "16", "--no-dither", "--background", "#00ff00"}},
      {"fit for players up to 200", [](TPrepareDialog& dialog) {
         dialog.Height->setValue(200);
         dialog.Fit->setChecked(true);
       },
       {"--height", "200", "--fit"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    std::string readout;
    // Builds the real dialog but never runs it modally, which would block the test. The choices
    // are made on its widgets, the wait keeps events going until the preview has caught up with
    // them, and only then are the readout and the result taken.
    prepare_ = [&](const TRgbaPicture& picture, const std::string& name) -> std::optional<TPrepared> {
      // The dialog gets the window's own position and display values along with the picture, so
      // that its readout speaks of the lines the window will make.
      TPrepareDialog dialog(picture, name, form_->LineText(), form_.get());
      row.choose(dialog);
      EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.PreviewIsCurrent(); }, 10000));
      readout = dialog.Readout->text().toStdString();
      return dialog.Result();
    };
    Load(png);
    std::vector<std::string> args = {png, "--prepare"};
    args.insert(args.end(), row.options.begin(), row.options.end());
    EXPECT_EQ(Blocks(*form_), CliBlocks(args));
    EXPECT_NE(readout.find("longest line"), std::string::npos) << readout;
  }
  EXPECT_TRUE(reports_.empty());

  // What is not a picture is refused before any dialog opens.
  ASSERT_EQ(::mkfifo(dir_.File("fifo.png").c_str(), 0600), 0);
  // The names left by the loads above are dropped, so that an empty list afterwards proves the
  // dialog was not asked for. Opening a FIFO that nobody writes to would wait for ever, so the
  // kind of file has to be looked at first.
  prepared_.clear();
  Load(dir_.File("fifo.png"));
  EXPECT_EQ(reports_, std::vector<std::string>{"Window_tests: Cannot open file \"" + dir_.File("fifo.png") +
                                               "\". Not a regular file (a FIFO)"});
  EXPECT_TRUE(prepared_.empty());
}

// Every picture of the table is made the command line's avatar by the
// dialog as it opens, whatever Qt's own readers would make of it.
TEST_F(WindowTest, EveryKindOfPictureGivesTheCommandLinesAvatar) {
  WriteTestPictures(dir_.Path());
  prepare_ = [&](const TRgbaPicture& picture, const std::string& name) -> std::optional<TPrepared> {
    TPrepareDialog dialog(picture, name, form_->LineText(), form_.get());
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.PreviewIsCurrent(); }, 10000));
    return dialog.Result();
  };
  for (const TTestPicture& row : TestPictures()) {
    SCOPED_TRACE(row.what);
    Load(dir_.File(row.file));
    EXPECT_EQ(Blocks(*form_), CliBlocks({dir_.File(row.file), "--prepare"}));
  }
  EXPECT_TRUE(reports_.empty());
  // A hostile one is refused in the core's words, and no dialog opens.
  prepared_.clear();
  Load(dir_.File("cut.png"));
  EXPECT_EQ(reports_, std::vector<std::string>{"Window_tests: " + dir_.File("cut.png") +
                                               " does not read as a picture (the file is cut short)"});
  EXPECT_TRUE(prepared_.empty());
}

// A film's avatar loads back with its picture, its position and its display
// frames or time, as tressling-cli decode reads it, and with its messages.
TEST_F(WindowTest, LoadingAFilmShowsTheAvatarItCarries) {
  // The avatar is put into the films by the tool and read back by the window, so the two must
  // agree on the format. The films differ in kind, in line ends and in the case of their
  // extension.
  const std::string picture = TestData("bmpsuite/g/pal4.bmp");
  WriteFileBytes(dir_.File("frames.txt"), BytesOf("{1}{25}Hello\n"));
  ASSERT_EQ(RunTool({"append", dir_.File("frames.txt"), picture, "--position", "right", "--frames", "{100}{250}"}).status,
            0);
  WriteFileBytes(dir_.File("times.SUB"), BytesOf("00:00:01:Hello\r\n"));
  ASSERT_EQ(RunTool({"append", dir_.File("times.SUB"), picture, "--position", "center", "--time", "01:02:03"}).status,
            0);

  Load(dir_.File("frames.txt"));
  EXPECT_EQ(form_->Poz->ItemIndex(), 1);
  EXPECT_EQ(form_->Poz->currentText(), "Right");
  EXPECT_EQ(form_->Edit3->text(), "{100}{250}");
  // The picture decoded from the film must give the same lines as the file it was made from, so
  // nothing of it is lost on the way.
  EXPECT_EQ(Blocks(*form_), CliBlocks({picture, "--position", "right", "--frames", "{100}{250}"}));

  form_->LoadPicture(QString::fromStdString(dir_.File("times.SUB")));
  EXPECT_EQ(form_->Poz->ItemIndex(), 3);
  EXPECT_EQ(form_->Edit4->text(), "01:02:03");
  // A time-based film carries a time but no frames. The frames field therefore keeps {100}{250}
  // from the film loaded before, and the expected lines need both options.
  EXPECT_EQ(Blocks(*form_),
            CliBlocks({picture, "--position", "center", "--frames", "{100}{250}", "--time", "01:02:03"}));
  EXPECT_TRUE(reports_.empty());

  // Films without an avatar, or with a damaged one: decode's own words.
  WriteFileBytes(dir_.File("plain.txt"), BytesOf("{1}{25}Hello\n"));
  // The file ends with a line end, so the third byte from the end is the last but one character of
  // the last avatar line. Changing it leaves the film readable as text while the avatar in it no
  // longer decodes.
  Bytes damaged = ReadFileBytes(dir_.File("frames.txt"));
  damaged[damaged.size() - 3] = 'X';
  WriteFileBytes(dir_.File("damaged.txt"), damaged);
  const std::string before = Blocks(*form_);
  for (const char* film : {"plain.txt", "damaged.txt"}) {
    SCOPED_TRACE(film);
    reports_.clear();
    // The tool is run first and its message taken as the expected one, so the test does not repeat
    // the wording and the two programs cannot drift apart.
    const CliResult decoded = RunTool({"decode", dir_.File(film), "-o", dir_.File("out.bmp")});
    ASSERT_EQ(decoded.status, 1);
    Load(dir_.File(film));
    ASSERT_EQ(reports_.size(), 1u);
    const std::string message = decoded.err.substr(15, decoded.err.size() - 16);  // without "tressling-cli: " and "\n"
    // The window shows the tool's message as ReportText finishes it, which adds a full stop after
    // a closing letter or digit.
    EXPECT_EQ(reports_[0], "Window_tests: " + ReportText(QString::fromStdString(message)).toStdString());
    EXPECT_EQ(Blocks(*form_), before);
  }
}

// Films dropped on the window get the boxes' lines once the user agrees,
// each exactly as tressling-cli append writes it; declined, nothing is written.
TEST_F(WindowTest, DroppingFilmsAppendsAfterAConfirmation) {
  const Bytes frames = BytesOf("{1}{25}Hello\r\n"), times = BytesOf("00:00:01:Hello\n");
  emit form_->Poz->activated(1);
  const auto drop = [this](const std::vector<std::string>& files) { Drop(files); };
  std::vector<std::string> asked, notices;
  std::optional<TBackup> answer;
  form_->ConfirmAppend = [&](const QString&, const QString& text) {
    asked.push_back(text.toStdString());
    return answer;
  };
  form_->ShowNotice = [&](const QString&, const QString& text) { notices.push_back(text.toStdString()); };
  WriteFileBytes(dir_.File("frames.txt"), frames);
  WriteFileBytes(dir_.File("times.txt"), times);
  WriteFileBytes(dir_.File("prose.txt"), BytesOf("no subtitles here\n"));

  drop({"frames.txt", "times.txt", "prose.txt"});
  ASSERT_EQ(asked.size(), 1u) << "one confirmation for all";
  EXPECT_EQ(asked[0], "Add the avatar lines to the subtitle files?\n\n" + dir_.File("frames.txt") +
                          ": frame-based (MicroDVD), 10 avatar lines to add\n" + dir_.File("times.txt") +
                          ": time-based (TMPlayer), 10 avatar lines to add\n" + dir_.File("prose.txt") +
                          ": cannot tell the subtitle format: no line looks like {start}{end}text or hh:mm:ss:text");
  EXPECT_EQ(ReadFileBytes(dir_.File("frames.txt")), frames) << "declined: nothing written";
  EXPECT_EQ(ReadFileBytes(dir_.File("times.txt")), times);
  EXPECT_TRUE(notices.empty());

  answer = TBackup::kKeepOriginal;
  drop({"frames.txt", "times.txt", "prose.txt"});
  for (const char* film : {"frames.txt", "times.txt"}) {
    WriteFileBytes(dir_.File(std::string("cli-") + film), ReadFileBytes(dir_.File(std::string(film) + "~")));
    ASSERT_EQ(RunTool({"append", dir_.File(std::string("cli-") + film), "--position", "right"}).status, 0);
    EXPECT_EQ(ReadFileBytes(dir_.File(film)), ReadFileBytes(dir_.File(std::string("cli-") + film))) << film;
  }
  EXPECT_EQ(ReadFileBytes(dir_.File("frames.txt~")), frames) << "the backup asked for";
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], dir_.File("frames.txt") + ": 10 frame-based avatar lines added\n" + dir_.File("times.txt") +
                            ": 10 time-based avatar lines added\n" + dir_.File("prose.txt") +
                            ": cannot tell the subtitle format: no line looks like {start}{end}text or hh:mm:ss:text");

  // Dropped again, the lines are replaced, and the confirmation says so.
  drop({"frames.txt"});
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[2], "Add the avatar lines to the subtitle files?\n\n" + dir_.File("frames.txt") +
                          ": frame-based (MicroDVD), 10 avatar lines to add, replacing the 10 it has; " +
                          dir_.File("frames.txt~") + " holds an earlier backup: a backup of the original would be "
                          "kept as " + dir_.File("frames.txt.~1~"));
  EXPECT_TRUE(reports_.empty());
}

// An ASS script dropped on the window gets the overlay of the picture held,
// where the position box says, as tressling-cli append draws it; loaded, it
// gives that picture and position back.
// Films that carry the avatar (lines, overlay) or not, against what the
// user changed since the picture was loaded: each film keeps its own value
// where the user changed nothing, as the command line keeps it without the
// option; the same bytes, and the confirmation says what each keeps.
TEST_F(WindowTest, FilmsKeepTheirOwnValuesAsTheCommandLineDoes) {
  const std::string script =
      "[Script Info]\nPlayResX: 640\nPlayResY: 480\n\n[Events]\n"
      "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
      "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Hello\n";
  WriteFileBytes(dir_.File("own.txt"), BytesOf("{1}{2}Hello\n"));
  WriteFileBytes(dir_.File("plain.txt"), BytesOf("{1}{2}Hello\n"));
  WriteFileBytes(dir_.File("own.ass"), BytesOf(script));
  WriteFileBytes(dir_.File("plain.ass"), BytesOf(script));
  ASSERT_EQ(RunTool({"append", dir_.File("own.txt"), "--position", "center", "--frames", "{500}{600}"}).status, 0);
  ASSERT_EQ(RunTool({"append", dir_.File("own.ass"), "--position", "right", "--from", "0:02:00", "--to", "0:02:30",
                     "--overlay-height", "60"})
                .status,
            0);
  const std::vector<std::string> films = {"own.txt", "plain.txt", "own.ass", "plain.ass"};
  std::map<std::string, Bytes> originals;
  for (const std::string& film : films) originals[film] = ReadFileBytes(dir_.File(film));
  const std::string picture = TestData("bmpsuite/g/pal8.bmp");
  std::vector<std::string> asked;
  form_->ConfirmAppend = [&](const QString&, const QString& text) {
    asked.push_back(text.toStdString());
    return std::optional<TBackup>(TBackup::kNone);
  };
  form_->ShowNotice = [](const QString&, const QString&) {};

  const struct {
    const char* what;
    std::function<void()> choose;
    std::vector<std::string> options;
  } rows[] = {
      {"nothing changed", [] {}, {}},
      {"the position", [&] { emit form_->Poz->activated(1); }, {"--position", "right"}},
      {"the frames", [&] { form_->Edit3->setText("{1}{9}"); }, {"--frames", "{1}{9}"}},
      {"the interval",
       [&] {
         form_->OverlayFrom->setText("0:00:04");
         form_->OverlayTo->setText("0:00:08");
       },
       {"--from", "0:00:04", "--to", "0:00:08"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    for (const std::string& film : films) {
      WriteFileBytes(dir_.File(film), originals[film]);
      WriteFileBytes(dir_.File("cli-" + film), originals[film]);
    }
    // The fields as they open, then the picture: nothing is chosen yet.
    form_->Poz->SetItemIndex(0);
    form_->Edit3->setText("{733}{777}");
    form_->Edit4->setText("00:00:30");
    form_->OverlayFrom->clear();
    form_->OverlayTo->clear();
    form_->OverlayHeight->setValue(0);
    Load(picture);
    row.choose();
    asked.clear();
    Drop(films);
    std::vector<std::string> args = {"append", picture};
    for (const std::string& film : films) args.push_back(dir_.File("cli-" + film));
    args.insert(args.end(), row.options.begin(), row.options.end());
    ASSERT_EQ(RunTool(args).status, 0);
    for (const std::string& film : films) {
      EXPECT_EQ(ReadFileBytes(dir_.File(film)), ReadFileBytes(dir_.File("cli-" + film))) << film;
    }
    ASSERT_EQ(asked.size(), 1u);
    if (std::string(row.what) == "nothing changed") {
      EXPECT_NE(asked[0].find(dir_.File("own.txt") + ": frame-based (MicroDVD), 10 avatar lines to add, replacing "
                              "the 10 it has; keeps its position Center; keeps its display frames {500}{600}\n"),
                std::string::npos)
          << asked[0];
      EXPECT_NE(asked[0].find("; keeps its position Right; keeps its overlay interval 0:02:00.00 to 0:02:30.00; "
                              "keeps its overlay height 60 px"),
                std::string::npos)
          << asked[0];
    }
    if (std::string(row.what) == "the position") {
      EXPECT_NE(asked[0].find("; position Center changed to Right; keeps its display frames {500}{600}\n"),
                std::string::npos)
          << asked[0];
    }
  }
  EXPECT_TRUE(reports_.empty());
}

// Long work shows its progress; Cancel while the films are read writes
// nothing and asks nothing, and Cancel while they are written leaves each
// film not yet written as it was, and the report says so.
TEST_F(WindowTest, CancellingAnAppendLeavesTheFilmsAsTheyWere) {
  const Bytes one = BytesOf("{1}{2}One\n"), two = BytesOf("00:00:01:Two\n");
  WriteFileBytes(dir_.File("one.txt"), one);
  WriteFileBytes(dir_.File("two.txt"), two);
  std::vector<std::string> shown, notices;
  bool cancel_reading = true;
  form_->ProgressFor = [&](const QString& what) -> TProgress {
    shown.push_back(what.toStdString());
    const bool reading = what.startsWith(QStringLiteral("Reading"));
    return [&, reading](uint64_t, uint64_t) { return !(reading && cancel_reading) && reading; };
  };
  int asked = 0;
  form_->ConfirmAppend = [&](const QString&, const QString&) {
    ++asked;
    return std::optional<TBackup>(TBackup::kKeepOriginal);
  };
  form_->ShowNotice = [&](const QString&, const QString& text) { notices.push_back(text.toStdString()); };
  Drop({"one.txt", "two.txt"});
  EXPECT_EQ(shown, std::vector<std::string>{"Reading the films..."});
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(notices.empty());

  cancel_reading = false;
  Drop({"one.txt", "two.txt"});
  EXPECT_EQ(shown.back(), "Writing the films...");
  EXPECT_EQ(asked, 1);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], dir_.File("one.txt") + ": cancelled: left as it was\n" + dir_.File("two.txt") +
                            ": not appended: cancelled");
  EXPECT_EQ(ReadFileBytes(dir_.File("one.txt")), one);
  EXPECT_EQ(ReadFileBytes(dir_.File("two.txt")), two);
  EXPECT_FALSE(FileExists(dir_.File("one.txt~")));

  // A film's avatar whose reading is cancelled is not loaded.
  ASSERT_EQ(RunTool({"append", dir_.File("one.txt"), "--position", "center"}).status, 0);
  const QImage banner = form_->Banner();
  form_->ProgressFor = [&](const QString& what) -> TProgress {
    shown.push_back(what.toStdString());
    return [](uint64_t, uint64_t) { return false; };
  };
  Load(dir_.File("one.txt"));
  EXPECT_EQ(shown.back(), "Reading the film...");
  EXPECT_EQ(form_->Poz->ItemIndex(), -1);
  EXPECT_EQ(form_->Banner(), banner);

  // A picture whose lines are cancelled while they are made: the picture
  // held before comes back, with its lines.
  const std::string blocks = Blocks(*form_);
  Load(TestData("bmpsuite/g/pal8.bmp"));
  EXPECT_EQ(shown.back(), "Making the lines...");
  EXPECT_EQ(Blocks(*form_), blocks);
  EXPECT_EQ(form_->Banner(), banner);
  EXPECT_TRUE(reports_.empty());
}

// A film saved by its editor while the confirmation is open keeps what was
// saved: the window writes nothing to it and says why.
TEST_F(WindowTest, AFilmSavedWhileAskedKeepsWhatWasSaved) {
  WriteFileBytes(dir_.File("film.txt"), BytesOf("{1}{25}Hello\n"));
  const Bytes saved = BytesOf("{1}{25}Hello\n{30}{40}A line saved meanwhile\n");
  form_->ConfirmAppend = [&](const QString&, const QString&) {
    WriteFileBytes(dir_.File("film.txt"), saved);
    return std::optional<TBackup>(TBackup::kKeepOriginal);
  };
  std::vector<std::string> notices;
  form_->ShowNotice = [&](const QString&, const QString& text) { notices.push_back(text.toStdString()); };
  Drop({"film.txt"});
  EXPECT_EQ(notices, std::vector<std::string>{dir_.File("film.txt") + ": changed since it was read: not appended; try again"});
  EXPECT_EQ(ReadFileBytes(dir_.File("film.txt")), saved);
  EXPECT_FALSE(FileExists(dir_.File("film.txt~")));
}

TEST_F(WindowTest, ScriptsTakeTheOverlay) {
  const std::string script =
      "[Script Info]\nPlayResX: 640\nPlayResY: 480\n\n[Events]\n"
      "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
      "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Hello\n";
  WriteFileBytes(dir_.File("film.ass"), BytesOf(script));
  WriteFileBytes(dir_.File("cli.ass"), BytesOf(script));
  emit form_->Poz->activated(2);
  std::vector<std::string> asked, notices;
  form_->ConfirmAppend = [&](const QString&, const QString& text) {
    asked.push_back(text.toStdString());
    return std::optional<TBackup>(TBackup::kNone);
  };
  form_->ShowNotice = [&](const QString&, const QString& text) { notices.push_back(text.toStdString()); };

  Drop({"film.ass"});
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "Add the avatar lines to the subtitle files?\n\n" + dir_.File("film.ass") +
                          ": ASS script, 138 overlay events to add; the overlay costs a player about 0.9 lines of "
                          "dialogue a frame");
  ASSERT_EQ(RunTool({"append", dir_.File("cli.ass"), "--position", "left-and-right"}).status, 0);
  EXPECT_EQ(ReadFileBytes(dir_.File("film.ass")), ReadFileBytes(dir_.File("cli.ass")));
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], dir_.File("film.ass") +
                            ": 138 overlay events added; the overlay costs a player about 0.9 lines of dialogue a frame");

  emit form_->Poz->activated(0);
  Load(dir_.File("film.ass"));
  EXPECT_EQ(form_->Poz->ItemIndex(), 2);
  EXPECT_EQ(form_->Picture().Bitmap().Pixels(), BuiltinAvatar().Pixels());
  EXPECT_TRUE(reports_.empty());

  // A script is known by its first line whatever its name, as decode knows it.
  std::filesystem::copy_file(dir_.File("film.ass"), dir_.File("script.txt"));
  form_->Picture().Assign(TBitmap());
  emit form_->Poz->activated(0);
  Load(dir_.File("script.txt"));
  EXPECT_EQ(form_->Poz->ItemIndex(), 2);
  EXPECT_EQ(form_->Picture().Bitmap().Pixels(), BuiltinAvatar().Pixels());
  EXPECT_TRUE(reports_.empty());

  // A script without our overlay: decode's words, the file named.
  WriteFileBytes(dir_.File("plain.ass"), BytesOf(script));
  reports_.clear();
  Load(dir_.File("plain.ass"));
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0], "Window_tests: " + dir_.File("plain.ass") +
                             ": no avatar overlay: no events of style \"Tressling Avatar\"");
}

// An overlay's interval and height: shown when a script is loaded, kept by
// an append while the fields stay as shown, else as the user changed them;
// the command line's bytes either way.
TEST_F(WindowTest, TheOverlayKeepsOrTakesItsIntervalAndHeight) {
  for (const char* film : {"film.ass", "cli.ass"}) {
    WriteFileBytes(dir_.File(film), ReadFileBytes(TestData("subtitles/hello.ass")));
  }
  form_->ShowNotice = [](const QString&, const QString&) {};
  ASSERT_EQ(RunTool({"append", dir_.File("film.ass"), "--from", "0:00:02", "--to", "0:00:09.50", "--overlay-height",
                     "60", "--fade", "300,200"})
                .status,
            0);
  Load(dir_.File("film.ass"));
  EXPECT_EQ(form_->OverlayFrom->text(), "0:00:02.00");
  EXPECT_EQ(form_->OverlayTo->text(), "0:00:09.50");
  EXPECT_EQ(form_->OverlayHeight->value(), 60);
  EXPECT_EQ(form_->OverlayFade->text(), "300,200");
  EXPECT_EQ(form_->OverlayCorner->currentText(), "beside the line");
  ASSERT_EQ(form_->OverlayCorner->count(), 5);
  EXPECT_EQ(form_->OverlayCorner->itemText(2), "top right");
  EXPECT_EQ(form_->OverlayTraced->text(), "smooth shapes");
  EXPECT_FALSE(form_->OverlayTraced->isChecked());

  // Each row loads the film afresh and changes some fields; a field left
  // as the film showed it keeps the film's own value.
  struct Row {
    const char* from;  // nullptr: left as shown
    const char* to;
    int height;        // -1: left as shown
    const char* fade;  // nullptr: left as shown
    int corner;        // the corner list's entry; -1: left as shown
    std::vector<std::string> cli;  // the same append by the command line, on a copy of the film as it was
    bool traced = false;  // smooth shapes ticked  // the same append by the command line, on a copy of the film as it was
  };
  const Row rows[] = {
      {nullptr, nullptr, -1, nullptr, -1, {}},
      {"0:00:04", nullptr, -1, nullptr, -1, {"--from", "0:00:04", "--to", "0:00:09.50"}},
      {nullptr, nullptr, 90, nullptr, -1, {"--overlay-height", "90"}},
      {"0:01:00", "0:01:05.25", 48, nullptr, -1, {"--from", "0:01:00", "--to", "0:01:05.25", "--overlay-height", "48"}},
      {"", "", -1, nullptr, -1, {"--from", "", "--to", ""}},  // cleared: the usual interval
      {nullptr, nullptr, -1, "500", -1, {"--fade", "500"}},
      {nullptr, nullptr, -1, "", -1, {"--fade", ""}},  // cleared: no fade
      {nullptr, nullptr, -1, nullptr, 2, {"--corner", "top-right"}},
      {nullptr, nullptr, -1, nullptr, -1, {"--trace"}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.from ? row.from : "-") + " " + (row.to ? row.to : "-") + " " +
                 std::to_string(row.height));
    Load(dir_.File("film.ass"));
    std::filesystem::copy_file(dir_.File("film.ass"), dir_.File("cli.ass"), std::filesystem::copy_options::overwrite_existing);
    if (row.from) form_->OverlayFrom->setText(QString::fromLatin1(row.from));
    if (row.to) form_->OverlayTo->setText(QString::fromLatin1(row.to));
    if (row.height >= 0) form_->OverlayHeight->setValue(row.height);
    if (row.fade) form_->OverlayFade->setText(QString::fromLatin1(row.fade));
    if (row.corner >= 0) form_->OverlayCorner->setCurrentIndex(row.corner);
    if (row.traced) form_->OverlayTraced->setChecked(true);
    EXPECT_TRUE(form_->OverlayNotice->text().isEmpty());
    Drop({"film.ass"});
    std::vector<std::string> args = {"append", dir_.File("cli.ass")};
    args.insert(args.end(), row.cli.begin(), row.cli.end());
    // The picture the window holds, which a traced overlay carries as it is.
    if (row.traced) {
      ASSERT_EQ(RunTool({"decode", dir_.File("cli.ass"), "-o", dir_.File("shown.bmp")}).status, 0);
      args.push_back(dir_.File("shown.bmp"));
    }
    ASSERT_EQ(RunTool(args).status, 0);
    EXPECT_EQ(ReadFileBytes(dir_.File("film.ass")), ReadFileBytes(dir_.File("cli.ass")));
  }
  EXPECT_TRUE(reports_.empty());
  // A traced film opens ticked, and keeps its shapes with the box left so.
  Load(dir_.File("film.ass"));
  EXPECT_TRUE(form_->OverlayTraced->isChecked());
  std::filesystem::copy_file(dir_.File("film.ass"), dir_.File("cli.ass"), std::filesystem::copy_options::overwrite_existing);
  form_->OverlayFade->setText(QStringLiteral("100"));
  Drop({"film.ass"});
  ASSERT_EQ(RunTool({"append", dir_.File("cli.ass"), "--fade", "100", dir_.File("shown.bmp")}).status, 0);
  EXPECT_EQ(ReadFileBytes(dir_.File("film.ass")), ReadFileBytes(dir_.File("cli.ass")));
  EXPECT_NE(ReadText(dir_.File("film.ass")).find(" traced}"), std::string::npos);

  // Times that are not times are said beside the fields, and the script is
  // left as it was.
  const Bytes before = ReadFileBytes(dir_.File("film.ass"));
  const struct {
    const char* from;
    const char* to;
    const char* notice;
  } bad[] = {
      {"abc", "", "The overlay's start is not a time such as 0:00:02.50"},
      {"", "0:00:61", "The overlay's end is not a time such as 0:00:09.00"},
      {"0:00:40", "", "The overlay ends before it starts"},
  };
  for (const auto& row : bad) {
    SCOPED_TRACE(row.notice);
    form_->OverlayFrom->setText(QString::fromLatin1(row.from));
    form_->OverlayTo->setText(QString::fromLatin1(row.to));
    EXPECT_EQ(form_->OverlayNotice->text().toStdString(), row.notice);
    reports_.clear();
    Drop({"film.ass"});
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0], "Window_tests: " + dir_.File("film.ass") + ": " + row.notice);
    EXPECT_EQ(ReadFileBytes(dir_.File("film.ass")), before);
  }

  // A fade that is not one: the core's words beside the fields, the field
  // marked, and nothing written.
  form_->OverlayFrom->setText(QString());
  form_->OverlayTo->setText(QString());
  form_->OverlayFade->setText(QStringLiteral("slow"));
  EXPECT_EQ(form_->OverlayNotice->toolTip().toStdString(),
            "The overlay's fade is not milliseconds in and out such as 500,500 (each at most 60000)");
  EXPECT_FALSE(form_->OverlayFade->styleSheet().isEmpty());
  reports_.clear();
  Drop({"film.ass"});
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_NE(reports_[0].find("The overlay's fade is not"), std::string::npos) << reports_[0];
  EXPECT_EQ(ReadFileBytes(dir_.File("film.ass")), before);
  form_->OverlayFade->setText(QString());

  // A height above the core's limit is typed as it is, said in the core's
  // words, and refused: nothing is written.
  Load(dir_.File("film.ass"));
  const Bytes unrefused = ReadFileBytes(dir_.File("film.ass"));
  form_->OverlayHeight->setFocus();
  form_->OverlayHeight->selectAll();
  QTest::keyClicks(form_->OverlayHeight, QStringLiteral("99999"));
  EXPECT_EQ(form_->OverlayHeight->value(), 99999);
  EXPECT_EQ(form_->OverlayNotice->toolTip().toStdString(),
            "the overlay's height is a whole number of script pixels from 1 to 16384, or 0 or empty for the usual "
            "one, not 99999");
  EXPECT_TRUE(form_->OverlayNotice->text().startsWith(QStringLiteral("the overlay's height is")));
  reports_.clear();
  Drop({"film.ass"});
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_NE(reports_[0].find("from 1 to 16384"), std::string::npos) << reports_[0];
  EXPECT_EQ(ReadFileBytes(dir_.File("film.ass")), unrefused);
  form_->OverlayHeight->setValue(48);
  EXPECT_TRUE(form_->OverlayNotice->text().isEmpty());
}

// The window appends as tressling-cli append does, with the boxes' lines.
TEST_F(WindowTest, AppendingFromTheWindowEqualsTheCommandLine) {
  const Bytes film = BytesOf("{1}{25}Hello\r\n{30}{50}World\r\n");
  WriteFileBytes(dir_.File("window.txt"), film);
  WriteFileBytes(dir_.File("cli.txt"), film);
  emit form_->Poz->activated(3);
  std::vector<std::string> notices;
  form_->ShowNotice = [&](const QString&, const QString& text) { notices.push_back(text.toStdString()); };
  form_->OpenSubtitleDialog = [&](QWidget*) { return QStringList{QString::fromStdString(dir_.File("window.txt"))}; };
  std::unique_ptr<QMenu> menu(form_->Memo2->CreateStandardContextMenu());
  QAction* append = menu->actions().back();
  EXPECT_EQ(append->text(), "&Append to subtitle file...");
  append->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !notices.empty(); }, 5000));
  ASSERT_EQ(RunTool({"append", dir_.File("cli.txt"), "--position", "center"}).status, 0);
  EXPECT_EQ(ReadFileBytes(dir_.File("window.txt")), ReadFileBytes(dir_.File("cli.txt")));
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], dir_.File("window.txt") + ": 10 frame-based avatar lines added");
  EXPECT_TRUE(reports_.empty());
  // Again: the lines it had are replaced, and the notice says so.
  append->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return notices.size() == 2; }, 5000));
  EXPECT_EQ(notices[1], dir_.File("window.txt") + ": 10 frame-based avatar lines replaced the 10 it had");
  EXPECT_EQ(ReadFileBytes(dir_.File("window.txt")), ReadFileBytes(dir_.File("cli.txt")));

  // A file it cannot take is reported, and left as it was.
  WriteFileBytes(dir_.File("prose.txt"), BytesOf("no subtitles here\n"));
  form_->OpenSubtitleDialog = [&](QWidget*) { return QStringList{QString::fromStdString(dir_.File("prose.txt"))}; };
  form_->AppendToSubtitleFile();
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0], "Window_tests: " + dir_.File("prose.txt") +
                             ": cannot tell the subtitle format: no line looks like {start}{end}text or hh:mm:ss:text");
  EXPECT_EQ(ReadFileBytes(dir_.File("prose.txt")), BytesOf("no subtitles here\n"));
}

// The boxes' menu, as a user works it: the append runs once the menu is
// closed and gone, never inside it, so that the dialogs' and the progress
// dialog's event loops cannot delete the menu under its own handler. A long
// read cancelled with Escape in the progress dialog, then the menu again:
// scripts/test runs this under X with the C library's heap checks.
TEST_F(WindowTest, TheBoxesMenuAppendsOnceTheMenuIsGone) {
  std::string film;
  for (int i = 0; i < 800000; ++i) film += "{" + std::to_string(i * 10) + "}{" + std::to_string(i * 10 + 5) + "}A line of dialogue\n";
  WriteFileBytes(dir_.File("film.txt"), BytesOf(film));
  QPointer<QMenu> menu;
  std::vector<bool> menu_gone;
  form_->OpenSubtitleDialog = [&](QWidget*) {
    menu_gone.push_back(menu.isNull() && QApplication::activePopupWidget() == nullptr);
    // A dialog's own event loop, as the file dialog runs one.
    QEventLoop loop;
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
    return QStringList{QString::fromStdString(dir_.File("film.txt"))};
  };
  // The window's own progress dialog, over a read slowed so that it shows;
  // Escape in it cancels.
  const TForm1::TShowProgress shown = form_->ProgressFor;
  bool escaped = false;
  form_->ProgressFor = [&](const QString& what) -> TProgress {
    const TProgress progress = shown(what);
    return [&, progress](uint64_t done, uint64_t total) {
      QThread::msleep(150);
      for (QProgressDialog* dialog : form_->findChildren<QProgressDialog*>()) {
        if (dialog->isVisible() && !escaped) {
          escaped = true;
          QTest::keyClick(dialog, Qt::Key_Escape);
        }
      }
      return progress(done, total);
    };
  };
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    escaped = false;
    form_->Memo1->setFocus();
    QTest::keyClick(form_->Memo1, Qt::Key_Menu);
    menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, Qt::Key_A);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu_gone.size() == static_cast<size_t>(round + 1); }, 5000));
    EXPECT_TRUE(menu_gone.back()) << "the append ran inside the menu";
    EXPECT_TRUE(escaped) << "the progress dialog never showed";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          const QList<QProgressDialog*> dialogs = form_->findChildren<QProgressDialog*>();
          return std::none_of(dialogs.begin(), dialogs.end(), [](QProgressDialog* d) { return d->isVisible(); });
        },
        5000))
        << "the progress dialog stays after Escape";
  }
  EXPECT_EQ(ReadFileBytes(dir_.File("film.txt")), BytesOf(film));
  EXPECT_TRUE(reports_.empty());
}

// Lines edited in the boxes are read back before any append: damaged ones
// are never written, and the question names the line; made anew, they are
// the command line's; edits that still decode are written as they stand.
TEST_F(WindowTest, DamagedLinesAreNeverWritten) {
  form_->ShowNotice = [](const QString&, const QString&) {};
  const Bytes film = BytesOf("{1}{25}Hello\n");
  // These are the lines as the window made them, kept as the source of each edited variant and as
  // what the box must hold again after they are made anew.
  const std::vector<std::string> whole = LinesOfMemo(*form_->Memo1);
  ASSERT_EQ(whole.size(), 10u);
  // Applies one edit to a copy of the whole lines, so the damage of one row never carries over
  // into the next.
  auto edited = [&](const std::function<void(std::vector<std::string>&)>& edit) {
    std::vector<std::string> lines = whole;
    edit(lines);
    return lines;
  };
  const struct {
    const char* what;
    std::vector<std::string> lines;
    std::string problem;  // empty: written as it stands
  } rows[] = {
      {"a line break typed into line 7", edited([](auto& l) {
         l.insert(l.begin() + 7, l[6].substr(40));
         l[6].resize(40);
       }),
       "the frame-based lines: line 7: "},
      {"a digit that is no digit", edited([](auto& l) { l[3][30] = 'G'; }), "the frame-based lines: line 4: "},
      {"a line taken out", edited([](auto& l) { l.erase(l.begin() + 5); }), "the frame-based lines: line 6: "},
      {"other display frames, typed by hand", edited([](auto& l) { l[0].replace(l[0].find("{733}{777}"), 10, "{5}{9}"); }),
       ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // The film is written anew for each row, because a row that succeeds leaves avatar lines in
    // it.
    WriteFileBytes(dir_.File("film.txt"), film);
    form_->Memo1->SetLines(row.lines);
    remake_asked_.clear();
    remake_ = false;
    // With remake_ false the question about damaged lines is answered by no, and the append has to
    // stop before it writes anything.
    form_->AppendToFilms({QString::fromStdString(dir_.File("film.txt"))});
    if (row.problem.empty()) {
      EXPECT_TRUE(remake_asked_.empty());
      std::string expected = "{1}{25}Hello\n";
      // Lines that still decode go in exactly as they stand in the box, each with the film's own
      // line end, and no question is asked.
      for (const std::string& line : row.lines) expected += line + "\n";
      EXPECT_EQ(ReadFileBytes(dir_.File("film.txt")), BytesOf(expected));
      continue;
    }
    ASSERT_EQ(remake_asked_.size(), 1u);
    EXPECT_NE(remake_asked_[0].find(row.problem), std::string::npos) << remake_asked_[0];
    EXPECT_EQ(ReadFileBytes(dir_.File("film.txt")), film) << "cancelled: nothing written";
    // Made anew, the lines are the picture's again, and written.
    remake_ = true;
    // The box still holds the damaged lines, so the same append asks again and this time gets yes.
    // The film must then match the tool's default append, and the box must show the whole lines
    // once more.
    form_->AppendToFilms({QString::fromStdString(dir_.File("film.txt"))});
    WriteFileBytes(dir_.File("cli.txt"), film);
    ASSERT_EQ(RunTool({"append", dir_.File("cli.txt")}).status, 0);
    EXPECT_EQ(ReadFileBytes(dir_.File("film.txt")), ReadFileBytes(dir_.File("cli.txt")));
    EXPECT_EQ(LinesOfMemo(*form_->Memo1), whole);
  }
  EXPECT_TRUE(reports_.empty());
}

// Every file dropped is accounted for: the picture among films is loaded
// first and the films get it; what is not taken is named with the reason.
TEST_F(WindowTest, EveryDroppedFileIsAccountedFor) {
  WriteFileBytes(dir_.File("film.txt"), BytesOf("{1}{25}Hello\n"));
  WriteFileBytes(dir_.File("cli.txt"), BytesOf("{1}{25}Hello\n"));
  WriteFileBytes(dir_.File("notes.doc"), BytesOf("notes"));
  // Two pictures are dropped together with one film. The first, logo.bmp, is the one loaded, and
  // the second is named as left out.
  std::filesystem::copy_file(TestData("bmpsuite/g/pal4.bmp"), dir_.File("logo.bmp"));
  std::filesystem::copy_file(TestData("bmpsuite/g/pal8.bmp"), dir_.File("other.bmp"));
  std::vector<std::string> notices;
  form_->ShowNotice = [&](const QString&, const QString& text) { notices.push_back(text.toStdString()); };
  // The film comes before the picture in the list, so handling the files simply in their order
  // would give it the built-in avatar. Comparing it with the tool's append of logo.bmp shows that
  // the picture goes first.
  Drop({"film.txt", "logo.bmp", "notes.doc", "other.bmp"});
  ASSERT_EQ(RunTool({"append", dir_.File("cli.txt"), dir_.File("logo.bmp")}).status, 0);
  EXPECT_EQ(ReadFileBytes(dir_.File("film.txt")), ReadFileBytes(dir_.File("cli.txt"))) << "the film got the picture";
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], dir_.File("film.txt") + ": 10 frame-based avatar lines added\n" + dir_.File("notes.doc") +
                            ": neither a picture nor a subtitle file\n" + dir_.File("other.bmp") +
                            ": not loaded: one picture is taken at a time");
  EXPECT_TRUE(reports_.empty());

  // A picture that cannot be taken: the films wait, and every file is named.
  WriteFileBytes(dir_.File("empty.bmp"), BytesOf("BM"));
  // The picture just written has nothing after its first two letters, so loading it fails. The
  // film's bytes are kept here to show that it gets no lines, not even those of the picture the
  // window still holds.
  const Bytes before = ReadFileBytes(dir_.File("film.txt"));
  Drop({"empty.bmp", "film.txt", "other.bmp"});
  EXPECT_EQ(ReadFileBytes(dir_.File("film.txt")), before);
  // The first report is the loader's own about the picture. The second lists the files that were
  // left alone because of it, so between them every file dropped is named.
  ASSERT_EQ(reports_.size(), 2u);
  EXPECT_TRUE(reports_[0].starts_with("Window_tests: ")) << reports_[0];
  EXPECT_EQ(reports_[1], "Window_tests: " + dir_.File("other.bmp") + ": not loaded: one picture is taken at a time\n" +
                             dir_.File("film.txt") + ": not appended: the picture dropped with it was not taken");

  // An empty file loads as the empty picture: the films get nothing, and
  // are told so plainly.
  WriteFileBytes(dir_.File("nothing.bmp"), Bytes{});
  reports_.clear();
  // An empty file is no failure to the loader, so this time only the film's report comes. It says
  // that the picture is empty, where the drop above said that it was not taken.
  Drop({"nothing.bmp", "film.txt"});
  EXPECT_EQ(ReadFileBytes(dir_.File("film.txt")), before);
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0], "Window_tests: " + dir_.File("film.txt") + ": not appended: the picture dropped with it is empty");
}

// A film with other names (hard links), which keep the text it has, is said
// to have them in the confirmation, before anything is written.
TEST_F(WindowTest, TheConfirmationSaysWhatOtherNamesKeep) {
  WriteFileBytes(dir_.File("film.txt"), BytesOf("{1}{25}Hello\n"));
  // The second name refers to the same file, so the film now has one other name, which is the 1 in
  // the question.
  std::filesystem::create_hard_link(dir_.File("film.txt"), dir_.File("also.txt"));
  std::vector<std::string> asked;
  form_->ConfirmAppend = [&](const QString&, const QString& text) {
    asked.push_back(text.toStdString());
    // An empty answer is Cancel; the film has to keep its text.
    return std::optional<TBackup>();
  };
  Drop({"film.txt"});
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "Add the avatar lines to the subtitle files?\n\n" + dir_.File("film.txt") +
                          ": frame-based (MicroDVD), 10 avatar lines to add; its 1 other name(s) (hard links) keep "
                          "the text it had");
  EXPECT_EQ(ReadFileBytes(dir_.File("film.txt")), BytesOf("{1}{25}Hello\n")) << "nothing written on Cancel";
}

// However many films, the confirmation fits a small screen: its list
// scrolls, and the buttons stay on the screen.
TEST_F(WindowTest, TheConfirmationFitsAScreenForManyFilms) {
  QString text = QStringLiteral("Add the avatar lines to the subtitle files?\n");
  for (int i = 0; i < 60; ++i) {
    text += QStringLiteral("\n/films/film %1.txt: frame-based (MicroDVD), 10 avatar lines to add").arg(i);
  }
  TConfirmation confirmation(QStringLiteral("Tressling"), text, form_.get());
  confirmation.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&confirmation));
  const int screen = confirmation.screen()->availableGeometry().height();
  EXPECT_LE(confirmation.height(), screen * 3 / 4);
  EXPECT_GT(confirmation.List->verticalScrollBar()->maximum(), 0) << "the list scrolls";
  EXPECT_EQ(confirmation.List->document()->blockCount(), 60);
  EXPECT_FALSE(confirmation.KeepOriginals());

  // A long line wraps: its end is in view, not off to the right.
  const QString end = QStringLiteral("keeps its display frames {500}{600}; kept as it was as film.txt~");
  TConfirmation wide(QStringLiteral("Tressling"),
                     QStringLiteral("Add the avatar lines?\n\n") + QString(30, QLatin1Char('/')) +
                         QStringLiteral("/films/a rather long folder name/and another one/film.txt: frame-based ") + end,
                     form_.get());
  wide.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&wide));
  EXPECT_EQ(wide.List->horizontalScrollBar()->maximum(), 0);
  EXPECT_LE(wide.width(), wide.screen()->availableGeometry().width());
  EXPECT_EQ(wide.List->verticalScrollBar()->maximum(), 0) << "as tall as its wrapped lines";
}

// The boxes' menu appends to as many films as the user chooses, after one
// confirmation.
TEST_F(WindowTest, TheBoxesMenuTakesSeveralFilms) {
  WriteFileBytes(dir_.File("one.txt"), BytesOf("{1}{25}Hello\n"));
  WriteFileBytes(dir_.File("two.txt"), BytesOf("00:00:01:Hello\n"));
  std::vector<std::string> notices;
  int asked = 0;
  form_->ConfirmAppend = [&](const QString&, const QString&) {
    ++asked;
    return std::optional<TBackup>(TBackup::kNone);
  };
  form_->ShowNotice = [&](const QString&, const QString& text) { notices.push_back(text.toStdString()); };
  // One film is frame-based and the other time-based, so each must get the lines of its own kind
  // from the same append.
  form_->OpenSubtitleDialog = [&](QWidget*) {
    return QStringList{QString::fromStdString(dir_.File("one.txt")), QString::fromStdString(dir_.File("two.txt"))};
  };
  form_->AppendToSubtitleFile();
  EXPECT_EQ(asked, 1);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], dir_.File("one.txt") + ": 10 frame-based avatar lines added\n" + dir_.File("two.txt") +
                            ": 10 time-based avatar lines added");
}

// Names typed into the append dialog, each in quotes, are all taken, as
// chosen with the mouse are.
TEST_F(WindowTest, TheAppendDialogTakesEveryNameTyped) {
  for (const char* name : {"film.txt", "tmp.txt", "film.ass"}) WriteFileBytes(dir_.File(name), BytesOf("x\n"));
  Settings().setValue(QStringLiteral("files/subtitle_folder"), QString::fromStdString(dir_.Path()));
  QStringList chosen;
  QTimer::singleShot(0, [] {
    QFileDialog* dialog = nullptr;
    (void)QTest::qWaitFor([&] { return (dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) != nullptr; });
    QTest::qWait(300);  // the folder is read in the background
    auto* edit = dialog != nullptr ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
    if (edit == nullptr) {
      ADD_FAILURE() << "no file dialog";
      if (dialog != nullptr) dialog->reject();
      return;
    }
    QTest::keyClicks(edit, QStringLiteral("\"film.txt\" \"tmp.txt\" \"film.ass\""), Qt::NoModifier, 10);
    QTest::qWait(100);
    QTest::keyClick(edit, Qt::Key_Return);
    if (dialog->isVisible()) dialog->reject();
  });
  chosen = ChooseSubtitleFiles(form_.get());
  EXPECT_EQ(chosen.join(QLatin1Char('\n')).toStdString(),
            dir_.File("film.txt") + "\n" + dir_.File("tmp.txt") + "\n" + dir_.File("film.ass"));
  Settings().remove(QStringLiteral("files/subtitle_folder"));
}

// A key colour that is not a colour says so beside the field, and OK waits
// until it is one (or empty, for a colour the picture lacks).
TEST_F(WindowTest, TheDialogRefusesAKeyColourThatIsNoColour) {
  // A picture of 8 x 4 pixels with four bytes each, all of them 200. It is enough to open the
  // dialog and quick to prepare.
  TRgbaPicture picture{8, 4, std::vector<uint8_t>(8 * 4 * 4, 200)};
  TPrepareDialog dialog(picture, "logo.png", form_->LineText(), form_.get());
  dialog.show();
  QPushButton* ok = dialog.Buttons->button(QDialogButtonBox::Ok);
  // The rows go back and forth between valid and invalid, so both the message and the OK button
  // must recover as well as react. "abc" fails for want of the # sign, a colour's name will do,
  // and an empty field counts as valid.
  const struct {
    const char* text;
    bool valid;
  } rows[] = {{"zielony", false}, {"#00ff00", true}, {"abc", false}, {"green", true}, {"", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    dialog.KeyColour->setText(row.text);
    // The dialog works out its preview after a change, so the checks wait until it has dealt with
    // the new text.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.PreviewIsCurrent(); }, 10000));
    EXPECT_EQ(dialog.KeyColourMessage->isVisible(), !row.valid);
    EXPECT_EQ(ok->isEnabled(), row.valid);
    if (!row.valid) {
      // Processing events lets the layout settle after the message appears. heightForWidth is the
      // height the wrapped text needs at its present width, and a label lower than that would cut
      // its last line.
      QApplication::processEvents();
      QLabel* message = dialog.KeyColourMessage;
      EXPECT_GE(message->height(), message->heightForWidth(message->width())) << "the message is not clipped";
    }
  }
}

// The preview fits its area: a tiny avatar by whole multiples, a tall one
// shrunk; the title names the file; lines a player cuts are marked.
TEST_F(WindowTest, TheDialogPreviewFitsAndNamesTheFile) {
  TRgbaPicture tiny{5, 2, std::vector<uint8_t>(5 * 2 * 4, 255)};
  // The name is given with its folders, but the title must show only the last part.
  TPrepareDialog small(tiny, "/some/folder/tiny.png", form_->LineText(), form_.get());
  EXPECT_EQ(small.windowTitle(), "Prepare the avatar: tiny.png");
  small.Height->setValue(2);
  small.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return small.PreviewIsCurrent(); }, 10000));
  const QSize area = small.Preview->contentsRect().size();
  const QSize shown = small.Preview->pixmap().size();
  const QSize avatar(6, 2);  // padded with the key's column
  // Whole-number division drops any remainder, so multiplying back gives the shown size only if
  // both sides were enlarged by the same whole factor. The factor must also be above 10, to show
  // that a tiny avatar really is enlarged.
  const int times = shown.width() / avatar.width();
  EXPECT_GT(times, 10);
  EXPECT_EQ(shown, avatar * times) << "a whole multiple";
  EXPECT_TRUE(shown.width() <= area.width() && shown.height() <= area.height());
  // The readout has the dialog's normal text colour as long as the lines are short enough. The
  // tall picture further down must give it a different one.
  EXPECT_EQ(small.Readout->palette().color(QPalette::WindowText), small.palette().color(QPalette::WindowText));

  std::vector<uint8_t> noise(300 * 300 * 4);
  uint32_t state = 5;
  // A fixed start and unsigned arithmetic, which wraps around, give the same noise on every run.
  // The top eight bits are used because the low ones of such a generator repeat after a few steps.
  for (uint8_t& byte : noise) byte = static_cast<uint8_t>((state = state * 1103515245u + 12345u) >> 24);
  TPrepareDialog tall(TRgbaPicture{300, 300, noise}, "noise.png", form_->LineText(), form_.get());
  tall.Height->setValue(256);
  tall.show();
  // The wait is twice that of the small pictures, as far more pixels have to be prepared.
  ASSERT_TRUE(QTest::qWaitFor([&] { return tall.PreviewIsCurrent(); }, 20000));
  const QSize fitted = tall.Preview->pixmap().size();
  EXPECT_TRUE(fitted.width() <= tall.Preview->contentsRect().width() &&
              fitted.height() <= tall.Preview->contentsRect().height())
      << fitted.width() << " x " << fitted.height();
  // Noise at this height makes lines over the limit of 2047, and both the words and the colour of
  // the readout have to say so.
  EXPECT_NE(tall.Readout->text().toStdString().find("more than the 2047"), std::string::npos);
  EXPECT_NE(tall.Readout->palette().color(QPalette::WindowText), tall.palette().color(QPalette::WindowText));
}

// The preparation options, the picture dialog's filter and the window's
// place are remembered for the next time.
TEST_F(WindowTest, WhatTheUserChoseIsRemembered) {
  TRgbaPicture picture{8, 4, std::vector<uint8_t>(8 * 4 * 4, 200)};
  {
    TPrepareDialog dialog(picture, "logo.png", form_->LineText(), form_.get());
    // The first height must be the usual 48, so nothing may have been remembered before this test.
    // That is why the test removes at its end what it stored.
    EXPECT_EQ(dialog.Height->value(), 48) << "the usual options at first";
    dialog.Height->setValue(100);
    dialog.Colours->setCurrentIndex(dialog.Colours->findData(16));
    dialog.Dither->setChecked(false);
    dialog.KeyColour->setText("#00ff00");
    dialog.Fit->setChecked(true);
    // Storing is a call of its own, so setting the widgets alone is not what makes the choices
    // last. The first dialog is gone before the second is built, and the values can only come from
    // the settings.
    dialog.Remember();
  }
  {
    TPrepareDialog again(picture, "logo.png", form_->LineText(), form_.get());
    EXPECT_EQ(again.Height->value(), 100);
    EXPECT_EQ(again.Colours->currentData().toInt(), 16);
    EXPECT_FALSE(again.Dither->isChecked());
    EXPECT_EQ(again.KeyColour->text(), "#00ff00");
    EXPECT_TRUE(again.Fit->isChecked());
  }
  // Left in place, these options would open the dialog with other values in later tests, such as
  // the one that holds its opening values to the tool's defaults.
  Settings().remove("prepare");

  const struct {
    const char* file;
    int filter;
  } filters[] = {{"/a/logo.BMP", 0}, {"/a/logo.png", 1}, {"/a/photo.jpeg", 1}, {"/a/film.ass", 2}, {"icon.ico", 1}};
  // The filter is picked by the file's extension, whatever its case: 0 for BMP, 1 for other
  // pictures, an icon among them, and 2 for a subtitle file.
  for (const auto& row : filters) EXPECT_EQ(FilterShowing(row.file), row.filter) << row.file;

  // The place is stored when the window closes, so the order matters: move, close, and only then
  // build the second window that reads it.
  form_->move(40, 30);
  form_->close();
  TForm1 reopened;
  EXPECT_EQ(reopened.pos(), QPoint(40, 30));
  // Without this, windows made by later tests would open at 40, 30.
  Settings().remove("window");
}

// The keyboard reaches everything: Tab in the dialog as the fields stand,
// their access keys, Enter on the load button, the boxes' menu by Shift+F10
// or the Menu key.
TEST_F(WindowTest, TheKeyboardReachesEverything) {
  // The dialog is counted and answered with Cancel, so pressing the button loads nothing and only
  // the count changes.
  int chosen = 0;
  form_->OpenPictureDialog = [&](QWidget*) {
    ++chosen;
    return std::optional<QString>();
  };
  form_->Button1->setFocus();
  QTest::keyClick(form_->Button1, Qt::Key_Return);
  EXPECT_EQ(chosen, 1) << "Enter presses the focused button";

  // The main window's access keys lead to the fields their labels name.
  const std::pair<Qt::Key, QWidget*> keys[] = {{Qt::Key_B, form_->Edit4},         {Qt::Key_C, form_->Edit3},
                                               {Qt::Key_O, form_->OverlayFrom},   {Qt::Key_D, form_->OverlayTo},
                                               {Qt::Key_S, form_->OverlayHeight}, {Qt::Key_T, form_->Memo1}};
  for (const auto& [key, field] : keys) {
    // The key goes to whatever has the focus at that moment, as it would from a keyboard, so each
    // access key must work from the field the one before it led to.
    QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
    // Some fields are made of several widgets, and the focus then rests on an inner one. The field
    // counts as reached if it has the focus itself or contains the widget that has it.
    EXPECT_TRUE(field->hasFocus() || field->isAncestorOf(QApplication::focusWidget())) << key;
  }
  form_->Button1->setFocus();
  QTest::keyClick(form_->Button1, Qt::Key_W, Qt::AltModifier);
  // A button's access key presses it as a click shown on screen does, a moment later.
  EXPECT_TRUE(QTest::qWaitFor([&] { return chosen == 2; }, 2000)) << "Alt+W presses the load button";

  for (const Qt::Key key : {Qt::Key_Menu, Qt::Key_F10}) {
    SCOPED_TRACE(key == Qt::Key_Menu ? "Menu" : "Shift+F10");
    form_->Memo2->setFocus();
    // The Menu key stands alone, while F10 opens this menu only together with Shift.
    QTest::keyClick(form_->Memo2, key, key == Qt::Key_F10 ? Qt::ShiftModifier : Qt::NoModifier);
    // The menu opens as a popup of its own and is not returned to the test, so it is fetched from
    // the application. The cast gives null if no menu is open.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().back()->text(), "&Append to subtitle file...");
    // Every item's access key its own.
    std::set<QChar> letters;
    for (const QAction* action : menu->actions()) {
      const qsizetype amp = action->text().indexOf(QLatin1Char('&'));
      if (amp >= 0) {
        // Inserting into the set fails for a letter already there, which means two entries share
        // an access key. Letters are compared in lower case, because an access key does not depend
        // on case.
        EXPECT_TRUE(letters.insert(action->text()[amp + 1].toLower()).second) << action->text().toStdString();
      }
    }
    // The popup is closed so that the second key has to open one itself and cannot pass on the
    // menu left by the first.
    menu->close();
  }

  TRgbaPicture picture{8, 4, std::vector<uint8_t>(8 * 4 * 4, 200)};
  TPrepareDialog dialog(picture, "logo.png", form_->LineText(), form_.get());
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  dialog.Height->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.Height->hasFocus(); }, 2000))
      << QApplication::focusWidget()->metaObject()->className() << " "
      << QApplication::focusWidget()->objectName().toStdString();
  std::vector<QWidget*> order;
  // Four presses of Tab starting from the height must pass through the four fields in the order
  // they stand in the dialog. The focused widget is noted after each press.
  for (int i = 0; i < 4; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    order.push_back(QApplication::focusWidget());
  }
  EXPECT_EQ(order, (std::vector<QWidget*>{dialog.Fit, dialog.Colours, dialog.Dither, dialog.KeyColour}));
  // The state is read first because Alt+F toggles the box: the test looks for a change, not for a
  // certain state.
  const bool fit = dialog.Fit->isChecked();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.Fit->isChecked() != fit; }, 2000)) << "Alt+F";
  dialog.Height->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), dialog.KeyColour) << "Alt+K";
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.PreviewIsCurrent(); }, 10000));
}

TEST_F(WindowTest, LongLinesAreNotedUnobtrusively) {
  // isHidden tells whether the label itself was hidden, whatever the state of the window around
  // it.
  EXPECT_TRUE(form_->LongLinesNotice->isHidden());
  form_->LoadPicture(QString::fromStdString(TestData("bmpsuite/g/rgb24.bmp")));
  EXPECT_FALSE(form_->LongLinesNotice->isHidden());
  EXPECT_TRUE(form_->LongLinesNotice->text().startsWith("9 lines too")) << form_->LongLinesNotice->text().toStdString();
  // The note appears in the free space near this label, and the two must not cover each other.
  EXPECT_FALSE(form_->LongLinesNotice->geometry().intersects(form_->Label3->geometry()));
  EXPECT_TRUE(reports_.empty()) << "a note, not a failure";
  // A picture with shorter lines must take the note away again, which shows that it is worked out
  // anew on each load.
  form_->LoadPicture(QString::fromStdString(TestData("bmpsuite/g/pal1.bmp")));
  EXPECT_TRUE(form_->LongLinesNotice->isHidden());
}

TEST_F(WindowTest, LoadingPictures) {
  const std::string before = Blocks(*form_);
  next_file_.reset();
  QTest::mouseClick(form_->Button1, Qt::LeftButton);
  EXPECT_EQ(Blocks(*form_), before) << "cancel changes nothing";

  WriteFileBytes(dir_.File("photo.xyz"), ReadFileBytes(TestData("bmpsuite/g/pal8.bmp")));
  const QImage banner = form_->Banner();
  Load(dir_.File("photo.xyz"));
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0], "Window_tests: " + dir_.File("photo.xyz") + ": Unknown picture file extension (.xyz)");
  EXPECT_EQ(Blocks(*form_), before);
  EXPECT_EQ(form_->Banner(), banner);

  WriteFileBytes(dir_.File("LOGO.BMP"), ReadFileBytes(TestData("bmpsuite/g/pal4.bmp")));
  Load(dir_.File("LOGO.BMP"));
  EXPECT_EQ(Blocks(*form_), CliBlocks({TestData("bmpsuite/g/pal4.bmp")}));

  // An empty file or an icon loads as the empty picture, which is said at
  // once; no film is appended with it, by the menu or by a drop.
  std::vector<std::string> notices;
  form_->ShowNotice = [&](const QString&, const QString& text) { notices.push_back(text.toStdString()); };
  WriteFileBytes(dir_.File("empty.bmp"), {});
  Load(dir_.File("empty.bmp"));
  EXPECT_EQ(form_->Memo1->LineCount(), 11);
  EXPECT_TRUE(form_->Image1->Image().isNull());

  Load(TestData("samples/hopper.ico"));
  EXPECT_EQ(Blocks(*form_), CliBlocks({dir_.File("empty.bmp")}));
  EXPECT_TRUE(form_->Image1->Image().isNull());
  EXPECT_EQ(reports_.size(), 1u);
  const std::string empty = " loads as an empty picture: its lines carry no picture, and no film is appended with it";
  EXPECT_EQ(notices, (std::vector<std::string>{dir_.File("empty.bmp") + empty, TestData("samples/hopper.ico") + empty}));

  const Bytes film = BytesOf("{1}{25}Hello\n");
  WriteFileBytes(dir_.File("film.txt"), film);
  form_->OpenSubtitleDialog = [&](QWidget*) { return QStringList{QString::fromStdString(dir_.File("film.txt"))}; };
  form_->AppendToSubtitleFile();
  ASSERT_EQ(reports_.size(), 2u);
  EXPECT_EQ(reports_[1], "Window_tests: " + dir_.File("film.txt") +
                             ": not appended: the picture is empty, and films get no lines of nothing");
  EXPECT_EQ(ReadFileBytes(dir_.File("film.txt")), film);
}

// A file named at start-up ("Open with") loads as the load command would.
TEST_F(WindowTest, LoadingANamedPicture) {
  const std::string before = Blocks(*form_);
  // The window is given the path directly, without the button or the dialog. The message names the
  // file and gives the system's reason.
  form_->LoadPicture(QString::fromStdString(dir_.File("missing.bmp")));
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0], "Window_tests: Cannot open file \"" + dir_.File("missing.bmp") + "\". No such file or directory.");
  EXPECT_EQ(Blocks(*form_), before) << "the built-in avatar stays";

  form_->LoadPicture(QString::fromStdString(TestData("bmpsuite/g/pal4.bmp")));
  EXPECT_EQ(reports_.size(), 1u);
  EXPECT_EQ(Blocks(*form_), CliBlocks({TestData("bmpsuite/g/pal4.bmp")}));
}

// A valid run-length BMP far wider than an image can hold: 70,000,000 x 1,
// a few hundred kilobytes.
Bytes VeryWideRle8Bmp() {
  constexpr uint32_t kWidth = 70'000'000;
  Bytes runs;
  // A run holds at most 255 pixels, written as a count and a colour index. 70,000,000 pixels make
  // 274,509 full runs and a last one of 205, which is 549,020 bytes. Taking the smaller value in
  // the step as well keeps the unsigned count from wrapping below zero at the end.
  for (uint32_t left = kWidth; left > 0; left -= std::min<uint32_t>(left, 255)) {
    runs.push_back(static_cast<uint8_t>(std::min<uint32_t>(left, 255)));
    runs.push_back(1);
  }
  runs.insert(runs.end(), {0, 1});  // end of the picture
  // The pixels start after the file header of 14 bytes, the picture header of 40 and a palette of
  // 256 entries with 4 bytes each, that is at byte 1078.
  const uint32_t offset = 14 + 40 + 256 * 4;
  Bytes bmp = {'B', 'M'};
  auto put32 = [&](uint32_t v) {
    // Numbers in a bitmap file are stored with the lowest byte first, whatever the machine the
    // test runs on.
    for (int i = 0; i < 4; ++i) bmp.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto put16 = [&](uint16_t v) { bmp.insert(bmp.end(), {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}); };
  put32(offset + static_cast<uint32_t>(runs.size()));
  put32(0);
  put32(offset);
  // The picture header starts here with its own size, followed by the width and a height of 1. The
  // order of these calls is the layout of the file, so none may be moved or left out.
  put32(40);
  put32(kWidth);
  put32(1);
  put16(1);
  put16(8);
  put32(1);  // run-length, 8 bits
  put32(static_cast<uint32_t>(runs.size()));
  put32(0);
  put32(0);
  put32(256);
  put32(0);
  // The factor repeats the index in all three colour bytes and leaves the fourth 0, giving a scale
  // of greys: entry 1 is 0x00010101.
  for (int i = 0; i < 256; ++i) put32(static_cast<uint32_t>(i * 0x010101));
  bmp.insert(bmp.end(), runs.begin(), runs.end());
  return bmp;
}

// What is not a picture file, or is too large to show, is refused with a
// report naming it, at once; the window goes on with the picture it had.
TEST_F(WindowTest, HostileFilesAreRefusedAndTheWindowGoesOn) {
  ASSERT_EQ(::mkfifo(dir_.File("fifo.bmp").c_str(), 0600), 0);  // nobody writes to it
  // The link has a picture's name but leads to a device that never stops giving bytes. The check
  // has to look at what the link points to, since reading until the end would never finish.
  std::filesystem::create_symlink("/dev/zero", dir_.File("zero.bmp"));
  std::filesystem::create_directory(dir_.File("folder.bmp"));
  WriteFileBytes(dir_.File("wide.bmp"), VeryWideRle8Bmp());
  const struct {
    std::string file, report;
  } rows[] = {
      {"fifo.bmp", "Cannot open file \"" + dir_.File("fifo.bmp") + "\". Not a regular file (a FIFO)"},
      {"zero.bmp", "Cannot open file \"" + dir_.File("zero.bmp") + "\". Not a regular file (a device)"},
      {"folder.bmp", "Cannot open file \"" + dir_.File("folder.bmp") + "\". Not a regular file (a folder)"},
      {"wide.bmp", dir_.File("wide.bmp") + " is too large to show (70000000 x 1 pixels)"},
  };
  const std::string before = Blocks(*form_);
  const QImage banner = form_->Banner();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file);
    reports_.clear();
    // Both ways of loading must give the same report, so two equal entries are expected for each
    // file.
    form_->LoadPicture(QString::fromStdString(dir_.File(row.file)));  // as from the command line
    Load(dir_.File(row.file));                                        // and from the dialog
    EXPECT_EQ(reports_, std::vector<std::string>(2, "Window_tests: " + row.report));
    EXPECT_EQ(Blocks(*form_), before);
    EXPECT_EQ(form_->Banner(), banner);
  }
  // The limit concerns showing the picture, not encoding it, so the tool takes the same file. This
  // also proves that the bitmap built above is valid and was refused for its size alone.
  EXPECT_EQ(RunTool({"encode", dir_.File("wide.bmp"), "--block", "frame"}).status, 0)
      << "the lines carry it all the same";
}

// The open dialog's preview shows pictures, and never waits on or fills
// memory for what is not one.
TEST_F(WindowTest, TheDialogPreviewShowsOnlyWhatItCanRead) {
  ASSERT_EQ(::mkfifo(dir_.File("fifo.bmp").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir_.File("zero.bmp"));
  // A real PNG of one pixel is saved first and then altered, so everything but its claimed size is
  // well formed.
  QImage bomb(1, 1, QImage::Format_RGB32);
  ASSERT_TRUE(bomb.save(QString::fromStdString(dir_.File("bomb.png"))));
  Bytes bytes = ReadFileBytes(dir_.File("bomb.png"));
  // The width is at byte 16, after the signature of 8 bytes and the chunk's length and type of 4
  // each, and the height is at 20. The four bytes are 0x000F423F, which is 999,999.
  for (const int at : {16, 20}) {  // the header now claims 999,999 x 999,999 pixels
    const uint8_t claimed[] = {0x00, 0x0F, 0x42, 0x3F};
    std::copy(std::begin(claimed), std::end(claimed), bytes.begin() + at);
  }
  // The checksum covers the chunk's type and its 13 bytes of data, bytes 12 to 28, and is stored
  // from byte 29 with the highest byte first. Without a matching one the file would be refused as
  // damaged, and its claimed size would never be put to the test.
  const uLong crc = ::crc32(0, &bytes[12], 4 + 13);
  for (int i = 0; i < 4; ++i) bytes[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  WriteFileBytes(dir_.File("bomb.png"), bytes);
  for (const char* refused : {"fifo.bmp", "zero.bmp", "bomb.png", "missing.bmp"}) {
    EXPECT_TRUE(PreviewOf(QString::fromStdString(dir_.File(refused)), QSize(128, 128)).isNull()) << refused;
  }
  const QImage shown = PreviewOf(QString::fromStdString(TestData("bmpsuite/g/pal8.bmp")), QSize(64, 64));
  // The picture is scaled to fit the square and keeps its proportions: the width takes the full
  // 64, and the height comes to 32.
  EXPECT_EQ(shown.size(), QSize(64, 32));
}

// Only the user's choices change the position: leaving the box, or turning
// the wheel over it while working elsewhere, keeps what was typed in the
// text boxes.
TEST_F(WindowTest, LeavingOrScrollingPastThePositionBoxChangesNothing) {
  SelectAllAndType('R');
  ASSERT_EQ(form_->Poz->currentText(), "Right");
  ASSERT_EQ(form_->Poz->ItemIndex(), 1);
  // The hand-typed line is a marker: if anything made the lines anew, it would be overwritten.
  form_->Memo1->SetLines({"typed by hand"});
  form_->Edit3->setFocus();
  ASSERT_FALSE(form_->Poz->hasFocus());
  EXPECT_EQ(form_->Memo1->Text(), "typed by hand") << "leaving the box";
  QWheelEvent down(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  // The event is sent to the box and to the edit inside it, because either may be under the
  // pointer and both have to ignore the wheel while the box lacks the focus.
  QApplication::sendEvent(form_->Poz, &down);
  QApplication::sendEvent(form_->Poz->lineEdit(), &down);
  EXPECT_EQ(form_->Poz->ItemIndex(), 1);
  EXPECT_EQ(form_->Poz->currentText(), "Right");
  EXPECT_EQ(form_->Memo1->Text(), "typed by hand") << "the wheel";
  // Strong focus means by Tab and by click; the wheel is not part of it.
  EXPECT_EQ(form_->Poz->focusPolicy(), Qt::StrongFocus) << "the wheel gives it no focus";
}

// The window comes first; its icon, in every size the resources hold, once
// the window is painted.
TEST(MainWindow, TheIconFollowsTheFirstPaint) {
  TForm1 form;
  ShowMainWindow(form);
  EXPECT_TRUE(QApplication::windowIcon().isNull()) << "read before the window was painted";
  // The wait keeps events running, so the window gets painted and the icon can follow.
  ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::windowIcon().isNull(); }));

  std::vector<int> in_resources;
  for (const QString& name : QDir(QStringLiteral(":/icons")).entryList(QDir::Files)) {
    // The files are named after their size, so the part before the first dot is the number: 48.png
    // would give 48.
    in_resources.push_back(name.section(QLatin1Char('.'), 0, 0).toInt());
  }
  std::vector<int> in_icon;
  for (const QSize& size : QApplication::windowIcon().availableSizes()) {
    EXPECT_EQ(size.width(), size.height());
    in_icon.push_back(size.width());
  }
  // The files are listed by name, where 128 comes before 16, and the icon has an order of its own.
  // Sorting both as numbers leaves only the sizes to compare.
  std::sort(in_resources.begin(), in_resources.end());
  std::sort(in_icon.begin(), in_icon.end());
  ASSERT_FALSE(in_resources.empty()) << "no icons in the resources";
  EXPECT_EQ(in_icon, in_resources);
}

// Docks and Wayland compositors find the window's entry, and with it its
// name and icon, by the name the program gives.
TEST(MainWindow, NamesItsDesktopEntry) {
  PrepareApplication(*qApp);
  // The translations it installs for the environment's language belong to
  // the application: the other tests run in English.
  for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
    // The translators are found as children of the application. Each is taken out of use before it
    // is deleted, and the loop runs over a list of its own, which deleting the children does not
    // disturb.
    QCoreApplication::removeTranslator(translator);
    delete translator;
  }
  const QString entry = QGuiApplication::desktopFileName() + QStringLiteral(".desktop");
  EXPECT_EQ(entry, "org.tressling.Tressling.desktop");
  // The entry must exist under exactly that name in the packaging folder, so renaming the file or
  // changing the name in the program fails here.
  EXPECT_TRUE(FileExists(SourceFile("packaging/" + entry.toStdString())));
}

TEST(Language, ChosenAsTheEnvironmentAsks) {
  // The rows fix the order of the variables: LANGUAGE goes before LANG, and so does LC_MESSAGES.
  // Region, encoding and modifier are ignored, a list such as de:en is searched for the first
  // language the window has, and "eno" is not taken for English. When nothing fits, the window is
  // Polish.
  const struct {
    std::map<std::string, std::string> environment;
    TWindowLanguage expected;
  } rows[] = {
      {{}, TWindowLanguage::kPolish},
      {{{"LANG", "C"}}, TWindowLanguage::kPolish},
      {{{"LC_ALL", "POSIX"}}, TWindowLanguage::kPolish},
      {{{"LANGUAGE", "en"}, {"LANG", "C"}}, TWindowLanguage::kEnglish},
      {{{"LANGUAGE", "pl"}, {"LANG", "en_GB.UTF-8"}}, TWindowLanguage::kPolish},
      {{{"LANG", "en_GB.UTF-8"}}, TWindowLanguage::kEnglish},
      {{{"LC_MESSAGES", "en_US@euro"}, {"LANG", "pl_PL.UTF-8"}}, TWindowLanguage::kEnglish},
      {{{"LANGUAGE", "de:en"}}, TWindowLanguage::kEnglish},
      {{{"LANG", "de_DE.UTF-8"}}, TWindowLanguage::kPolish},
      {{{"LANG", "eno"}}, TWindowLanguage::kPolish},
  };
  for (const auto& row : rows) {
    std::string shown;
    for (const auto& [name, value] : row.environment) shown += name + "=" + value + " ";
    SCOPED_TRACE(shown);
    // The environment is passed in as a lookup function, so the test need not change the real one.
    // A missing variable gives null, as getenv does, and the text returned belongs to the row and
    // outlives the call.
    EXPECT_EQ(WindowLanguage([&](const char* name) -> const char* {
                const auto found = row.environment.find(name);
                return found == row.environment.end() ? nullptr : found->second.c_str();
              }),
              row.expected);
  }
}

// The designed Polish captions, or English ones; the window's own texts in
// the same language.
TEST(Language, TheWindowSpeaksIt) {
  const struct {
    TWindowLanguage language;
    std::vector<std::string> captions;
    std::string menu_entry;
    std::string banner;  // the banner's sample text
    std::string cancel;  // Qt's own button
    std::vector<std::string> units;  // the height's, after 1, 2, 5, 22 and 12
    std::string size, kind;          // of a text file of 1500 bytes in the file dialog
  } rows[] = {
      {TWindowLanguage::kPolish,
       {"&Wczytaj Logo/Avatar", "&Położenie Logo/Avataru", "Wyświetl razem z napisami w &czasie:", "lu&b",
        "Demo wyglądu na ekranie:", "Dodaj &ten tekst w ostatniej linii napisów:", "lub t&en:",
        "Nakładka w skryptach ASS:", "&od", "&do", "wy&sokość", "automatyczna"},
       "&Dopisz do pliku napisów...", "Tu jest jakiś tekst i Twój Avatar", "Anuluj",
       {" piksel", " piksele", " pikseli", " piksele", " pikseli"},
       "1,46 KiB", "Zwykły dokument tekstowy"},
      {TWindowLanguage::kEnglish,
       {"&Load Logo/Avatar", "Logo/Avatar &Position", "Show with the subtitles &at:", "o&r", "How it looks on screen:",
        "Add this &text as the last lines of the subtitles:", "or t&his:", "Overlay in ASS scripts:", "&from", "t&o",
        "h&eight", "automatic"},
       "&Append to subtitle file...", "Here is some text and your Avatar", "Cancel",
       {" pixel", " pixels", " pixels", " pixels", " pixels"},
       "1.46 KiB", "plain text document"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.language));
    QTranslator* texts = InstallWindowTranslation(*qApp, row.language);
    ASSERT_NE(texts, nullptr) << "the translation is in the resources";
    {
      TForm1 form;
      std::vector<std::string> captions;
      for (const QString& caption :
           {form.Button1->text(), form.Label1->text(), form.Label5->text(), form.Label6->text(), form.Label2->text(),
            form.Label3->text(), form.Label4->text(), form.OverlayLabel->text(), form.FromLabel->text(),
            form.ToLabel->text(), form.HeightLabel->text(), form.OverlayHeight->specialValueText()}) {
        captions.push_back(caption.toStdString());
      }
      EXPECT_EQ(captions, row.captions);
      // Access keys without clashes, each leading to a control.
      std::map<QChar, int> keys;
      for (QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
        const qsizetype at = button->text().indexOf(QLatin1Char('&'));
        if (at >= 0) ++keys[button->text().at(at + 1).toLower()];
      }
      for (QLabel* label : form.findChildren<QLabel*>()) {
        const qsizetype at = label->text().indexOf(QLatin1Char('&'));
        if (at < 0) continue;
        ++keys[label->text().at(at + 1).toLower()];
        EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
      }
      for (const auto& [key, count] : keys) EXPECT_EQ(count, 1) << QString(key).toStdString();
      EXPECT_EQ(keys.size(), 10u);
      EXPECT_EQ(form.Poz->itemText(2), "Left and Right") << "the designed entries";
      std::unique_ptr<QMenu> menu(form.Memo1->CreateStandardContextMenu());
      EXPECT_EQ(menu->actions().back()->text().toStdString(), row.menu_entry);
      EXPECT_EQ(BannerSampleText(0).toStdString(), row.banner);
    }
    // The height's unit follows the plural forms.
    {
      TRgbaPicture picture{2, 2, std::vector<uint8_t>(16, 255)};
      TPrepareDialog dialog(picture, "a.png", TLineText{});
      std::vector<std::string> units;
      for (const int height : {1, 2, 5, 22, 12}) {
        dialog.Height->setValue(height);
        units.push_back(dialog.Height->suffix().toStdString());
      }
      EXPECT_EQ(units, row.units);
    }
    // Qt's own texts in the same language.
    QTranslator* qt_texts = InstallQtTranslation(*qApp, row.language);
    ASSERT_NE(qt_texts, nullptr) << "the system has Qt's translations";
    {
      QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
      EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().toStdString(), row.cancel);
    }
    // The file dialog's sizes and kinds of file, whatever the system's locale (C here).
    {
      UseWindowLocale(row.language);
      ScratchDir dir;
      WriteFileBytes(dir.File("film.txt"), Bytes(1500, 'a'));
      QFileSystemModel files;
      QSortFilterProxyModel* sizes = SizesInTheWindowsLanguage(&files);
      sizes->setSourceModel(&files);
      const QModelIndex folder = files.setRootPath(QString::fromStdString(dir.Path()));
      ASSERT_TRUE(QTest::qWaitFor([&] { return files.rowCount(folder) > 0; }));
      const QModelIndex film = sizes->mapFromSource(files.index(QString::fromStdString(dir.File("film.txt"))));
      EXPECT_EQ(sizes->data(film.siblingAtColumn(1)).toString().toStdString(), row.size);
      EXPECT_EQ(sizes->data(film.siblingAtColumn(2)).toString().toStdString(), row.kind);
      QLocale::setDefault(QLocale::c());
    }
    QCoreApplication::removeTranslator(qt_texts);
    delete qt_texts;
    QCoreApplication::removeTranslator(texts);
    delete texts;
  }
}

// The core's messages in the window's language: every pattern translated in
// both, with the same places; a failure shown in Polish, naming the file.
TEST(Language, TheCoreSpeaksTheWindowsLanguage) {
  const QRegularExpression place(QStringLiteral("%[1-9]"));
  const auto places = [&](const QString& text) {
    QStringList found;
    for (const QRegularExpressionMatch& match : place.globalMatch(text)) found.push_back(match.captured());
    found.sort();
    found.removeDuplicates();
    return found;
  };
  ASSERT_GT(kCoreTextCount, 50) << "the build gathered the core's messages";
  for (const TWindowLanguage language : {TWindowLanguage::kPolish, TWindowLanguage::kEnglish}) {
    SCOPED_TRACE(static_cast<int>(language));
    QTranslator* texts = InstallWindowTranslation(*qApp, language);
    ASSERT_NE(texts, nullptr);
    for (int i = 0; i < kCoreTextCount; ++i) {
      const QString pattern = QString::fromUtf8(kCoreTexts[i]);
      const QString translated = texts->translate("Core", kCoreTexts[i]);
      EXPECT_FALSE(translated.isEmpty()) << kCoreTexts[i];
      EXPECT_EQ(places(translated), places(pattern)) << kCoreTexts[i];
    }
    QCoreApplication::removeTranslator(texts);
    delete texts;
  }

  QTranslator* polish = InstallWindowTranslation(*qApp, TWindowLanguage::kPolish);
  {
    ScratchDir dir;
    std::filesystem::create_directory(dir.File("folder.bmp"));
    TForm1 form;
    std::vector<std::string> reports;
    form.ShowReport = [&](const QString&, const QString& text) { reports.push_back(text.toStdString()); };
    form.LoadPicture(QString::fromStdString(dir.File("folder.bmp")));
    WriteFileBytes(dir.File("bad.bmp"), BytesOf("BA not a bitmap"));
    form.LoadPicture(QString::fromStdString(dir.File("bad.bmp")));
    EXPECT_EQ(reports, (std::vector<std::string>{
                           "Nie można otworzyć pliku „" + dir.File("folder.bmp") + "”. To nie zwykły plik (folder)",
                           dir.File("bad.bmp") + ": Nieprawidłowy obraz bitmapy.",
                       }));
  }
  // What a film keeps agrees with the value kept.
  EXPECT_EQ(Translated(KeptWords(TKeptValue::kHeight, Said("%1 px", 35))).toStdString(),
            "zachowuje swoją wysokość nakładki 35 px");
  EXPECT_EQ(Translated(KeptWords(TKeptValue::kTime, TText("0:01:00"))).toStdString(),
            "zachowuje swój czas wyświetlania 0:01:00");
  EXPECT_EQ(Translated(ChangedWords(TKeptValue::kPosition, TText("Left"), TText("Right"))).toStdString(),
            "położenie Left zmienione na Right");
  QCoreApplication::removeTranslator(polish);
  delete polish;
}

// Every text of the window's own is translated into both languages.
TEST(Language, TranslationsHaveNoUnfinishedEntries) {
  for (const char* file : {"app/i18n/tressling_pl.ts", "app/i18n/tressling_en.ts"}) {
    SCOPED_TRACE(file);
    const Bytes bytes = ReadFileBytes(SourceFile(file));
    const std::string text(bytes.begin(), bytes.end());
    // An empty or wrong file would hold none of the unwanted marks either, so the presence of
    // entries is checked first.
    EXPECT_NE(text.find("<message"), std::string::npos);
    // The marks are looked for in the plain text of the translation files: the states Qt's tools
    // give to entries without a current translation, and translations or plural forms left empty.
    for (const char* unfinished : {"type=\"unfinished\"", "type=\"vanished\"", "type=\"obsolete\"",
                                   "<translation></translation>", "<numerusform></numerusform>"}) {
      EXPECT_EQ(text.find(unfinished), std::string::npos) << unfinished;
    }
  }
}

TEST(Report, CaptionAndFullStop) {
  // The title is the file's name up to the first dot, with a capital first and small letters after
  // it: TRESSLING.bin.x in a folder becomes Tressling.
  EXPECT_EQ(ApplicationTitle("/usr/bin/tressling").toStdString(), "Tressling");
  EXPECT_EQ(ApplicationTitle("/opt/TRESSLING.bin.x").toStdString(), "Tressling");
  EXPECT_EQ(ApplicationTitle("x").toStdString(), "X");
  // A full stop is added only after a letter or a digit. After a bracket, a comma, a space or
  // another mark the message stays as it is, and an empty one stays empty.
  const std::pair<const char*, const char*> rows[] = {
      {"", ""},
      {"Stream read error", "Stream read error."},
      {"Unknown picture file extension (.jpg)", "Unknown picture file extension (.jpg)"},
      {"Done.", "Done."},
      {"Stop!", "Stop!"},
      {"a,", "a,"},
      {"trailing ", "trailing "},
      {"digit 7", "digit 7."},
      {"zlib returned: memory error", "zlib returned: memory error."},
  };
  for (const auto& [message, text] : rows) EXPECT_EQ(ReportText(message).toStdString(), text) << message;
}

// ---- the banner ----

int Dpi() { return 96; }

// Draws on a banner first filled with red, a colour the drawing does not use, so a pixel that
// DrawBanner failed to cover would stand out. The size is that of the window's banner. The left
// edge of the text, which the drawing returns, is passed on to those who ask for it.
QImage Banner(int s, const TBitmap& avatar, int* left = nullptr) {
  QImage banner(495, 71, QImage::Format_RGB32);
  banner.fill(Qt::red);
  const int L = DrawBanner(banner, s, AvatarImage(avatar), BannerFont(Dpi()));
  if (left) *left = L;
  return banner;
}

// The avatar's own pixels, with transparent ones as black, at (x, y).
bool AvatarAt(const QImage& banner, const TBitmap& avatar, int x, int y) {
  const QImage image = AvatarImage(avatar);
  for (int row = 0; row < image.height(); ++row) {
    for (int column = 0; column < image.width(); ++column) {
      const int bx = x + column, by = y + row;
      // Pixels that fall outside the banner are skipped, so an avatar cut off at the edge is
      // compared by its visible part.
      if (bx < 0 || by < 0 || bx >= banner.width() || by >= banner.height()) continue;
      const QRgb expected = qAlpha(image.pixel(column, row)) == 0 ? qRgb(0, 0, 0) : image.pixel(column, row);
      if (banner.pixel(bx, by) != expected) return false;
    }
  }
  return true;
}

TEST(BannerDrawing, WorkedExampleWithTheBuiltInPicture) {
  // The built-in avatar is copied and made transparent inside a lambda, so that the result itself
  // can be const.
  const TBitmap avatar = [] {
    TBitmap b = BuiltinAvatar();
    b.SetTransparent(true);
    return b;
  }();
  int L = 0;
  const QImage left = Banner(0, avatar, &L);
  const int tw = QFontMetrics(BannerFont(Dpi())).horizontalAdvance(BannerSampleText(0));
  // The text is centred, so the free width is halved to find where it starts. The font is measured
  // here and not given as a number, since its width depends on the system.
  EXPECT_EQ(L, (495 - tw) / 2);
  // The avatar stands 10 pixels before the text, and 48 + 10 makes the 58. Its top is at (71 - 48)
  // / 2, rounded down to 11.
  EXPECT_TRUE(AvatarAt(left, avatar, L - 58, 11));
  // An index of -1, when nothing is chosen yet, must draw the same as "Left".
  EXPECT_EQ(Banner(-1, avatar), left);

  const QImage both = Banner(2, avatar);
  EXPECT_TRUE(AvatarAt(both, avatar, L - 58, 11));
  // The text ends as far from the right edge as it starts from the left, at about 495 - L, and 10
  // more pixels of gap give 505 - L.
  EXPECT_TRUE(AvatarAt(both, avatar, 505 - L, 11));

  int center_left = 0;
  const QImage center = Banner(3, avatar, &center_left);
  // In the middle, (495 - 48) / 2 rounds down to 223, whatever the width of the text.
  EXPECT_TRUE(AvatarAt(center, avatar, 223, 11));

  // Nothing but black and the text's white and grey.
  for (int y = 0; y < 71; ++y) {
    EXPECT_EQ(left.pixel(L - 10, y), qRgb(0, 0, 0)) << "the gap before the text, row " << y;
    EXPECT_EQ(left.pixel(0, y), qRgb(0, 0, 0));
  }
  // The grey background of the avatar is transparent: black shows.
  EXPECT_EQ(left.pixel(L - 58, 11 + 47), qRgb(0, 0, 0));
  // Some of the text is white.
  bool white = false;
  // One fully white pixel in the middle row of the text is enough, and the loop stops there. Which
  // pixels are white depends on the font, so no fixed place is checked.
  for (int x = L; x < L + tw && !white; ++x) white = left.pixel(x, 35) == qRgb(255, 255, 255);
  EXPECT_TRUE(white);
}

TEST(BannerDrawing, ClippingTransparencyAndNothingLeftOver) {
  const Bytes big = ReadFileBytes(TestData("bmpsuite/g/rgb24.bmp"));  // 127 x 64
  TBitmap wide = ReadBmp(big.data(), big.size());
  wide.SetTransparent(true);
  int L = 0;
  const QImage clipped = Banner(0, wide, &L);
  // The picture is 127 wide, so with the gap of 10 it starts at L - 137. Where L is smaller than
  // that, the part beyond the left edge is cut off and AvatarAt passes over it.
  EXPECT_TRUE(AvatarAt(clipped, wide, L - 137, (71 - 64) / 2));

  // 1 bit per pixel: white is transparent even where the bottom-left is black.
  const Bytes one_bit = ReadFileBytes(TestData("bmpsuite/g/pal1bg.bmp"));
  TBitmap mono = ReadBmp(one_bit.data(), one_bit.size());
  mono.SetTransparent(true);
  int mono_left = 0;
  const QImage mono_banner = Banner(1, mono, &mono_left);
  ASSERT_EQ(mono.TransparentColor(), 0xFFFFFFFFu);
  // The pixels are stored row by row from the top, so index 63 * 127 is the first one of the last
  // row. Its not being white shows that the transparent colour was not taken from that corner, as
  // it might be for other pictures.
  ASSERT_NE(mono.Pixels()[63 * 127], 0xFFFFFFFFu) << "its bottom-left pixel is not white";
  bool drawn = false;
  for (int y = 0; y < 71; ++y) {
    // Only the part to the right of the text and its gap is searched, since the text is itself
    // white. Noting that something other than black was found keeps the check from passing on an
    // empty area.
    for (int x = 505 - mono_left; x < 495; ++x) {
      ASSERT_NE(mono_banner.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
      drawn = drawn || mono_banner.pixel(x, y) != qRgb(0, 0, 0);
    }
  }
  EXPECT_TRUE(drawn);

  // An empty avatar leaves the text only; a redraw keeps nothing of before.
  const QImage text_only = Banner(0, TBitmap());
  QImage reused = Banner(0, wide);
  // The same banner is drawn on a second time with no avatar. It must equal one that never had
  // any, so the drawing has to clear the whole surface first.
  DrawBanner(reused, 0, QImage(), BannerFont(Dpi()));
  EXPECT_EQ(reused, text_only);
}

}  // namespace

// Sets up what the tests share before running them. The platform has to be chosen before the
// application object is made, since it is read at that moment, and the settings folder before
// anything reads a setting.
int main(int argc, char** argv) {
  // Headless unless a platform is asked for (QT_QPA_PLATFORM=xcb under Xvfb, say).
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QCoreApplication::setApplicationName("tests");
  // What the window remembers goes to a folder of the run's own.
  const QTemporaryDir settings;
  // The folder is removed when main returns, after the tests have run, so nothing is written to
  // the user's own settings and no run finds what another one left.
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
