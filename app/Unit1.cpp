#include "app/Unit1.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QSplitter>

#include <limits>

#include "app/Banner.h"
#include "app/Confirmation.h"
#include "app/CoreTexts.h"
#include "app/Image.h"
#include "app/Memo.h"
#include "app/PositionBox.h"
#include "app/PrepareDialog.h"
#include "app/Settings.h"
#include "avatar/AssOverlay.h"
#include "avatar/AssScript.h"
#include "avatar/LineMeasure.h"
#include "avatar/OverlayReader.h"
#include "avatar/Position.h"
#include "avatar/Regeneration.h"
#include "avatar/SubtitleAppend.h"
#include "avatar/SubtitleDecode.h"
#include "platform/Exception.h"
#include "platform/Paths.h"
#include "platform/WorkingDirectory.h"
#include "port/FreshMemory.h"
#include "workflow/AppendWords.h"
#include "workflow/AvatarPicture.h"
#include "workflow/FilmAvatar.h"
#include "workflow/Names.h"
#include "workflow/Values.h"

TForm1* Form1 = nullptr;

namespace {

class TLocaleSizes : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;
  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (files == nullptr || index.column() != 1 || role != Qt::DisplayRole) {
      return QSortFilterProxyModel::data(index, role);
    }
    const QModelIndex file = mapToSource(index);
    if (files->isDir(file)) return QSortFilterProxyModel::data(index, role);
    return QLocale().formattedDataSize(files->size(file));
  }
};

// A block's lines go into its text box in one piece: filling a text box line
// by line costs far more than setting its lines once.
class TMemoLines : public TLineSink {
 public:
  explicit TMemoLines(TMemo* memo) : memo_(memo) {}
  void Clear() override {
    memo_->Clear();
    lines_.clear();
    open_ = false;
  }
  // Each line is made at its full length at once, its pages populated in
  // one go: a line of a large picture has millions of digits.
  void BeginLine(size_t length) override {
    lines_.emplace_back();
    lines_.back().reserve(length);
    port::PopulatePages(lines_.back().data(), length);
    open_ = true;
  }
  void Append(std::string_view piece) override {
    if (!open_) lines_.emplace_back();
    open_ = true;
    lines_.back().append(piece);
  }
  void EndLine() override {
    if (!open_) lines_.emplace_back();
    open_ = false;
  }
  void Show() {
    if (!lines_.empty()) memo_->SetLines(std::move(lines_));
  }

 private:
  TMemo* memo_;
  std::vector<std::string> lines_;
  bool open_ = false;
};

// The busy cursor, while work that may take more than a moment runs.
class TBusy {
 public:
  TBusy() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TBusy() { QApplication::restoreOverrideCursor(); }
  TBusy(const TBusy&) = delete;
  TBusy& operator=(const TBusy&) = delete;
};

std::vector<std::string> LinesOf(const TMemo* memo) {
  std::vector<std::string> lines;
  for (int i = 0; i < memo->LineCount(); ++i) lines.push_back(memo->Buffer().Line(i).text);
  return lines;
}

// The designed window: its outer frame's place and size on the screen.
constexpr QPoint kDesignedPlace(619, 624);
constexpr QSize kDesignedOuterSize(551, 494);

// Of what is worth a word but is not a failure.
constexpr QColor kNoticeColour(160, 82, 0);
const QString kMarkedField = QStringLiteral("QLineEdit, QSpinBox { border: 1px solid rgb(214, 126, 0); }");
// The most the overlay height box takes as typed: far above the core's
// limit, which is then said.
constexpr int kTypedOverlayHeightMost = 99'999'999;

void Mark(QLineEdit* edit, const QString& why) {
  edit->setToolTip(why);
  edit->setStyleSheet(why.isEmpty() ? QString() : kMarkedField);
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  OpenPictureDialog = ChoosePictureFile;
  OpenSubtitleDialog = ChooseSubtitleFiles;
  ShowReport = [this](const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, this);
    box.exec();
  };
  ShowNotice = [this](const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Ok, this);
    box.exec();
  };
  PreparePicture = [this](const TRgbaPicture& picture, const std::string& name,
                          QWidget* parent) -> std::optional<TPrepared> {
    TPrepareDialog dialog(picture, name, LineText(), parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    dialog.Remember();
    return dialog.Result();
  };
  ConfirmAppend = [this](const QString& caption, const QString& text) -> std::optional<TBackup> {
    TConfirmation confirmation(caption, text, this);
    if (confirmation.exec() != QDialog::Accepted) return std::nullopt;
    return confirmation.KeepOriginals() ? TBackup::kKeepOriginal : TBackup::kNone;
  };
  AskRemake = [this](const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Cancel, this);
    QPushButton* remake = box.addButton(tr("&Make the lines anew"), QMessageBox::AcceptRole);
    box.setDefaultButton(QMessageBox::Cancel);
    box.exec();
    return box.clickedButton() == remake;
  };

  ProgressFor = [this](const QString& what) -> TProgress {
    auto dialog = std::make_shared<QProgressDialog>(what, tr("Cancel"), 0, 1000, this);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumDuration(500);
    dialog->setAutoClose(false);
    dialog->setValue(0);
    // Escape rejects the dialog without cancelling it: it cancels as the
    // button does, and the dialog goes.
    connect(dialog.get(), &QDialog::rejected, dialog.get(), &QProgressDialog::cancel);
    return [dialog](uint64_t done, uint64_t total) {
      if (dialog->wasCanceled()) return false;
      // Told often (every 1024 bytes compressed): only a change is drawn.
      const int permille = total == 0 ? 1000 : static_cast<int>(std::min<uint64_t>(done, total) * 1000 / total);
      if (permille != dialog->value()) dialog->setValue(permille);
      return !dialog->wasCanceled();
    };
  };

  setupUi(this);
  // Where the user left it last time, else the designed place, where the
  // whole window fits in the screen; else as near to it as fits. The
  // system does not place the window.
  const QVariant left_at = Settings().value(QStringLiteral("window/place"));
  const QPoint place = left_at.canConvert<QPoint>() && !left_at.isNull() ? left_at.toPoint() : kDesignedPlace;
  const QScreen* screen = QGuiApplication::screenAt(place);
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  move(screen != nullptr ? PlaceWindow(place, kDesignedOuterSize, screen->availableGeometry()) : place);
  // Labels are drawn beneath the boxes and buttons, as in the designed
  // window: where a label's place overlaps a box, the box hides the label's
  // edge, never the label a line of the box.
  for (QLabel* label : {Label1, Label2, Label3, Label4, Label5, Label6, OverlayLabel, FromLabel, ToLabel, HeightLabel}) {
    label->adjustSize();
    label->lower();
  }
  // The edits carry whatever is typed, however long; they start with the
  // session's usual values.
  for (QLineEdit* edit : {Edit3, Edit4}) edit->setMaxLength(std::numeric_limits<int>::max());
  Edit3->setText(QString::fromStdString(session_.Frames()));
  Edit4->setText(QString::fromStdString(session_.Time()));
  setAcceptDrops(true);

  // Beside Label3, up to the boxes' right edge, in whatever room its text leaves.
  LongLinesNotice = new QLabel(this);
  const int notice_left = Label3->geometry().right() + 8;
  LongLinesNotice->setGeometry(notice_left, Label3->y(), Memo1->geometry().right() + 1 - notice_left, Label3->height());
  LongLinesNotice->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  LongLinesNotice->setToolTip(Translated(LongLinesReason()));
  LongLinesNotice->hide();

  auto* append = new QAction(tr("&Append to subtitle file..."), this);
  // Queued: the menu closes, and is deleted, before the append's dialogs and
  // long work run their own event loops. Run from within the menu's click,
  // they let the menu be deleted under its own handler.
  connect(append, &QAction::triggered, this, &TForm1::AppendToSubtitleFile, Qt::QueuedConnection);
  Memo1->AddContextAction(append);
  Memo2->AddContextAction(append);
  setPalette(QApplication::palette());
  Button1->setFocus();
  // Enter on the focused button presses it, as Space does.
  Button1->setAutoDefault(true);

  connect(Button1, &QPushButton::clicked, this, [this] { Guarded([this] { Button1Click(Button1); }); });
  connect(Poz, &TPositionBox::Changed, this, [this] {
    Guarded([this] {
      const TBusy busy;
      PozChange(Poz);
    });
  });
  // Values that are not what they look like are said beside the fields, in
  // the notice colour, and marked; the lines carry display values as typed.
  for (QLabel* notice : {DisplayNotice, OverlayNotice, LongLinesNotice}) {
    QPalette colours = notice->palette();
    colours.setColor(QPalette::WindowText, kNoticeColour);
    notice->setPalette(colours);
  }
  for (QLineEdit* edit : {Edit3, Edit4}) {
    connect(edit, &QLineEdit::editingFinished, this, [this] { Guarded([this] { EditFinished(); }); });
    connect(edit, &QLineEdit::textChanged, this, &TForm1::ShowDisplayNotice);
  }
  for (QLineEdit* edit : {OverlayFrom, OverlayTo, OverlayFade}) {
    connect(edit, &QLineEdit::textChanged, this, &TForm1::ShowOverlayNotice);
  }
  // A height above the core's limit can be typed, and is then said beside
  // the field in the core's words, and refused, as everywhere; the box does
  // not cut it short without a word.
  OverlayHeight->setMaximum(kTypedOverlayHeightMost);
  connect(OverlayHeight, &QSpinBox::valueChanged, this, &TForm1::ShowOverlayNotice);
  OverlayHeight->setSuffix(tr(" px", "the overlay's height unit"));
  OverlayHeight->setSpecialValueText(tr("automatic", "the overlay's height"));
  // The corners, as the core names them, in the window's language.
  for (const TCornerFacts& corner : kCorners) OverlayCorner->addItem(Translated(CornerEntry(corner.corner)));
  OverlayTraced->setText(Translated(ShapesWords(TOverlayShapes::kTraced)));
  Guarded([this] { FormCreate(this); });
}

TForm1::~TForm1() = default;

void TForm1::Guarded(const std::function<void()>& handler) {
  QString message;
  try {
    handler();
    return;
  } catch (...) {
    message = Translated(CurrentExceptionText());
  }
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  ShowReport(ApplicationTitle(QCoreApplication::applicationFilePath()), ReportText(message));
}

void TForm1::closeEvent(QCloseEvent* event) {
  Settings().setValue(QStringLiteral("window/place"), pos());
  QWidget::closeEvent(event);
}

void TForm1::showEvent(QShowEvent* event) {
  // Runs before the window becomes visible, once.
  if (!shown_) {
    shown_ = true;
    Guarded([this] { FormShow(this); });
  }
  QWidget::showEvent(event);
}

void TForm1::FormCreate(QObject*) {
  // The banner: Image2's size, all black, the font kept for every redraw.
  QImage banner(Image2->width(), Image2->height(), QImage::Format_RGB32);
  banner.fill(Qt::black);
  Image2->SetImage(std::move(banner));
  const QScreen* screen = QGuiApplication::primaryScreen();
  banner_font_ = BannerFont(screen != nullptr ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96);
}

void TForm1::FormShow(QObject*) { PozChange(nullptr); }

void TForm1::Button1Click(QObject*) {
  const std::optional<QString> file = OpenPictureDialog(this);
  if (!file) return;
  LoadPictureFile(*file);
}

bool TForm1::LoadPictureFile(const QString& file_name, TEmptyPicture empty) {
  const TBusy busy;
  const std::string path = file_name.toStdString();
  switch (KindOfName(path, IsReadablePictureName)) {
    case TNameKind::kFilm: return LoadFilmAvatar(path);
    case TNameKind::kPictureToPrepare: return LoadAnyPicture(path);
    case TNameKind::kPictureAsItIs: break;
  }
  TPicture loaded;
  try {
    loaded = LoadAvatarPicture(path);
  } catch (const EFOpenError&) {
    throw;  // names the file already
  } catch (const Exception& e) {
    throw Exception(Said("%1: %2", path, e.Text()));
  }
  TPicture previous = session_.Picture();
  TakePicture(std::move(loaded), path);
  if (!ShowTaken(std::move(previous), path)) return false;
  if (session_.Picture().Bitmap().Empty() && empty == TEmptyPicture::kSay) {
    ShowNotice(ApplicationTitle(QCoreApplication::applicationFilePath()), Translated(EmptyPictureLoaded(path)));
  }
  return true;
}

// The lines of a large picture take a while: their making shows progress,
// and cancelled, the picture held before comes back.
bool TForm1::ShowTaken(TPicture previous, const std::string& path) {
  const TProgress progress = ProgressFor(tr("Making the lines..."));
  Zip.OnProgress = [&](TObject*, int32_t position, int32_t total) {
    if (!progress(static_cast<uint32_t>(position), static_cast<uint32_t>(total))) throw ECancelled(path);
  };
  struct TQuiet {
    TZlibMultiple& zip;
    ~TQuiet() { zip.OnProgress = nullptr; }
  } quiet{Zip};
  try {
    PozChange(nullptr);
    return true;
  } catch (const ECancelled&) {
    Zip.OnProgress = nullptr;
    session_.HoldPicture(std::move(previous));
    avatar_image_.reset();
    PozChange(nullptr);
    return false;
  }
}

void TForm1::TakePicture(TPicture loaded, const std::string& path) {
  // Refused before it replaces the picture held, which every redraw shows.
  if (const TBitmap* bitmap = loaded.HeldBitmap()) CheckShowable(*bitmap, path);
  // The fields as they stood count as given before this picture.
  TakeFields();
  session_.HoldPicture(std::move(loaded));
  avatar_image_.reset();
}

void TForm1::CheckShowable(const TBitmap& bitmap, const std::string& path) {
  if (!CanShow(bitmap)) {
    throw EInvalidGraphic(tr("%1 is too large to show (%2 x %3 pixels)")
                              .arg(QString::fromStdString(path))
                              .arg(bitmap.Width())
                              .arg(bitmap.Height())
                              .toStdString());
  }
}

void TForm1::TakeBitmap(TBitmap bitmap, const std::string& path) { TakePicture(AvatarPicture(std::move(bitmap)), path); }

// A picture of any format Qt reads, made an avatar of as the user chooses in
// the preparation dialog; taken as if loaded from a BMP file.
bool TForm1::LoadAnyPicture(const std::string& path) {
  std::string library_messages;
  const TRgbaPicture picture = ReadSourcePicture(path, library_messages);
  const std::optional<TPrepared> prepared = PreparePicture(picture, path, this);
  if (!prepared) return false;
  TPicture previous = session_.Picture();
  TakeBitmap(prepared->bitmap, path);
  return ShowTaken(std::move(previous), path);
}

// The texts the blocks' first lines carry now.
TLineText TForm1::LineText() const {
  return {Edit3->text().toStdString(), Edit4->text().toStdString(), PositionCode(Poz->ItemIndex())};
}

// The avatar a film carries, read as tressling-cli decode reads it, with the
// position and the display frames or time of its first line.
bool TForm1::LoadFilmAvatar(const std::string& path) {
  TFilmAvatar film;
  try {
    film = ReadFilmAvatar(path, TInputKinds::kRegularOnly, ProgressFor(tr("Reading the film...")));
  } catch (const ECancelled&) {
    return false;  // nothing changes
  }
  CheckShowable(film.Picture(), path);
  TakeFields();
  session_.HoldFilmAvatar(film);
  avatar_image_.reset();
  if (PositionOfCode(film.Position())) ShowFields();
  PozChange(nullptr);
  return true;
}

void TForm1::TakeFields() {
  session_.SetPosition(PositionOfIndex(Poz->ItemIndex()));
  session_.SetFrames(Edit3->text().toStdString());
  session_.SetTime(Edit4->text().toStdString());
  session_.SetOverlayInterval(OverlayFrom->text().toStdString(), OverlayTo->text().toStdString());
  const int height = OverlayHeight->value();
  session_.SetOverlayHeight(height > 0 ? std::optional<int>(height) : std::nullopt);
  session_.SetOverlayFade(OverlayFade->text().toStdString());
  const int corner = OverlayCorner->currentIndex();
  session_.SetOverlayCorner(corner >= 0 && corner < static_cast<int>(kCorners.size()) ? kCorners[corner].corner
                                                                                      : TCorner::kNone);
  session_.SetOverlayShapes(OverlayTraced->isChecked() ? TOverlayShapes::kTraced : TOverlayShapes::kExact);
}

void TForm1::ShowFields() {
  Poz->SetItemIndex(FactsOf(session_.Position()).item_index);
  Edit3->setText(QString::fromStdString(session_.Frames()));
  Edit4->setText(QString::fromStdString(session_.Time()));
  OverlayFrom->setText(QString::fromStdString(session_.OverlayFrom()));
  OverlayTo->setText(QString::fromStdString(session_.OverlayTo()));
  OverlayHeight->setValue(session_.OverlayHeight().value_or(0));
  OverlayFade->setText(QString::fromStdString(session_.OverlayFade()));
  for (size_t i = 0; i < kCorners.size(); ++i) {
    if (kCorners[i].corner == session_.OverlayCorner()) OverlayCorner->setCurrentIndex(static_cast<int>(i));
  }
  OverlayTraced->setChecked(session_.OverlayShapes() == TOverlayShapes::kTraced);
}

void TForm1::EditFinished() {
  if (Edit3->text() == frames_used_ && Edit4->text() == time_used_) return;
  const TBusy busy;
  Utworz(PositionCode(Poz->ItemIndex()));
}

void TForm1::ShowDisplayNotice() {
  const QString frames = Translated(FramesNote(Edit3->text().toStdString()));
  const QString time = Translated(TimeNote(Edit4->text().toStdString()));
  Mark(Edit3, frames);
  Mark(Edit4, time);
  // The notice has two lines, the second beside the banner's label: one
  // note runs on over both, two notes take a line each (each whole on its
  // field's tooltip).
  const QFontMetrics metrics = DisplayNotice->fontMetrics();
  const int first_room = DisplayNotice->width();
  const int second_room = DisplayNotice->geometry().right() - Label5->geometry().right() - 8;
  const auto elided = [&](const QString& note, int room) { return metrics.elidedText(note, Qt::ElideRight, room); };
  const bool both = !frames.isEmpty() && !time.isEmpty();
  QString first = both ? frames : frames + time, second = both ? time : QString();
  if (!both && metrics.horizontalAdvance(first) > first_room) {
    // Broken between words, as much on the first line as fits.
    qsizetype cut = first.lastIndexOf(QLatin1Char(' '));
    while (cut > 0 && metrics.horizontalAdvance(first.left(cut)) > first_room) cut = first.lastIndexOf(QLatin1Char(' '), cut - 1);
    if (cut > 0) {
      second = first.mid(cut + 1);
      first = first.left(cut);
    }
  }
  DisplayNotice->setText(second.isEmpty() ? elided(first, first_room)
                                          : elided(first, first_room) + QLatin1Char('\n') + elided(second, second_room));
  DisplayNotice->setToolTip(both ? frames + QLatin1Char('\n') + time : frames + time);
}

TOverlayInterval TForm1::OverlayInterval() const {
  return ReadOverlayInterval(OverlayFrom->text().toStdString(), OverlayTo->text().toStdString());
}

QString TForm1::OverlayHeightNote() const {
  return Translated(OverlayHeightProblem(std::to_string(OverlayHeight->value())));
}

void TForm1::ShowOverlayNotice() {
  const TOverlayInterval::TFault fault = OverlayInterval().fault;
  const QString problem = Translated(OverlayIntervalProblem(fault)), height = OverlayHeightNote();
  const QString fade = Translated(OverlayFadeProblem(OverlayFade->text().toStdString()));
  // Its two lines show what they can hold, the whole on its tooltip: twice
  // its width, less what the wrap between words may leave at a line's end.
  const QString notice = !problem.isEmpty() ? problem : !height.isEmpty() ? height : fade;
  const int room = 2 * OverlayNotice->width() - 12 * OverlayNotice->fontMetrics().averageCharWidth();
  OverlayNotice->setText(OverlayNotice->fontMetrics().elidedText(notice, Qt::ElideRight, room));
  OverlayNotice->setToolTip(notice);
  // The end is marked when it is not a time; the start for everything else.
  const bool end = fault == TOverlayInterval::TFault::kEnd;
  Mark(OverlayFrom, end ? QString() : problem);
  Mark(OverlayTo, end ? problem : QString());
  OverlayHeight->setToolTip(height);
  OverlayHeight->setStyleSheet(height.isEmpty() ? QString() : kMarkedField);
  Mark(OverlayFade, fade);
}

void TForm1::AppendToSubtitleFile() {
  Guarded([this] { AppendBlockToFile(); });
}

// The context menu's append takes the path of films dropped on the window,
// for as many films as the user chooses:
// the same confirmation, backups and report.
void TForm1::AppendBlockToFile() {
  const QStringList files = OpenSubtitleDialog(this);
  if (!files.isEmpty()) AppendToFilms(files);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (!urls.isEmpty() && urls.first().isLocalFile()) event->acceptProposedAction();
}

// Films dropped get the lines; a picture dropped is loaded.
// Every file dropped is accounted for: a picture among them is loaded
// first, and the films get it; what is not taken is named with the reason.
void TForm1::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty() || !urls.first().isLocalFile()) return;
  event->acceptProposedAction();
  std::vector<std::string> files;
  QStringList not_taken;
  for (const QUrl& url : urls) {
    if (url.isLocalFile()) {
      files.push_back(url.toLocalFile().toStdString());
    } else {
      not_taken.push_back(url.toString() + QStringLiteral(": ") + tr("not a file on this computer"));
    }
  }
  const TFileSort sort = TSession::SortFiles(files, IsReadablePictureName);
  for (const TText& reason : sort.not_taken) not_taken.push_back(Translated(reason));
  std::vector<std::string> kept = sort.films;
  if (sort.picture) {
    const TEmptyPicture empty = sort.films.empty() ? TEmptyPicture::kSay : TEmptyPicture::kFilmsSay;
    const bool taken = LoadPicture(QString::fromStdString(*sort.picture), empty);
    const TFileSort after = session_.FilmsOfDrop(sort.films, taken);
    kept = after.films;
    for (const TText& reason : after.not_taken) not_taken.push_back(Translated(reason));
  }
  QStringList films;
  for (const std::string& film : kept) films.push_back(QString::fromStdString(film));
  if (!films.isEmpty()) {
    AppendToFilms(films, not_taken);
  } else if (!not_taken.isEmpty()) {
    ShowReport(ApplicationTitle(QCoreApplication::applicationFilePath()), not_taken.join(QLatin1Char('\n')));
  }
}

void TForm1::AppendToFilms(const QStringList& files, const QStringList& not_taken) {
  Guarded([&] {
    const QString caption = ApplicationTitle(QCoreApplication::applicationFilePath());
    std::vector<std::string> films;
    for (const QString& file : files) films.push_back(file.toStdString());
    // The boxes carry the fields' texts as they stand, edited or not.
    EditFinished();
    if (const QString height = OverlayHeightNote(); !height.isEmpty()) {
      ShowReport(caption, height);
      return;
    }
    TakeFields();
    std::vector<TAppendPlan> plans;
    QStringList summary;
    // Lines edited in the boxes that no longer decode are never written: the
    // user may have them made anew from the picture, once, or write nothing.
    for (bool remade = false;; remade = true) {
      const TBlocks shown{LinesOf(Memo1), LinesOf(Memo2)};
      summary.clear();
      try {
        const TBusy busy;
        plans = session_.PlanFilms(films, TBackup::kKeepOriginal, &shown, ProgressFor(tr("Reading the films...")));
        for (const TAppendPlan& plan : plans) {
          summary.push_back(QString::fromStdString(plan.film) + QStringLiteral(": ") + Translated(PlanWords(plan)));
        }
        summary += not_taken;
      } catch (const ECancelled&) {
        return;  // nothing was written
      }
      const std::optional<TText> damage = DamageIn(plans, shown.frame, shown.time);
      if (!damage) break;
      const QString question = tr("The lines in the boxes no longer hold a whole avatar:\n%1\n\nMake them anew "
                                  "from the picture, or cancel and write nothing?")
                                   .arg(Translated(*damage));
      if (remade || !AskRemake(caption, question)) return;
      const TBusy busy;
      Utworz(PositionCode(Poz->ItemIndex()));
    }
    const bool any = std::any_of(plans.begin(), plans.end(), [](const TAppendPlan& p) { return p.append.has_value(); });
    if (!any) {
      ShowReport(caption, summary.join(QLatin1Char('\n')));
      return;
    }
    const std::optional<TBackup> backup =
        ConfirmAppend(caption, tr("Add the avatar lines to the subtitle files?") + QStringLiteral("\n\n") +
                                   summary.join(QLatin1Char('\n')));
    if (!backup) return;
    QStringList report;
    const TBusy busy;
    const std::vector<TAppendOutcome> outcomes =
        TSession::CarryOutAll(plans, *backup, ProgressFor(tr("Writing the films...")));
    for (size_t i = 0; i < plans.size(); ++i) {
      report.push_back(QString::fromStdString(plans[i].film) + QStringLiteral(": ") +
                       Translated(OutcomeWords(plans[i], outcomes[i])));
    }
    report += not_taken;
    ShowNotice(caption, report.join(QLatin1Char('\n')));
  });
}

// What is wrong with a block that a planned film would get, if anything.
std::optional<TText> TForm1::DamageIn(const std::vector<TAppendPlan>& plans,
                                            const std::vector<std::string>& frame_block,
                                            const std::vector<std::string>& time_block) {
  bool frames = false, times = false;
  for (const TAppendPlan& plan : plans) {
    frames |= plan.append && plan.append->format == TSubtitleFormat::kFrameBased;
    times |= plan.append && plan.append->format == TSubtitleFormat::kTimeBased;
  }
  if (frames) {
    if (auto damage = DamagedBlock(frame_block, tr("the frame-based lines").toStdString())) return damage;
  }
  if (times) return DamagedBlock(time_block, tr("the time-based lines").toStdString());
  return std::nullopt;
}

bool TForm1::LoadPicture(const QString& file_name, TEmptyPicture empty) {
  bool taken = false;
  Guarded([&] { taken = LoadPictureFile(file_name, empty); });
  return taken;
}

// The busy cursor is left to the callers that follow the user: the first run
// comes before the window is on the screen, where loading the cursor would
// only delay it.
void TForm1::PozChange(QObject*) {
  const int s = Poz->ItemIndex();
  // Fetching the picture as a bitmap turns an icon or metafile into the empty
  // bitmap; thumbnail and banner show the same image of it.
  if (!avatar_image_) avatar_image_ = AvatarImage(session_.Picture().Bitmap());
  const QImage& avatar = *avatar_image_;
  Image1->SetImage(avatar);
  QImage banner = Image2->Image();
  DrawBanner(banner, s, avatar, banner_font_);
  Image2->SetImage(std::move(banner));
  const std::string code = PositionCode(s);
  Utworz(code);
}

void TForm1::Utworz(const std::string& code) {
  TMemoLines frame_lines(Memo1), time_lines(Memo2);
  // Lines longer than a common player keeps, counted as the core counts them.
  TMeasuredSink frame_block(&frame_lines, kFrameLineKept), time_block(&time_lines, kTimeLineKept);
  frames_used_ = Edit3->text();
  time_used_ = Edit4->text();
  Regenerate({session_.Picture().Bitmap(), frames_used_.toStdString(), time_used_.toStdString(), code}, Zip,
             TWorkingDirectory::ForThisRun().Path(), frame_block, time_block);
  frame_lines.Show();
  time_lines.Show();
  // Unobtrusively, as the command-line tool warns.
  const size_t too_long = frame_block.Lengths().too_long + time_block.Lengths().too_long;
  const QString notice = Translated(LongLinesNote(too_long));
  LongLinesNotice->setText(
      LongLinesNotice->fontMetrics().elidedText(notice, Qt::ElideRight, LongLinesNotice->width()));
  LongLinesNotice->setVisible(too_long > 0);
}

QString ApplicationTitle(const QString& program_file) {
  QString name = program_file.mid(program_file.lastIndexOf(QLatin1Char('/')) + 1);
  const qsizetype dot = name.indexOf(QLatin1Char('.'));
  if (dot >= 0) name.truncate(dot);
  if (!name.isEmpty()) name = name.left(1).toUpper() + name.mid(1).toLower();
  return name;
}

QString ReportText(const QString& message) {
  if (message.isEmpty()) return message;
  const QByteArray bytes = message.toUtf8();
  return static_cast<unsigned char>(bytes.back()) > '.' ? message + QLatin1Char('.') : message;
}

namespace {

// The names in a file dialog's name field, read as the dialog writes them
// there (one name, or several each in quotes), in the folder it shows.
// With a proxy model the dialog's own selectedFiles() drops names typed
// there, so the field is read instead; nothing when it is empty.
QStringList TypedFiles(const QFileDialog& dialog) {
  const auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  const QString text = edit != nullptr ? edit->text().trimmed() : QString();
  QStringList names;
  if (text.startsWith(QLatin1Char('"'))) {
    const QStringList parts = text.split(QLatin1Char('"'));
    for (qsizetype i = 1; i < parts.size(); i += 2) {
      if (!parts[i].isEmpty()) names.push_back(parts[i]);
    }
  } else if (!text.isEmpty()) {
    names.push_back(text);
  }
  QStringList files;
  for (const QString& name : names) {
    const QString home = name.startsWith(QStringLiteral("~/")) ? QDir::homePath() + name.mid(1) : name;
    files.push_back(QDir::cleanPath(dialog.directory().absoluteFilePath(home)));
  }
  return files;
}

}  // namespace

QString SubtitleFilesFilter() {
  QStringList patterns;
  for (const std::string_view extension : kFilmExtensions) {
    patterns.push_back(QStringLiteral("*.") + QString::fromLatin1(extension.data(), extension.size()));
  }
  return TForm1::tr("Subtitle files (%1)").arg(patterns.join(QLatin1Char(' ')));
}

QStringList ChooseSubtitleFiles(QWidget* parent) {
  QFileDialog dialog(parent, TForm1::tr("Append the avatar to a subtitle file"),
                     Settings().value(QStringLiteral("files/subtitle_folder")).toString());
  dialog.setNameFilters({SubtitleFilesFilter(), TForm1::tr("All files (*)")});
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setProxyModel(SizesInTheWindowsLanguage(&dialog));
  dialog.setLabelText(QFileDialog::Accept, TForm1::tr("Append"));
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList typed = TypedFiles(dialog);
  const QStringList files = typed.isEmpty() ? dialog.selectedFiles() : typed;
  if (files.isEmpty()) return {};
  Settings().setValue(QStringLiteral("files/subtitle_folder"), QFileInfo(files.first()).absolutePath());
  return files;
}

std::optional<QString> ChoosePictureFile(QWidget* parent) {
  QFileDialog dialog(parent);
  QStringList patterns;
  for (const QByteArray& format : QImageReader::supportedImageFormats()) {
    patterns.push_back(QStringLiteral("*.") + QString::fromLatin1(format));
  }
  const QStringList filters = {QStringLiteral("Bitmaps (*.bmp)"),
                               TForm1::tr("All pictures (%1)").arg(patterns.join(QLatin1Char(' '))),
                               SubtitleFilesFilter()};
  dialog.setNameFilters(filters);
  // Where the last file was chosen, with a filter that shows it.
  QSettings& settings = Settings();
  const QString folder = settings.value(QStringLiteral("files/picture_folder")).toString();
  if (!folder.isEmpty()) dialog.setDirectory(folder);
  dialog.selectNameFilter(filters.value(settings.value(QStringLiteral("files/picture_filter"), 0).toInt()));
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setProxyModel(SizesInTheWindowsLanguage(&dialog));
  // A preview of the selected picture, as a third pane beside the folders
  // and the files.
  auto* preview = new QLabel(&dialog);
  preview->setMinimumSize(128, 128);
  preview->setAlignment(Qt::AlignCenter);
  if (auto* panes = dialog.findChild<QSplitter*>()) panes->addWidget(preview);
  QObject::connect(&dialog, &QFileDialog::currentChanged, preview, [preview](const QString& path) {
    preview->setPixmap(QPixmap::fromImage(PreviewOf(path, preview->size())));
  });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const QString file = dialog.selectedFiles().first();
  settings.setValue(QStringLiteral("files/picture_folder"), QFileInfo(file).absolutePath());
  settings.setValue(QStringLiteral("files/picture_filter"), FilterShowing(file.toStdString()));
  return file;
}

int FilterShowing(const std::string& path) {
  if (IsSubtitleFileName(path)) return 2;
  return LowerFileExtension(path) == "bmp" ? 0 : 1;
}

QImage PreviewOf(const QString& path, QSize box) {
  // Only a regular file of a size worth decoding: a FIFO or device must not
  // stall the dialog, nor a size bomb fill memory or take minutes.
  constexpr int kPreviewAllocationLimitMB = 64;
  if (!QFileInfo(path).isFile()) return QImage();
  QImageReader reader(path);
  reader.setAllocationLimit(kPreviewAllocationLimitMB);
  const QSize size = reader.size();
  if (!size.isValid() || int64_t{size.width()} * size.height() > kMaxSourcePixels) return QImage();
  reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
  return reader.read();
}

QSortFilterProxyModel* SizesInTheWindowsLanguage(QObject* parent) { return new TLocaleSizes(parent); }

QPoint PlaceWindow(QPoint designed, QSize outer, const QRect& available) {
  auto place = [](int at, int size, int low, int room) {
    // Too large to fit: from the area's top (or left) edge, so that the
    // caption, and with it the way to move the window, stays in reach.
    if (size > room) return low;
    return std::clamp(at, low, low + room - size);
  };
  return QPoint(place(designed.x(), outer.width(), available.left(), available.width()),
                place(designed.y(), outer.height(), available.top(), available.height()));
}
