// Rendering a script with libass as a player does, for tests that compare
// what a real renderer draws with the picture.
#pragma once

#include <ass/ass.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/Bitmap.h"

struct TCanvas {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  const uint8_t* At(int x, int y) const { return rgb.data() + (static_cast<size_t>(y) * width + x) * 3; }
};

// A script in libass, ready to render on a frame of its size.
class TRenderer {
 public:
  TRenderer(const std::string& script, int width, int height)
      : library_(ass_library_init(), ass_library_done),
        renderer_(nullptr, ass_renderer_done),
        track_(nullptr, ass_free_track) {
    ass_set_message_cb(library_.get(), [](int, const char*, va_list, void*) {}, nullptr);
    renderer_.reset(ass_renderer_init(library_.get()));
    ass_set_frame_size(renderer_.get(), width, height);
    ass_set_storage_size(renderer_.get(), width, height);
    ass_set_fonts(renderer_.get(), nullptr, "sans-serif", ASS_FONTPROVIDER_AUTODETECT, nullptr, 1);
    std::string bytes = script;
    track_.reset(ass_read_memory(library_.get(), bytes.data(), bytes.size(), nullptr));
    EXPECT_NE(track_, nullptr);
  }
  // The images handed over at the moment given; none for a script libass
  // could not read.
  ASS_Image* Frame(long long milliseconds) {
    int changed = 0;
    return track_ ? ass_render_frame(renderer_.get(), track_.get(), milliseconds, &changed) : nullptr;
  }

 private:
  std::unique_ptr<ASS_Library, decltype(&ass_library_done)> library_;
  std::unique_ptr<ASS_Renderer, decltype(&ass_renderer_done)> renderer_;
  std::unique_ptr<ASS_Track, decltype(&ass_free_track)> track_;
};

// The script rendered at the moment given, over a frame of one colour
// (black unless given).
inline TCanvas Render(const std::string& script, int width, int height, long long milliseconds,
               TColor32 frame = 0xFF000000u) {
  TRenderer renderer(script, width, height);
  TCanvas canvas{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
  for (size_t i = 0; i < canvas.rgb.size(); i += 3) {
    canvas.rgb[i] = static_cast<uint8_t>(frame >> 16);
    canvas.rgb[i + 1] = static_cast<uint8_t>(frame >> 8);
    canvas.rgb[i + 2] = static_cast<uint8_t>(frame);
  }
  for (ASS_Image* image = renderer.Frame(milliseconds); image; image = image->next) {
    const int opacity = 255 - static_cast<int>(image->color & 0xFF);
    const int colour[3] = {static_cast<int>(image->color >> 24), static_cast<int>(image->color >> 16) & 0xFF,
                           static_cast<int>(image->color >> 8) & 0xFF};
    for (int y = 0; y < image->h; ++y) {
      for (int x = 0; x < image->w; ++x) {
        const int alpha = image->bitmap[y * image->stride + x] * opacity / 255;
        uint8_t* pixel = canvas.rgb.data() + (static_cast<size_t>(image->dst_y + y) * width + image->dst_x + x) * 3;
        for (int c = 0; c < 3; ++c) {
          pixel[c] = static_cast<uint8_t>((colour[c] * alpha + pixel[c] * (255 - alpha) + 127) / 255);
        }
      }
    }
  }
  return canvas;
}

inline TColor32 Colour(const uint8_t* rgb) {
  return 0xFF000000u | (TColor32{rgb[0]} << 16) | (TColor32{rgb[1]} << 8) | rgb[2];
}

inline int Off(const uint8_t* got, TColor32 want) {
  const int channels[3] = {static_cast<int>(want >> 16) & 0xFF, static_cast<int>(want >> 8) & 0xFF,
                           static_cast<int>(want) & 0xFF};
  int off = 0;
  for (int c = 0; c < 3; ++c) off = std::max(off, std::abs(got[c] - channels[c]));
  return off;
}

