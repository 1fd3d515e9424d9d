// What the overlay costs a player, frame after frame: libass renders the
// script at a moment of its showing and the player blends every image it is
// handed onto a 1920 x 1080 RGB frame, as a software player or a burn-in
// does. Measured against one line of dialogue (Liberation Sans 54, outline 2,
// shadow 1) rendered and blended the same way, in alternating runs, for
// avatars made with the avatar maker's defaults of a flat logo, a photo and
// a detailed picture.
//
// Goals, per copy of the avatar: the pixels handed over within 2x the
// pixels the overlay covers; the cost within 1 line for the logo and within
// 2 lines for the others. Beside the measured cost, the overlay's own
// estimate of it, which the front ends tell the user. Each avatar is made
// with 256 colours (the default) and with 16.
//
// Usage: overlay_cost_bench [RUNS]   (default 9 pairs of runs)
#include <ass/ass.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "avatar/AssOverlay.h"
#include "bench/Pictures.h"
#include "bench/Process.h"
#include "prepare/Prepare.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kFramesPerRun = 200;

const char kFilm[] =
    "[Script Info]\nScriptType: v4.00+\nPlayResX: 1920\nPlayResY: 1080\nScaledBorderAndShadow: yes\n\n"
    "[V4+ Styles]\n"
    "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, "
    "Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, "
    "MarginR, MarginV, Encoding\n"
    "Style: Default,Liberation Sans,54,&H00FFFFFF,&H000000FF,&H00000000,&H80000000,0,0,0,0,100,100,0,0,1,2,1,2,"
    "60,60,50,1\n\n"
    "[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";
const char kLine[] = "Dialogue: 0,0:00:00.00,0:00:30.00,Default,,0,0,0,,I never said she stole my money, you know.\n";

// One player: a renderer, a script, and the frame it blends onto.
class TPlayer {
 public:
  explicit TPlayer(const std::string& script)
      : library_(ass_library_init(), ass_library_done),
        renderer_(nullptr, ass_renderer_done),
        track_(nullptr, ass_free_track),
        frame_(static_cast<size_t>(kWidth) * kHeight * 3) {
    ass_set_message_cb(library_.get(), [](int, const char*, va_list, void*) {}, nullptr);
    renderer_.reset(ass_renderer_init(library_.get()));
    ass_set_frame_size(renderer_.get(), kWidth, kHeight);
    ass_set_storage_size(renderer_.get(), kWidth, kHeight);
    ass_set_fonts(renderer_.get(), nullptr, "sans-serif", ASS_FONTPROVIDER_AUTODETECT, nullptr, 1);
    std::string bytes = script;
    track_.reset(ass_read_memory(library_.get(), bytes.data(), bytes.size(), nullptr));
    if (!track_) std::abort();
  }

  struct TFrame {
    int images = 0;
    int64_t handed_over = 0;  // the images' pixels, summed
  };

  // Renders the script at milliseconds and blends what it hands over.
  TFrame Show(long long milliseconds) {
    TFrame shown;
    int changed = 0;
    for (ASS_Image* image = ass_render_frame(renderer_.get(), track_.get(), milliseconds, &changed); image;
         image = image->next) {
      ++shown.images;
      shown.handed_over += int64_t{image->w} * image->h;
      const unsigned opacity = 255 - (image->color & 0xFF);
      const unsigned colour[3] = {image->color >> 24, (image->color >> 16) & 0xFF, (image->color >> 8) & 0xFF};
      for (int y = 0; y < image->h; ++y) {
        const uint8_t* alpha_row = image->bitmap + static_cast<ptrdiff_t>(y) * image->stride;
        uint8_t* pixel = frame_.data() + (static_cast<size_t>(image->dst_y + y) * kWidth + image->dst_x) * 3;
        for (int x = 0; x < image->w; ++x, pixel += 3) {
          const unsigned alpha = alpha_row[x] * opacity / 255;
          for (int c = 0; c < 3; ++c) pixel[c] = static_cast<uint8_t>((colour[c] * alpha + pixel[c] * (255 - alpha)) / 255);
        }
      }
    }
    return shown;
  }

  // The frame pixels some image draws on at milliseconds.
  int64_t Covered(long long milliseconds) {
    std::vector<uint8_t> mask(static_cast<size_t>(kWidth) * kHeight);
    int changed = 0;
    for (ASS_Image* image = ass_render_frame(renderer_.get(), track_.get(), milliseconds, &changed); image;
         image = image->next) {
      for (int y = 0; y < image->h; ++y) {
        for (int x = 0; x < image->w; ++x) {
          if (image->bitmap[y * image->stride + x] != 0) {
            mask[static_cast<size_t>(image->dst_y + y) * kWidth + image->dst_x + x] = 1;
          }
        }
      }
    }
    return std::count(mask.begin(), mask.end(), 1);
  }

  // Seconds per frame over a run of frames, each at another moment.
  double SecondsPerFrame() {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFramesPerRun; ++i) Show(1000 + (i % 500) * 40);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kFramesPerRun;
  }

 private:
  std::unique_ptr<ASS_Library, decltype(&ass_library_done)> library_;
  std::unique_ptr<ASS_Renderer, decltype(&ass_renderer_done)> renderer_;
  std::unique_ptr<ASS_Track, decltype(&ass_free_track)> track_;
  std::vector<uint8_t> frame_;
};

TRgbaPicture Rgba(const TBitmap& picture) {
  TRgbaPicture rgba{picture.Width(), picture.Height(), {}};
  rgba.pixels.reserve(static_cast<size_t>(rgba.width) * rgba.height * 4);
  for (const TColor32 pixel : picture.Pixels()) {
    rgba.pixels.insert(rgba.pixels.end(), {static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8),
                                           static_cast<uint8_t>(pixel), 255});
  }
  return rgba;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  const struct {
    const char* name;
    TBitmap source;
    double goal;  // in lines of dialogue, per copy
  } avatars[] = {
      {"flat logo", Picture24(1600, 900, TBenchPicture::kLogo), 1},
      {"photo", Picture24(1200, 900, TBenchPicture::kPhoto), 2},
      {"detailed picture", Picture24(1200, 900, TBenchPicture::kDetail), 2},
  };
  TPlayer line(std::string(kFilm) + kLine);
  const TPlayer::TFrame line_frame = line.Show(1000);
  std::printf("One line of dialogue: %d images, %lld pixels handed over.\n\n", line_frame.images,
              static_cast<long long>(line_frame.handed_over));
  std::printf("| avatar | colours | position | script bytes | images | pixels handed over | pixels covered | "
              "handed over / covered | cost, x one line: measured (median of %d alternating runs) | estimated | "
              "goal |\n|---|---|---|---|---|---|---|---|---|---|---|\n",
              runs);
  bool all_met = true;
  for (const auto& avatar : avatars) {
    for (const int colours : {256, 16}) {
      TPrepareOptions prepare;
      prepare.colours = colours;
      const TPrepared prepared = PrepareAvatar(Rgba(avatar.source), prepare);
      for (const char* position : {"L", "LR"}) {
        TOverlayOptions options;
        options.position = *PositionOfCode(position);
        const TOverlayResult made = AppendOverlay(ReadAssScript(kFilm), prepared.bitmap, options);
        TPlayer overlay(made.script);
        const TPlayer::TFrame frame = overlay.Show(1000);
        const int64_t covered = overlay.Covered(1000);
        overlay.SecondsPerFrame();  // caches warmed as a player's are
        line.SecondsPerFrame();
        std::vector<double> ratios;
        for (int run = 0; run < runs; ++run) {
          const double ours = overlay.SecondsPerFrame();
          ratios.push_back(ours / line.SecondsPerFrame());
        }
        const double cost = Median(ratios);
        const double handed = static_cast<double>(frame.handed_over) / static_cast<double>(covered);
        const double goal = avatar.goal * made.copies;
        const bool met = handed <= 2 && cost <= goal;
        all_met = all_met && met;
        std::printf("| %s | %d | %s | %zu | %d | %lld | %lld | %.2f | %.2f | %.2f | <= 2, <= %.0f%s |\n", avatar.name,
                    prepared.colours, position, made.script.size() - (sizeof kFilm - 1), frame.images,
                    static_cast<long long>(frame.handed_over), static_cast<long long>(covered), handed, cost,
                    made.cost_in_lines, goal, met ? "" : " (not met)");
      }
    }
  }
  // A faded overlay is drawn with rectangles that never overlap: more of
  // them, beside the unfaded overlay of the same avatar, alternately.
  std::printf("\nFaded (\\fad(500,500), at a moment it is whole) beside unfaded, position L:\n\n"
              "| avatar | colours | script bytes, unfaded | faded | events, unfaded | faded | cost, faded / unfaded "
              "(median of %d alternating runs) | goal |\n|---|---|---|---|---|---|---|---|\n",
              runs);
  for (const auto& avatar : avatars) {
    for (const int colours : {256, 16}) {
      TPrepareOptions prepare;
      prepare.colours = colours;
      const TPrepared prepared = PrepareAvatar(Rgba(avatar.source), prepare);
      TOverlayOptions options;
      const TOverlayResult plain = AppendOverlay(ReadAssScript(kFilm), prepared.bitmap, options);
      options.fade_in = options.fade_out = 500;
      const TOverlayResult faded = AppendOverlay(ReadAssScript(kFilm), prepared.bitmap, options);
      TPlayer plain_player(plain.script), faded_player(faded.script);
      plain_player.SecondsPerFrame();
      faded_player.SecondsPerFrame();
      std::vector<double> ratios;
      for (int run = 0; run < runs; ++run) {
        const double ours = faded_player.SecondsPerFrame();
        ratios.push_back(ours / plain_player.SecondsPerFrame());
      }
      const double ratio = Median(ratios);
      const double goal = prepared.colours == 16 ? 1.1 : 1.3;
      const bool met = ratio <= goal;
      all_met = all_met && met;
      std::printf("| %s | %d | %zu | %zu | %zu | %zu | %.2f | <= %.1f%s |\n", avatar.name, prepared.colours,
                  plain.script.size() - (sizeof kFilm - 1), faded.script.size() - (sizeof kFilm - 1),
                  plain.events_added, faded.events_added, ratio, goal, met ? "" : " (not met)");
    }
  }
  return all_met ? 0 : 3;
}
