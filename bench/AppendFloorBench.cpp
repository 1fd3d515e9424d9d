// Appending to a large film against its floor, whole processes in
// alternating runs: the floor of an append is a copy of the film flushed to
// the disk (`cp`, then `sync` of the copy), the floor of a decode one read of
// the film. Goals: append within 3x of its floor, with a peak of at most
// 1.2x the film plus 64 MB; decode within 2x of its floor. Counters: the
// medians' ratio (time/floor), peak_MB and peak/goal (at most 1 meets the
// goals).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/Process.h"
#include "bench/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 5;

// A 300 MB MicroDVD film, made once, its avatar lines appended by the tool.
struct Film {
  Film() {
    std::ofstream film(File("film.txt"), std::ios::binary);
    for (int i = 0; film.tellp() < 300'000'000; ++i) {
      film << '{' << i * 10 << "}{" << i * 10 + 5 << "}A line of dialogue, as long as most of them are|" << i << "\n";
    }
    film.close();
    RunProcess(TRESSLING_CLI_PATH, {"append", File("film.txt")});
  }
  std::string File(const std::string& name) const { return folder.File(name); }
  TScratchFolder folder{"append-floor"};
};

const Film& TheFilm() {
  static const Film film;
  return film;
}

TProcessRun Shell(const std::string& command) { return RunProcess("/bin/sh", {"-c", command}); }

void Append(benchmark::State& state) {
  const Film& film = TheFilm();
  const std::string original = film.File("film.txt"), copy = film.File("copy.txt"), work = film.File("work.txt");
  std::vector<double> floor, append;
  long peak = 0;
  for (auto _ : state) {
    for (int run = 0; run < kRuns; ++run) {
      floor.push_back(Shell("cp '" + original + "' '" + copy + "' && sync '" + copy + "'").seconds);
      Shell("cp '" + original + "' '" + work + "'");
      const TProcessRun appended = RunProcess(TRESSLING_CLI_PATH, {"append", work, "--position", "right"});
      if (appended.exit_code != 0) state.SkipWithError("append failed");
      append.push_back(appended.seconds);
      peak = std::max(peak, appended.peak_bytes);
    }
  }
  const double goal = 1.2 * static_cast<double>(fs::file_size(original)) + (64 << 20);
  state.counters["floor_s"] = Median(floor);
  state.counters["append_s"] = Median(append);
  state.counters["append/floor"] = Median(append) / Median(floor);
  state.counters["peak_MB"] = peak / 1e6;
  state.counters["peak/goal"] = peak / goal;
}

void Decode(benchmark::State& state) {
  const Film& film = TheFilm();
  const std::string original = film.File("film.txt");
  std::vector<double> floor, decode;
  for (auto _ : state) {
    for (int run = 0; run < kRuns; ++run) {
      floor.push_back(Shell("cat '" + original + "' >/dev/null").seconds);
      decode.push_back(
          RunProcess(TRESSLING_CLI_PATH, {"decode", original, "-o", film.File("out.bmp"), "--force"}).seconds);
    }
  }
  state.counters["floor_s"] = Median(floor);
  state.counters["decode_s"] = Median(decode);
  state.counters["decode/floor"] = Median(decode) / Median(floor);
}

BENCHMARK(Append)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Decode)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
