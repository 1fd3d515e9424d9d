// How long the window takes from a position change to showing the blocks of
// a large picture: the regeneration, filling both text boxes, and the first
// paint. Runs offscreen.
#include <QApplication>
#include <benchmark/benchmark.h>

#include "app/Memo.h"
#include "app/Unit1.h"
#include "bench/Pictures.h"

namespace {

void BM_WindowShowsBlocks(benchmark::State& state) {
  TForm1 form;
  form.show();
  form.Picture().Assign(Picture24(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), TBenchPicture::kPhoto));
  for (auto _ : state) {
    form.PozChange(nullptr);
    form.Memo1->grab();
    form.Memo2->grab();
  }
  state.counters["characters_per_box"] = static_cast<double>(form.Memo1->Text().size());
}

BENCHMARK(BM_WindowShowsBlocks)->Args({256, 256})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowShowsBlocks)->Args({4000, 3000})->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
