#include "app/Unit1.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>

#include "app/Banner.h"
#include "app/Image.h"
#include "app/Memo.h"
#include "app/PositionBox.h"
#include "avatar/Position.h"
#include "avatar/Regeneration.h"
#include "platform/BuiltinAvatar.h"
#include "platform/Exception.h"
#include "platform/WorkingDirectory.h"

TForm1* Form1 = nullptr;

namespace {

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
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  TMemo* memo_;
  std::vector<std::string> lines_;
  bool open_ = false;
};

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  OpenPictureDialog = ChoosePictureFile;
  ShowReport = [this](const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, this);
    box.exec();
  };

  setupUi(this);
  // The stored position is used as it is: the window is neither centred nor
  // placed by the system.
  move(619, 624);
  for (QLabel* label : {Label1, Label2, Label3, Label4, Label5, Label6}) label->adjustSize();
  setPalette(QApplication::palette());
  Button1->setFocus();

  // The thumbnail shows the picture from the first redraw on, which runs
  // before the window becomes visible.
  picture_.SetTransparentBitmaps(true);
  picture_.Assign(BuiltinAvatar());

  connect(Button1, &QPushButton::clicked, this, [this] { Guarded([this] { Button1Click(Button1); }); });
  connect(Poz, &TPositionBox::Changed, this, [this] { Guarded([this] { PozChange(Poz); }); });
  Guarded([this] { FormCreate(this); });
}

TForm1::~TForm1() = default;

void TForm1::Guarded(const std::function<void()>& handler) {
  QString message;
  try {
    handler();
    return;
  } catch (...) {
    message = QString::fromStdString(CurrentExceptionMessage());
  }
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  ShowReport(ApplicationTitle(QCoreApplication::applicationFilePath()), ReportText(message));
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

void TForm1::LoadPictureFile(const QString& file_name) {
  picture_.LoadFromFile(file_name.toStdString());
  PozChange(nullptr);
}

void TForm1::LoadPicture(const QString& file_name) {
  Guarded([&] { LoadPictureFile(file_name); });
}

void TForm1::PozChange(QObject*) {
  const int s = Poz->ItemIndex();
  // Fetching the picture as a bitmap turns an icon or metafile into the empty
  // bitmap; thumbnail and banner show the same image of it.
  const QImage avatar = AvatarImage(picture_.Bitmap());
  Image1->SetImage(avatar);
  QImage banner = Image2->Image();
  DrawBanner(banner, s, avatar, banner_font_);
  Image2->SetImage(std::move(banner));
  const std::string code = PositionCode(s);
  Utworz(code);
}

void TForm1::Utworz(const std::string& code) {
  TMemoLines frame_block(Memo1), time_block(Memo2);
  const std::string frames = Edit3->text().toStdString();
  const std::string time = Edit4->text().toStdString();
  Regenerate({picture_.Bitmap(), frames, time, code}, Zip, TWorkingDirectory::ForThisRun().Path(),
             frame_block, time_block);
  frame_block.Show();
  time_block.Show();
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

std::optional<QString> ChoosePictureFile(QWidget* parent) {
  QFileDialog dialog(parent);
  dialog.setNameFilter(QStringLiteral("Bitmaps (*.bmp)"));
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  // A preview of the selected picture, as a third pane beside the folders
  // and the files.
  auto* preview = new QLabel(&dialog);
  preview->setMinimumSize(128, 128);
  preview->setAlignment(Qt::AlignCenter);
  if (auto* panes = dialog.findChild<QSplitter*>()) panes->addWidget(preview);
  QObject::connect(&dialog, &QFileDialog::currentChanged, preview, [preview](const QString& path) {
    const QPixmap pixmap(path);
    preview->setPixmap(pixmap.isNull() ? QPixmap() : pixmap.scaled(preview->size(), Qt::KeepAspectRatio));
  });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
}
