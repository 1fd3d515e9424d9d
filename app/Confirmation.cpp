/*
 * Builds a modal-style question from a single string: the part before the first empty line becomes
 * a label, the rest a read-only scrolling list. The constructor sizes that list from its text and
 * the screen, then adds the backup box and the buttons. The caller learns of OK or Cancel through
 * QDialog's result and of the backup choice through KeepOriginals.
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
  // Only the first empty line splits the text: "Append?\n\nA\nB" gives the question "Append?" and
  // the list lines "A" and "B". With no empty line, the whole text is the question.
  const qsizetype gap = text.indexOf(QStringLiteral("\n\n"));
  auto* question = new QLabel(gap < 0 ? text : text.left(gap), this);
  question->setWordWrap(true);
  List = new QPlainTextEdit(gap < 0 ? QString() : text.mid(gap + 2), this);
  List->setReadOnly(true);
  // Each film's line wraps: what it keeps and its backup stay in view.
  List->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  List->setAccessibleName(tr("Films"));
  const QScreen* screen = parent != nullptr && parent->screen() != nullptr ? parent->screen()
                                                                           : QGuiApplication::primaryScreen();
  const QRect room = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  const QFontMetrics metrics = List->fontMetrics();
  const QStringList lines = List->toPlainText().split(QLatin1Char('\n'));
  int widest = 0;
  for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
  constexpr int kMargins = 40;  // the frame, the document's margins and a scroll bar
  // The inner max keeps the upper bound from falling below 360, which std::clamp requires. On a
  // screen 400 pixels wide, three quarters is 300, so both bounds are 360.
  const int width = std::clamp(widest + kMargins, 360, std::max(360, std::min(room.width() * 3 / 4, 720)));
  List->setMinimumWidth(width);
  // As tall as its lines wrapped at that width, up to half the screen: the
  // buttons stay on it.
  int rows = 1;
  for (const QString& line : lines) {
    // Rounds up to whole wrapped rows, and an empty line still counts as one. At width 360 there
    // are 320 usable pixels, so a line of 700 takes (700 + 319) / 320 = 3 rows.
    rows += std::max(1, (metrics.horizontalAdvance(line) + width - kMargins - 1) / (width - kMargins));
  }
  List->setFixedHeight(std::min(room.height() / 2, rows * metrics.lineSpacing() + 2 * List->frameWidth() + 8));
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

// Reads a child widget, so ask while the dialog still exists.
bool TConfirmation::KeepOriginals() const { return Backup->isChecked(); }
