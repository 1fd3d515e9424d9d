// How long the window takes from a position change to showing the blocks of
// a large picture: the regeneration, filling both text boxes, and the first
// paint. Runs offscreen.
#include <QApplication>
#include <benchmark/benchmark.h>

#include "app/Memo.h"
#include "app/Unit1.h"

namespace {

TBitmap Photo(int width, int height) {
  TBitmapFormat f;
  f.width = width;
  f.height = height;
  f.bits_per_pixel = 24;
  const int64_t stride = BmpRowStride(width, 24);
  std::vector<uint8_t> rows(static_cast<size_t>(stride * height));
  uint64_t state = 88172645463325252ull;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      state ^= state << 13, state ^= state >> 7, state ^= state << 17;
      uint8_t* p = rows.data() + y * stride + x * 3;
      const int grain = int(state % 9) - 4;
      p[0] = uint8_t(std::clamp(x * 255 / width + grain, 0, 255));
      p[1] = uint8_t(std::clamp(((x / 7) ^ (y / 5)) % 256 / 2 + 64 + grain, 0, 255));
      p[2] = uint8_t(std::clamp(y * 255 / height + grain, 0, 255));
    }
  }
  return TBitmap(std::move(f), std::move(rows));
}

void BM_WindowShowsBlocks(benchmark::State& state) {
  TForm1 form;
  form.show();
  form.Picture().Assign(Photo(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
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
