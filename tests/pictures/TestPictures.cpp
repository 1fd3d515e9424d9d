/*
 * Draws one 60 x 40 RGBA pattern in memory and encodes it as PNG, JPEG and WebP files; the palette
 * PNG, the GIF and the many-scans JPEG draw pixels of their own. WriteTestPictures runs the
 * writers in turn and WriteHostile last, since that one loads the good files back from the folder
 * and cuts, damages or patches them. The two tables share nothing with the writers but the file
 * names, so a name changed in one place must change in the other. The writers report the failures
 * they check for as std::runtime_error naming the path.
 */
#include "pictures/TestPictures.h"

#include <cstdio>
#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <webp/encode.h>
#include <webp/mux.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <stdexcept>

namespace {

// WriteHostile's byte offsets and the pixels the tests look up by position were chosen for files
// of this size.
constexpr int kWidth = kTestPictureWidth, kHeight = kTestPictureHeight;

using Bytes = std::vector<uint8_t>;

// A picture with something for every reader to get wrong: hues across,
// light down, a ring of one colour, and alpha falling from left to right.
Bytes Pattern(int width, int height, bool alpha) {
  // Both sides must be at least 2, as the ramps below divide by width - 1 and height - 1.
  Bytes rgba(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      const double dx = x - width / 2.0, dy = y - height / 2.0, r = std::sqrt(dx * dx + dy * dy);
      // At 40 rows the ring lies between radius 12 and 16 around the centre.
      const bool ring = r > height * 0.3 && r < height * 0.4;
      // Integer division cuts the fraction off: at x = 30 of 60, 255 * 30 / 59 is 129, and the
      // alpha below becomes 255 - 129 = 126. The ring changes the colours but not the alpha.
      p[0] = ring ? 250 : static_cast<uint8_t>(255 * x / (width - 1));
      p[1] = ring ? 200 : static_cast<uint8_t>(255 * y / (height - 1));
      p[2] = ring ? 20 : static_cast<uint8_t>(255 - 255 * (x + y) / (width + height - 2));
      // The first column is fully opaque and the last fully clear, so every alpha picture holds
      // both ends of the range.
      p[3] = alpha ? static_cast<uint8_t>(255 - 255 * x / (width - 1)) : 255;
    }
  }
  return rgba;
}

void Save(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // One check covers open, write and flush: a stream that failed earlier stays failed, so a
  // missing folder ends here too.
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

// A file that cannot be opened gives an empty vector and no exception, so the file must have been
// written before.
Bytes Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// How the samples given to WritePng are laid out. An empty palette or trns leaves its chunk out of
// the file; trns holds the alpha of the first palette entries, and entries past its end are
// opaque.
struct TPngOut {
  int color_type, bit_depth;
  std::vector<png_color> palette = {};
  std::vector<png_byte> trns = {};
};

// Writes samples as they stand, top row first, so they must already be packed the way kind says.
void WritePng(const std::string& path, int width, int height, const TPngOut& kind, const Bytes& samples) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) throw std::runtime_error("cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // With no error handler given, libpng reports a failure by jumping back here. The cleanup then
  // frees its structs and closes the file before the exception leaves.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    throw std::runtime_error("libpng cannot write " + path);
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), kind.bit_depth,
               kind.color_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Palette and transparency must be set before png_write_info, which writes them ahead of the
  // pixels.
  if (!kind.palette.empty()) png_set_PLTE(png, info, kind.palette.data(), static_cast<int>(kind.palette.size()));
  if (!kind.trns.empty()) png_set_tRNS(png, info, kind.trns.data(), static_cast<int>(kind.trns.size()), nullptr);
  png_write_info(png, info);
  // The row length comes from the buffer, not from the colour type: 240 bytes for RGBA, 60 for
  // palette indexes, 360 for 16-bit RGB.
  const size_t row = samples.size() / static_cast<size_t>(height);
  for (int y = 0; y < height; ++y) png_write_row(png, &samples[static_cast<size_t>(y) * row]);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

void WritePngs(const std::string& folder) {
  const Bytes rgba = Pattern(kWidth, kHeight, true);
  WritePng(folder + "/rgba.png", kWidth, kHeight, {PNG_COLOR_TYPE_RGB_ALPHA, 8}, rgba);

  // Sixteen colours, the first four see-through in steps.
  TPngOut palette{PNG_COLOR_TYPE_PALETTE, 8};
  // Red climbs from 0 to 255, green falls from 255 to 60 and blue jumps about, so that a wrong
  // index shows as a wrong colour. Entry 15 is 255, 60, 41.
  for (int i = 0; i < 16; ++i) {
    palette.palette.push_back({static_cast<png_byte>(i * 17), static_cast<png_byte>(255 - i * 13),
                               static_cast<png_byte>((i * 71) % 256)});
  }
  palette.trns = {0, 85, 170, 200};
  Bytes indexes;
  for (int y = 0; y < kHeight; ++y) {
    // Blocks of 4 x 5 pixels, each one index on from its left and upper neighbour: pixel (4, 0)
    // has index 1 and so alpha 85.
    for (int x = 0; x < kWidth; ++x) indexes.push_back(static_cast<uint8_t>((x / 4 + y / 5) % 16));
  }
  WritePng(folder + "/palette-trns.png", kWidth, kHeight, palette, indexes);

  // 16-bit samples half a step off the 8-bit ones, up or down by column:
  // rounding gives the 8-bit values back, cutting the low byte does not.
  Bytes deep;
  for (size_t i = 0; i < rgba.size(); i += 4) {
    const int x = static_cast<int>(i / 4) % kWidth;
    for (int c = 0; c < 3; ++c) {
      // Times 257 spreads 0..255 over 0..65535, and 127 is just under half a step. For 100 an even
      // column gives 25700 - 127 = 25573, which rounds to 100 though its high byte is 99. The
      // clamp holds 0 and 255 within 16 bits.
      const int value = std::clamp(rgba[i + c] * 257 + (x % 2 ? 127 : -127), 0, 65535);
      // PNG stores 16-bit samples high byte first.
      deep.push_back(static_cast<uint8_t>(value >> 8));
      deep.push_back(static_cast<uint8_t>(value));
    }
  }
  WritePng(folder + "/deep.png", kWidth, kHeight, {PNG_COLOR_TYPE_RGB, 16}, deep);

  Bytes grey;
  for (size_t i = 0; i < rgba.size(); i += 4) {
    // The weights 3, 6 and 1 add up to 10, so white stays 255 and the sum cannot leave a byte.
    grey.push_back(static_cast<uint8_t>((rgba[i] * 3 + rgba[i + 1] * 6 + rgba[i + 2]) / 10));
    grey.push_back(rgba[i + 3]);
  }
  WritePng(folder + "/grey-alpha.png", kWidth, kHeight, {PNG_COLOR_TYPE_GRAY_ALPHA, 8}, grey);
}

// k420 has no branch of its own in WriteJpeg: it is what libjpeg's defaults give for RGB input.
enum class TJpegKind { k420, k444, kProgressive, kCmyk, kTurned };

// An APP1 segment's EXIF data saying the picture is to be turned a quarter
// clockwise (orientation 6), little-endian.
Bytes TurnedExif() {
  // The offset 8 counts from the 'I', 'I' and not from "Exif". The orientation is a 16-bit value
  // held in the entry itself, padded to four bytes.
  const uint8_t exif[] = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0,  // header, IFD at 8
                          1, 0,                                                    // one entry
                          0x12, 0x01, 3, 0, 1, 0, 0, 0, 6, 0, 0, 0,                // orientation: 6
                          0, 0, 0, 0};                                             // no next IFD
  return Bytes(std::begin(exif), std::end(exif));
}

// Compresses samples (rows of width x height, space's components each)
// into a JPEG file with libjpeg's defaults, then set's; exif, when given,
// as an APP1 segment.
void SaveJpeg(const std::string& path, int width, int height, J_COLOR_SPACE space, Bytes& samples,
              const std::function<void(jpeg_compress_struct&)>& set, const Bytes& exif = {}) {
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // libjpeg allocates the output itself and may move it as it grows; out and size are final after
  // jpeg_finish_compress, and the buffer is then the caller's to free.
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = space == JCS_CMYK ? 4 : space == JCS_GRAYSCALE ? 1 : 3;
  info.in_color_space = space;
  // The defaults depend on in_color_space, so that comes first; they also overwrite earlier
  // settings, so set must run after them.
  jpeg_set_defaults(&info);
  set(info);
  jpeg_start_compress(&info, TRUE);
  // A marker of one's own must come after jpeg_start_compress and before the first row of pixels.
  if (!exif.empty()) jpeg_write_marker(&info, JPEG_APP0 + 1, exif.data(), static_cast<unsigned>(exif.size()));
  const size_t stride = static_cast<size_t>(width) * static_cast<size_t>(info.input_components);
  while (info.next_scanline < info.image_height) {
    // JSAMPROW points to non-const bytes, which is why samples is not taken as const.
    // next_scanline is moved on by jpeg_write_scanlines.
    JSAMPROW row = &samples[info.next_scanline * stride];
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  Save(path, Bytes(out, out + size));
  std::free(out);
}

void WriteJpeg(const std::string& path, TJpegKind kind) {
  // JPEG has no alpha here, so the opaque pattern is used.
  const Bytes rgba = Pattern(kWidth, kHeight, false);
  int width = kWidth, height = kHeight;
  J_COLOR_SPACE space = JCS_RGB;
  Bytes samples;
  if (kind == TJpegKind::kTurned) {
    // Stored as the camera saw it: a quarter counter-clockwise of upright.
    width = kHeight, height = kWidth;
    // Stored pixel (x, y) is the upright one in row x, column 59 - y. The stored top left is thus
    // the upright top right, where a quarter turn clockwise puts it back.
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const uint8_t* p = &rgba[(static_cast<size_t>(x) * kWidth + (kWidth - 1 - y)) * 4];
        samples.insert(samples.end(), p, p + 3);
      }
    }
  } else if (kind == TJpegKind::kCmyk) {
    // Inks inverted, as Photoshop writes them beside its Adobe marker.
    space = JCS_CMYK;
    for (size_t i = 0; i < rgba.size(); i += 4) {
      // Black takes what all three colours lack, and the other inks make up the rest. For 200,
      // 100, 50, k is 55 and the inks are 0, 127 and 191, stored inverted as 255, 128, 64 and then
      // 200 for black.
      const uint8_t k = static_cast<uint8_t>(255 - std::max({rgba[i], rgba[i + 1], rgba[i + 2]}));
      for (int c = 0; c < 3; ++c) {
        // For pure black k is 255 and the divisor would be 0, so the other inks are set to none.
        const int ink = k == 255 ? 0 : (255 - rgba[i + c] - k) * 255 / (255 - k);
        samples.push_back(static_cast<uint8_t>(255 - ink));
      }
      samples.push_back(static_cast<uint8_t>(255 - k));
    }
  } else {
    for (size_t i = 0; i < rgba.size(); i += 4) samples.insert(samples.end(), &rgba[i], &rgba[i] + 3);
  }
  SaveJpeg(path, width, height, space, samples, [&](jpeg_compress_struct& info) {
    jpeg_set_quality(&info, 85, TRUE);
    // This keeps the four channels untransformed and has libjpeg write the Adobe marker.
    if (kind == TJpegKind::kCmyk) jpeg_set_colorspace(&info, JCS_CMYK);
    // Brightness is sampled 2 x 2 against 1 x 1 for the colour channels by default; setting it to
    // 1 x 1 gives all three full resolution, which is 4:4:4.
    if (kind == TJpegKind::k444) info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1;
    if (kind == TJpegKind::kProgressive) jpeg_simple_progression(&info);
  }, kind == TJpegKind::kTurned ? TurnedExif() : Bytes());
}

// A progressive grey JPEG of 704 scans, each bit of each coefficient sent
// in a scan of its own (to the depth libjpeg allows): valid, and slow to
// decode without a limit when the picture is large.
void WriteManyScans(const std::string& path) {
  std::vector<jpeg_scan_info> scans;
  // Each coefficient k takes one first scan that sends it down to bit 10 and ten more that refine
  // it a bit at a time to bit 0: 64 * 11 = 704.
  for (int k = 0; k <= 63; ++k) {
    scans.push_back({1, {0}, k, k, 0, 10});
    for (int bit = 10; bit > 0; --bit) scans.push_back({1, {0}, k, k, bit, bit - 1});
  }
  Bytes samples;
  for (int y = 0; y < 16; ++y) {
    // The largest product is 15 * 15 = 225, which fits a byte.
    for (int x = 0; x < 16; ++x) samples.push_back(static_cast<uint8_t>(x * y));
  }
  SaveJpeg(path, 16, 16, JCS_GRAYSCALE, samples, [&](jpeg_compress_struct& info) {
    // libjpeg keeps the pointer and does not copy the script, so scans must outlive the SaveJpeg
    // call.
    info.scan_info = scans.data();
    info.num_scans = static_cast<int>(scans.size());
  });
}

// Two frames: the first, smaller than the screen and placed within it,
// with a transparent colour; the second, which no reader is to show.
void WriteGif(const std::string& path) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  if (gif == nullptr) throw std::runtime_error("giflib cannot write " + path);
  std::vector<GifColorType> colours(16);
  for (int i = 0; i < 16; ++i) {
    colours[static_cast<size_t>(i)] = {static_cast<GifByteType>(i * 16), static_cast<GifByteType>(200 - i * 8),
                                       static_cast<GifByteType>(i % 2 ? 240 : 30)};
  }
  // giflib wants a power of two as the number of colours, and copies them into the map.
  ColorMapObject* map = GifMakeMapObject(16, colours.data());
  // Graphics control blocks, which carry the transparent colour, belong to the 89a version.
  EGifSetGifVersion(gif, true);
  bool ok = EGifPutScreenDesc(gif, kWidth, kHeight, 8, 0, map) == GIF_OK;
  for (int frame = 0; frame < 2 && ok; ++frame) {
    // Keep the frame after showing it, wait for no input, last 10 hundredths of a second, and
    // treat colour 3 as transparent.
    GraphicsControlBlock control{DISPOSE_DO_NOT, false, 10, 3};
    GifByteType block[4];
    EGifGCBToExtension(&control, block);
    // The control block applies to the image that follows it, so it goes before the image
    // descriptor.
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block) == GIF_OK;
    // The first frame starts at (4, 2) and measures 52 x 36, which leaves a clear border on every
    // side; the second covers the whole screen.
    const int left = frame == 0 ? 4 : 0, top = frame == 0 ? 2 : 0;
    const int width = kWidth - 2 * left, height = kHeight - 2 * top;
    ok = ok && EGifPutImageDesc(gif, left, top, width, height, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> line(static_cast<size_t>(width));
    for (int y = 0; y < height && ok; ++y) {
      for (int x = 0; x < width; ++x) {
        // Colour 3 first appears at x = 9 of the frame, which is x = 13 on the screen. The second
        // frame is all colour 5, so a reader that shows it is easily told apart.
        line[static_cast<size_t>(x)] = static_cast<GifPixelType>(frame == 0 ? (x / 3 + y / 4) % 16 : 5);
      }
      ok = EGifPutLine(gif, line.data(), width) == GIF_OK;
    }
  }
  GifFreeMapObject(map);
  // The close comes first in the condition so that it runs even when an earlier step failed.
  if (EGifCloseFile(gif, &error) != GIF_OK || !ok) throw std::runtime_error("giflib cannot write " + path);
}

void WriteWebp(const std::string& path, bool lossless) {
  const Bytes rgba = Pattern(kWidth, kHeight, true);
  uint8_t* out = nullptr;
  // The stride is in bytes, four a pixel. The lossless call keeps visible pixels exact but may
  // change the colours under fully clear ones. Both return 0 on failure.
  const size_t size = lossless ? WebPEncodeLosslessRGBA(rgba.data(), kWidth, kHeight, kWidth * 4, &out)
                               : WebPEncodeRGBA(rgba.data(), kWidth, kHeight, kWidth * 4, 80, &out);
  if (size == 0) throw std::runtime_error("libwebp cannot write " + path);
  Save(path, Bytes(out, out + size));
  WebPFree(out);
}

// Two frames, lossless: the pattern, then a plain colour no reader is to
// show.
void WriteAnimatedWebp(const std::string& path) {
  WebPAnimEncoderOptions options;
  WebPConfig config;
  if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&config)) throw std::runtime_error("libwebp");
  config.lossless = 1;
  WebPAnimEncoder* encoder = WebPAnimEncoderNew(kWidth, kHeight, &options);
  bool ok = encoder != nullptr;
  // The second frame has 200 in every channel, alpha included.
  Bytes frames[2] = {Pattern(kWidth, kHeight, true), Bytes(static_cast<size_t>(kWidth) * kHeight * 4, 200)};
  for (int frame = 0; frame < 2 && ok; ++frame) {
    WebPPicture picture;
    ok = WebPPictureInit(&picture) != 0;
    // With use_argb set, the import keeps the pixels as ARGB instead of converting them to YUV,
    // which would lose colour before the lossless encoder saw them.
    picture.width = kWidth, picture.height = kHeight, picture.use_argb = 1;
    ok = ok && WebPPictureImportRGBA(&picture, frames[frame].data(), kWidth * 4) &&
         WebPAnimEncoderAdd(encoder, &picture, frame * 100, &config);
    WebPPictureFree(&picture);
  }
  WebPData data;
  // Initialised before the encoder steps, so that clearing it below is valid even if they stopped
  // early.
  WebPDataInit(&data);
  // The frames start at 0 and 100 ms; the null frame at 200 ms ends the sequence and so gives the
  // last one its duration.
  ok = ok && WebPAnimEncoderAdd(encoder, nullptr, 200, nullptr) && WebPAnimEncoderAssemble(encoder, &data);
  if (ok) Save(path, Bytes(data.bytes, data.bytes + data.size));
  WebPDataClear(&data);
  WebPAnimEncoderDelete(encoder);
  // Thrown after the cleanup, so that a failed encode frees the same things as a good one.
  if (!ok) throw std::runtime_error("libwebp cannot write " + path);
}

// Overwrites four bytes in place, highest first, and needs at + 4 to lie within bytes. 100000
// becomes 00 01 86 A0.
void PutBE32(Bytes& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

void WriteHostile(const std::string& folder) {
  // Keeps the first bytes of a good file; a file shorter than keep is copied whole.
  auto cut = [&](const std::string& from, const std::string& to, size_t keep) {
    const Bytes whole = Load(folder + "/" + from);
    Save(folder + "/" + to, Bytes(whole.begin(), whole.begin() + static_cast<long>(std::min(keep, whole.size()))));
  };
  // XOR with a value other than zero changes every byte it touches, whatever was there. The range
  // stops at the end of the file.
  auto damaged = [&](const std::string& from, const std::string& to, size_t at, size_t count) {
    Bytes bytes = Load(folder + "/" + from);
    for (size_t i = at; i < at + count && i < bytes.size(); ++i) bytes[i] ^= 0x5A;
    Save(folder + "/" + to, bytes);
  };
  WriteManyScans(folder + "/many-scans.jpg");
  cut("rgba.png", "cut.png", 100);
  // The start marker, JFIF header and two quantization tables take 2 + 18 + 69 + 69 = 158 bytes,
  // so 150 ends within the second table, before any frame header.
  cut("baseline-420.jpg", "cut.jpg", 150);
  cut("animated.gif", "cut.gif", 40);
  cut("lossy.webp", "cut.webp", 60);
  // The signature and IHDR take 33 bytes and the IDAT header 8, so byte 60 lies in the compressed
  // pixels. The reason in HostilePictures depends on which bytes are hit there; a changed pattern
  // or encoder may change it.
  damaged("rgba.png", "damaged.png", 60, 8);
  {
    // A Huffman table of an index no JPEG has.
    Bytes jpeg = Load(folder + "/baseline-420.jpg");
    for (size_t i = 2; i + 4 < jpeg.size(); ++i) {
      if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC4) {
        // The byte after the marker and its length names the table. 0x3F is 63; libjpeg takes off
        // 16 for an AC table and reports 47, the number HostilePictures expects.
        jpeg[i + 4] = 0x3F;
        break;
      }
    }
    Save(folder + "/damaged.jpg", jpeg);
  }
  // Header, colour table, control block and image descriptor take 13 + 48 + 8 + 10 = 79 bytes,
  // then come the code size and a block length; 82 is thus within the first frame's compressed
  // data.
  damaged("animated.gif", "damaged.gif", 82, 6);
  // Byte 20 is the lossless signature, left whole; the damage starts at the packed size fields
  // right after it.
  damaged("lossless.webp", "damaged.webp", 21, 8);

  // Headers that claim 100,000 x 100,000 pixels (or the most the format
  // holds) and end there.
  Bytes png = Load(folder + "/rgba.png");
  // What stays is the 8-byte signature and the 25 bytes of IHDR.
  png.resize(33);
  PutBE32(png, 16, 100000), PutBE32(png, 20, 100000);
  // The checksum covers the chunk's type and its 13 data bytes. Without a fresh one a reader could
  // refuse the file for the checksum before it weighed the size.
  PutBE32(png, 29, static_cast<uint32_t>(crc32(0, &png[12], 17)));
  Save(folder + "/huge.png", png);
  Bytes jpeg = Load(folder + "/baseline-444.jpg");
  for (size_t i = 2; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      // Height and width follow the marker, the length and the precision byte. 65278 stays below
      // libjpeg's own limit of 65500, so the library does not refuse it first.
      jpeg[i + 5] = jpeg[i + 6] = jpeg[i + 7] = jpeg[i + 8] = 0xFE;  // 65278 x 65278
      break;
    }
  }
  Save(folder + "/huge.jpg", jpeg);
  Bytes gif = Load(folder + "/animated.gif");
  gif[6] = gif[7] = gif[8] = gif[9] = 0xFF;  // a screen of 65535 x 65535
  Save(folder + "/huge.gif", gif);
  // An extended WebP header of a canvas of 16384 x 16384.
  Bytes webp = {'R', 'I', 'F', 'F', 22, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', 'X', 10, 0, 0, 0,
                0, 0, 0, 0, 0xFF, 0x3F, 0x00, 0xFF, 0x3F, 0x00};
  // The canvas sides are stored less one in three bytes, low byte first: FF 3F 00 is 16383, so
  // 16384. The 22 in the RIFF header counts what follows it: 4 + 8 + 10.
  Save(folder + "/huge.webp", webp);
  Bytes bmp(54, 0);
  // A 14-byte file header and a 40-byte info header, with one plane and 24 bits a pixel; no pixels
  // follow.
  bmp[0] = 'B', bmp[1] = 'M', bmp[14] = 40, bmp[26] = 1, bmp[28] = 24;
  bmp[18] = 0xA0, bmp[19] = 0x86, bmp[20] = 0x01;  // 100000
  bmp[22] = 0xA0, bmp[23] = 0x86, bmp[24] = 0x01;
  Save(folder + "/huge.bmp", bmp);
}

}  // namespace

// Comes from the same function the encoders are fed from, so a test can compare a decoded file
// with it.
std::vector<uint8_t> TestPattern(bool alpha) { return Pattern(kWidth, kHeight, alpha); }

const std::vector<TTestPicture>& TestPictures() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference. turned.jpg is listed with its upright size, not the 40 x 60 it is stored in.
  static const std::vector<TTestPicture> pictures = {
      {"rgba.png", "RGBA PNG, alpha falling left to right", kWidth, kHeight, true},
      {"palette-trns.png", "palette PNG with see-through entries", kWidth, kHeight, true},
      {"deep.png", "16-bit PNG", kWidth, kHeight, false},
      {"grey-alpha.png", "grey and alpha PNG", kWidth, kHeight, true},
      {"baseline-420.jpg", "baseline JPEG, 4:2:0", kWidth, kHeight, false},
      {"baseline-444.jpg", "baseline JPEG, 4:4:4", kWidth, kHeight, false},
      {"progressive.jpg", "progressive JPEG", kWidth, kHeight, false},
      {"cmyk.jpg", "CMYK JPEG, Adobe's inverted inks", kWidth, kHeight, false},
      {"turned.jpg", "JPEG stored on its side, EXIF orientation 6", kWidth, kHeight, false},
      {"animated.gif", "GIF of two frames, the first with a transparent colour", kWidth, kHeight, true},
      {"lossy.webp", "lossy WebP with alpha", kWidth, kHeight, true},
      {"lossless.webp", "lossless WebP with alpha", kWidth, kHeight, true},
      {"animated.webp", "WebP of two frames, lossless, with alpha", kWidth, kHeight, true},
  };
  return pictures;
}

const std::vector<THostilePicture>& HostilePictures() {
  // The reasons are matched against the reader's message word for word, some of them being the
  // picture library's own, so they follow the exact bytes WriteHostile changes.
  static const std::vector<THostilePicture> pictures = {
      {"cut.png", "the file is cut short"},
      {"cut.jpg", "JPEG datastream contains no image"},
      {"cut.gif", "the file is cut short"},
      {"cut.webp", "the file is cut short"},
      {"damaged.png", "IDAT: invalid bit length repeat"},
      {"damaged.jpg", "Bogus DHT index 47"},
      {"damaged.gif", "damaged data"},
      {"damaged.webp", "damaged data"},
      {"huge.png", ""},
      {"huge.jpg", ""},
      {"huge.gif", ""},
      {"huge.webp", ""},
      {"huge.bmp", ""},
      {"many-scans.jpg", "it has more than 500 scans"},
  };
  return pictures;
}

void WriteTestPictures(const std::string& folder) {
  WritePngs(folder);
  WriteJpeg(folder + "/baseline-420.jpg", TJpegKind::k420);
  WriteJpeg(folder + "/baseline-444.jpg", TJpegKind::k444);
  WriteJpeg(folder + "/progressive.jpg", TJpegKind::kProgressive);
  WriteJpeg(folder + "/cmyk.jpg", TJpegKind::kCmyk);
  WriteJpeg(folder + "/turned.jpg", TJpegKind::kTurned);
  WriteGif(folder + "/animated.gif");
  WriteWebp(folder + "/lossy.webp", false);
  WriteWebp(folder + "/lossless.webp", true);
  WriteAnimatedWebp(folder + "/animated.webp");
  // Must stay last: it derives its files from rgba.png, both baseline JPEGs, animated.gif and both
  // still WebPs.
  WriteHostile(folder);
}
