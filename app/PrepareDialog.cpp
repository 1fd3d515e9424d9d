/*
 * Lets the user choose how a picture becomes an avatar and previews the choice. A changed control
 * runs OptionsChanged, which has Make work on another thread; the watcher's signals bring its
 * results to Show on the dialog's thread, and Finished starts another job if something changed
 * meanwhile. Only one job runs at a time, so the scaled_ cache needs no lock. Without fitting, a
 * quick result comes first and the exact one replaces it. Result returns the shown avatar if it is
 * exact and matches the controls, and otherwise prepares one itself.
 */
#include "app/PrepareDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPromise>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "app/Banner.h"
#include "app/CoreTexts.h"
#include "app/Settings.h"
#include "avatar/LineEncoding.h"
#include "platform/Exception.h"
#include "platform/Paths.h"
#include "workflow/Values.h"

// Leaves the quantizing option out: Make sets that for each pass, and TMade records the pass in
// exact. A quick and an exact result for the same controls therefore compare equal here.
bool TPrepareDialog::TRequest::operator==(const TRequest& other) const {
  return options.height == other.options.height && options.max_width == other.options.max_width &&
         options.colours == other.options.colours && options.dither == other.options.dither &&
         options.background == other.options.background && fit == other.fit;
}

TPrepareDialog::TPrepareDialog(TRgbaPicture source, const std::string& name, const TLineText& text,
                               QWidget* parent)
    : QDialog(parent), source_(std::move(source)), name_(name), text_(text) {
  setWindowTitle(tr("Prepare the avatar: %1").arg(QString::fromStdString(std::string(ExtractFileName(name)))));
  Preview = new QLabel(this);
  Preview->setAlignment(Qt::AlignCenter);
  Preview->setMinimumSize(320, 120);
  Preview->setAutoFillBackground(true);
  QPalette black = Preview->palette();
  black.setColor(QPalette::Window, Qt::black);
  Preview->setPalette(black);

  Height = new QSpinBox(this);
  Height->setRange(1, kMaxAvatarHeight);
  Height->setValue(TPrepareOptions().height);
  // The unit follows the number's plural form: 1 piksel, 2 piksele, 5 pikseli.
  const auto unit = [this](int value) {
    Height->setSuffix(tr(" pixels", "the height's unit, after the number", value));
  };
  connect(Height, &QSpinBox::valueChanged, this, unit);
  // The value was set before the connection was made, so the first suffix has to be put in by
  // hand.
  unit(Height->value());
  Colours = new QComboBox(this);
  Colours->addItem(tr("256 (8 bits per pixel)"), 256);
  Colours->addItem(tr("16 (4 bits per pixel)"), 16);
  Dither = new QCheckBox(tr("&Dithering"), this);
  Dither->setChecked(true);
  KeyColour = new QLineEdit(this);
  KeyColour->setPlaceholderText(tr("automatic: a colour the picture lacks"));
  Fit = new QCheckBox(tr("&Fit for players: the largest height up to this one whose lines they keep whole"), this);
  Readout = new QLabel(this);
  Readout->setWordWrap(true);
  Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

  auto* form = new QFormLayout;
  form->addRow(tr("&Height:"), Height);
  form->addRow(QString(), Fit);
  form->addRow(tr("&Colours:"), Colours);
  form->addRow(QString(), Dither);
  form->addRow(tr("&Key colour:"), KeyColour);
  // Said where the user looks, not only on hover: OK waits for a colour.
  KeyColourMessage = new QLabel(this);
  KeyColourMessage->setWordWrap(true);
  QPalette warning = KeyColourMessage->palette();
  warning.setColor(QPalette::WindowText, QColor(170, 60, 0));
  KeyColourMessage->setPalette(warning);
  KeyColourMessage->hide();
  form->addRow(QString(), KeyColourMessage);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Preview, 1);
  layout->addLayout(form);
  layout->addWidget(Readout);
  layout->addWidget(Buttons);

  // As the user left them last time.
  QSettings& settings = Settings();
  // The saved values are restored before the controls are connected to OptionsChanged, so they
  // start no jobs of their own. The call at the end of the constructor starts one job for them
  // all.
  Height->setValue(settings.value(QStringLiteral("prepare/height"), Height->value()).toInt());
  // findData gives -1 for a saved number that is not in the list; max turns that into entry 0, the
  // 256 colours.
  Colours->setCurrentIndex(std::max(0, Colours->findData(settings.value(QStringLiteral("prepare/colours"), 256))));
  Dither->setChecked(settings.value(QStringLiteral("prepare/dither"), true).toBool());
  KeyColour->setText(settings.value(QStringLiteral("prepare/key_colour")).toString());
  Fit->setChecked(settings.value(QStringLiteral("prepare/fit"), false).toBool());
  ShowKeyColourMessage();

  // Tab goes as the fields stand on the screen.
  setTabOrder(Height, Fit);
  setTabOrder(Fit, Colours);
  setTabOrder(Colours, Dither);
  setTabOrder(Dither, KeyColour);
  setTabOrder(KeyColour, Buttons);

  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(Height, &QSpinBox::valueChanged, this, &TPrepareDialog::OptionsChanged);
  connect(Colours, &QComboBox::currentIndexChanged, this, &TPrepareDialog::OptionsChanged);
  connect(Dither, &QCheckBox::toggled, this, &TPrepareDialog::OptionsChanged);
  connect(Fit, &QCheckBox::toggled, this, &TPrepareDialog::OptionsChanged);
  connect(KeyColour, &QLineEdit::textChanged, this, [this] {
    const bool valid = KeyColourValid();
    KeyColour->setStyleSheet(valid ? QString() : QStringLiteral("QLineEdit { border: 1px solid rgb(214, 126, 0); }"));
    ShowKeyColourMessage();
    GrowToFit();
    // A valid colour alone is not enough: the last result shown must also hold an avatar. Show
    // applies the same two conditions when a result arrives.
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(valid && shown_ && shown_->prepared);
    OptionsChanged();
  });
  connect(&worker_, &QFutureWatcher<TMade>::resultReadyAt, this, &TPrepareDialog::ResultReady);
  connect(&worker_, &QFutureWatcher<TMade>::finished, this, &TPrepareDialog::Finished);
  OptionsChanged();
}

TPrepareDialog::~TPrepareDialog() {
  // The job uses this dialog's members through the captured this, so they must outlive it.
  // Finished may not have run by then, in which case the busy cursor is still set and is taken off
  // here.
  worker_.waitForFinished();
  if (busy_) QApplication::restoreOverrideCursor();
}

TPrepareOptions TPrepareDialog::Options() const {
  // The key colour is checked as it is typed (OK waits for one the rules
  // take); until then the picture's own key is previewed.
  const TPrepareValues values = ReadPrepareValues(std::to_string(Height->value()), Colours->currentData().toInt(),
                                                  Dither->isChecked(), KeyColourValid() ? KeyColour->text().toStdString() : "");
  // If the values are refused, the default options stand in, so callers get a usable set in either
  // case.
  return values.options.value_or(TPrepareOptions{});
}

bool TPrepareDialog::FitForPlayers() const { return Fit->isChecked(); }

void TPrepareDialog::Remember() const {
  QSettings& settings = Settings();
  settings.setValue(QStringLiteral("prepare/height"), Height->value());
  // Stores the item's number, 256 or 16, and not its place in the list, because the constructor
  // looks it up with findData.
  settings.setValue(QStringLiteral("prepare/colours"), Colours->currentData());
  settings.setValue(QStringLiteral("prepare/dither"), Dither->isChecked());
  settings.setValue(QStringLiteral("prepare/key_colour"), KeyColour->text());
  settings.setValue(QStringLiteral("prepare/fit"), Fit->isChecked());
}

bool TPrepareDialog::KeyColourValid() const { return KeyColourProblem(KeyColour->text().toStdString()).Empty(); }

void TPrepareDialog::ShowKeyColourMessage() {
  const TText problem = KeyColourProblem(KeyColour->text().toStdString());
  KeyColourMessage->setText(Translated(problem));
  KeyColourMessage->setVisible(!problem.Empty());
}

TPrepareDialog::TRequest TPrepareDialog::Current() const { return {Options(), FitForPlayers()}; }

// True for a quick result too, as long as it was made for what the controls say now.
// PreviewIsCurrent further asks for the exact pass and an idle worker.
bool TPrepareDialog::PreviewFollows() const { return shown_ && shown_->request == Current(); }

bool TPrepareDialog::PreviewIsCurrent() const { return PreviewFollows() && shown_->exact && !worker_.isRunning(); }

// On the worker thread: touches nothing of the dialog but what it was given.
TPrepareDialog::TMade TPrepareDialog::Make(const TRequest& request, TQuantizing quantizing) const {
  // The request is kept as asked, so it can later be compared with Current(). The height starts as
  // the requested one and changes only when fitting picks another.
  TMade made{request, quantizing == TQuantizing::kBest, std::nullopt, request.options.height, {}, QString()};
  try {
    if (quantizing == TQuantizing::kQuick) {
      TPrepareOptions quick = request.options;
      quick.quantizing = quantizing;
      made.prepared = PrepareAvatar(ScaledSource(quick), quick);
    } else if (request.fit) {
      // Fitting gets the full source, not the scaled copy, since the final height is not known
      // until it returns.
      TFitted fitted = PrepareToFit(source_, request.options, kFrameLineKept, text_, name_);
      made.height = fitted.height;
      made.prepared = std::move(fitted.prepared);
    } else {
      made.prepared = PrepareAvatar(ScaledSource(request.options), request.options);
    }
    made.measure = MeasureLines(made.prepared->bitmap, text_);
  } catch (...) {
    // MeasureLines can throw after the avatar has been made, so the avatar is dropped: a result
    // with an error holds none. Catching everything here turns a failure into text for Show or
    // Result.
    made.prepared.reset();
    made.error = Translated(CurrentExceptionText());
  }
  return made;
}

// The avatar of the picture at its avatar's size is the avatar of the
// picture: that size scales to itself.
const TRgbaPicture& TPrepareDialog::ScaledSource(const TPrepareOptions& options) const {
  const TAvatarSize size = AvatarSize(source_.width, source_.height, options);
  // Scaling is repeated only when the avatar's size changes. The exact pass reuses what the quick
  // pass scaled, and so does a later change of colours or dithering. The reference returned is
  // good until a call with another size replaces the copy.
  if (!scaled_ || scaled_->width != size.width || scaled_->height != size.height) {
    scaled_ = ScaledToAvatar(source_, options);
  }
  return *scaled_;
}

// A message shown takes room of its own: the dialog grows for it, rather
// than crowd its lines into one.
void TPrepareDialog::GrowToFit() {
  QLayout* rows = layout();
  // Brings the layout up to date with the message just shown or hidden before it is measured.
  // Wrapped labels make the height depend on the width, so the present width is used where the
  // layout supports that. The dialog only grows here and keeps its size when the message goes.
  rows->activate();
  const int needed = rows->hasHeightForWidth() ? rows->totalHeightForWidth(width()) : sizeHint().height();
  if (needed > height()) resize(width(), needed);
}

void TPrepareDialog::OptionsChanged() {
  if (worker_.isRunning()) {
    // Changes made during a job collapse into one: heights 40, 41 and 42 set while it runs lead to
    // a single new job, for 42, started by Finished.
    pending_ = true;
    return;
  }
  pending_ = false;
  // Override cursors stack, so one is pushed only when going from idle to busy. A follow-up job
  // finds busy_ set and keeps the cursor already there.
  if (!busy_) QApplication::setOverrideCursor(Qt::BusyCursor);
  busy_ = true;
  // Current() is evaluated here, on the dialog's thread, as the lambda is created, so the worker
  // reads no widgets.
  worker_.setFuture(QtConcurrent::run([this, request = Current()](QPromise<TMade>& promise) {
    // Fitting tries the quick quantiser itself; its first answer is the exact one.
    if (!request.fit) promise.addResult(Make(request, TQuantizing::kQuick));
    promise.addResult(Make(request, TQuantizing::kBest));
  }));
}

void TPrepareDialog::ResultReady(int index) {
  // A newer change is waiting: its own answer comes soon.
  if (!pending_) Show(worker_.resultAt(index));
}

void TPrepareDialog::Finished() {
  // Starting the waiting job leaves busy_ and the cursor as they are; they are reset only when
  // nothing more is to be done.
  if (pending_) {
    OptionsChanged();
    return;
  }
  busy_ = false;
  QApplication::restoreOverrideCursor();
  if (PreviewIsCurrent()) emit PreviewShown();
}

void TPrepareDialog::Show(const TMade& made) {
  // Stored even when preparing failed, since shown_ also tells which request the message in the
  // readout answers.
  shown_ = made;
  Buttons->button(QDialogButtonBox::Ok)->setEnabled(made.prepared.has_value() && KeyColourValid());
  if (!made.prepared) {
    shown_image_ = QImage();
    FitPreview();
    Readout->setText(made.error);
    return;
  }
  // The result is const, so the transparent mark is set on a copy. AvatarImage needs the mark to
  // make the key colour's pixels see-through.
  TBitmap avatar = made.prepared->bitmap;
  avatar.SetTransparent(true);  // as every avatar the window holds
  shown_image_ = AvatarImage(avatar);
  FitPreview();
  const size_t longest = made.measure.Longest();
  QString readout = tr("%1 x %2 pixels, %3 colours; archive %4 bytes; longest line %5 characters")
                        .arg(avatar.Width())
                        .arg(avatar.Height())
                        .arg(made.prepared->colours)
                        .arg(made.measure.archive_bytes)
                        .arg(longest);
  // A line of exactly kFrameLineKept characters still counts as kept whole.
  const bool too_long = longest > kFrameLineKept;
  readout += too_long ? tr(", more than the %1 a common player keeps").arg(kFrameLineKept)
                      : tr(", within the %1 a common player keeps").arg(kFrameLineKept);
  // Lines a player cuts are a warning, marked as the window marks them.
  QPalette colours = palette();
  if (too_long) colours.setColor(QPalette::WindowText, QColor(160, 82, 0));
  // The palette starts from the dialog's own, so a good result also clears the warning colour left
  // by an earlier one.
  Readout->setPalette(colours);
  if (made.request.fit) readout += tr(" (height chosen: %1)").arg(made.height);
  Readout->setText(readout + QLatin1Char('.'));
}

void TPrepareDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FitPreview();
}

// Small avatars by whole multiples, so that each pixel stays a square
// block; larger ones shrunk to fit; never smoothed, so that what shows is
// the avatar's own pixels.
void TPrepareDialog::FitPreview() {
  if (shown_image_.isNull()) {
    Preview->setPixmap(QPixmap());
    return;
  }
  const QSize area = Preview->contentsRect().size();
  const QSize size = shown_image_.size();
  QSize fitted = size.scaled(area, Qt::KeepAspectRatio);
  if (size.width() <= area.width() && size.height() <= area.height()) {
    // The smaller of the two ratios fits both ways: an avatar of 60 x 50 in an area of 320 x 120
    // allows 5 and 2, so it is shown doubled, at 120 x 100.
    const int times = std::max(1, std::min(area.width() / size.width(), area.height() / size.height()));
    fitted = size * times;
  }
  // A very flat picture can shrink to nothing: 2000 x 2 fitted into 320 x 120 comes to 320 x 0,
  // which is raised to 320 x 1. The proportions are already settled in fitted, so the scaling
  // itself ignores them.
  Preview->setPixmap(QPixmap::fromImage(
      shown_image_.scaled(fitted.expandedTo(QSize(1, 1)), Qt::IgnoreAspectRatio, Qt::FastTransformation)));
}

TPrepared TPrepareDialog::Result() {
  // Make writes scaled_, so it must not run here while the worker is in it. Waiting does not
  // deliver the watcher's signals: a result that finishes during the wait is not yet in shown_,
  // and the avatar is then made again below.
  worker_.waitForFinished();
  if (shown_ && shown_->exact && shown_->request == Current() && shown_->prepared) return *shown_->prepared;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TMade made = Make(Current(), TQuantizing::kBest);
  QApplication::restoreOverrideCursor();
  // Failure reaches the caller as an exception carrying the message the readout would show.
  if (!made.prepared) throw Exception(made.error.toStdString());
  return std::move(*made.prepared);
}
