// The question asked before films are appended to: what each will get, in
// a list that scrolls however many films there are, and whether to keep
// each as it was.
#pragma once

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;

class TConfirmation : public QDialog {
  Q_OBJECT

 public:
  // text: the question, an empty line, then a line for each film.
  TConfirmation(const QString& caption, const QString& text, QWidget* parent);

  bool KeepOriginals() const;

  QPlainTextEdit* List = nullptr;
  QCheckBox* Backup = nullptr;
};
