// The window's speed, offscreen:
// - start-up, from process start to the first paint, beside an empty Qt
//   window of the same size (goal: within 1.2x); also without the process,
//   creating and showing the window alone;
// - a position change with a large picture: the regeneration, filling both
//   text boxes and painting them (goal: within 1.5x the regeneration alone,
//   peak memory at most 4x the blocks' bytes; run it alone with
//   --benchmark_filter=WindowShowsBlocks/4000 for its own peak);
// - a keystroke in a box holding such a block, answered and painted (goal:
//   within 50 ms).
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstring>

extern char** environ;

#include "app/Memo.h"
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

// The child's part of a start-up measurement: a window shown and painted.
int StartAndPaint(const char* which) {
  int argc = 1;
  char name[] = "window_bench";
  char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  if (std::strcmp(which, "empty") == 0 || std::strcmp(which, "label") == 0) {
    QWidget window;
    window.resize(543, 467);
    // A window with one line of text pays for the system's fonts, as any
    // window with text does; the empty one does not.
    if (std::strcmp(which, "label") == 0) new QLabel(QStringLiteral("Tressling"), &window);
    ShowAndPaint(window);
  } else {
    TForm1 form;
    ShowAndPaint(form);
  }
  return 0;
}

void ProcessStarts(benchmark::State& state, const char* which) {
  std::string flag = std::string("--start-and-paint=") + which;
  char self[] = "/proc/self/exe";
  char* argv[] = {self, flag.data(), nullptr};
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawn(&pid, self, nullptr, nullptr, argv, environ) != 0) state.SkipWithError("cannot start");
    int status = 0;
    waitpid(pid, &status, 0);
  }
}
BENCHMARK_CAPTURE(ProcessStarts, empty_window, "empty")->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK_CAPTURE(ProcessStarts, window_with_a_label, "label")->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK_CAPTURE(ProcessStarts, tressling_window, "tressling")->Unit(benchmark::kMillisecond)->Iterations(15);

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

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc == 2 && std::strncmp(argv[1], "--start-and-paint=", 18) == 0) return StartAndPaint(argv[1] + 18);
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
