// The overlay, as a user meets it:
// - the whole `tressling-cli append` process on an ASS film against the same
//   on a frame-based film of the same size, both with a 128 x 64 avatar at 4
//   bits per pixel, run alternately; the median of the pairwise ratios
//   (goal: at most 1);
// - the size of the overlay of 256-colour 200 x 96 avatars made by
//   `tressling-cli prepare`: from a drawn logo (flat colours, smooth edges),
//   and, beyond what a logo is, from a photo-like picture and from noise, both
//   dithered (goal: under 200 KB).
//
// Usage: overlay_bench [RUNS]   (default 15 pairs)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/Pictures.h"
#include "bench/Process.h"
#include "bench/ScratchFolder.h"

namespace {

void WriteFilm(const std::string& path, bool ass, size_t bytes) {
  std::ofstream out(path, std::ios::binary);
  if (ass) {
    out << "[Script Info]\nScriptType: v4.00+\nPlayResX: 1920\nPlayResY: 1080\n\n[V4+ Styles]\n"
           "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, "
           "Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, "
           "MarginL, MarginR, MarginV, Encoding\n"
           "Style: Default,Arial,64,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,3,1,2,90,90,"
           "50,1\n\n[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";
  }
  for (int i = 0; out.tellp() < static_cast<std::streamoff>(bytes); ++i) {
    if (ass) {
      out << "Dialogue: 0,0:" << i / 60 % 60 << ':' << i % 60 << ".00,0:" << i / 60 % 60 << ':' << i % 60
          << ".90,Default,,0,0,0,,A line of dialogue as long as most of them are " << i << "\n";
    } else {
      out << '{' << i * 25 << "}{" << i * 25 + 24 << "}A line of dialogue as long as most of them are " << i << "\n";
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  const TScratchFolder folder("overlay-bench");
  bool all_met = true;

  const std::string avatar = folder.File("avatar.bmp");
  PictureIndexed(128, 64, 4).SaveToFile(avatar);
  std::printf("| film (1 MB) | ours: ASS / frame-based (median of %d alternating pairs) | ASS | frame-based | goal |\n",
              runs);
  std::printf("|---|---|---|---|---|\n");
  const std::string ass = folder.File("film.ass"), frames = folder.File("film.txt");
  WriteFilm(ass, true, 1 << 20);
  WriteFilm(frames, false, 1 << 20);
  if (RunProcess(TRESSLING_CLI_PATH, {"append", ass, avatar}).exit_code != 0 ||
      RunProcess(TRESSLING_CLI_PATH, {"append", frames, avatar}).exit_code != 0) {
    std::printf("| append failed |||||\n");
    return 1;
  }
  std::vector<double> ratios, overlay, lines;
  for (int run = 0; run < runs; ++run) {
    overlay.push_back(RunProcess(TRESSLING_CLI_PATH, {"append", ass, avatar}).seconds);
    lines.push_back(RunProcess(TRESSLING_CLI_PATH, {"append", frames, avatar}).seconds);
    ratios.push_back(overlay.back() / lines.back());
  }
  const double ratio = Median(ratios);
  all_met = all_met && ratio <= 1.0;
  std::printf("| 128 x 64 avatar, 4 bits per pixel | %.2f | %.1f ms | %.1f ms | <= 1.00%s |\n\n", ratio,
              1000 * Median(overlay), 1000 * Median(lines), ratio <= 1.0 ? "" : " (not met)");

  std::printf("| 256-colour 200 x 96 avatar made from | overlay | goal |\n|---|---|---|\n");
  const struct {
    const char* name;
    TBitmap picture;
    bool goal;  // a logo is what the goal is for; the others show the cost of dithered grain
  } sources[] = {
      {"a drawn logo", Picture24(800, 384, TBenchPicture::kLogo), true},
      {"a photo-like picture, dithered", Picture24(800, 384, TBenchPicture::kPhoto), false},
      {"noise, dithered", Picture24(800, 384, TBenchPicture::kNoise), false},
  };
  int index = 0;
  for (const auto& source : sources) {
    const std::string picture = folder.File("source" + std::to_string(index) + ".bmp");
    const std::string made = folder.File("made" + std::to_string(index) + ".bmp");
    const std::string script = folder.File("overlay" + std::to_string(index++) + ".ass");
    source.picture.SaveToFile(picture);
    const std::string command = std::string("'") + TRESSLING_CLI_PATH + "' prepare '" + picture + "' -o '" + made +
                                "' --colours 256 --height 96 --max-width 200 >/dev/null && '" +
                                TRESSLING_CLI_PATH + "' encode --block ass '" + made + "' > '" + script + "'";
    if (std::system(command.c_str()) != 0) {
      std::printf("| %s | failed ||\n", source.name);
      return 1;
    }
    const double kb = static_cast<double>(std::filesystem::file_size(script)) / 1000;
    all_met = all_met && (!source.goal || kb < 200);
    std::printf("| %s | %.0f KB | %s |\n", source.name, kb,
                source.goal ? (kb < 200 ? "< 200 KB" : "< 200 KB (not met)") : "(none: shown for scale)");
  }
  return all_met ? 0 : 3;
}
