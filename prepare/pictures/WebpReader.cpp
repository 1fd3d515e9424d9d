// WebP through libwebp: lossy and lossless, with alpha; an animation's
// first frame as its canvas shows it. EXIF orientation applies as for JPEG.
#include <webp/decode.h>
#include <webp/demux.h>

#include <cstring>
#include <string>
#include <utility>

#include "platform/Exception.h"
#include "prepare/pictures/Orientation.h"
#include "prepare/pictures/Readers.h"

namespace {

// Turns a libwebp status into the reason given to Unreadable. Lack of memory is thrown from here
// instead, as it says nothing about the file, so a call may not return.
TText Why(VP8StatusCode status) {
  switch (status) {
    case VP8_STATUS_OUT_OF_MEMORY: throw EOutOfMemory();
    case VP8_STATUS_UNSUPPORTED_FEATURE: return Said("it uses a feature that is not read");
    case VP8_STATUS_NOT_ENOUGH_DATA: return Said("the file is cut short");
    default: return Said("damaged data");
  }
}

// WebPDemuxDelete accepts null, so a demuxer that could not be made needs no test here.
struct TDemuxGuard {
  WebPDemuxer* demux = nullptr;
  ~TDemuxGuard() { WebPDemuxDelete(demux); }
};

struct TAnimationGuard {
  WebPAnimDecoder* decoder = nullptr;
  ~TAnimationGuard() { WebPAnimDecoderDelete(decoder); }
};

// Returns an empty string when there is no EXIF chunk or the demuxer refuses the file;
// ExifOrientation answers 1 to that, so pixels already decoded are still returned, unturned.
std::string ExifOf(const WebPData& data) {
  TDemuxGuard guard{WebPDemux(&data)};
  if (guard.demux == nullptr || (WebPDemuxGetI(guard.demux, WEBP_FF_FORMAT_FLAGS) & EXIF_FLAG) == 0) return {};
  WebPChunkIterator chunk;
  std::string exif;
  if (WebPDemuxGetChunk(guard.demux, "EXIF", 1, &chunk)) {
    // The iterator only borrows these bytes, so they are copied before it is released.
    exif.assign(reinterpret_cast<const char*>(chunk.chunk.bytes), chunk.chunk.size);
    WebPDemuxReleaseChunkIterator(&chunk);
  }
  return exif;
}

// Fills picture, which must already have its final size, with the first canvas as composed, since
// a frame alone may cover only part of it.
void FirstFrame(const WebPData& data, const TText& name, TRgbaPicture& picture) {
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) throw EOutOfMemory();
  options.color_mode = MODE_RGBA;
  options.use_threads = 0;
  TAnimationGuard guard{WebPAnimDecoderNew(&data, &options)};
  if (guard.decoder == nullptr) Unreadable(name, Said("damaged data"));
  WebPAnimInfo info;
  // The memcpy below takes its length from picture, so a canvas of other dimensions has to be
  // refused first.
  if (!WebPAnimDecoderGetInfo(guard.decoder, &info) || static_cast<int>(info.canvas_width) != picture.width ||
      static_cast<int>(info.canvas_height) != picture.height) {
    Unreadable(name, Said("damaged data"));
  }
  // The decoder owns the canvas, so it is copied out before guard deletes the decoder.
  uint8_t* canvas = nullptr;
  int timestamp = 0;
  if (!WebPAnimDecoderGetNext(guard.decoder, &canvas, &timestamp)) Unreadable(name, Said("damaged data"));
  std::memcpy(picture.pixels.data(), canvas, picture.pixels.size());
}

}  // namespace

TRgbaPicture ReadWebp(std::string_view bytes, const TText& name) {
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  WebPBitstreamFeatures features;
  const VP8StatusCode status = WebPGetFeatures(data, bytes.size(), &features);
  // A header cut short after the canvas size still tells it.
  if (features.width > 0 && features.height > 0) CheckSize(name, features.width, features.height);
  if (status != VP8_STATUS_OK) Unreadable(name, Why(status));
  TRgbaPicture picture = NewPicture(name, features.width, features.height);
  const WebPData whole{data, bytes.size()};
  if (features.has_animation) {
    FirstFrame(whole, name, picture);
  } else {
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) throw EOutOfMemory();
    config.output.colorspace = MODE_RGBA;
    // libwebp writes straight into the picture's own buffer, within the stride and size given: 10
    // x 5 pixels make 40 bytes a row, 200 in all.
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = picture.pixels.data();
    config.output.u.RGBA.stride = picture.width * 4;
    config.output.u.RGBA.size = picture.pixels.size();
    const VP8StatusCode decoded = WebPDecode(data, bytes.size(), &config);
    // External memory is left alone, so the pixels survive this. It comes before the status is
    // judged because Unreadable throws.
    WebPFreeDecBuffer(&config.output);
    if (decoded != VP8_STATUS_OK) Unreadable(name, Why(decoded));
  }
  return Oriented(std::move(picture), ExifOrientation(ExifOf(whole)));
}
