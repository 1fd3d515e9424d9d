// `tressling-cli append` on 1,000 small films in one run, the way a script
// adds the avatar to a season's worth of files: the whole process, its
// median over alternating-free repeated runs. Goal: no slower than the
// 0.71 s measured on these machines before encode went to the floor (the
// lines are made once; each file is read, rebuilt and replaced atomically).
//
// Usage: append_many_bench [RUNS [OTHER_BUILD]]   (default 9 runs)
// With another build of tressling-cli (an earlier commit, say), the two run
// alternately and the median of the pairwise ratios is printed too.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/Pictures.h"
#include "bench/Process.h"
#include "bench/ScratchFolder.h"

int main(int argc, char** argv) {
  constexpr double kGoalSeconds = 0.71;
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  const TScratchFolder folder("append-many-bench");
  std::vector<std::string> args = {"append"};
  for (int i = 0; i < 1000; ++i) {
    const std::string film = folder.File("film" + std::to_string(i) + ".txt");
    std::ofstream out(film, std::ios::binary);
    for (int line = 0; line < 40; ++line) out << '{' << line * 50 << "}{" << line * 50 + 40 << "}Line " << line << "\n";
    args.push_back(film);
  }
  const std::string avatar = folder.File("avatar.bmp");
  PictureIndexed(128, 64, 4).SaveToFile(avatar);
  args.push_back(avatar);

  const char* other = argc > 2 ? argv[2] : nullptr;
  std::vector<double> seconds, ratios;
  for (int run = 0; run < runs; ++run) {
    const TProcessRun process = RunProcess(TRESSLING_CLI_PATH, args);
    if (process.exit_code != 0) {
      std::printf("append failed (exit %d)\n", process.exit_code);
      return 1;
    }
    seconds.push_back(process.seconds);
    if (other) ratios.push_back(process.seconds / RunProcess(other, args).seconds);
  }
  const double median = Median(seconds);
  if (other) std::printf("ours / %s: %.2f (median of %d alternating pairs)\n", other, Median(ratios), runs);
  std::printf("| 1,000 films of 40 lines, one run (median of %d) | %.2f s | <= %.2f s%s |\n", runs, median,
              kGoalSeconds, median <= kGoalSeconds ? "" : " (not met)");
  return median <= kGoalSeconds ? 0 : 3;
}
