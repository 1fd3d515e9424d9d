// The whole `tressling-cli encode PICTURE` process beside its floor, a
// small C program that writes the same bytes (encode_floor.c), on four
// pictures: a 4000 x 3000 photo-like picture and the same of noise (24
// bits), 1000 x 1000 at 8 bits per pixel, and a 128 x 64 avatar at 4 bits
// per pixel, the usual case. It checks once that both write the same bytes,
// then runs the two alternately and prints, for each picture, the median of
// the pairwise ratios ours / floor beside the goal.
//
// Usage: encode_floor_bench [RUNS]   (default 15 pairs per picture)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/Pictures.h"
#include "bench/Process.h"
#include "bench/ScratchFolder.h"

namespace {

struct TCase {
  const char* name;
  TBitmap picture;
  double goal;
};

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs program with args, its standard output into a file; the exit code.
int RunInto(const std::string& program, const std::vector<std::string>& args, const std::string& out) {
  std::string command = "'" + program + "'";
  for (const std::string& arg : args) command += " '" + arg + "'";
  return std::system((command + " > '" + out + "' 2>/dev/null").c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  const TScratchFolder folder("encode-floor-bench");
  const TCase cases[] = {
      {"4000 x 3000 photo-like, 36 MB", Picture24(4000, 3000, TBenchPicture::kPhoto), 1.0},
      {"4000 x 3000 noise, 36 MB", Picture24(4000, 3000, TBenchPicture::kNoise), 1.0},
      {"1000 x 1000, 8 bits per pixel", PictureIndexed(1000, 1000, 8), 1.0},
      {"128 x 64 avatar, 4 bits per pixel", PictureIndexed(128, 64, 4), 2.0},
  };
  std::printf("| picture | ours / floor (median of %d alternating pairs) | ours | floor | goal |\n", runs);
  std::printf("|---|---|---|---|---|\n");
  int index = 0;
  bool all_met = true;
  for (const TCase& test : cases) {
    const std::string picture = folder.File("picture" + std::to_string(index++) + ".bmp");
    test.picture.SaveToFile(picture);
    // Once: both write the same bytes.
    if (RunInto(TRESSLING_CLI_PATH, {"encode", picture}, folder.File("ours.txt")) != 0 ||
        RunInto(ENCODE_FLOOR_PATH, {picture}, folder.File("floor.txt")) != 0 ||
        Contents(folder.File("ours.txt")) != Contents(folder.File("floor.txt"))) {
      std::printf("| %s | the outputs differ |||\n", test.name);
      return 1;
    }
    std::vector<double> ratios, ours, floor;
    for (int run = 0; run < runs; ++run) {
      ours.push_back(RunProcess(TRESSLING_CLI_PATH, {"encode", picture}).seconds);
      floor.push_back(RunProcess(ENCODE_FLOOR_PATH, {picture}).seconds);
      ratios.push_back(ours.back() / floor.back());
    }
    const double ratio = Median(ratios);
    all_met = all_met && ratio <= test.goal;
    std::printf("| %s | %.2f | %.1f ms | %.1f ms | <= %.2f%s |\n", test.name, ratio, 1000 * Median(ours),
                1000 * Median(floor), test.goal, ratio <= test.goal ? "" : " (not met)");
  }
  return all_met ? 0 : 3;
}
