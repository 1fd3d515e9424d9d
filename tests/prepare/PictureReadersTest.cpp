// The core's picture readers over the table of pictures every front end
// must read alike, and over hostile files of each format.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "pictures/TestPictures.h"
#include "platform/Exception.h"
#include "prepare/PrepareOptions.h"
#include "prepare/SourcePicture.h"
#include "support/TestFiles.h"

namespace {

TRgbaPicture Read(const std::string& path) {
  std::string library_messages;
  TRgbaPicture picture = ReadSourcePicture(path, library_messages);
  EXPECT_EQ(library_messages, "");
  return picture;
}

// Peak signal to noise of the colours against the pattern, in decibels.
double Psnr(const TRgbaPicture& picture, const std::vector<uint8_t>& pattern) {
  double sum = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (i % 4 == 3) continue;
    const double d = static_cast<double>(picture.pixels[i]) - pattern[i];
    sum += d * d;
  }
  const double mse = sum / (pattern.size() / 4 * 3);
  return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

class PictureReaders : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new ScratchDir;
    WriteTestPictures(folder_->Path());
  }
  static void TearDownTestSuite() { delete folder_; }
  static std::string File(const std::string& name) { return folder_->File(name); }
  static inline ScratchDir* folder_ = nullptr;
};

}  // namespace

TEST_F(PictureReaders, ReadEveryKindUprightAsStraightRgba) {
  const std::vector<uint8_t> opaque = TestPattern(false), see_through = TestPattern(true);
  for (const TTestPicture& row : TestPictures()) {
    SCOPED_TRACE(row.what);
    const TRgbaPicture picture = Read(File(row.file));
    ASSERT_EQ(picture.width, row.width);
    ASSERT_EQ(picture.height, row.height);
    bool any_transparent = false;
    for (size_t i = 3; i < picture.pixels.size(); i += 4) any_transparent |= picture.pixels[i] < 255;
    EXPECT_EQ(any_transparent, row.transparent);
    const std::string kind = row.file.substr(row.file.find('.') + 1);
    if (row.file == "rgba.png" || row.file == "lossless.webp" || row.file == "animated.webp" ||
        row.file == "deep.png") {
      // Lossless, and 16 bits rounded to the nearest 8-bit value; the
      // colour of a clear pixel is the encoder's to choose.
      const std::vector<uint8_t>& pattern = row.file == "deep.png" ? opaque : see_through;
      std::vector<uint8_t> seen = picture.pixels;
      for (size_t i = 3; i < seen.size(); i += 4) {
        if (seen[i] == 0) seen[i - 3] = pattern[i - 3], seen[i - 2] = pattern[i - 2], seen[i - 1] = pattern[i - 1];
      }
      EXPECT_EQ(seen, pattern);
    } else if (kind == "jpg" || row.file == "lossy.webp") {
      // Lossy, but close: the colours right, inks too, and turned upright.
      EXPECT_GT(Psnr(picture, opaque), 22) << row.file;
    }
  }
  // Straight alpha: a half-transparent pixel keeps its full colour.
  const TRgbaPicture rgba = Read(File("rgba.png"));
  EXPECT_EQ(rgba.Pixel(30, 0)[3], 126);
  EXPECT_EQ(rgba.Pixel(30, 0)[0], 129);
  // The palette's see-through entries: index 0 clear, index 1 a third.
  const TRgbaPicture palette = Read(File("palette-trns.png"));
  EXPECT_EQ(palette.Pixel(0, 0)[3], 0);
  EXPECT_EQ(palette.Pixel(4, 0)[3], 85);
  EXPECT_EQ(palette.Pixel(16 * 4 - 4 - 4, 0)[3], 255);
  // Grey with alpha, the grey in all three.
  const TRgbaPicture grey = Read(File("grey-alpha.png"));
  EXPECT_EQ(grey.Pixel(10, 10)[0], grey.Pixel(10, 10)[2]);
  EXPECT_EQ(grey.Pixel(10, 10)[3], see_through[(10 * 60 + 10) * 4 + 3]);
  // The GIF: its first frame within the screen, clear around it and where
  // its transparent colour is; the second frame (all colour 5) not shown.
  const TRgbaPicture gif = Read(File("animated.gif"));
  EXPECT_EQ(gif.Pixel(0, 0)[3], 0);
  EXPECT_EQ(gif.Pixel(4 + 9, 2)[3], 0) << "colour 3, the transparent one";
  const uint8_t* first = gif.Pixel(4, 2);
  EXPECT_EQ(std::vector<int>(first, first + 4), (std::vector<int>{0, 200, 30, 255}));
}

TEST_F(PictureReaders, HostileFilesEndInOurWordsNamingTheFile) {
  for (const THostilePicture& row : HostilePictures()) {
    SCOPED_TRACE(row.file);
    const std::string path = File(row.file);
    try {
      Read(path);
      ADD_FAILURE() << "read";
    } catch (const EInvalidGraphic& e) {
      const std::string expected = row.reason.empty()
                                       ? path + " is too large a picture ("
                                       : path + " does not read as a picture (" + row.reason + ")";
      EXPECT_TRUE(e.Message().starts_with(expected)) << e.Message();
    }
  }
}

// A header's sizes are checked before either is trusted, the largest a
// header can give included (the fuzzer found 4294967295 x 4294967295,
// whose product overflowed).
TEST(PictureSizes, TooManyPixelsTakesAnySizeAHeaderGives) {
  EXPECT_TRUE(TooManyPixels(4294967295, 4294967295));
  EXPECT_TRUE(TooManyPixels(kMaxSourcePixels + 1, 1));
  EXPECT_FALSE(TooManyPixels(kMaxSourcePixels, 1));
  EXPECT_FALSE(TooManyPixels(0, 4294967295));
}

// Files kept in fuzz/regressions/picture_file with the outcome each must
// keep giving: its size as read, or the words that refuse it. A file there
// without a row fails.
TEST_F(PictureReaders, FuzzerFindingsKeepTheirOutcome) {
  const struct {
    const char* file;
    const char* outcome;
  } rows[] = {
      {"gif-frame-far-beyond-screen.gif", "is too large a picture (65535 x 65535 pixels"},
      {"png-exif-after-pixels.png", "2 x 3"},
      {"jpeg-exif-entries-run-off.jpg", "60 x 40"},
      {"bmp-alpha-masks-past-the-end.bmp", "Bitmap image is truncated"},
  };
  const std::string folder = SourceFile("fuzz/regressions/picture_file");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file);
    std::string outcome;
    try {
      std::string library_messages;
      const TRgbaPicture picture = ReadSourcePicture(folder + "/" + row.file, library_messages);
      outcome = std::to_string(picture.width) + " x " + std::to_string(picture.height);
    } catch (const EInvalidGraphic& e) {
      outcome = e.Message();
    }
    EXPECT_NE(outcome.find(row.outcome), std::string::npos) << outcome;
  }
  for (const std::string& path : FilesIn(folder)) {
    const std::string name = path.substr(path.rfind('/') + 1);
    EXPECT_TRUE(std::any_of(std::begin(rows), std::end(rows), [&](const auto& row) { return name == row.file; }))
        << name << " has no row";
  }
}
