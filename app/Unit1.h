// The main window: the avatar thumbnail and the load command, the position
// box, the display frames and time, the preview banner and the two blocks of
// subtitle lines.
#pragma once

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "archive/ZlibMultiple.h"
#include "platform/Picture.h"

#include "ui_Unit1.h"

// The controls (Button1, Panel1, Image2, Panel2, Image1, Poz, Label1 to
// Label6, Edit3, Edit4, Memo1, Memo2) come from the stored description in
// Unit1.ui.
class TForm1 : public QWidget, public Ui_TForm1 {
 public:
  // Asks the user for a picture file; nullopt when cancelled.
  using TChooseFile = std::function<std::optional<QString>(QWidget* parent)>;
  // Shows a failure: the box's caption and text.
  using TReport = std::function<void(const QString& caption, const QString& text)>;

  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The four event handlers and the regeneration. A sender is never read.
  void Button1Click(QObject* sender);
  void FormCreate(QObject* sender);
  void PozChange(QObject* sender);
  void FormShow(QObject* sender);
  void Utworz(const std::string& code);

  // Loads a picture file as the load command does once a file is chosen:
  // the picture and both blocks follow it; a failure is reported, and the
  // picture held stays. For a file named at start-up or dropped on the window.
  void LoadPicture(const QString& file_name);

  // Replaceable for tests: the open-picture dialog and the failure report.
  TChooseFile OpenPictureDialog;
  TReport ShowReport;

  TZlibMultiple Zip{nullptr};

  // The avatar picture of Image1.
  TPicture& Picture() { return picture_; }
  // The banner bitmap, held by Image2.
  const QImage& Banner() const { return Image2->Image(); }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Runs a handler; an exception leaving it is shown by the report, and the
  // window goes on.
  void Guarded(const std::function<void()>& handler);
  void LoadPictureFile(const QString& file_name);

  TPicture picture_;
  QFont banner_font_;
  bool shown_ = false;
};

// The one main window.
extern TForm1* Form1;

// The application title derived from the program file's name: without its
// folder, cut at its first ".", the first character in upper case and every
// other in lower case ("tressling" gives "Tressling").
QString ApplicationTitle(const QString& program_file);
// The report's text: the message, with "." added when it is not empty and
// its last character's byte value is above that of ".".
QString ReportText(const QString& message);
// The open-picture dialog: filter "Bitmaps (*.bmp)", any typed name
// accepted, with a preview of the selected picture.
std::optional<QString> ChoosePictureFile(QWidget* parent);
