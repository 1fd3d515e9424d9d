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
// A third table sets smooth shapes (append --trace) beside the exact
// overlay of a flat logo with soft edges, 200 x 96 at 256 colours: what
// each costs a player and its bytes, whether its edges step when libass
// draws it at 3840 x 2160, and how long tressling-cli takes to trace it.
// Goals: at most 0.3 lines and a fifth of the exact overlay's bytes, no run
// of more than 2 pixels along an edge, and 100 ms.
//
// Usage: overlay_cost_bench [RUNS]   (default 9 pairs of runs)
#include <ass/ass.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "avatar/AssOverlay.h"
#include "bench/Pictures.h"
#include "bench/Process.h"
#include "bench/ScratchFolder.h"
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
  explicit TPlayer(const std::string& script, int width = kWidth, int height = kHeight)
      : library_(ass_library_init(), ass_library_done),
        renderer_(nullptr, ass_renderer_done),
        track_(nullptr, ass_free_track),
        width_(width),
        height_(height),
        frame_(static_cast<size_t>(width) * height * 3) {
    ass_set_message_cb(library_.get(), [](int, const char*, va_list, void*) {}, nullptr);
    renderer_.reset(ass_renderer_init(library_.get()));
    ass_set_frame_size(renderer_.get(), width, height);
    ass_set_storage_size(renderer_.get(), width, height);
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
        uint8_t* pixel = frame_.data() + (static_cast<size_t>(image->dst_y + y) * width_ + image->dst_x) * 3;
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
    std::vector<uint8_t> mask(static_cast<size_t>(width_) * height_);
    int changed = 0;
    for (ASS_Image* image = ass_render_frame(renderer_.get(), track_.get(), milliseconds, &changed); image;
         image = image->next) {
      for (int y = 0; y < image->h; ++y) {
        for (int x = 0; x < image->w; ++x) {
          if (image->bitmap[y * image->stride + x] != 0) {
            mask[static_cast<size_t>(image->dst_y + y) * width_ + image->dst_x + x] = 1;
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
  int width_, height_;
  std::vector<uint8_t> frame_;

 public:
  // The frame as blended so far, black where nothing was drawn.
  const uint8_t* Pixel(int x, int y) const { return frame_.data() + (static_cast<size_t>(y) * width_ + x) * 3; }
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

// The picture of a flat logo with soft edges on a clear ground, as a logo
// is drawn: three discs of flat colour (LogoPixel's) whose edges fade out.
TRgbaPicture ClearLogo(int width, int height) {
  TRgbaPicture logo{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* pixel = logo.pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
      const struct {
        double x, y, r;
        uint8_t rgb[3];
      } discs[] = {{0.3, 0.5, 0.28, {200, 60, 40}}, {0.5, 0.45, 0.3, {40, 180, 60}}, {0.7, 0.55, 0.26, {30, 90, 200}}};
      double colour[3] = {0, 0, 0}, alpha = 0;
      for (const auto& disc : discs) {
        const double dx = (x + 0.5 - disc.x * width) / height, dy = (y + 0.5 - disc.y * height) / height;
        const double cover = std::clamp((disc.r - std::sqrt(dx * dx + dy * dy)) * height / 1.5 + 0.5, 0.0, 1.0);
        for (int c = 0; c < 3; ++c) colour[c] = colour[c] * (1 - cover) + disc.rgb[c] * cover;
        alpha = alpha * (1 - cover) + cover;
      }
      for (int c = 0; c < 3; ++c) pixel[c] = static_cast<uint8_t>(std::lround(alpha > 0 ? colour[c] / alpha : 0));
      pixel[3] = static_cast<uint8_t>(std::lround(alpha * 255));
    }
  }
  return logo;
}

// The longest run of frame columns along the top edge of the logo's right
// disc, where the edge climbs between a fifth of a pixel and a pixel a
// column, over which the edge stands still: an exact overlay's picture
// pixels make steps there, a smooth curve none. The edge's height in a
// column is read from how much of the disc's blue the column holds.
int LongestStep(const std::string& script, const TBitmap& picture, int frame_scale) {
  std::smatch placed;
  if (!std::regex_search(script, placed, std::regex(R"(\\pos\((\d+),(\d+)\)\\fscx([0-9.]+)\\)"))) std::abort();
  const double scale = std::stod(placed[3]) / 100 * frame_scale;
  const double left = std::stod(placed[1]) * frame_scale, top = std::stod(placed[2]) * frame_scale;
  const int pad = picture.Width() - 200;  // the transparent column prepare may add
  const double cx = left + (0.7 * 200 + pad) * scale, cy = top + 0.55 * 96 * scale, r = 0.26 * 96 * scale;
  TPlayer player(script, kWidth * frame_scale, kHeight * frame_scale);
  player.Show(1000);
  int longest = 0, run = 0;
  double before = -1;
  for (int x = static_cast<int>(cx + 0.2 * r); x < static_cast<int>(cx + 0.7 * r); ++x) {
    // The disc's share of each pixel from well above the edge to well inside.
    const int from = static_cast<int>(cy - r - 4 * scale), to = static_cast<int>(cy - 0.5 * r);
    double inside = 0;
    for (int y = from; y < to; ++y) inside += std::clamp(player.Pixel(x, y)[2] / 200.0, 0.0, 1.0);
    const double edge = to - inside;
    run = before >= 0 && std::abs(edge - before) < 0.05 ? run + 1 : 1;
    longest = std::max(longest, run);
    before = edge;
  }
  return longest;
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

  // Smooth shapes beside the exact overlay of a flat logo, 200 x 96.
  TPrepareOptions prepare;
  prepare.height = 96;
  const TPrepared logo = PrepareAvatar(ClearLogo(200, 96), prepare);
  TOverlayOptions options;
  const TOverlayResult exact = AppendOverlay(ReadAssScript(kFilm), logo.bitmap, options);
  options.shapes = TOverlayShapes::kTraced;
  const TOverlayResult traced = AppendOverlay(ReadAssScript(kFilm), logo.bitmap, options);
  size_t shapes_bytes = 0;
  for (size_t at = traced.script.find("Dialogue: "); at != std::string::npos; at = traced.script.find("Dialogue: ", at + 1)) {
    shapes_bytes += traced.script.find('\n', at) + 1 - at;
  }
  TPlayer exact_player(exact.script), traced_player(traced.script);
  exact_player.SecondsPerFrame();
  traced_player.SecondsPerFrame();
  line.SecondsPerFrame();
  std::vector<double> traced_cost, exact_cost;
  for (int run = 0; run < runs; ++run) {
    const double shapes = traced_player.SecondsPerFrame();
    traced_cost.push_back(shapes / line.SecondsPerFrame());
    const double pixels = exact_player.SecondsPerFrame();
    exact_cost.push_back(pixels / line.SecondsPerFrame());
  }
  const int traced_step = LongestStep(traced.script, logo.bitmap, 2), exact_step = LongestStep(exact.script, logo.bitmap, 2);
  const TScratchFolder folder("overlay-cost");
  logo.bitmap.SaveToFile(folder.File("logo.bmp"));
  std::vector<double> trace_seconds, exact_seconds;
  for (int run = 0; run < runs; ++run) {
    trace_seconds.push_back(RunProcess(TRESSLING_CLI_PATH, {"encode", "--block", "ass", "--trace", folder.File("logo.bmp")}).seconds);
    exact_seconds.push_back(RunProcess(TRESSLING_CLI_PATH, {"encode", "--block", "ass", folder.File("logo.bmp")}).seconds);
  }
  const double cost = Median(traced_cost), trace_ms = Median(trace_seconds) * 1000;
  const size_t exact_bytes = exact.script.size() - (sizeof kFilm - 1);
  const bool met = cost <= 0.3 && shapes_bytes * 5 <= exact_bytes && traced_step <= 2 && trace_ms <= 100;
  all_met = all_met && met;
  std::printf("\nSmooth shapes (--trace) beside the exact overlay: a flat logo with soft edges, %d x %d, %d colours, "
              "position L (median of %d alternating runs):\n\n"
              "| overlay | cost, x one line | estimated | bytes of its events | with the picture carried | longest step "
              "at 3840 x 2160, px | encode --block ass, ms | goal |\n|---|---|---|---|---|---|---|---|\n",
              logo.bitmap.Width(), logo.bitmap.Height(), logo.colours, runs);
  std::printf("| exact | %.2f | %.2f | %zu | - | %d | %.1f | |\n", Median(exact_cost), exact.cost_in_lines, exact_bytes,
              exact_step, Median(exact_seconds) * 1000);
  std::printf("| smooth shapes | %.2f | %.2f | %zu | %zu | %d | %.1f | <= 0.3, <= %zu bytes, <= 2 px, <= 100 ms%s |\n",
              cost, traced.cost_in_lines, shapes_bytes, traced.script.size() - (sizeof kFilm - 1), traced_step, trace_ms,
              exact_bytes / 5, met ? "" : " (not met)");
  std::printf("\nsmooth shapes keep %.1f%% of the picture's pixels within 8 levels (the core's own reckoning)\n",
              traced.close * 100);
  return all_met ? 0 : 3;
}
