#include "prepare/Prepare.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

#include <set>

#include "cli/CliRunner.h"
#include "platform/MemoryStream.h"
#include "support/TestFiles.h"

namespace {

constexpr QRgb kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

// A flat logo: a red disc and a blue square on a background of the colour given.
QImage Logo(QColor background) {
  QImage logo(400, 200, QImage::Format_ARGB32);
  logo.fill(background);
  QPainter painter(&logo);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(kRed));
  painter.drawEllipse(QPoint(100, 100), 80, 80);
  painter.fillRect(QRect(220, 40, 160, 120), QColor(kBlue));
  return logo;
}

QImage QtReads(const TBitmap& bitmap) {
  TMemoryStream stream;
  bitmap.SaveToStream(stream);
  return QImage::fromData(stream.Memory(), static_cast<int>(stream.GetSize()), "BMP");
}

std::set<TColor32> ColoursOf(const TBitmap& bitmap) {
  const auto& pixels = bitmap.Pixels();
  return std::set<TColor32>(pixels.begin(), pixels.end());
}

TEST(Prepare, TransparentAreasBecomeOneKeyColourInTheBottomLeftCorner) {
  const struct {
    const char* what;
    QColor background;
    int colours;
    bool padded;
  } rows[] = {
      {"a logo on a transparent background", Qt::transparent, 256, false},
      {"the same in 16 colours", Qt::transparent, 16, false},
      {"an opaque picture: padded, so that its white stays", Qt::white, 256, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    TPrepareOptions options;
    options.colours = row.colours;
    const TPrepared prepared = PrepareAvatar(Logo(row.background), options);
    const TBitmap& bitmap = prepared.bitmap;
    EXPECT_EQ(bitmap.Height(), 48);
    EXPECT_EQ(bitmap.Width(), 96 + (row.padded ? 1 : 0));
    EXPECT_EQ(prepared.padded, row.padded);
    EXPECT_EQ(bitmap.Format().bits_per_pixel, row.colours == 16 ? 4 : 8);
    EXPECT_LE(static_cast<int>(bitmap.Format().palette.size()), row.colours);
    ASSERT_TRUE(prepared.transparent);
    EXPECT_EQ(bitmap.TransparentColor(), prepared.key) << "the player hides the key colour";
    // The key colour is exactly the transparent areas; flat colours stay.
    const auto& pixels = bitmap.Pixels();
    const int offset = row.padded ? 1 : 0;
    EXPECT_EQ(pixels[static_cast<size_t>(24 * bitmap.Width() + 24 + offset)], kRed);
    EXPECT_EQ(pixels[static_cast<size_t>(24 * bitmap.Width() + 72 + offset)], kBlue);
    EXPECT_EQ(pixels[static_cast<size_t>(2 * bitmap.Width() + 48 + offset)], row.padded ? kWhite : prepared.key);
    for (int y = 0; y < bitmap.Height(); ++y) {
      EXPECT_EQ(pixels[static_cast<size_t>(y * bitmap.Width())], prepared.key) << "the left column, row " << y;
    }
    if (!row.padded) {
      EXPECT_EQ(ColoursOf(bitmap).count(prepared.key), 1u);
    }
    // Both readers see the same picture.
    const QImage theirs = QtReads(bitmap).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(theirs.size(), QSize(bitmap.Width(), bitmap.Height()));
    for (int y = 0; y < theirs.height(); ++y) {
      for (int x = 0; x < theirs.width(); ++x) {
        ASSERT_EQ(theirs.pixel(x, y), pixels[static_cast<size_t>(y * bitmap.Width() + x)]) << x << "," << y;
      }
    }
  }
}

TEST(Prepare, TheKeyColourIsUniqueOrTheOneAskedFor) {
  // A picture holding magenta, the usual key colour, gets another one.
  QImage magenta = Logo(Qt::transparent);
  QPainter(&magenta).fillRect(QRect(150, 150, 100, 50), QColor(255, 0, 255));
  const TPrepared prepared = PrepareAvatar(magenta, TPrepareOptions{});
  EXPECT_NE(prepared.key, 0xFFFF00FFu);
  EXPECT_EQ(ColoursOf(prepared.bitmap).count(0xFFFF00FFu), 1u) << "the picture's own magenta stays";
  TPrepareOptions green;
  green.background = 0xFF00FF00u;
  EXPECT_EQ(PrepareAvatar(Logo(Qt::transparent), green).bitmap.TransparentColor(), 0xFF00FF00u);
}

TEST(Prepare, DitheringIsOnUnlessTurnedOff) {
  QImage gradient(200, 100, QImage::Format_RGB32);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) gradient.setPixel(x, y, qRgb(x, 255 - x, y * 2));
  }
  TPrepareOptions options;
  options.colours = 16;
  const TPrepared dithered = PrepareAvatar(gradient, options);
  options.dither = false;
  const TPrepared plain = PrepareAvatar(gradient, options);
  // Without dithering, neighbours along a row share their colour far more often.
  auto changes = [](const TBitmap& bitmap) {
    int count = 0;
    const auto& pixels = bitmap.Pixels();
    for (size_t i = 1; i < pixels.size(); ++i) count += pixels[i] != pixels[i - 1];
    return count;
  };
  EXPECT_LT(changes(plain.bitmap) * 2, changes(dithered.bitmap));
}

// A photo's orientation is honoured: a picture stored lying down, with the
// tag that says so, is read upright.
TEST(Prepare, PhotosAreReadUpright) {
  ScratchDir dir;
  QImage lying(40, 20, QImage::Format_RGB32);
  lying.fill(Qt::green);
  QImageWriter writer(QString::fromStdString(dir.File("photo.jpg")), "jpeg");
  writer.setTransformation(QImageIOHandler::TransformationRotate90);
  ASSERT_TRUE(writer.write(lying)) << writer.errorString().toStdString();
  const QImage upright = ReadSourcePicture(dir.File("photo.jpg"));
  EXPECT_EQ(upright.size(), QSize(20, 40));
}

TEST(PrepareCommand, WritesAnAvatarThatFitsAndRefusesWhatItCannot) {
  ScratchDir dir;
  QImage gradient(300, 200, QImage::Format_RGB32);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 300; ++x) gradient.setPixel(x, y, qRgb(x * 255 / 300, y * 255 / 200, 128));
  }
  ASSERT_TRUE(gradient.save(QString::fromStdString(dir.File("gradient.png"))));
  const std::string out = dir.File("avatar.bmp");
  const CliResult fitted = RunTool({"prepare", dir.File("gradient.png"), "-o", out, "--height", "200", "--fit", "300"});
  ASSERT_EQ(fitted.status, 0) << fitted.err;
  EXPECT_TRUE(fitted.out.starts_with("height chosen: ")) << fitted.out;
  const int chosen = std::stoi(fitted.out.substr(15));
  // Every line of both blocks stays within the limit; a pixel taller would not.
  auto longest = [&](const std::string& bmp) {
    const CliResult blocks = RunTool({"encode", bmp});
    size_t most = 0, start = 0;
    for (size_t end; (end = blocks.out.find('\n', start)) != std::string::npos; start = end + 1) {
      most = std::max(most, end - start);
    }
    return most;
  };
  EXPECT_LE(longest(out), 300u);
  const std::string taller = dir.File("taller.bmp");
  ASSERT_EQ(RunTool({"prepare", dir.File("gradient.png"), "-o", taller, "--height", std::to_string(chosen + 1)}).status, 0);
  EXPECT_GT(longest(taller), 300u);
  const Bytes written = ReadFileBytes(out);
  const TBitmap bitmap = ReadBmp(written.data(), written.size());
  EXPECT_EQ(bitmap.Height(), chosen);
  EXPECT_NE(fitted.out.find("written: " + out + "\n"), std::string::npos);

  // Never over a file without --force, and refusals write nothing.
  EXPECT_EQ(RunTool({"prepare", dir.File("gradient.png"), "-o", out}).status, 1);
  EXPECT_EQ(ReadFileBytes(out), written);
  WriteFileBytes(dir.File("notes.png"), BytesOf("not a picture"));
  const struct {
    std::string picture, error;
  } refused[] = {
      {dir.File("missing.png"), "Cannot open file \"" + dir.File("missing.png") + "\". No such file or directory"},
      {dir.File("notes.png"), dir.File("notes.png") + " does not read as a picture (Unsupported image format)"},
  };
  for (const auto& row : refused) {
    const CliResult result = RunTool({"prepare", row.picture, "-o", dir.File("new.bmp")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "tressling-cli: " + row.error + "\n");
    EXPECT_FALSE(FileExists(dir.File("new.bmp")));
  }

  // encode and append take the same options with --prepare.
  WriteFileBytes(dir.File("film.txt"), BytesOf("{1}{2}a\n"));
  const CliResult appended =
      RunTool({"append", dir.File("film.txt"), dir.File("gradient.png"), "--prepare", "--height", "200", "--fit", "300"});
  EXPECT_EQ(appended.status, 0) << appended.err;
  EXPECT_EQ(RunTool({"encode", dir.File("gradient.png"), "--prepare", "--height", std::to_string(chosen)}).out,
            RunTool({"encode", out}).out);
}

}  // namespace
