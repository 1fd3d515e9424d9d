// The preparation dialog: a picture of any format Qt reads made into an
// avatar with the options tressling-cli prepare takes, a live preview on
// black as the banner shows it, and what its lines come to beside the
// players' limit. The avatar is made on a worker thread, so that the dialog
// answers at once however large the picture: first with the quantiser at its
// quickest, a preview that follows a change at once, then exactly as OK
// takes it.
#pragma once

#include <QDialog>
#include <QFutureWatcher>
#include <QImage>

#include <optional>
#include <string>

#include "prepare/Fit.h"
#include "prepare/Prepare.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QSpinBox;

class TPrepareDialog : public QDialog {
  Q_OBJECT

 public:
  // name is the file's, for messages; text what the lines' first line carries.
  TPrepareDialog(TRgbaPicture source, const std::string& name, const TLineText& text, QWidget* parent = nullptr);
  // Waits for the avatar being made, if any.
  ~TPrepareDialog() override;

  // The options as the controls stand; the key colour is nothing when its
  // field is empty or names no colour.
  TPrepareOptions Options() const;
  bool FitForPlayers() const;
  // Whether the key colour field is empty (automatic) or names a colour.
  bool KeyColourValid() const;
  // Keeps the options as they stand for the next dialog, in this run or a later one.
  void Remember() const;

  // The avatar for the options as they stand: the preview's when it shows
  // them, else made now. Raises what making it raises.
  TPrepared Result();

  // Whether the preview shows the options as they stand: at all, or as the
  // exact avatar OK takes (for tests and benchmarks).
  bool PreviewFollows() const;
  bool PreviewIsCurrent() const;

  QSpinBox* Height = nullptr;
  QComboBox* Colours = nullptr;
  QCheckBox* Dither = nullptr;
  QLineEdit* KeyColour = nullptr;
  QLabel* KeyColourMessage = nullptr;  // shown while the key colour is not a colour
  QCheckBox* Fit = nullptr;
  QLabel* Preview = nullptr;
  QLabel* Readout = nullptr;
  QDialogButtonBox* Buttons = nullptr;

 signals:
  // The preview shows the options as they stand.
  void PreviewShown();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct TRequest {
    TPrepareOptions options;
    bool fit = false;
    bool operator==(const TRequest& other) const;
  };
  struct TMade {
    TRequest request;
    bool exact = true;  // made as OK takes it, not with the quickest quantiser
    std::optional<TPrepared> prepared;
    int height = 0;  // the height fit chose
    TLineMeasure measure;
    QString error;
  };

  TRequest Current() const;
  TMade Make(const TRequest& request, TQuantizing quantizing) const;
  const TRgbaPicture& ScaledSource(const TPrepareOptions& options) const;
  void OptionsChanged();
  void GrowToFit();
  // Says beside the key colour what is wrong with it, if anything.
  void ShowKeyColourMessage();
  void Finished();
  void ResultReady(int index);
  void Show(const TMade& made);
  // The avatar shown, scaled to fit the preview's area.
  void FitPreview();
  QImage shown_image_;

  TRgbaPicture source_;
  // The source at the size of the last avatar made, so that a change of
  // colours or dithering does not scale a large picture again. Only Make
  // uses it, and Make never runs twice at once.
  mutable std::optional<TRgbaPicture> scaled_;
  std::string name_;
  TLineText text_;
  QFutureWatcher<TMade> worker_;
  std::optional<TMade> shown_;
  bool pending_ = false;  // the options changed while the worker was busy
  bool busy_ = false;     // the busy cursor is shown for the worker
};
