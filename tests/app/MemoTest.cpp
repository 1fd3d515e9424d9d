/*
 * Drives a TMemo as a user would, with keys, mouse, wheel, clipboard, input method and
 * accessibility calls, and checks the text, selection, scroll position and painted pixels that
 * follow. The fixture shows a fresh box for each test, so no text or undo history passes from one
 * to the next. The clipboard belongs to the whole application, so the tests that paste from it
 * fill it themselves first. Within a test the steps build on each other: each key acts on the
 * caret and selection the previous one left.
 */
#include "app/Memo.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class MemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Small enough that the long lines of the scrolling tests run far past its right edge.
    memo_.resize(497, 73);
    memo_.show();
    memo_.setFocus();
  }
  void Keys(const QString& text) { QTest::keyClicks(&memo_, text); }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(&memo_, key, modifiers);
  }

  TMemo memo_;
};

TEST_F(MemoTest, HoldsLinesExactly) {
  memo_.SetText("first\nsecond line\n\nlast");
  EXPECT_EQ(memo_.LineCount(), 4);
  EXPECT_EQ(memo_.Line(1), "second line");
  EXPECT_EQ(memo_.Text(), "first\nsecond line\n\nlast");
  memo_.SetText("zażółć");
  EXPECT_EQ(memo_.Text(), QString::fromUtf8("zażółć"));
  memo_.Clear();
  // An emptied box still has one line, an empty one; the count does not fall to 0.
  EXPECT_EQ(memo_.LineCount(), 1);
  EXPECT_EQ(memo_.Text(), "");
}

TEST_F(MemoTest, EditsLikeAnEditBox) {
  memo_.SetText("abc\ndef");
  Key(Qt::Key_End);
  Keys("X");
  EXPECT_EQ(memo_.Text(), "abcX\ndef");
  Key(Qt::Key_Return);
  Keys("Y");
  EXPECT_EQ(memo_.Text(), "abcX\nY\ndef");
  // The first Backspace removes the Y, the second joins the line now empty to the one above.
  Key(Qt::Key_Backspace);
  Key(Qt::Key_Backspace);
  EXPECT_EQ(memo_.Text(), "abcX\ndef");
  // The caret stands at the end of the first line, so Delete takes the line break and joins the
  // lines.
  Key(Qt::Key_Delete);
  EXPECT_EQ(memo_.Text(), "abcXdef");
  Key(Qt::Key_Home);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(memo_.SelectedText(), "ab");
  Keys("Z");
  EXPECT_EQ(memo_.Text(), "ZcXdef");
}

TEST_F(MemoTest, SelectAllCopyAndPaste) {
  memo_.SetText("one\ntwo");
  Key(Qt::Key_A, Qt::ControlModifier);
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "one\ntwo");
  // Copying left everything selected, so Cut empties the box.
  Key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(memo_.Text(), "");
  // Windows line ends in the clipboard must arrive as a single \n each, the form in which Text()
  // gives lines.
  QApplication::clipboard()->setText("pasted\r\nlines");
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(memo_.Text(), "pasted\nlines");
}

TEST_F(MemoTest, ReachesTheEndOfAVeryLongLine) {
  // Each line has 17 + 5,000,000 characters, so after the B the first one has 5,000,018.
  const std::string line = "{999990}{999990}|" + std::string(5'000'000, 'A');
  memo_.SetText(line + "\n" + line);
  Key(Qt::Key_End);
  Keys("B");
  EXPECT_EQ(memo_.Line(0).size(), static_cast<qsizetype>(line.size() + 1));
  EXPECT_EQ(memo_.Line(0).back(), 'B');
  EXPECT_GT(memo_.horizontalScrollBar()->value(), 1'000'000) << "the view followed the caret";
  // The far end is painted: the view shows the line's characters there, not
  // an empty box.
  const QImage shot = memo_.viewport()->grab().toImage();
  const QRgb background = memo_.viewport()->palette().color(QPalette::Base).rgb();
  int ink = 0;
  for (int y = 0; y < shot.height(); ++y) {
    // Counts the pixels that differ from the background. A caret one pixel wide in a box 73 high
    // could give no more than 73 of them, so passing 100 takes drawn characters.
    for (int x = 0; x < shot.width(); ++x) ink += shot.pixel(x, y) != background;
  }
  EXPECT_GT(ink, 100) << "characters are drawn at the far end";
}

TEST_F(MemoTest, UndoAndRedoBringBackWhatWasWiped) {
  memo_.SetText("{999990}{999990}{733}{777}{L}|0A\n{999991}{999991}|FF");
  const QString block = memo_.Text();
  Key(Qt::Key_A, Qt::ControlModifier);
  Keys("x");
  EXPECT_EQ(memo_.Text(), "x");
  // The x that wiped the block and the yz after it form one undo step: a single undo restores the
  // block, and a single redo brings back all of xyz. Both redo shortcuts are tried.
  Keys("yz");
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(memo_.Text(), block) << "typing over the selection goes back at once";
  Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(memo_.Text(), "xyz");
  Key(Qt::Key_Z, Qt::ControlModifier);
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(memo_.Text(), "xyz");
}

// Searches by object name, which stays the same when the menu's words are translated. Gives null
// when no action has the name; the menu must stay alive while the caller uses the action.
QAction* ActionNamed(QMenu* menu, const char* name) {
  for (QAction* action : menu->actions()) {
    if (action->objectName() == QLatin1String(name)) return action;
  }
  return nullptr;
}

TEST_F(MemoTest, ContextMenuOffersTheStandardActionsAsTheyApply) {
  memo_.SetText("one two");
  QApplication::clipboard()->setText("pasted");
  QAction extra(QStringLiteral("Append to subtitle file..."));
  memo_.AddContextAction(&extra);
  struct Row {
    const char* name;
    const char* text;
    QKeySequence shortcut;
  };
  const Row rows[] = {
      {"edit-undo", "&Undo", QKeySequence::Undo},  {"edit-redo", "&Redo", QKeySequence::Redo},
      {"edit-cut", "Cu&t", QKeySequence::Cut},     {"edit-copy", "&Copy", QKeySequence::Copy},
      {"edit-paste", "&Paste", QKeySequence::Paste}, {"edit-delete", "Delete", QKeySequence()},
      {"select-all", "Select All", QKeySequence::SelectAll},
  };
  // Builds a new menu on each call, so it shows the box's present state, and returns one digit per
  // row in the order of rows, 1 for enabled. "0000101" thus means that just Paste and Select All
  // apply. A missing action returns its name instead, which then shows in the failed comparison.
  auto enabled = [&] {
    std::unique_ptr<QMenu> menu(memo_.CreateStandardContextMenu());
    std::string states;
    for (const Row& row : rows) {
      QAction* action = ActionNamed(menu.get(), row.name);
      if (action == nullptr) return std::string("no ") + row.name;
      EXPECT_EQ(action->text(), row.text);
      EXPECT_EQ(action->shortcut(), row.shortcut) << row.name;
      states += action->isEnabled() ? '1' : '0';
    }
    EXPECT_EQ(menu->actions().back(), &extra) << "the window's own action comes last";
    return states;
  };
  EXPECT_EQ(enabled(), "0000101") << "nothing selected, nothing done yet";
  // Selects "one " with its space, which is why deleting it leaves "two".
  Key(Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(enabled(), "0011111") << "a selection";
  {
    std::unique_ptr<QMenu> menu(memo_.CreateStandardContextMenu());
    ActionNamed(menu.get(), "edit-delete")->trigger();
  }
  EXPECT_EQ(memo_.Text(), "two");
  EXPECT_EQ(enabled(), "1000101") << "an edit to undo";
  {
    std::unique_ptr<QMenu> menu(memo_.CreateStandardContextMenu());
    ActionNamed(menu.get(), "edit-undo")->trigger();
  }
  EXPECT_EQ(memo_.Text(), "one two");
  // After the undo, Undo is off and Redo is on.
  EXPECT_EQ(enabled(), "0100101");
  QApplication::clipboard()->clear();
  EXPECT_EQ(enabled(), "0100001") << "nothing to paste";
}

// The menu uses Qt's own words, so Qt's translations reach it.
TEST_F(MemoTest, ContextMenuSpeaksTheUsersLanguage) {
  QTranslator polish;
  if (!polish.load(QLocale(QLocale::Polish), QStringLiteral("qtbase"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    GTEST_SKIP() << "Qt's translations are not installed";
  }
  QCoreApplication::installTranslator(&polish);
  // The menu and the expected word are both made while the translator is installed. It is removed
  // before the comparisons, so the tests that follow find English words again.
  std::unique_ptr<QMenu> menu(memo_.CreateStandardContextMenu());
  const QString undo = QCoreApplication::translate("QWidgetTextControl", "&Undo");
  QCoreApplication::removeTranslator(&polish);
  // Makes sure the lookup really gave a translation; otherwise the next comparison could pass with
  // English on both sides.
  EXPECT_NE(undo, "&Undo");
  EXPECT_EQ(ActionNamed(menu.get(), "edit-undo")->text(), undo);
  EXPECT_NE(ActionNamed(menu.get(), "select-all")->text(), "Select All");
}

TEST_F(MemoTest, WordsAndLinesByKeyAndMouse) {
  memo_.SetText("alpha beta_2, gamma\nsecond line");
  Key(Qt::Key_Right, Qt::ControlModifier);
  // The first key moved to column 6, the start of beta_2. The underscore and digit count as part
  // of the word, and the comma and space after it are taken along.
  Key(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(memo_.SelectedText(), "beta_2, ");
  Key(Qt::Key_Left, Qt::ControlModifier);
  // The caret is back at column 6, so this removes "alpha ".
  Key(Qt::Key_Backspace, Qt::ControlModifier);
  EXPECT_EQ(memo_.Text(), "beta_2, gamma\nsecond line");

  const QPoint in_beta = memo_.CaretRect({0, 2}).center();
  QTest::mouseDClick(memo_.viewport(), Qt::LeftButton, Qt::NoModifier, in_beta);
  EXPECT_EQ(memo_.SelectedText(), "beta_2");
  // Comes straight after the double click and at the same spot, so it counts as the third click.
  // The line it selects includes its line break.
  QTest::mousePress(memo_.viewport(), Qt::LeftButton, Qt::NoModifier, in_beta);
  QTest::mouseRelease(memo_.viewport(), Qt::LeftButton, Qt::NoModifier, in_beta);
  EXPECT_EQ(memo_.SelectedText(), "beta_2, gamma\n") << "a third click takes the line";
}

// Caret, selection and mouse use the one measure of the characters: a click
// at a character's left edge lands before it, however far into the line.
TEST_F(MemoTest, CaretSelectionAndMouseMeetTheCharacters) {
  const std::string line = "{999990}{999990}{733}{777}{L}|" + std::string(200, 'W') + "iiiiMMMM0A1B";
  memo_.SetText(line);
  // The part up to the bar is 30 characters long, so the W's fill columns 30 to 229 and the i's
  // 230 to 233. The columns tried are thus the first character, a closing brace, W's near the
  // start and middle, the last W and the last i, where wide and narrow characters meet.
  for (size_t column : {0u, 7u, 61u, 62u, 130u, 229u, 233u}) {
    memo_.Select({0, column}, {0, column});
    // Taken after Select, which has to bring the caret into view: the check below needs it inside
    // the viewport, wherever the column lies.
    const QRect caret = memo_.CaretRect({0, column});
    ASSERT_TRUE(memo_.viewport()->rect().contains(caret.topLeft())) << column;
    EXPECT_EQ(memo_.PositionAt(caret.topLeft() + QPoint(1, 1)).column, column);
    EXPECT_EQ(memo_.CaretRect({0, column + 1}).x() - caret.x(),
              QFontMetrics(memo_.font()).horizontalAdvance(QChar(line[column])))
        << "each character is as wide as the font says, wherever it stands";
  }
}

TEST_F(MemoTest, TheWheelScrollsSidewaysByAUsefulAmount) {
  memo_.SetText(std::string(3700, 'A'));
  QScrollBar* horizontal = memo_.horizontalScrollBar();
  // One notch of a wheel is an angle of 120 and should scroll by 24 average characters.
  const int notch = 24 * QFontMetrics(memo_.font()).averageCharWidth();
  QWheelEvent sideways(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(-120, 0), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
  QApplication::sendEvent(memo_.viewport(), &sideways);
  EXPECT_EQ(horizontal->value(), notch);
  // Two notches of the ordinary wheel with Shift held also go sideways and add to the first: 1 + 2
  // = 3 notches.
  QWheelEvent shifted(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -240), Qt::NoButton, Qt::ShiftModifier,
                      Qt::NoScrollPhase, false);
  QApplication::sendEvent(memo_.viewport(), &shifted);
  EXPECT_EQ(horizontal->value(), 3 * notch);
}

TEST_F(MemoTest, DraggingPastTheEdgeKeepsScrolling) {
  memo_.SetText(std::string(3000, 'A'));
  QTest::mousePress(memo_.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  // A move with the left button still held, 20 pixels beyond the right edge. No further mouse
  // event follows until the release, so any scrolling during the wait comes from the box itself.
  QMouseEvent past(QEvent::MouseMove, QPointF(memo_.viewport()->width() + 20, 5), QPointF(), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(memo_.viewport(), &past);
  const int first = memo_.horizontalScrollBar()->value();
  QTest::qWait(300);  // the mouse is held still
  EXPECT_GT(memo_.horizontalScrollBar()->value(), first);
  QTest::mouseRelease(memo_.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  const int released = memo_.horizontalScrollBar()->value();
  // Time for any scrolling still running to show; the release must have ended it.
  QTest::qWait(150);
  EXPECT_EQ(memo_.horizontalScrollBar()->value(), released);
  EXPECT_GT(memo_.SelectedText().size(), 10);
}

TEST_F(MemoTest, TheSelectionOfABoxWithoutFocusIsDrawnInactive) {
  QPalette colours = memo_.palette();
  colours.setColor(QPalette::Active, QPalette::Highlight, QColor(0, 0, 255));
  colours.setColor(QPalette::Inactive, QPalette::Highlight, QColor(200, 200, 200));
  memo_.setPalette(colours);
  memo_.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&memo_));
  memo_.setFocus();
  memo_.SetText("selected");
  Key(Qt::Key_End, Qt::ShiftModifier);
  // Reads one pixel near the top of the second character, which is inside the selection.
  auto highlight_at = [&] { return memo_.viewport()->grab().toImage().pixelColor(memo_.CaretRect({0, 1}).topLeft() + QPoint(0, 2)); };
  EXPECT_EQ(highlight_at(), QColor(0, 0, 255));
  // The window stays active, so the change of colour comes from the box losing its focus.
  memo_.clearFocus();
  EXPECT_EQ(highlight_at(), QColor(200, 200, 200));
}

TEST_F(MemoTest, InputMethodsComposeAndCommit) {
  memo_.SetText("ab");
  Key(Qt::Key_End);
  QInputMethodEvent composing(QStringLiteral("z"), {});
  QApplication::sendEvent(&memo_, &composing);
  EXPECT_EQ(memo_.Text(), "ab") << "a composition is not text yet";
  QInputMethodEvent committed;
  committed.setCommitString(QString::fromUtf8("\xC5\xBC"));
  QApplication::sendEvent(&memo_, &committed);
  EXPECT_EQ(memo_.Text(), QString::fromUtf8("ab\xC5\xBC"));
  // Asked through QWidget, where the query is public.
  EXPECT_EQ(static_cast<QWidget&>(memo_).inputMethodQuery(Qt::ImSurroundingText).toString(), QString::fromUtf8("ab\xC5\xBC"));
  // The two bytes \xC5\xBC are one character in Qt's text, so the caret is at 3, not 4.
  EXPECT_EQ(static_cast<QWidget&>(memo_).inputMethodQuery(Qt::ImCursorPosition).toInt(), 3);
  EXPECT_TRUE(static_cast<QWidget&>(memo_).inputMethodQuery(Qt::ImEnabled).toBool());
}

TEST_F(MemoTest, AssistiveTechnologySeesAndEditsTheText) {
  memo_.SetText("first\nsecond");
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&memo_);
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->role(), QAccessible::EditableText);
  QAccessibleTextInterface* text = accessible->textInterface();
  ASSERT_NE(text, nullptr);
  // The line break counts as a character: 5 + 1 + 6 = 12. Offsets run through the whole text and
  // the end is exclusive, so 3 to 8 is "st\nse" and 6 to 12 is "second".
  EXPECT_EQ(text->characterCount(), 12);
  EXPECT_EQ(text->text(3, 8), "st\nse");
  text->setSelection(0, 6, 12);
  EXPECT_EQ(memo_.SelectedText(), "second");
  int start = 0, end = 0;
  text->selection(0, &start, &end);
  EXPECT_EQ(start, 6);
  EXPECT_EQ(end, 12);
  accessible->editableTextInterface()->replaceText(0, 5, QStringLiteral("1st"));
  EXPECT_EQ(memo_.Text(), "1st\nsecond");
}

TEST_F(MemoTest, MiddleClickPastesThePrimarySelection) {
  QClipboard* clipboard = QApplication::clipboard();
  if (!clipboard->supportsSelection()) GTEST_SKIP() << "this platform has no primary selection";
  memo_.SetText("take this");
  Key(Qt::Key_End, Qt::ShiftModifier);
  EXPECT_EQ(clipboard->text(QClipboard::Selection), "take this");
  // Drops the selection in the box; the primary selection must still hold the text for the click.
  Key(Qt::Key_End);
  // Column 4 is just after "take", so the paste goes between it and " this", at the point clicked
  // and not at the caret.
  QTest::mouseClick(memo_.viewport(), Qt::MiddleButton, Qt::NoModifier, memo_.CaretRect({0, 4}).center());
  EXPECT_EQ(memo_.Text(), "taketake this this");
}

}  // namespace
