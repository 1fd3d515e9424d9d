// tressling-cli prepare beside ImageMagick, on pictures made here: a flat
// logo, a gradient and a photo-like picture.
// - Quality: the avatar's PSNR against the scaled source, beside that of
//   `convert -colors N` on the same scaled picture, at 16 and 256 colours
//   (goal: at least ImageMagick's). Counters psnr_ours, psnr_imagemagick.
// - Speed: a 4000 x 3000 PNG made an avatar, beside ImageMagick's resize and
//   colour reduction of it (goal: within ImageMagick's time).
// - Reading: the same picture as a PNG and as a JPEG decoded to RGBA by the
//   core's readers, beside Qt's readers (goal: no slower than Qt's).
// Needs ImageMagick (apt-get install imagemagick); only this benchmark does.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/Pictures.h"
#include "bench/ScratchFolder.h"
#include "prepare/Prepare.h"
#include "prepare/SourcePicture.h"
#include "prepare/qt/QtReader.h"

// Two families of benchmarks run here. The quality ones draw a picture, scale it once, reduce its
// colours in this process with PrepareAvatar and in a child process with ImageMagick, and compare
// both results with the scaled picture in Psnr. The speed ones time whole child processes on one
// large PNG, which is made on first use and then shared. Files pass between the steps through a
// single scratch folder.
extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr char kImageMagick[] = "/usr/bin/convert";

const TScratchFolder& Scratch() {
  static const TScratchFolder folder("prepare-bench");
  return folder;
}

// Takes args by value because posix_spawn wants mutable char pointers; they point into these
// strings, which must stay unchanged until the spawn. There is no PATH search, so args[0] has to
// be a path. Waiting for the child puts its whole run inside the timed loop. A child ended by a
// signal counts as failure, like a nonzero exit code.
bool Run(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

QImage FromBitmap24(const TBitmap& bitmap) {
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
  const auto& pixels = bitmap.Pixels();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, pixels[static_cast<size_t>(y * image.width() + x)]);
  }
  return image;
}

// Any kind other than "photo" and "gradient" gives the logo. The photo is 1200 x 900, the others
// 1200 x 600.
QImage Made(const std::string& kind) {
  if (kind == "photo") return FromBitmap24(Picture24(1200, 900, TBenchPicture::kPhoto));
  QImage image(1200, 600, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  if (kind == "gradient") {
    QRadialGradient gradient(QPointF(500, 300), 700);
    gradient.setColorAt(0, QColor(250, 220, 40));
    gradient.setColorAt(0.5, QColor(200, 40, 90));
    gradient.setColorAt(1, QColor(20, 30, 120));
    painter.fillRect(image.rect(), gradient);
  } else {  // a flat logo with anti-aliased edges
    image.fill(Qt::white);
    painter.setPen(QPen(QColor(30, 30, 30), 12));
    painter.setBrush(QColor(220, 40, 40));
    painter.drawEllipse(QPointF(300, 300), 220, 220);
    painter.setBrush(QColor(40, 90, 200));
    painter.drawRoundedRect(QRectF(600, 120, 480, 360), 60, 60);
    painter.setBrush(QColor(250, 200, 0));
    painter.drawPolygon(QPolygonF({QPointF(840, 160), QPointF(1040, 440), QPointF(640, 440)}));
  }
  return image;
}

// PSNR over the colour channels; the left column skipped when the avatar
// was padded with one.
double Psnr(const QImage& reference, const QImage& result, int offset) {
  double error = 0;
  for (int y = 0; y < reference.height(); ++y) {
    for (int x = 0; x < reference.width(); ++x) {
      const QRgb a = reference.pixel(x, y), b = result.pixel(x + offset, y);
      for (const int shift : {16, 8, 0}) {
        // QRgb is unsigned: without the casts, 10 - 12 would wrap to a huge number instead of -2.
        const double d = static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255);
        error += d * d;
      }
    }
  }
  const double mean = error / (3.0 * reference.width() * reference.height());
  return mean == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mean);
}

// The counters are the result here; the time covers both tools and the PSNR sums, so it compares
// nothing.
void Quality(benchmark::State& state, const char* kind, int colours) {
  if (access(kImageMagick, X_OK) != 0) return state.SkipWithError("ImageMagick is not installed");
  // Both tools reduce the colours of the same scaled picture.
  const QImage scaled =
      Made(kind).scaled(QSize(1000, 96), Qt::KeepAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
  const std::string source = Scratch().File(std::string(kind) + ".png");
  const std::string theirs = Scratch().File(std::string(kind) + "-" + std::to_string(colours) + ".png");
  scaled.save(QString::fromStdString(source));
  double ours = 0, imagemagick = 0;
  for (auto _ : state) {
    TPrepareOptions options;
    // Asks for the height the picture already has, so that the score reflects the colour
    // reduction.
    options.height = scaled.height();
    options.colours = colours;
    const TPrepared prepared = PrepareAvatar(RgbaOf(scaled), options);
    ours = Psnr(scaled, FromBitmap24(prepared.bitmap), prepared.padded ? 1 : 0);
    Run({kImageMagick, source, "-colors", std::to_string(colours), theirs});
    imagemagick = Psnr(scaled, QImage(QString::fromStdString(theirs)).convertToFormat(QImage::Format_RGB32), 0);
  }
  state.counters["psnr_ours"] = ours;
  state.counters["psnr_imagemagick"] = imagemagick;
}

BENCHMARK_CAPTURE(Quality, logo_16, "logo", 16)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Quality, logo_256, "logo", 256)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Quality, gradient_16, "gradient", 16)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Quality, gradient_256, "gradient", 256)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Quality, photo_16, "photo", 16)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Quality, photo_256, "photo", 256)->Iterations(1)->Unit(benchmark::kMillisecond);

const std::string& LargePng() {
  static const std::string path = [] {
    const std::string file = Scratch().File("large.png");
    FromBitmap24(Picture24(4000, 3000, TBenchPicture::kPhoto)).save(QString::fromStdString(file));
    return file;
  }();
  return path;
}

void BM_PrepareLargePng(benchmark::State& state) {
  // Fetched before the loop, so that drawing and saving the PNG is not timed.
  const std::string& png = LargePng();
  for (auto _ : state) Run({TRESSLING_CLI_PATH, "prepare", png, "-o", Scratch().File("ours.bmp"), "--force"});
}
// Real time, because the work happens in a child process that this process's own CPU time leaves
// out.
BENCHMARK(BM_PrepareLargePng)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImageMagickLargePng(benchmark::State& state) {
  if (access(kImageMagick, X_OK) != 0) return state.SkipWithError("ImageMagick is not installed");
  const std::string& png = LargePng();
  for (auto _ : state) {
    // "x48" fixes only the height; the width follows the proportions, so 4000 x 3000 becomes 64 x
    // 48.
    Run({kImageMagick, png, "-resize", "x48", "-colors", "256", "BMP3:" + Scratch().File("theirs.bmp")});
  }
}
BENCHMARK(BM_ImageMagickLargePng)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

const std::string& LargeJpeg() {
  static const std::string path = [] {
    const std::string file = Scratch().File("large.jpg");
    FromBitmap24(Picture24(4000, 3000, TBenchPicture::kPhoto)).save(QString::fromStdString(file), "JPEG", 90);
    return file;
  }();
  return path;
}

// The picture file decoded to straight RGBA: by the core, or by Qt's reader
// for that format (as the window and tressling-cli read it before).
void Reading(benchmark::State& state, const std::string& (*file)(), bool core) {
  const std::string& path = file();
  for (auto _ : state) {
    if (core) {
      std::string library_messages;
      benchmark::DoNotOptimize(ReadSourcePicture(path, library_messages));
    } else {
      benchmark::DoNotOptimize(RgbaOf(QImage(QString::fromStdString(path))));
    }
  }
}
BENCHMARK_CAPTURE(Reading, png_core, LargePng, true)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Reading, png_qt, LargePng, false)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Reading, jpeg_core, LargeJpeg, true)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Reading, jpeg_qt, LargeJpeg, false)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
