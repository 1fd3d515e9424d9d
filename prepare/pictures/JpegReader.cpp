// JPEG through libjpeg-turbo: baseline, progressive and arithmetic-coded;
// grey and colour straight to RGBA, CMYK (and YCCK) turned into RGB by
// their ink, the Adobe form's inverted inks as Photoshop writes them.
#include <cstdio>
#include <jpeglib.h>

#include <csetjmp>
#include <string>
#include <utility>

#include "prepare/pictures/Orientation.h"
#include "prepare/pictures/Readers.h"

namespace {

// More scans than any encoder writes: a file of thousands of tiny scans
// would otherwise take minutes to decode.
constexpr int kMaxScans = 500;
// What libjpeg may hold besides the pixels (a progressive file's
// coefficients), enough for the largest picture read.
constexpr long kMaxDecoderMemory = 512L << 20;

struct TJpegError {
  jpeg_error_mgr manager;
  char why[JMSG_LENGTH_MAX] = "";
  bool too_many_scans = false;
  jmp_buf jump;
};

void OnError(j_common_ptr info) {
  auto* error = reinterpret_cast<TJpegError*>(info->err);
  (*info->err->format_message)(info, error->why);
  longjmp(error->jump, 1);
}

void Quiet(j_common_ptr) {}

void CountScans(j_common_ptr info) {
  auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  if (decompress->input_scan_number > kMaxScans) {
    auto* error = reinterpret_cast<TJpegError*>(info->err);
    error->too_many_scans = true;
    longjmp(error->jump, 1);
  }
}

struct TJpegGuard {
  jpeg_decompress_struct info;
  bool created = false;
  ~TJpegGuard() {
    if (created) jpeg_destroy_decompress(&info);
  }
};

// Cut, not rounded: as the desktop's reader did before, so that a CMYK
// photo's avatar keeps the bytes it had.
uint8_t Ink(unsigned value, unsigned black) { return static_cast<uint8_t>(value * black / 255); }

// 4 bytes of CMYK a pixel into RGBA, in place. libjpeg hands the Adobe
// form's bytes as stored: inverted, 255 meaning no ink.
void CmykToRgba(TRgbaPicture& picture, bool inverted) {
  uint8_t* p = picture.pixels.data();
  for (size_t i = 0; i < picture.pixels.size(); i += 4, p += 4) {
    unsigned c = p[0], m = p[1], y = p[2], k = p[3];
    if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    p[0] = Ink(c, k), p[1] = Ink(m, k), p[2] = Ink(y, k), p[3] = 255;
  }
}

std::string ExifOf(const jpeg_decompress_struct& info) {
  for (jpeg_saved_marker_ptr marker = info.marker_list; marker != nullptr; marker = marker->next) {
    if (marker->marker != JPEG_APP0 + 1 || marker->data_length < 6) continue;
    const std::string_view data(reinterpret_cast<const char*>(marker->data), marker->data_length);
    if (data.starts_with(std::string_view("Exif\0\0", 6))) return std::string(data);
  }
  return {};
}

}  // namespace

TRgbaPicture ReadJpeg(std::string_view bytes, const TText& name) {
  TJpegError error;
  TJpegGuard guard;
  jpeg_progress_mgr progress;
  TRgbaPicture picture;
  std::string exif;
  bool cmyk = false;
  guard.info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = OnError;
  // Warnings (a file cut short, damaged data) are not told: what was decoded
  // is kept, as every other reader of JPEG files keeps it.
  error.manager.output_message = Quiet;
  if (setjmp(error.jump)) {
    Unreadable(name, error.too_many_scans ? Said("it has more than %1 scans", kMaxScans) : TText(error.why));
  }
  jpeg_create_decompress(&guard.info);
  guard.created = true;
  guard.info.mem->max_memory_to_use = kMaxDecoderMemory;
  progress.progress_monitor = CountScans;
  guard.info.progress = &progress;
  jpeg_mem_src(&guard.info, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_save_markers(&guard.info, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(&guard.info, TRUE);
  picture = NewPicture(name, guard.info.image_width, guard.info.image_height);
  cmyk = guard.info.jpeg_color_space == JCS_CMYK || guard.info.jpeg_color_space == JCS_YCCK;
  guard.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  exif = ExifOf(guard.info);
  jpeg_start_decompress(&guard.info);
  if (guard.info.output_width != guard.info.image_width || guard.info.output_height != guard.info.image_height ||
      guard.info.output_components != 4) {
    Unreadable(name, Said("its samples cannot be read as 8-bit RGBA"));
  }
  const size_t stride = static_cast<size_t>(picture.width) * 4;
  while (guard.info.output_scanline < guard.info.output_height) {
    JSAMPROW row = &picture.pixels[guard.info.output_scanline * stride];
    jpeg_read_scanlines(&guard.info, &row, 1);
  }
  jpeg_finish_decompress(&guard.info);
  if (cmyk) CmykToRgba(picture, guard.info.saw_Adobe_marker);
  return Oriented(std::move(picture), ExifOrientation(exif));
}
