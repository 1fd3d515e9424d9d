// The window's speed, headless by default (QT_QPA_PLATFORM=xcb under a real
// X server):
// - start-up, from process start to the first paint, beside three windows
//   of Qt's own of the same size: an empty one, one with a label (the
//   system's fonts, which any text needs) and one with the same standard
//   controls as ours and nothing of ours (what any program with this
//   window pays). The goal, within 1.2x of the empty window, is out of
//   reach of any window with text: the label alone costs more. What is
//   ours shows against the standard controls. Run with
//   --benchmark_enable_random_interleaving=true, so that a slow spell of
//   the machine falls on all four. Also without the process: creating and
//   showing the window alone;
// - a position change with a large picture: the regeneration, filling both
//   text boxes and painting them (goal: within 1.2x the regeneration alone,
//   peak memory at most 4x the blocks' bytes; run it alone with
//   --benchmark_filter=WindowShowsBlocks/4000 for its own peak);
// - a keystroke in a box holding such a block, answered and painted (goal:
//   within 50 ms);
// - the preparation dialog's preview following a changed option on a 12 MP
//   photo (goal: within 100 ms).
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>

extern char** environ;

#include <QCheckBox>
#include <QSpinBox>

#include "app/Memo.h"
#include "app/PrepareDialog.h"
#include "app/Startup.h"
#include "app/Unit1.h"
#include "avatar/Regeneration.h"
#include "bench/Pictures.h"
#include "platform/WorkingDirectory.h"

namespace {

double PeakMegabytes() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

void ShowAndPaint(QWidget& window) {
  window.show();
  QApplication::processEvents();
  window.grab();
}

// Notes the first paint event a window receives. The window is painted
// before its children, all in one pass, so once control is back in the
// event loop the whole window is painted and on the screen.
class TFirstPaint : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    painted = painted || event->type() == QEvent::Paint;
    return false;
  }
  bool painted = false;
};

void ShowUntilPainted(QWidget& window, void (*show)(QWidget&) = [](QWidget& w) { w.show(); }) {
  TFirstPaint first_paint;
  window.installEventFilter(&first_paint);
  show(window);
  while (!first_paint.painted) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  window.removeEventFilter(&first_paint);
}

uint64_t MonotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

// The child's part of a start-up measurement: a window shown and painted,
// then the moment it was painted on standard output. What the child does
// after that (closing down) is not start-up. Tressling's window is set up
// as the program sets it up.
// Tressling's window in Qt's own controls and its font, with nothing of
// ours in it: no banner, no avatar, no lines, empty text boxes. What any
// program with such a window pays.
void AddStandardControls(QWidget& window) {
  window.setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
  (new QPushButton(QStringLiteral("Wczytaj Logo/Avatar"), &window))->setGeometry(136, 8, 169, 25);
  const struct {
    const char* text;
    QRect place;
  } labels[] = {
      {"Położenie Logo/Avataru", {136, 56, 117, 13}},
      {"Wyświetl razem z napisami w czasie:", {24, 128, 172, 13}},
      {"lub", {376, 128, 14, 13}},
      {"Demo wyglądu na ekranie:", {24, 160, 126, 13}},
      {"Dodaj ten tekst w ostatniej linii napisów:", {24, 264, 187, 13}},
      {"lub ten:", {24, 352, 35, 13}},
  };
  for (const auto& label : labels) (new QLabel(QString::fromUtf8(label.text), &window))->setGeometry(label.place);
  auto* position = new QComboBox(&window);
  position->setEditable(true);
  position->addItems({QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Left and Right"),
                      QStringLiteral("Center")});
  position->setGeometry(136, 72, 169, 21);
  (new QLineEdit(QStringLiteral("{733}{777}"), &window))->setGeometry(248, 120, 121, 21);
  (new QLineEdit(QStringLiteral("00:00:30"), &window))->setGeometry(400, 120, 121, 21);
  for (const QRect& place : {QRect(24, 8, 97, 89), QRect(24, 176, 497, 73)}) {
    auto* panel = new QFrame(&window);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(place);
  }
  (new QPlainTextEdit(&window))->setGeometry(24, 280, 497, 73);
  (new QPlainTextEdit(&window))->setGeometry(24, 368, 497, 81);
}

int StartAndPaint(const char* which) {
  int argc = 1;
  char name[] = "window_bench";
  char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  if (std::strcmp(which, "tressling") == 0) {
    PrepareApplication(application);
    TForm1 form;
    ShowUntilPainted(form, ShowMainWindow);
  } else {
    QWidget window;
    window.resize(543, 467);
    // A window with one line of text pays for the system's fonts, as any
    // window with text does; the empty one does not.
    if (std::strcmp(which, "label") == 0) new QLabel(QStringLiteral("Tressling"), &window);
    if (std::strcmp(which, "controls") == 0) AddStandardControls(window);
    ShowUntilPainted(window);
  }
  std::printf("%llu\n", static_cast<unsigned long long>(MonotonicNanoseconds()));
  std::fflush(stdout);
  return 0;
}

// Runs a child with argv and waits for it: the moment its window was
// painted, as it reports it, with the moment just before it was started in
// started. Nothing when it could not start or did not paint.
std::optional<uint64_t> PaintedAt(char* const argv[], uint64_t& started) {
  int painted[2];
  if (pipe(painted) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, painted[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, painted[0]);
  started = MonotonicNanoseconds();
  pid_t pid = 0;
  const bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(painted[1]);
  std::string text;
  char chunk[32];
  for (ssize_t got; (got = read(painted[0], chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<size_t>(got));
  close(painted[0]);
  if (!spawned) return std::nullopt;
  waitpid(pid, nullptr, 0);
  if (text.empty()) return std::nullopt;
  return std::strtoull(text.c_str(), nullptr, 10);
}

// From just before the process is started to its window's first paint.
void ProcessStarts(benchmark::State& state, const char* which) {
  std::string flag = std::string("--start-and-paint=") + which;
  char self[] = "/proc/self/exe";
  char* argv[] = {self, flag.data(), nullptr};
  for (auto _ : state) {
    uint64_t started = 0;
    const std::optional<uint64_t> painted = PaintedAt(argv, started);
    if (!painted || *painted < started) {
      state.SkipWithError("the child did not start or did not paint");
      break;
    }
    state.SetIterationTime(static_cast<double>(*painted - started) / 1e9);
  }
}
BENCHMARK_CAPTURE(ProcessStarts, empty_window, "empty")
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
BENCHMARK_CAPTURE(ProcessStarts, window_with_a_label, "label")
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
BENCHMARK_CAPTURE(ProcessStarts, standard_controls, "controls")
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
BENCHMARK_CAPTURE(ProcessStarts, tressling_window, "tressling")
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

void BM_EmptyWindowStarts(benchmark::State& state) {
  for (auto _ : state) {
    QWidget window;
    window.resize(543, 467);
    ShowAndPaint(window);
  }
}
BENCHMARK(BM_EmptyWindowStarts)->Unit(benchmark::kMillisecond);

void BM_TresslingWindowStarts(benchmark::State& state) {
  for (auto _ : state) {
    TForm1 form;
    ShowAndPaint(form);
  }
}
BENCHMARK(BM_TresslingWindowStarts)->Unit(benchmark::kMillisecond);

class TCounted : public TLineSink {
 public:
  void Clear() override {}
  void Append(std::string_view piece) override { bytes += piece.size(); }
  void EndLine() override { ++bytes; }
  size_t bytes = 0;
};

void BM_RegenerationAlone(benchmark::State& state) {
  const TBitmap picture =
      Picture24(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), TBenchPicture::kPhoto);
  TZlibMultiple zip(nullptr);
  for (auto _ : state) {
    TCounted frames, times;
    Regenerate({picture, "{733}{777}", "00:00:30", "L"}, zip, TWorkingDirectory::ForThisRun().Path(), frames, times);
  }
}
BENCHMARK(BM_RegenerationAlone)->Args({256, 256})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegenerationAlone)->Args({4000, 3000})->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_WindowShowsBlocks(benchmark::State& state) {
  TForm1 form;
  form.show();
  form.Picture().Assign(Picture24(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), TBenchPicture::kPhoto));
  for (auto _ : state) {
    form.PozChange(nullptr);
    form.Memo1->grab();
    form.Memo2->grab();
  }
  double block_bytes = 0;
  for (const TMemo* memo : {form.Memo1, form.Memo2}) {
    for (int i = 0; i < memo->LineCount(); ++i) block_bytes += static_cast<double>(memo->Buffer().Line(i).text.size() + 1);
  }
  state.counters["blocks_MB"] = block_bytes / 1e6;
  state.counters["peak_MB"] = PeakMegabytes() * 1.048576;
}
BENCHMARK(BM_WindowShowsBlocks)->Args({256, 256})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowShowsBlocks)->Args({4000, 3000})->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_KeystrokeInALargeBlock(benchmark::State& state) {
  TForm1 form;
  form.show();
  form.Picture().Assign(Picture24(4000, 3000, TBenchPicture::kPhoto));
  form.PozChange(nullptr);
  form.Memo1->setFocus();
  QTest::keyClick(form.Memo1, Qt::Key_End);  // the far end of a line of millions of digits
  for (auto _ : state) {
    QTest::keyClick(form.Memo1, Qt::Key_A);
    form.Memo1->viewport()->repaint();
  }
  state.counters["line_characters"] = static_cast<double>(form.Memo1->Buffer().Line(0).text.size());
}
BENCHMARK(BM_KeystrokeInALargeBlock)->Unit(benchmark::kMillisecond)->Iterations(20);

// The preparation dialog on a 12 MP photo: from a changed option to the
// preview that shows it (goal: within 100 ms), at the usual height and at
// the largest; the counter says how much later the exact avatar follows.
// The dialog opens on the photo once, outside the timing.
void BM_PreparationPreviewFollows(benchmark::State& state) {
  const TBitmap photo = Picture24(4000, 3000, TBenchPicture::kPhoto);
  QImage picture(photo.Width(), photo.Height(), QImage::Format_RGB32);
  const auto& pixels = photo.Pixels();
  std::copy(pixels.begin(), pixels.end(), reinterpret_cast<QRgb*>(picture.bits()));
  TPrepareDialog dialog(RgbaOf(picture), "photo", TLineText{});
  const int height = static_cast<int>(state.range(0));
  if (!QTest::qWaitFor([&] { return dialog.PreviewIsCurrent(); }, 60000)) return state.SkipWithError("no preview");
  bool dither = true;
  double exact_seconds = 0;
  for (auto _ : state) {
    dialog.Height->setValue(height);
    dither = !dither;
    dialog.Dither->setChecked(dither);
    if (!QTest::qWaitFor([&] { return dialog.PreviewFollows(); }, 60000)) return state.SkipWithError("no preview");
    state.PauseTiming();
    const auto start = std::chrono::steady_clock::now();
    if (!QTest::qWaitFor([&] { return dialog.PreviewIsCurrent(); }, 60000)) return state.SkipWithError("no preview");
    exact_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.ResumeTiming();
  }
  // The exact avatar, as OK takes it, comes this much later.
  state.counters["exact_ms_after"] = 1000 * exact_seconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PreparationPreviewFollows)->Arg(48)->Arg(kMaxAvatarHeight)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  // Headless unless a platform is asked for (QT_QPA_PLATFORM=xcb under Xvfb, say).
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc == 2 && std::strncmp(argv[1], "--start-and-paint=", 18) == 0) return StartAndPaint(argv[1] + 18);
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
