#include "app/Unit1.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>

#include "app/Banner.h"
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
// by line costs far more than setting its whole text once.
class TMemoLines : public TLineSink {
 public:
  explicit TMemoLines(TMemo* memo) : memo_(memo) {}
  void Clear() override {
    memo_->Clear();
    text_.clear();
    lines_ = 0;
  }
  void Add(std::string_view line) override {
    if (lines_++ > 0) text_.push_back('\n');
    text_.append(line);
  }
  void Show() {
    if (lines_ > 0) memo_->SetText(text_);
  }

 private:
  TMemo* memo_;
  std::string text_;
  size_t lines_ = 0;
};

QLabel* MakeLabel(QWidget* parent, const char* text, int left, int top) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->move(left, top);
  label->adjustSize();
  return label;
}

QFrame* MakePanel(QWidget* parent, const QRect& geometry) {
  auto* panel = new QFrame(parent);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(1);
  panel->setGeometry(geometry);
  return panel;
}

TMemo* MakeMemo(QWidget* parent, const QRect& geometry) {
  auto* memo = new TMemo(parent);
  memo->setGeometry(geometry);
  return memo;
}

}  // namespace

void TImage::SetImage(QImage image) {
  image_ = std::move(image);
  update();
}

void TImage::paintEvent(QPaintEvent*) {
  if (image_.isNull()) return;
  QPainter painter(this);
  if (stretch_ == TStretch::kYes) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(rect(), image_);
  } else {
    painter.drawImage(0, 0, image_);
  }
}

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  OpenPictureDialog = ChoosePictureFile;
  ShowReport = [this](const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, this);
    box.exec();
  };

  setWindowTitle(QStringLiteral("Tressling"));
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  setFont(font);
  setAutoFillBackground(true);
  setPalette(QApplication::palette());
  // Outer 551 x 494 at (619, 624); the client area is what the frame leaves.
  resize(543, 467);
  move(619, 624);

  Button1 = new QPushButton(QString::fromUtf8("Wczytaj Logo/Avatar"), this);
  Button1->setGeometry(136, 8, 169, 25);
  Panel2 = MakePanel(this, QRect(24, 8, 97, 89));
  Image1 = new TImage(Panel2, TImage::TStretch::kYes);
  Image1->setGeometry(1, 1, 95, 87);
  Label1 = MakeLabel(this, "Położenie Logo/Avataru", 136, 56);
  Poz = new TPositionBox(this);
  Poz->setGeometry(136, 72, 169, 21);
  Poz->addItems({QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Left and Right"),
                 QStringLiteral("Center")});
  Poz->SetUnselectedText(QStringLiteral("Left"));
  Label5 = MakeLabel(this, "Wyświetl razem z napisami w czasie:", 24, 128);
  Edit3 = new QLineEdit(QStringLiteral("{733}{777}"), this);
  Edit3->setGeometry(248, 120, 121, 21);
  Label6 = MakeLabel(this, "lub", 376, 128);
  Edit4 = new QLineEdit(QStringLiteral("00:00:30"), this);
  Edit4->setGeometry(400, 120, 121, 21);
  Label2 = MakeLabel(this, "Demo wyglądu na ekranie:", 24, 160);
  Panel1 = MakePanel(this, QRect(24, 176, 497, 73));
  Image2 = new TImage(Panel1, TImage::TStretch::kNo);
  Image2->setGeometry(1, 1, 495, 71);
  Label3 = MakeLabel(this, "Dodaj ten tekst w ostatniej linii napisów:", 24, 264);
  Memo1 = MakeMemo(this, QRect(24, 280, 497, 73));
  Label4 = MakeLabel(this, "lub ten:", 24, 352);
  Memo2 = MakeMemo(this, QRect(24, 368, 497, 81));

  for (QWidget* w : std::initializer_list<QWidget*>{Panel1, Panel2, Image1, Image2, Label1, Label2,
                                                     Label3, Label4, Label5, Label6}) {
    w->setFocusPolicy(Qt::NoFocus);
  }
  setTabOrder(Button1, Poz);
  setTabOrder(Poz, Edit3);
  setTabOrder(Edit3, Edit4);
  setTabOrder(Edit4, Memo1);
  setTabOrder(Memo1, Memo2);
  Button1->setFocus();

  picture_.SetTransparentBitmaps(true);
  picture_.Assign(BuiltinAvatar());
  RefreshThumbnail();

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
  } catch (const Exception& e) {
    message = QString::fromStdString(e.Message());
  } catch (const std::bad_alloc&) {
    message = QStringLiteral("Out of memory");
  } catch (const std::exception& e) {
    message = QString::fromUtf8(e.what());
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
  banner_ = QImage(Image2->width(), Image2->height(), QImage::Format_RGB32);
  banner_.fill(Qt::black);
  const QScreen* screen = QGuiApplication::primaryScreen();
  banner_font_ = BannerFont(screen != nullptr ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96);
  Image2->SetImage(banner_);
}

void TForm1::FormShow(QObject*) { PozChange(nullptr); }

void TForm1::Button1Click(QObject*) {
  const std::optional<QString> file = OpenPictureDialog(this);
  if (!file) return;
  picture_.LoadFromFile(file->toStdString());
  RefreshThumbnail();
  PozChange(nullptr);
}

void TForm1::PozChange(QObject*) {
  const int s = Poz->ItemIndex();
  const TBitmap& avatar = picture_.Bitmap();  // an icon or metafile becomes empty here
  RefreshThumbnail();
  DrawBanner(banner_, s, avatar, banner_font_);
  Image2->SetImage(banner_);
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

void TForm1::RefreshThumbnail() {
  const TBitmap* held = picture_.HeldBitmap();
  Image1->SetImage(held != nullptr ? AvatarImage(*held) : QImage());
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
