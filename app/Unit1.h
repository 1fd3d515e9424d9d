// The main window: the avatar thumbnail and the load command, the position
// box, the display frames and time, the preview banner and the two blocks of
// subtitle lines.
#pragma once

#include <QImage>
#include <QLabel>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "archive/ZlibMultiple.h"
#include "avatar/AssOverlay.h"
#include "avatar/SubtitleAppend.h"
#include "workflow/Append.h"
#include "workflow/Session.h"
#include "prepare/Fit.h"
#include "prepare/Prepare.h"
#include "prepare/qt/QtReader.h"
#include "platform/Picture.h"

#include "ui_Unit1.h"

// The controls (Button1, Panel1, Image2, Panel2, Image1, Poz, Label1 to
// Label6, Edit3, Edit4, Memo1, Memo2, and our overlay fields and notices)
// come from the stored description in Unit1.ui.
class TForm1 : public QWidget, public Ui_TForm1 {
  Q_OBJECT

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
  // A subtitle file (.txt, .sub) gives the avatar it carries, with its
  // position and its display frames or time; a picture of any other format
  // Qt reads is made an avatar of through PreparePicture.
  // Whether the picture was taken. A picture that loads as the empty one
  // (an empty file, an icon, a metafile) is said to be empty, unless films
  // dropped with it say so themselves (kFilmsSay).
  enum class TEmptyPicture { kSay, kFilmsSay };
  bool LoadPicture(const QString& file_name, TEmptyPicture empty = TEmptyPicture::kSay);

  // Adds the matching block to each subtitle file, once the user confirms:
  // for films dropped on the window. The blocks are the boxes' lines as they
  // stand, read back first: lines that no longer decode are never written
  // (see AskRemake). Each file's outcome is reported on a line of its own; a
  // file that fails is left as it was.
  // Files dropped with them that are not taken are named in not_taken,
  // each with its reason, and listed in the confirmation and the report.
  void AppendToFilms(const QStringList& files, const QStringList& not_taken = {});

  // Adds the block that matches each subtitle file's format to it, as
  // AppendToFilms does. The files come from OpenSubtitleDialog.
  void AppendToSubtitleFile();

  // Makes an avatar of a picture of a format other than the window's own,
  // with the options the user picks; nullopt when cancelled.
  using TPreparePicture =
      std::function<std::optional<TPrepared>(const TRgbaPicture& picture, const std::string& name, QWidget* parent)>;
  // The subtitle files the user chooses; none when cancelled.
  using TChooseFiles = std::function<QStringList(QWidget* parent)>;
  // Asks whether to append, with what will be done; nullopt when declined,
  // else whether to keep backups.
  using TConfirmAppend = std::function<std::optional<TBackup>(const QString& caption, const QString& text)>;
  // Asks whether to make damaged lines anew from the picture; false to cancel.
  using TAskRemake = std::function<bool(const QString& caption, const QString& text)>;

  // Replaceable for tests: the open-picture and subtitle dialogs, the
  // failure report, the notice of what was done and the confirmation of an
  // append.
  TChooseFile OpenPictureDialog;
  TChooseFiles OpenSubtitleDialog;
  TReport ShowReport;
  TReport ShowNotice;
  TConfirmAppend ConfirmAppend;
  TAskRemake AskRemake;
  TPreparePicture PreparePicture;
  // The progress of long work, shown as what says ("Reading the films"):
  // told bytes done of all, it answers false once the user cancels. The
  // window's own shows a dialog with Cancel when the work takes over half a
  // second.
  using TShowProgress = std::function<TProgress(const QString& what)>;
  TShowProgress ProgressFor;

  // The label that says, when it applies, that lines are longer than a
  // common player keeps.
  QLabel* LongLinesNotice = nullptr;

  TZlibMultiple Zip{nullptr};

  // The texts the blocks' first lines carry: the display frames and time as
  // they stand, and the position code.
  TLineText LineText() const;

  // The avatar picture of Image1. Whoever takes it may change it: the image
  // shown of it is made anew at the next position change.
  TPicture& Picture() {
    avatar_image_.reset();
    return session_.Picture();
  }
  // The banner bitmap, held by Image2.
  const QImage& Banner() const { return Image2->Image(); }

 protected:
  void showEvent(QShowEvent* event) override;
  // Remembers where the window was left.
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Runs a handler; an exception leaving it is shown by the report, and the
  // window goes on.
  void Guarded(const std::function<void()>& handler);
  bool LoadPictureFile(const QString& file_name, TEmptyPicture empty = TEmptyPicture::kSay);
  // Whether it was loaded: the user may cancel the reading of a large film.
  bool LoadFilmAvatar(const std::string& path);
  bool LoadAnyPicture(const std::string& path);
  // Shows a picture just taken, its lines made; cancelled while they are
  // made, previous comes back. Whether the picture taken stays.
  bool ShowTaken(TPicture previous, const std::string& path);
  // Takes a loaded picture, refused when the window cannot show it.
  void TakePicture(TPicture loaded, const std::string& path);
  void TakeBitmap(TBitmap bitmap, const std::string& path);
  // Refuses a picture too large for the window to show.
  static void CheckShowable(const TBitmap& bitmap, const std::string& path);
  void AppendBlockToFile();
  // Hands the fields' values to the session: those that changed are the
  // user's choice.
  void TakeFields();
  // Shows the session's values in the fields.
  void ShowFields();
  static std::optional<TText> DamageIn(const std::vector<TAppendPlan>& plans,
                                             const std::vector<std::string>& frame_block,
                                             const std::vector<std::string>& time_block);

  // Regenerates when an edit is finished with a text other than the blocks carry.
  void EditFinished();
  // Says beside the display fields when their values are unusual.
  void ShowDisplayNotice();
  // What the core says of the overlay height typed; empty for one it takes.
  QString OverlayHeightNote() const;
  // Says beside the overlay's fields what is wrong with them, if anything.
  void ShowOverlayNotice();
  // The interval the overlay's fields give: the times typed, the usual ones
  // for empty fields.
  TOverlayInterval OverlayInterval() const;

  // The job: the picture, the values and where they came from.
  TSession session_;
  // The image of the picture that thumbnail and banner show, kept while the
  // picture stays: a large picture takes a while to turn into one.
  std::optional<QImage> avatar_image_;
  QFont banner_font_;
  bool shown_ = false;
  // The display frames and time the blocks carry.
  QString frames_used_, time_used_;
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
// The open-picture dialog: filters "Bitmaps (*.bmp)", the first and default,
// "All pictures (...)" with every format Qt reads, and SubtitleFilesFilter;
// any typed name accepted, with a preview of the selected
// picture.
std::optional<QString> ChoosePictureFile(QWidget* parent);
// The file choosers' filter of films: "Subtitle files (*.txt *.sub ...)".
QString SubtitleFilesFilter();
// The films the user chooses to append to; none when cancelled.
QStringList ChooseSubtitleFiles(QWidget* parent);
// The dialog's preview of the file at path, scaled into box; a null image
// for anything but a regular file Qt reads within a small allocation limit.
// The picture dialog's filter that shows a file: 0 bitmaps, 1 all
// pictures, 2 subtitle files.
int FilterShowing(const std::string& path);

QImage PreviewOf(const QString& path, QSize box);

// A file dialog's model, its sizes worded by the default locale (the
// window's language) rather than the system's: QFileDialog::setProxyModel
// takes it.
class QSortFilterProxyModel;
QSortFilterProxyModel* SizesInTheWindowsLanguage(QObject* parent);

// Where a window of the given outer size goes: at the designed place when
// it fits in the screen's available area, else moved the least needed to fit;
// along a side it cannot fit in at all, at the area's top or left edge.
QPoint PlaceWindow(QPoint designed, QSize outer, const QRect& available);

