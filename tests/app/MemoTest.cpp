#include "app/Memo.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class MemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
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
  Key(Qt::Key_Backspace);
  Key(Qt::Key_Backspace);
  EXPECT_EQ(memo_.Text(), "abcX\ndef");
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
  Key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(memo_.Text(), "");
  QApplication::clipboard()->setText("pasted\r\nlines");
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(memo_.Text(), "pasted\nlines");
}

TEST_F(MemoTest, ReachesTheEndOfAVeryLongLine) {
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
    for (int x = 0; x < shot.width(); ++x) ink += shot.pixel(x, y) != background;
  }
  EXPECT_GT(ink, 100) << "characters are drawn at the far end";
}

}  // namespace
