// Appending to a large film against its floor, whole processes in
// alternating runs: the floor of an append is a copy of the film flushed to
// the disk (`cp`, then `sync` of the copy), the floor of a decode one read of
// the film. Goals: append within 3x of its floor, with a peak of at most
// 1.2x the film plus 64 MB, for a film and for an ASS script with an
// overlay; decode within 2x of its floor. Counters: the
// medians' ratio (time/floor), peak_MB and peak/goal (at most 1 meets the
// goals).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/Process.h"
#include "bench/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 5;

// A 300 MB MicroDVD film and a 300 MB ASS script, made once, the film's
// avatar lines and the script's overlay appended by the tool.
struct Film {
  Film() {
    std::ofstream film(File("film.txt"), std::ios::binary);
    for (int i = 0; film.tellp() < 300'000'000; ++i) {
      film << '{' << i * 10 << "}{" << i * 10 + 5 << "}A line of dialogue, as long as most of them are|" << i << "\n";
    }
    film.close();
    RunProcess(TRESSLING_CLI_PATH, {"append", File("film.txt")});
    std::ofstream script(File("film.ass"), std::ios::binary);
    script << "[Script Info]\nPlayResX: 1280\nPlayResY: 720\n\n[V4+ Styles]\nFormat: Name, Fontname, Fontsize, "
              "PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, "
              "ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\n"
              "Style: Default,Arial,40,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,1,2,20,20,30,1"
              "\n\n[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";
    for (int i = 0; script.tellp() < 300'000'000; ++i) {
      const int s = i * 2 % 36000;
      char times[64];
      std::snprintf(times, sizeof times, "%d:%02d:%02d.00,%d:%02d:%02d.50", s / 3600, s / 60 % 60, s % 60, s / 3600,
                    s / 60 % 60, s % 60);
      script << "Dialogue: 0," << times << ",Default,,0,0,0,,A line of dialogue, as long as most of them are " << i
             << "\n";
    }
    script.close();
    RunProcess(TRESSLING_CLI_PATH, {"append", File("film.ass")});
  }
  std::string File(const std::string& name) const { return folder.File(name); }
  TScratchFolder folder{"append-floor"};
};

const Film& TheFilm() {
  static const Film film;
  return film;
}

TProcessRun Shell(const std::string& command) { return RunProcess("/bin/sh", {"-c", command}); }

// state.range(0): 0 the MicroDVD film, 1 the ASS script.
void Append(benchmark::State& state) {
  const Film& film = TheFilm();
  const bool ass = state.range(0) == 1;
  const std::string original = film.File(ass ? "film.ass" : "film.txt"), copy = film.File("copy.txt"),
                    work = film.File(ass ? "work.ass" : "work.txt");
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

BENCHMARK(Append)->Arg(0)->Arg(1)->ArgName("ass")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Decode)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
