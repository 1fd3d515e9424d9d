#include "app/PositionBox.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>

TPositionBox::TPositionBox(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  setCompleter(nullptr);
  // The box keeps its own selection: the combo box's own commit of the
  // edit's text when the focus leaves would raise a change the user never
  // made, regenerating over whatever was typed in the text boxes.
  disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
  // The wheel gives no focus: it changes the position only when the box has
  // the focus already.
  setFocusPolicy(Qt::StrongFocus);
  // Keys reach the box itself while it has the focus, and its edit when the
  // edit was clicked into; both pass through the filter.
  installEventFilter(this);
  lineEdit()->installEventFilter(this);
  connect(this, &QComboBox::activated, this, [this](int index) {
    item_index_ = index;
    setEditText(itemText(index));
    emit Changed();
  });
  connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
    item_index_ = ExactEntry(text);
    emit Changed();
  });
}

int TPositionBox::ExactEntry(const QString& text) const {
  for (int i = 0; i < count(); ++i) {
    if (itemText(i).compare(text, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

int TPositionBox::Step(int key) const {
  const int last = count() - 1;
  switch (key) {
    case Qt::Key_Up: return item_index_ < 0 ? 0 : std::max(0, item_index_ - 1);
    case Qt::Key_Down: return item_index_ < 0 ? 0 : std::min(last, item_index_ + 1);
    case Qt::Key_PageUp: return 0;
    case Qt::Key_PageDown: return last;
    default: return -1;
  }
}

void TPositionBox::SetItemIndex(int index) {
  const QSignalBlocker quiet(this);
  SelectEntry(index);
}

void TPositionBox::SelectEntry(int index) {
  if (index < 0) return;
  const bool changed = index != item_index_;
  item_index_ = index;
  {
    const QSignalBlocker quiet(this);
    setCurrentIndex(index);
  }
  setEditText(itemText(index));
  if (changed) emit Changed();
}

bool TPositionBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched != lineEdit() && watched != this) return QComboBox::eventFilter(watched, event);
  if (event->type() == QEvent::Wheel) {
    // Only a box the user is working in: a wheel turned to scroll past it
    // must not change the position and make the lines anew.
    if (!hasFocus()) {
      event->ignore();
      return true;
    }
    const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
    if (delta != 0) SelectEntry(Step(delta < 0 ? Qt::Key_Down : Qt::Key_Up));
    return true;
  }
  if (event->type() != QEvent::KeyPress) return QComboBox::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (Step(key->key()) >= 0 && !(key->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
    SelectEntry(Step(key->key()));
    return true;
  }
  if (key->key() == Qt::Key_Backspace) {
    Backspace();
    return true;
  }
  const QString text = key->text();
  const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  if (plain && text.size() == 1 && text[0].isPrint() && TypeCharacter(text)) return true;
  return QComboBox::eventFilter(watched, event);
}

// Completes to the first entry that the typed text begins; false when none
// does, so that the character goes in as in any edit box.
bool TPositionBox::TypeCharacter(const QString& character) {
  QLineEdit* edit = lineEdit();
  const QString before = edit->hasSelectedText() ? edit->text().left(edit->selectionStart()) : edit->text();
  const QString typed = before + character;
  for (int i = 0; i < count(); ++i) {
    const QString entry = itemText(i);
    if (!entry.startsWith(typed, Qt::CaseInsensitive)) continue;
    const bool changed = item_index_ != i;
    item_index_ = i;
    edit->setText(typed + entry.mid(typed.size()));
    edit->setSelection(static_cast<int>(typed.size()), static_cast<int>(entry.size() - typed.size()));
    if (changed) emit Changed();
    return true;
  }
  return false;
}

void TPositionBox::Backspace() {
  QLineEdit* edit = lineEdit();
  QString text = edit->text();
  int caret = edit->cursorPosition();
  if (edit->hasSelectedText()) {
    caret = edit->selectionStart();
    text.remove(caret, edit->selectedText().size());
  } else if (caret > 0) {
    text.remove(--caret, 1);
  }
  edit->setText(text);
  edit->setCursorPosition(caret);
  item_index_ = -1;
  emit Changed();
}
