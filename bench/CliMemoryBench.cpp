// Peak memory of `tressling-cli decode` and `append` on large subtitle
// files, each run in a process of its own so that its peak is its own.
// Goal: at most twice the subtitle file, plus the picture's block, plus
// 64 MB, whatever the line structure. Counters: peak_MB, goal_MB and
// peak/goal (at most 1 meets the goal).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/Process.h"
#include "bench/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

// A folder of made-up subtitle files, made once and removed at exit.
struct Films {
  Films() {
    // 100 MB of ordinary lines, its avatar block appended by the tool itself.
    std::ofstream ordinary(File("ordinary.txt"), std::ios::binary);
    for (int i = 0; ordinary.tellp() < (100 << 20); ++i) {
      ordinary << '{' << i * 25 << "}{" << i * 25 + 24 << "}A line of dialogue as long as most of them are|" << i
               << "\n";
    }
    ordinary.close();
    // 20 MB of 2-byte lines after one frame-based line.
    std::ofstream short_lines(File("short.txt"), std::ios::binary);
    short_lines << "{1}{2}a\n";
    std::string lines;
    for (int i = 0; i < (1 << 19); ++i) lines += "x\n";
    for (int i = 0; i < 20; ++i) short_lines << lines;
    short_lines.close();
    for (const char* name : {"ordinary.txt", "short.txt"}) Run({"append", File(name)});
  }
  std::string File(const std::string& name) const { return folder.File(name); }

  // Runs the tool; returns its peak resident memory in bytes.
  static long Run(const std::vector<std::string>& args) { return RunProcess(TRESSLING_CLI_PATH, args).peak_bytes; }

  TScratchFolder folder{"bench"};
};

const Films& TheFilms() {
  static const Films films;
  return films;
}

void Measure(benchmark::State& state, const char* command, const char* name) {
  const Films& films = TheFilms();
  const std::string film = films.File(name);
  const double film_bytes = static_cast<double>(fs::file_size(film));
  long peak = 0;
  for (auto _ : state) {
    std::vector<std::string> args = {command, film};
    if (std::string(command) == "decode") args.insert(args.end(), {"-o", films.File("out.bmp"), "--force"});
    if (std::string(command) == "append") args.push_back("--dry-run");
    peak = std::max(peak, Films::Run(args));
  }
  // The built-in picture's block is a few KB; the goal is dominated by the rest.
  const double goal = 2 * film_bytes + (64 << 20);
  state.counters["peak_MB"] = peak / 1e6;
  state.counters["goal_MB"] = goal / 1e6;
  state.counters["peak/goal"] = peak / goal;
}

BENCHMARK_CAPTURE(Measure, decode_100MB_ordinary_lines, "decode", "ordinary.txt")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Measure, append_100MB_ordinary_lines, "append", "ordinary.txt")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Measure, decode_20MB_of_2_byte_lines, "decode", "short.txt")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Measure, append_20MB_of_2_byte_lines, "append", "short.txt")->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
