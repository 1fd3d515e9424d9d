// The position box: an editable drop-down list whose selection index and
// change notification behave as the window's users know them:
// - picking an entry selects it and shows its text;
// - typing a character that, after the text before the highlight, begins an
//   entry (letters compared without regard to case) selects the first such
//   entry and shows the typed letters followed by the entry's highlighted
//   rest; the character is consumed;
// - Backspace deletes the highlight or the character before the caret and
//   leaves no entry selected;
// - any other edit changes the text as in an edit box and selects the entry
//   whose text it now is, if any;
// - the arrow keys, Page Up, Page Down and the wheel (only while the box has
//   the focus) step from
//   the entry selected, or onto the first entry when none is (as at start,
//   when the box shows "Left" without selecting it).
// Changed() is raised once per such user action (by a completion only when
// it changes the selection).
#pragma once

#include <QComboBox>

class TPositionBox : public QComboBox {
  Q_OBJECT

 public:
  explicit TPositionBox(QWidget* parent = nullptr);

  // -1 when no entry is selected, as at start whatever the box shows.
  int ItemIndex() const { return item_index_; }
  // Selects the entry (0 to 3) and shows its text, as the program's own
  // choice: Changed() is not raised.
  void SetItemIndex(int index);

 signals:
  void Changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool TypeCharacter(const QString& character);
  // The entry the key or wheel goes to from the selection; -1 for none.
  int Step(int key) const;
  void SelectEntry(int index);
  void Backspace();
  int ExactEntry(const QString& text) const;

  int item_index_ = -1;
};
