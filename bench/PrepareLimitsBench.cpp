// The worst cases of `tressling-cli prepare`, each run as the process a user
// runs: the largest picture it reads, made the largest avatar it makes, with
// and without --fit, and the hostile pictures it must refuse or bound.
// Goals: every case under 5 s and 512 MB; --fit under 1 s on top of reading
// the picture. Counters: seconds, peak_MB, and exit (0 made, 1 refused).
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <QImage>
#include <QImageWriter>

#include <algorithm>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "bench/Pictures.h"
#include "bench/Process.h"
#include "bench/ScratchFolder.h"
#include "prepare/Prepare.h"

namespace {

// A grey PNG written directly, of any size its header claims, with
// rows_given rows of data (each one byte of filter, then the pixels).
void WriteGreyPng(const std::string& path, uint32_t width, uint32_t height, uint32_t rows_given) {
  // Most significant byte first, as PNG stores its integers: 65,000 is 0x0000FDE8 and goes out as
  // 00 00 FD E8.
  auto be32 = [](std::string& out, uint32_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<char>(v >> (8 * i)));
  };
  // The string passed in starts with the four-letter chunk type, so the length field leaves those
  // 4 bytes out while the CRC covers type and data together.
  auto chunk = [&](std::string& out, const std::string& type_and_data) {
    be32(out, static_cast<uint32_t>(type_and_data.size() - 4));
    out += type_and_data;
    be32(out, static_cast<uint32_t>(
                  crc32(0, reinterpret_cast<const Bytef*>(type_and_data.data()), static_cast<uInt>(type_and_data.size()))));
  };
  std::string header = "IHDR";
  be32(header, width);
  be32(header, height);
  // The explicit length 5 is needed because the literal holds zero bytes, and a plain C string
  // would stop after the first byte. With width and height this makes the 13 data bytes IHDR must
  // have: 8 bits per sample, then colour type 0 for grey.
  header += std::string("\x08\x00\x00\x00\x00", 5);
  std::string rows;
  // Filter type 0 leaves the pixels as they are. With rows_given 0 nothing is added, and IDAT
  // becomes a valid zlib stream of no data whatever size the header claims.
  for (uint32_t y = 0; y < rows_given; ++y) rows += std::string(1, '\0') + std::string(width, '\x80');
  uLongf packed_size = compressBound(static_cast<uLong>(rows.size()));
  std::string packed(packed_size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size, reinterpret_cast<const Bytef*>(rows.data()),
            static_cast<uLong>(rows.size()), 9);
  // compress2 has replaced the upper bound in packed_size with the true length, so the unused tail
  // is cut before the chunk's length and CRC are taken.
  packed.resize(packed_size);
  std::string png = "\x89PNG\r\n\x1a\n";
  chunk(png, header);
  chunk(png, "IDAT" + packed);
  chunk(png, "IEND");
  std::ofstream(path, std::ios::binary) << png;
}

// The pictures, made once and removed at exit.
struct Pictures {
  Pictures() {
    // The largest picture read: kMaxSourcePixels of photo-like grain.
    const TBitmap photo = Picture24(8192, 4096, TBenchPicture::kPhoto);
    // At 4 bytes a pixel the rows need no padding, so the whole bitmap can be copied as one run of
    // 8192 x 4096 = 33,554,432 pixels.
    QImage largest(photo.Width(), photo.Height(), QImage::Format_RGB32);
    const auto& pixels = photo.Pixels();
    std::copy(pixels.begin(), pixels.end(), reinterpret_cast<QRgb*>(largest.bits()));
    QImageWriter(QString::fromStdString(File("largest.jpg")), "jpeg").write(largest);
    QImage noise = largest;
    // The seed must not be zero: the xorshift below would stay at zero and paint the picture
    // black.
    uint32_t state = 2463534242u;
    for (QRgb& p : std::span(reinterpret_cast<QRgb*>(noise.bits()), static_cast<size_t>(noise.sizeInBytes() / 4))) {
      state ^= state << 13, state ^= state >> 17, state ^= state << 5;
      // The top byte is forced to opaque and the low 24 bits of the state give the colour, which
      // leaves the PNG encoder little to compress.
      p = 0xFF000000u | (state & 0xFFFFFFu);
    }
    QImageWriter(QString::fromStdString(File("noise.png")), "png").write(noise);
    WriteGreyPng(File("wide-row.png"), 65'000, 1, 1);
    // One row, but 40,000,000 pixels is above the 33,554,432 of the largest picture; the
    // 20,000,000 of the TIFF below stay under it.
    WriteGreyPng(File("too-wide.png"), 40'000'000, 1, 1);
    // The header claims 10,000,000,000 pixels and no row follows, so the file itself is tiny.
    WriteGreyPng(File("bomb.png"), 100'000, 100'000, 0);
    QImage thread(20'000'000, 1, QImage::Format_Grayscale8);
    thread.fill(128);
    QImageWriter tiff(QString::fromStdString(File("wide-row.tiff")), "tiff");
    tiff.setCompression(1);
    tiff.write(thread);
  }
  std::string File(const std::string& name) const { return folder.File(name); }
  // Its initializer runs before the constructor body, which already needs the folder for its file
  // names.
  TScratchFolder folder{"limits-bench"};
};

// Built on the first call, so the first case to run pays for making the files, ahead of its timed
// loop.
const Pictures& ThePictures() {
  static const Pictures pictures;
  return pictures;
}

void Prepare(benchmark::State& state, const char* picture, std::vector<std::string> options) {
  const Pictures& pictures = ThePictures();
  std::vector<std::string> args = {"prepare", pictures.File(picture), "-o", pictures.File("avatar.bmp"), "--force"};
  args.insert(args.end(), options.begin(), options.end());
  TProcessRun worst;
  for (auto _ : state) {
    const TProcessRun run = RunProcess(TRESSLING_CLI_PATH, args);
    // The child's own wall-clock time is what gets reported, because the cases are registered with
    // UseManualTime.
    state.SetIterationTime(run.seconds);
    worst.seconds = std::max(worst.seconds, run.seconds);
    worst.peak_bytes = std::max(worst.peak_bytes, run.peak_bytes);
    // Time and memory keep their maximum over the iterations, while this keeps the last run's
    // code: -1 after a signal, 127 if the program could not be executed.
    worst.exit_code = run.exit_code;
  }
  state.counters["seconds"] = worst.seconds;
  state.counters["peak_MB"] = worst.peak_bytes / 1e6;
  state.counters["exit"] = worst.exit_code;
}

const std::vector<std::string> kLargestBox = {"--height", std::to_string(kMaxAvatarHeight), "--max-width",
                                              std::to_string(kMaxAvatarWidth)};

BENCHMARK_CAPTURE(Prepare, largest_photo_jpeg_usual_avatar, "largest.jpg", {})
    ->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Prepare, largest_photo_jpeg_largest_avatar, "largest.jpg", kLargestBox)
    ->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Prepare, largest_photo_jpeg_fit, "largest.jpg", {"--height", "256", "--max-width", "1024", "--fit"})
    ->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Prepare, largest_noise_png_largest_avatar, "noise.png", kLargestBox)
    ->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Prepare, largest_noise_png_fit, "noise.png", {"--height", "256", "--max-width", "1024", "--fit"})
    ->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Prepare, largest_noise_png_fit_anything, "noise.png",
                  {"--height", "256", "--max-width", "1024", "--fit", "1048576"})
    ->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Prepare, png_65000_by_1, "wide-row.png", kLargestBox)
    ->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Prepare, tiff_20000000_by_1, "wide-row.tiff", kLargestBox)
    ->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
// A refusal shows only as 1 in the exit counter; the benchmark does not check the code itself.
BENCHMARK_CAPTURE(Prepare, png_40000000_by_1_refused, "too-wide.png", {})
    ->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Prepare, png_claiming_100000_squared_refused, "bomb.png", {})
    ->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

// Stays outside the unnamed namespace because it defines main, which must be the program's global
// entry point.
BENCHMARK_MAIN();
