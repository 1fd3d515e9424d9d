// The overlay as a real renderer draws it: libass, on an RGB canvas the
// size of the script, compared pixel by pixel with the picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "avatar/AssOverlay.h"
#include "avatar/LineWidth.h"
#include "avatar/OverlayCover.h"
#include "platform/BuiltinAvatar.h"
#include "support/AssRender.h"
#include "support/TestFiles.h"

namespace {

// The pixels of the images libass hands over at the moment given, summed,
// and how many images.
std::pair<int64_t, int> HandedOverBy(const std::string& script, int width, int height, long long milliseconds) {
  TRenderer renderer(script, width, height);
  int64_t pixels = 0;
  int images = 0;
  for (ASS_Image* image = renderer.Frame(milliseconds); image; image = image->next, ++images) {
    pixels += int64_t{image->w} * image->h;
  }
  return {pixels, images};
}

struct TCopyBox {
  int x = 0, y = 0, scale = 0;
};

// Where the script's events put each copy, and at what whole scale.
std::vector<TCopyBox> CopiesIn(const std::string& script) {
  std::vector<TCopyBox> copies;
  const std::regex placed(R"(at=(\w)(?: corner=\w+)?\}\{\\an7\\pos\((\d+),(\d+)\)\\fscx(\d+)\\)");
  std::string seen;
  for (auto it = std::sregex_iterator(script.begin(), script.end(), placed); it != std::sregex_iterator(); ++it) {
    if (seen.find((*it)[1].str()) != std::string::npos) continue;
    seen += (*it)[1].str();
    copies.push_back({std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4]) / 100});
  }
  return copies;
}

TEST(AssRender, TheRenderedOverlayIsThePicture) {
  const struct {
    const char* what;
    TBitmap picture;
  } pictures[] = {
      {"the built-in avatar", BuiltinAvatar()},
      {"many colours that do not run on", ScatteredPicture(60, 24, 200)},
  };
  const struct {
    int width, height;
  } sizes[] = {{640, 480}, {1920, 1080}};
  for (const auto& picture : pictures) {
    for (const auto& size : sizes) {
      for (const char* position : {"L", "R", "LR", "C"}) {
        SCOPED_TRACE(std::string(picture.what) + ", " + std::to_string(size.height) + " lines, " + position);
        const std::string film = "[Script Info]\nPlayResX: " + std::to_string(size.width) +
                                 "\nPlayResY: " + std::to_string(size.height) +
                                 "\n\n[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, "
                                 "Effect, Text\nDialogue: 0,0:00:01.00,0:00:09.00,Default,,0,0,0,,"
                                 "{\\an7\\pos(0,0)\\p1}m 0 0 l 9 0 9 9 0 9{\\p0}\n";
        TOverlayOptions options;
        options.position = *PositionOfCode(position);
        options.from = 200;
        const std::string script = AppendOverlay(ReadAssScript(film), picture.picture, options).script;
        const std::vector<TCopyBox> copies = CopiesIn(script);
        ASSERT_EQ(copies.size(), std::string(position) == "LR" ? 2u : 1u);

        // Before the overlay's time, only the film's own square is drawn.
        const TCanvas before = Render(script, size.width, size.height, 1500);
        const TCanvas canvas = Render(script, size.width, size.height, 2500);
        const int w = picture.picture.Width(), h = picture.picture.Height();
        const TColor32 key = picture.picture.TransparentColor();
        const auto& pixels = picture.picture.Pixels();
        // What each canvas pixel should be: the picture's pixel in a copy's
        // box, black elsewhere (and where the key leaves the film visible).
        const auto want = [&](int x, int y) -> TColor32 {
          if (x < 9 && y < 9) return 0xFFFFFFFFu;  // the film's own square
          for (const TCopyBox& copy : copies) {
            const int px = x - copy.x, py = y - copy.y;
            if (px < 0 || py < 0 || px >= w * copy.scale || py >= h * copy.scale) continue;
            const TColor32 pixel = pixels[static_cast<size_t>(py / copy.scale) * w + px / copy.scale];
            if (pixel != key) return pixel;
          }
          return 0xFF000000u;
        };
        // libass spreads edges a little even where they fall on whole
        // pixels: a one-pixel column gets 2/255 of its colour to the left,
        // 1/255 to the right and keeps 251/255. So pixels beside a change of
        // colour are held to 5 levels, all others to 2; at a scale of one a
        // pixel between two others takes from both, up to 8.
        int worst = 0, worst_at_edge = 0, worst_before = 0;
        size_t drawn = 0;
        for (int y = 0; y < size.height; ++y) {
          for (int x = 0; x < size.width; ++x) {
            const TColor32 here = want(x, y);
            const bool edge = x == 0 || y == 0 || x + 1 == size.width || y + 1 == size.height ||
                              want(x - 1, y) != here || want(x + 1, y) != here || want(x, y - 1) != here ||
                              want(x, y + 1) != here;
            const int off = Off(canvas.At(x, y), here);
            (edge ? worst_at_edge : worst) = std::max(edge ? worst_at_edge : worst, off);
            drawn += here != 0xFF000000u;
            const bool overlay = here != 0xFF000000u && !(x < 9 && y < 9);
            worst_before = std::max(worst_before, Off(before.At(x, y), overlay ? 0xFF000000u : here));
          }
        }
        EXPECT_GT(drawn, 100u);
        EXPECT_LE(worst, 2);
        EXPECT_LE(worst_at_edge, copies.front().scale == 1 ? 8 : 5);
        EXPECT_EQ(worst_before, 0);
        for (const TCopyBox& copy : copies) {
          EXPECT_GE(copy.x, 0);
          EXPECT_LE(copy.x + w * copy.scale, size.width);
          EXPECT_LE(copy.y + h * copy.scale, size.height);
          EXPECT_GT(copy.y, size.height * 3 / 4);  // beside the bottom line
        }
      }
    }
  }
}

// What the overlay's events cost a player is reckoned from the bitmaps
// libass hands over for them: the reckoning is libass's own count at whole
// scales (the usual ones) and close to it between, for pictures whose
// colours share events and pictures whose colours are split into several.
TEST(AssRender, TheAreaReckonedIsTheAreaLibassHandsOver) {
  std::vector<TColor32> corners(64 * 48, 0xFF000000u);
  corners[0] = corners[63] = corners[47 * 64 + 63] = 0xFFF0A000u;
  corners[47 * 64] = 0xFF00FF00u;  // the key
  const struct {
    const char* what;
    TBitmap picture;
  } pictures[] = {
      {"the built-in avatar", BuiltinAvatar()},
      {"many colours", ScatteredPicture(60, 24, 200)},
      {"one colour in three corners", TransparentBitmap24(64, 48, corners)},
  };
  for (const auto& picture : pictures) {
    for (const int height : {0, 75, 96}) {
      SCOPED_TRACE(std::string(picture.what) + ", height " + std::to_string(height));
      TOverlayOptions options;
      if (height > 0) options.height = height;
      const TOverlayResult result = OverlayScript(picture.picture, options);
      std::smatch percent;
      ASSERT_TRUE(std::regex_search(result.script, percent, std::regex(R"(\\fscx([0-9.]+)\\)")));
      const double scale = std::stod(percent[1]) / 100;
      const TEventCover events = GroupForEvents(CoverPicture(picture.picture), scale);
      const auto [pixels, images] = HandedOverBy(result.script, 1920, 1080, 1000);
      EXPECT_EQ(static_cast<size_t>(images), events.events.size());
      // At a whole scale every edge falls on a pixel's; between pixels
      // libass places a bitmap a pixel this way or that.
      if (scale == std::floor(scale)) {
        EXPECT_EQ(pixels, events.handed_over);
      } else {
        EXPECT_NEAR(static_cast<double>(pixels), static_cast<double>(events.handed_over), 0.03 * pixels);
      }
      EXPECT_NEAR(result.cost_in_lines, static_cast<double>(events.cost) / kLineCost, 1e-9);
    }
  }
}

// The columns a rendered canvas draws on, between rows top and bottom.
std::pair<int, int> InkColumns(const TCanvas& canvas, int top, int bottom) {
  int left = canvas.width, right = -1;
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      const uint8_t* pixel = canvas.At(x, y);
      if (pixel[0] + pixel[1] + pixel[2] < 24) continue;  // black, or libass's faint edge
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  return {left, right};
}

const std::string kStyledFilm =
    "[Script Info]\nPlayResX: 1920\nPlayResY: 1080\nScaledBorderAndShadow: yes\n\n[V4+ Styles]\n"
    "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, "
    "Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, "
    "MarginR, MarginV, Encoding\n"
    "Style: Default,Arial,54,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,1,2,60,60,50,1\n"
    "Style: Wide,Arial,60,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,-1,0,0,0,130,100,3,0,1,3,2,2,20,20,50,1\n\n"
    "[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";

// The width read of a line is never less than libass draws it, nor much
// more, in the styles and scripts films use.
TEST(AssRender, LinesAreReadAtLeastAsWideAsTheyAreDrawn) {
  const struct {
    const char* style;
    const char* text;
  } lines[] = {
      {"Default", "I never said she stole my money, you know."},
      {"Default", "Yes."},
      {"Default", "Zażółć gęślą jaźń, powiedział."},
      {"Default", "{\\i1}MMMMMMMMMMMMMMMMMMMMM{\\i0}"},
      {"Default", "short\\Nand the longer of two lines"},
      {"Wide", "A bold line, wider and spaced."},
  };
  for (const auto& line : lines) {
    SCOPED_TRACE(line.text);
    const std::string film = kStyledFilm + "Dialogue: 0,0:00:00.00,0:00:30.00," + line.style + ",,0,0,0,," +
                             line.text + "\n";
    const auto [left, right] = InkColumns(Render(film, 1920, 1080, 1000), 0, 1080);
    ASSERT_GE(right, left);
    const TLinesShown shown = LinesShown(ReadAssScript(film), 0, 3000);
    ASSERT_EQ(shown.read, 1u);
    EXPECT_GE(shown.widest, right - left + 1);
    EXPECT_LE(shown.widest, 1.3 * (right - left + 1));
  }
}

// The copies stand beside the widest line shown while the overlay is: clear
// of a long one, near a short one, and where no line can be read, beside
// the usual three fifths.
TEST(AssRender, CopiesStandBesideTheLinesShown) {
  const std::string long_line = "Dialogue: 0,0:00:00.00,0:00:30.00,Wide,,0,0,0,,And then she said, quite calmly, "
                                "that it was mine all along.\n";
  const std::string short_line = "Dialogue: 0,0:00:00.00,0:00:30.00,Default,,0,0,0,,Yes.\n";
  const std::string placed = "Dialogue: 0,0:00:00.00,0:00:30.00,Default,,0,0,0,,{\\pos(960,1000)}Yes.\n";
  std::vector<TColor32> pixels(48 * 48, 0xFFE03020u);
  pixels[47 * 48] = 0xFF00FF00u;
  const TBitmap picture = TransparentBitmap24(48, 48, pixels);
  const auto left_copy = [&](const std::string& events) {
    TOverlayOptions options;
    options.position = TPosition::kLeftAndRight;
    const std::string script = AppendOverlay(ReadAssScript(kStyledFilm + events), picture, options).script;
    return std::pair{CopiesIn(script), script};
  };

  for (const std::string* events : {&long_line, &short_line}) {
    SCOPED_TRACE(*events);
    const TCanvas line = Render(kStyledFilm + *events, 1920, 1080, 1000);
    const auto [line_left, line_right] = InkColumns(line, 0, 1080);
    const auto [copies, script] = left_copy(*events);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_LT(copies[0].x + 48 * copies[0].scale, line_left);
    EXPECT_GT(copies[1].x, line_right);
    // Rendered with the overlay, the line's columns are as the line alone
    // draws them.
    const TCanvas both = Render(script, 1920, 1080, 1000);
    int changed = 0;
    for (int y = 0; y < 1080; ++y) {
      for (int x = line_left; x <= line_right; ++x) changed += Off(both.At(x, y), Colour(line.At(x, y))) != 0;
    }
    EXPECT_EQ(changed, 0);
  }
  // Near a short line, nearer the middle than beside the usual one; where
  // the line cannot be read, beside the usual one.
  EXPECT_GT(left_copy(short_line).first[0].x, 1920 / 5);
  EXPECT_LT(left_copy(placed).first[0].x, 1920 / 5);
  EXPECT_EQ(left_copy(placed).first[0].x, left_copy("").first[0].x);
  EXPECT_LT(left_copy(long_line).first[0].x, left_copy("").first[0].x);
}

// However wide the avatar, no copy covers the centred line or another copy:
// rendered, every pixel drawn beside the line stays outside its middle
// three fifths; wider avatars are drawn smaller and say so.
TEST(AssRender, CopiesNeverCoverTheLineOrEachOther) {
  const struct {
    int width, height;
  } shapes[] = {{48, 48}, {513, 48}, {1024, 20}};
  const struct {
    int width, height;
  } scripts[] = {{384, 288}, {1280, 720}, {1920, 1080}};
  for (const auto& shape : shapes) {
    // Drawn everywhere but the key's corner, so that the box is what shows.
    std::vector<TColor32> pixels(static_cast<size_t>(shape.width) * shape.height, 0xFFE03020u);
    pixels[static_cast<size_t>(shape.height - 1) * shape.width] = 0xFF00FF00u;
    const TBitmap picture = TransparentBitmap24(shape.width, shape.height, pixels);
    for (const auto& size : scripts) {
      const std::string film = "[Script Info]\nPlayResX: " + std::to_string(size.width) +
                               "\nPlayResY: " + std::to_string(size.height) +
                               "\n\n[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, "
                               "Effect, Text\n";
      const int line_left = size.width / 5, line_right = size.width - size.width / 5;
      for (const char* position : {"L", "R", "LR", "C"}) {
        SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height) + " on " +
                     std::to_string(size.width) + " x " + std::to_string(size.height) + ", " + position);
        TOverlayOptions options;
        options.position = *PositionOfCode(position);
        const TOverlayResult result = AppendOverlay(ReadAssScript(film), picture, options);
        const TCanvas canvas = Render(result.script, size.width, size.height, 1000);
        int left_drawn = size.width, right_drawn = -1, inside_line = 0;
        for (int y = 0; y < size.height; ++y) {
          for (int x = 0; x < size.width; ++x) {
            const uint8_t* pixel = canvas.At(x, y);
            if (pixel[0] + pixel[1] + pixel[2] < 24) continue;  // black, or libass's faint edge
            left_drawn = std::min(left_drawn, x);
            right_drawn = std::max(right_drawn, x);
            inside_line += x >= line_left && x < line_right;
          }
        }
        ASSERT_GE(right_drawn, 0) << "nothing drawn";
        if (std::string(position) == "C") continue;
        EXPECT_EQ(inside_line, 0) << "drawn from " << left_drawn << " to " << right_drawn;
        // Two copies: each on its own side, so they cannot meet.
        if (std::string(position) == "LR") {
          EXPECT_LT(left_drawn, line_left);
          EXPECT_GE(right_drawn, line_right);
        }
        // The usual size fits where a tenth of the script's height is narrow enough.
        const bool fits = shape.width * (size.height / 10.0 / shape.height) + size.height / 50.0 < line_left - 2;
        if (fits) {
          EXPECT_FALSE(result.shrunk);
        }
      }
    }
  }
}

}  // namespace

// A logo of three flat colours on its key colour: a disc over a bar, the
// kind a stacked cover lets run on under each other most.
TBitmap FlatLogo() {
  constexpr int kWidth = 48, kHeight = 24;
  std::vector<TColor32> pixels(kWidth * kHeight, 0xFF00FF00u);  // the key, bottom left
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      TColor32& pixel = pixels[static_cast<size_t>(y) * kWidth + x];
      if (y >= 8 && y < 16 && x >= 2 && x < 46) pixel = 0xFF1040A0u;
      const int dx = x - 30, dy = y - 12;
      if (dx * dx + dy * dy <= 81) pixel = 0xFFF0C020u;
      if (dx * dx + dy * dy <= 16) pixel = 0xFFFFFFFFu;
    }
  }
  return TransparentBitmap24(kWidth, kHeight, pixels);
}

// At every moment of a fade each pixel of the avatar is its colour at the
// fade's opacity over the frame, whatever lies under it in the cover: none
// of a colour's rectangles shows through another's. And nothing is drawn
// outside the avatar's box but libass's spread of its edges.
TEST(AssRender, AFadedOverlayFadesEveryPixelAlike) {
  const struct {
    const char* what;
    TBitmap picture;
  } pictures[] = {
      {"a logo of flat colours", FlatLogo()},
      {"the built-in avatar (a photo, 256 colours)", BuiltinAvatar()},
      {"16 colours", ScatteredPicture(48, 24, 16)},
      {"256 colours", ScatteredPicture(48, 24, 200)},
  };
  // The overlay from 1 s to 3 s, fading in over 0.4 s and out over 0.4 s.
  const struct {
    long long at;
    double opacity;
  } moments[] = {{1000, 0}, {1100, 0.25}, {1200, 0.5}, {1400, 1}, {2600, 1}, {2700, 0.75}, {2800, 0.5}, {2999, 0}};
  for (const auto& picture : pictures) {
    for (const int lines : {480, 1080}) {  // scale 1 for a 48-line picture, and 2
      for (const TColor32 frame : {0xFF808080u, 0xFF2060C0u}) {
        const std::string film = "[Script Info]\nPlayResX: " + std::to_string(lines * 4 / 3) + "\nPlayResY: " +
                                 std::to_string(lines) +
                                 "\n\n[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, "
                                 "Effect, Text\n";
        TOverlayOptions options;
        options.from = 100;
        options.to = 300;
        options.fade_in = options.fade_out = 400;
        const std::string script = AppendOverlay(ReadAssScript(film), picture.picture, options).script;
        const std::vector<TCopyBox> copies = CopiesIn(script);
        ASSERT_EQ(copies.size(), 1u);
        const TCopyBox copy = copies.front();
        const int w = picture.picture.Width(), h = picture.picture.Height();
        const TColor32 key = picture.picture.TransparentColor();
        const auto& pixels = picture.picture.Pixels();
        for (const auto& moment : moments) {
          SCOPED_TRACE(std::string(picture.what) + ", " + std::to_string(lines) + " lines, frame " +
                       std::to_string(frame & 0xFFFFFF) + ", at " + std::to_string(moment.at) + " ms");
          const TCanvas canvas = Render(script, lines * 4 / 3, lines, moment.at, frame);
          int worst = 0, outside = 0;
          for (int y = 0; y < lines; ++y) {
            for (int x = 0; x < lines * 4 / 3; ++x) {
              const int px = x - copy.x, py = y - copy.y;
              const bool in_box = px >= 0 && py >= 0 && px < w * copy.scale && py < h * copy.scale;
              TColor32 want = frame;
              if (in_box) {
                const TColor32 pixel = pixels[static_cast<size_t>(py / copy.scale) * w + px / copy.scale];
                if (pixel != key) {
                  want = 0xFF000000u;
                  for (int shift = 0; shift <= 16; shift += 8) {
                    const double f = (frame >> shift) & 0xFF, p = (pixel >> shift) & 0xFF;
                    want |= static_cast<TColor32>(std::lround(f + (p - f) * moment.opacity)) << shift;
                  }
                }
              }
              const int off = Off(canvas.At(x, y), want);
              (in_box ? worst : outside) = std::max(in_box ? worst : outside, off);
            }
          }
          EXPECT_LE(worst, 8);
          EXPECT_LE(outside, 3);  // libass's own spread of an edge, a level or three, and nothing more
        }
      }
    }
  }
}

// An overlay in a corner stands inside the picture at its margin, a
// thirtieth of the script's height from both edges, and is drawn as
// exactly as beside the line, with or without an anamorphic LayoutRes.
TEST(AssRender, CornersStandInsideThePictureAtTheirMargin) {
  // Drawn at a whole scale at every size: 1, 3 and 4.
  const TBitmap picture = ScatteredPicture(24, 24, 16);
  const struct {
    int width, height;
  } sizes[] = {{384, 288}, {1280, 720}, {1920, 1080}};
  for (const auto& size : sizes) {
    for (const bool anamorphic : {false, true}) {
      for (const TCornerFacts& corner : kCorners) {
        if (corner.corner == TCorner::kNone) continue;
        SCOPED_TRACE(std::to_string(size.height) + " lines, " + corner.option + (anamorphic ? ", anamorphic" : ""));
        std::string film = "[Script Info]\nPlayResX: " + std::to_string(size.width) + "\nPlayResY: " +
                           std::to_string(size.height) + "\n";
        if (anamorphic) film += "LayoutResX: " + std::to_string(size.height * 4 / 3) + "\nLayoutResY: " + std::to_string(size.height) + "\n";
        film += "\n[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";
        TOverlayOptions options;
        options.corner = corner.corner;
        const std::string script = AppendOverlay(ReadAssScript(film), picture, options).script;
        const std::vector<TCopyBox> copies = CopiesIn(script);
        ASSERT_EQ(copies.size(), 1u);
        const TCopyBox copy = copies.front();
        const int w = picture.Width() * copy.scale, h = picture.Height() * copy.scale;
        const int margin = static_cast<int>(std::lround(size.height / 30.0));
        EXPECT_EQ(copy.x, corner.left ? margin : size.width - margin - w);
        EXPECT_EQ(copy.y, corner.top ? margin : size.height - margin - h);
        EXPECT_GE(copy.scale, 1);

        const TCanvas canvas = Render(script, size.width, size.height, 1000);
        const TColor32 key = picture.TransparentColor();
        const auto& pixels = picture.Pixels();
        int worst = 0, outside = 0;
        for (int y = 0; y < size.height; ++y) {
          for (int x = 0; x < size.width; ++x) {
            const int px = x - copy.x, py = y - copy.y;
            const bool in_box = px >= 0 && py >= 0 && px < w && py < h;
            TColor32 want = 0xFF000000u;
            if (in_box) {
              const TColor32 pixel = pixels[static_cast<size_t>(py / copy.scale) * picture.Width() + px / copy.scale];
              if (pixel != key) want = pixel;
            }
            (in_box ? worst : outside) = std::max(in_box ? worst : outside, Off(canvas.At(x, y), want));
          }
        }
        EXPECT_LE(worst, copy.scale == 1 ? 8 : 5);  // libass's edges, as beside the line
        EXPECT_LE(outside, 3);
      }
    }
  }
}

// At Center the avatar stands in the gap a line leaves between its words,
// as players that know the convention show it; where the line shown leaves
// no such gap, above the line at its centre, never over its text.
TEST(AssRender, AtCenterTheAvatarStandsInTheLinesGapOrAboveIt) {
  const TBitmap picture = BuiltinAvatar();
  const struct {
    const char* text;
    bool above;
  } lines[] = {
      {"Hello there, this is a line of dialogue", true},
      {"Napisy zrobi\xC5\x82:                             Polecamy si\xC4\x99!", false},
  };
  for (const auto& line : lines) {
    SCOPED_TRACE(line.text);
    const std::string film =
        kStyledFilm + "Dialogue: 0,0:00:00.00,0:00:30.00,Default,,0,0,0,," + line.text + "\n";
    TOverlayOptions options;
    options.position = TPosition::kCenter;
    const TOverlayResult result = AppendOverlay(ReadAssScript(film), picture, options);
    EXPECT_EQ(result.above_the_line, line.above);
    const std::vector<TCopyBox> copies = CopiesIn(result.script);
    ASSERT_EQ(copies.size(), 1u);
    const TCopyBox copy = copies.front();
    const int w = picture.Width() * copy.scale, h = picture.Height() * copy.scale;
    // The line's ink alone: none of it inside the avatar's box.
    const TCanvas ink = Render(film, 1920, 1080, 1000);
    int covered = 0, line_top = 1080;
    for (int y = 0; y < 1080; ++y) {
      for (int x = 0; x < 1920; ++x) {
        const uint8_t* pixel = ink.At(x, y);
        if (pixel[0] + pixel[1] + pixel[2] < 24) continue;
        line_top = std::min(line_top, y);
        covered += x >= copy.x && x < copy.x + w && y >= copy.y && y < copy.y + h;
      }
    }
    EXPECT_EQ(covered, 0);
    if (line.above) {
      EXPECT_LE(copy.y + h, line_top);
    } else {
      EXPECT_GT(copy.y + h, line_top);  // on the line's own row
    }
  }
}
