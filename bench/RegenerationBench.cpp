// The whole regeneration (BMP file, archive, read back, lines) beside zlib
// alone compressing the same BMP bytes with the same parameters, which is
// the floor of this pipeline. Counters:
//   vs_zlib        time of the regeneration / time of zlib alone (set on the
//                  regeneration runs; the goal is at most 1.15 on large pictures)
//   peak_over_bmp  extra peak memory of one regeneration / BMP size, measured
//                  in a child process (the goal is at most 4)
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <fstream>
#include <map>
#include <string>

#include "archive/ZlibMultiple.h"
#include "bench/Pictures.h"
#include "avatar/Regeneration.h"
#include "platform/BuiltinAvatar.h"
#include "platform/MemoryStream.h"
#include "platform/WorkingDirectory.h"

namespace {

// Lines are built as in the window, then dropped.
class NullSink : public TLineSink {
 public:
  void Clear() override {}
  void Append(std::string_view piece) override { benchmark::DoNotOptimize(piece.data()); }
  void EndLine() override {}
};

const TBitmap& Picture(int index) {
  static std::map<int, TBitmap> pictures;
  auto found = pictures.find(index);
  if (found != pictures.end()) return found->second;
  switch (index) {
    case 0: return pictures[0] = BuiltinAvatar();
    case 1: return pictures[1] = Picture24(256, 256, TBenchPicture::kPhoto);
    case 2: return pictures[2] = Picture24(4000, 3000, TBenchPicture::kPhoto);
    default: return pictures[3] = Picture24(4000, 3000, TBenchPicture::kNoise);
  }
}

const char* kNames[] = {"builtin_48x48_8bit", "256x256_24bit", "4000x3000_photo", "4000x3000_noise"};

std::vector<uint8_t> BmpBytes(const TBitmap& picture) {
  TMemoryStream stream;
  picture.SaveToStream(stream);
  return std::vector<uint8_t>(stream.Memory(), stream.Memory() + stream.GetSize());
}

void ZlibAlone(const std::vector<uint8_t>& bmp) {
  z_stream z{};
  deflateInit2(&z, 6, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY);
  std::vector<uint8_t> out(deflateBound(&z, bmp.size()));
  z.next_in = const_cast<Bytef*>(bmp.data());
  z.avail_in = static_cast<uInt>(bmp.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  benchmark::DoNotOptimize(z.total_out);
  deflateEnd(&z);
}

void RegenerateOnce(const TBitmap& picture) {
  TZlibMultiple zip(nullptr);
  NullSink frames, times;
  Regenerate({picture, "{733}{777}", "00:00:30", "L"}, zip, TWorkingDirectory::ForThisRun().Path(),
             frames, times);
}

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long RssKib(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  }
  return 0;
}

// Extra peak memory of one regeneration, in a child so that earlier peaks
// of this process do not hide it.
double PeakOverBmp(const TBitmap& picture, size_t bmp_size) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    const long before = RssKib("VmRSS:");
    RegenerateOnce(picture);
    const long extra = RssKib("VmHWM:") - before;
    (void)!write(fds[1], &extra, sizeof extra);
    _exit(0);
  }
  long extra = 0;
  (void)!read(fds[0], &extra, sizeof extra);
  waitpid(child, nullptr, 0);
  close(fds[0]);
  close(fds[1]);
  return extra * 1024.0 / static_cast<double>(bmp_size);
}

void BM_Regeneration(benchmark::State& state) {
  const TBitmap& picture = Picture(static_cast<int>(state.range(0)));
  const std::vector<uint8_t> bmp = BmpBytes(picture);
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    // Interleaved, so that the machine's drift hits both alike.
    ours += Seconds([&] { RegenerateOnce(picture); });
    state.PauseTiming();
    theirs += Seconds([&] { ZlibAlone(bmp); });
    state.ResumeTiming();
  }
  state.SetLabel(kNames[state.range(0)]);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bmp.size()));
  state.counters["vs_zlib"] = ours / theirs;
  if (state.range(0) >= 2) state.counters["peak_over_bmp"] = PeakOverBmp(picture, bmp.size());
}

void BM_ZlibAlone(benchmark::State& state) {
  const std::vector<uint8_t> bmp = BmpBytes(Picture(static_cast<int>(state.range(0))));
  for (auto _ : state) ZlibAlone(bmp);
  state.SetLabel(kNames[state.range(0)]);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bmp.size()));
}

BENCHMARK(BM_Regeneration)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Regeneration)->DenseRange(2, 3)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ZlibAlone)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZlibAlone)->DenseRange(2, 3)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
