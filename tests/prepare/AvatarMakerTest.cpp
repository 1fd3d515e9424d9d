// The avatar maker on plain pixels, as every front end hands them over.
#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

#include "platform/MemoryStream.h"
#include "prepare/Prepare.h"
#include "prepare/Scale.h"
#include "prepare/qt/QtReader.h"
#include "support/TestFiles.h"

namespace {

constexpr uint32_t kClear = 0x00000000, kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kMagenta = 0xFFFF00FF,
                   kGreen = 0xFF00FF00;

// Pixels given as 0xAARRGGBB, top row first.
TRgbaPicture Rgba(int width, int height, const std::vector<uint32_t>& argb) {
  TRgbaPicture picture{width, height, {}};
  for (const uint32_t p : argb) {
    picture.pixels.insert(picture.pixels.end(), {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                                                 static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 24)});
  }
  return picture;
}

std::string BmpBytes(const TBitmap& bitmap) {
  TMemoryStream stream;
  bitmap.SaveToStream(stream);
  return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.GetSize()));
}

// Small pictures at their own size, so that only the maker's choices show:
// the avatar's pixels as a player sees them, "K" standing for the key colour.
TEST(AvatarMaker, SmallPicturesGiveTheAvatarsTheyMust) {
  constexpr uint32_t K = 1;  // the key colour, whatever it came out as
  const uint32_t half_red = 0x80FF0000, faint_blue = 0x7F0000FF;
  const struct {
    const char* what;
    TRgbaPicture picture;
    std::vector<uint32_t> avatar;  // with the padding column, if any
    bool padded;
    uint32_t key;
  } rows[] = {
      {"opaque: a column of key colour on the left keeps the red", Rgba(2, 2, {kRed, kBlue, kBlue, kRed}),
       {K, kRed, kBlue, K, kBlue, kRed}, true, kMagenta},
      {"half transparent: at least half opaque is opaque", Rgba(3, 1, {kClear, half_red, faint_blue}),
       {K, kRed, K}, false, kMagenta},
      {"one colour", Rgba(2, 2, {kBlue, kBlue, kBlue, kBlue}), {K, kBlue, kBlue, K, kBlue, kBlue}, true, kMagenta},
      {"a grey ramp keeps every grey", Rgba(4, 1, {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF}),
       {K, 0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF}, true, kMagenta},
      {"all the usual key colour: another key is chosen", Rgba(2, 1, {kMagenta, kMagenta}), {K, kMagenta, kMagenta},
       true, kGreen},
      {"all transparent", Rgba(2, 1, {kClear, kClear}), {K, K}, false, kMagenta},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    TPrepareOptions options;
    options.height = row.picture.height;
    const TPrepared prepared = PrepareAvatar(row.picture, options);
    EXPECT_EQ(prepared.padded, row.padded);
    EXPECT_TRUE(prepared.transparent);
    EXPECT_EQ(prepared.key, row.key);
    const TBitmap& bitmap = prepared.bitmap;
    ASSERT_EQ(bitmap.Width() * bitmap.Height(), static_cast<int>(row.avatar.size()));
    EXPECT_EQ(bitmap.Height(), row.picture.height);
    EXPECT_EQ(bitmap.TransparentColor(), prepared.key) << "the player finds the key in the bottom-left corner";
    std::vector<uint32_t> shown = bitmap.Pixels();
    for (uint32_t& pixel : shown) pixel = pixel == prepared.key ? K : pixel;
    EXPECT_EQ(shown, row.avatar);
  }
}

TEST(AvatarMaker, ScalingMixesLightAndLeavesTransparentColoursOut) {
  // A fine black and white checker shrinks to the grey of about half the
  // light (sRGB 188), not to the middle number 128; the filter alone, at
  // two to one, weighs the two a little unevenly.
  std::vector<uint32_t> checker;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) checker.push_back((x + y) % 2 ? 0xFFFFFFFF : 0xFF000000);
  }
  for (const int side : {32, 8, 1}) {
    SCOPED_TRACE(side);
    const TRgbaPicture grey = Scaled(Rgba(64, 64, checker), side, side);
    for (size_t at = 0; at < grey.pixels.size(); at += 4) {
      ASSERT_NEAR(grey.pixels[at], 188, 6) << at / 4;
      ASSERT_EQ(grey.pixels[at + 3], 255);
    }
  }
  // Red beside fully transparent green: no green reaches the red.
  std::vector<uint32_t> halves;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) halves.push_back(x < 20 ? kRed : 0x0000FF00);
  }
  const TRgbaPicture scaled = Scaled(Rgba(40, 40, halves), 7, 7);
  for (size_t at = 0; at < scaled.pixels.size(); at += 4) {
    if (scaled.pixels[at + 3] == 0) continue;
    EXPECT_EQ(scaled.pixels[at + 1], 0) << "green at " << at / 4;
    EXPECT_GE(scaled.pixels[at], 254) << "red at " << at / 4;
  }
}

// The desktop's reader and a front end that brings its own pixels make the
// same avatar of the same picture, byte for byte.
TEST(AvatarMaker, TheQtReaderAndPlainPixelsGiveTheSameBmp) {
  QImage image(90, 40, QImage::Format_ARGB32);
  std::vector<uint32_t> argb;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const uint32_t pixel = static_cast<uint32_t>((x * 3 + y * 5) % 256) << 24 | uint32_t(x * 2) << 16 |
                             uint32_t(y * 6) << 8 | uint32_t((x * y) % 256);
      image.setPixel(x, y, pixel);
      argb.push_back(pixel);
    }
  }
  ScratchDir dir;
  const std::string png = dir.File("picture.png");
  ASSERT_TRUE(image.save(QString::fromStdString(png)));
  std::string library_messages;
  const TRgbaPicture read = ReadSourcePicture(png, library_messages);
  for (const int colours : {16, 256}) {
    SCOPED_TRACE(colours);
    TPrepareOptions options;
    options.height = 24;
    options.colours = colours;
    EXPECT_EQ(BmpBytes(PrepareAvatar(read, options).bitmap),
              BmpBytes(PrepareAvatar(Rgba(90, 40, argb), options).bitmap));
  }
}

}  // namespace
