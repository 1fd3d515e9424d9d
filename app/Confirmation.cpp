/*
 * Splits one text into a question and a list, sets them above a check box and two buttons, and
 * sizes the list to its content within the screen. Ok and Cancel end the dialog as accepted or
 * rejected, and KeepOriginals reads the check box as the user left it.
 */
#include "app/Confirmation.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

TConfirmation::TConfirmation(const QString& caption, const QString& text, QWidget* parent) : QDialog(parent) {
  setWindowTitle(caption);
  // Without an empty line indexOf gives -1: the whole text is then the question and the list stays
  // empty.
  const qsizetype gap = text.indexOf(QStringLiteral("\n\n"));
  auto* question = new QLabel(gap < 0 ? text : text.left(gap), this);
  question->setWordWrap(true);
  List = new QPlainTextEdit(gap < 0 ? QString() : text.mid(gap + 2), this);
  List->setReadOnly(true);
  List->setLineWrapMode(QPlainTextEdit::NoWrap);
  List->setAccessibleName(tr("Films"));
  // As tall as its lines, up to half the screen: the buttons stay on it.
  const QScreen* screen = parent != nullptr && parent->screen() != nullptr ? parent->screen()
                                                                           : QGuiApplication::primaryScreen();
  const int most = screen != nullptr ? screen->availableGeometry().height() / 2 : 384;
  const int lines = static_cast<int>(List->document()->blockCount());
  const int line_height = List->fontMetrics().lineSpacing();
  // One spare line and 8 pixels are added: 3 lines of 16 pixels with a frame of 1 give 4 * 16 + 2
  // + 8 = 74.
  List->setFixedHeight(std::min(most, (lines + 1) * line_height + 2 * List->frameWidth() + 8));
  int widest = 0;
  for (const QString& line : List->toPlainText().split(QLatin1Char('\n'))) {
    widest = std::max(widest, List->fontMetrics().horizontalAdvance(line));
  }
  const int widest_room = screen != nullptr ? screen->availableGeometry().width() * 3 / 4 : 800;
  // The screen's limit is applied last, so on a narrow screen it wins over the minimum of 360.
  List->setMinimumWidth(std::min(std::max(widest + 40, 360), widest_room));
  Backup = new QCheckBox(tr("&Keep each file as it was, as FILE~"), this);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* icon = new QLabel(this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  auto* top = new QHBoxLayout;
  top->addWidget(icon, 0, Qt::AlignTop);
  top->addWidget(question, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(List);
  layout->addWidget(Backup);
  layout->addWidget(buttons);
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
}

bool TConfirmation::KeepOriginals() const { return Backup->isChecked(); }
