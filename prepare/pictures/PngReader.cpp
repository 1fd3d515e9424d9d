// PNG through libpng: palette, grey and 16-bit samples widened or scaled to
// 8-bit RGBA (16-bit rounded), a transparent colour turned into alpha.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "platform/Exception.h"
#include "prepare/pictures/Orientation.h"
#include "prepare/pictures/Readers.h"

namespace {

struct TPngState {
  std::string_view bytes;
  size_t at = 0;
  char why[200] = "";
  bool cut = false;  // the bytes ran out
  jmp_buf jump;
};

void OnError(png_structp png, png_const_charp message) {
  auto* state = static_cast<TPngState*>(png_get_error_ptr(png));
  std::snprintf(state->why, sizeof state->why, "%s", message);
  longjmp(state->jump, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void ReadBytes(png_structp png, png_bytep data, size_t length) {
  auto* state = static_cast<TPngState*>(png_get_io_ptr(png));
  if (length > state->bytes.size() - state->at) {
    state->cut = true;
    png_error(png, "cut");
  }
  std::memcpy(data, state->bytes.data() + state->at, length);
  state->at += length;
}

// Frees libpng's structures on every way out, a jump included.
struct TPngGuard {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~TPngGuard() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

}  // namespace

TRgbaPicture ReadPng(std::string_view bytes, const TText& name) {
  // The size first, from the header every PNG opens with, before libpng
  // reads any further.
  if (bytes.size() >= 24 && bytes.substr(12, 4) == "IHDR") {
    const auto* ihdr = reinterpret_cast<const uint8_t*>(bytes.data()) + 16;
    auto number = [](const uint8_t* p) { return int64_t{p[0]} << 24 | p[1] << 16 | p[2] << 8 | p[3]; };
    CheckSize(name, number(ihdr), number(ihdr + 4));
  }
  TPngState state;
  state.bytes = bytes;
  TPngGuard guard;
  TRgbaPicture picture;
  std::vector<png_bytep> rows;
  std::string exif;
  // Set to the stage reached, read again after a jump: the picture is kept
  // when only what follows its pixels is damaged, as other readers keep it.
  volatile bool pixels_read = false;
  guard.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
  if (guard.png == nullptr) throw EOutOfMemory();
  guard.info = png_create_info_struct(guard.png);
  if (guard.info == nullptr) throw EOutOfMemory();
  if (setjmp(state.jump)) {
    if (!pixels_read) Unreadable(name, state.cut ? Said("the file is cut short") : TText(state.why));
    return Oriented(std::move(picture), ExifOrientation(exif));
  }
  png_set_read_fn(guard.png, &state, ReadBytes);
  // Sizes are held to the number of pixels below, not to libpng's own limits.
  png_set_user_limits(guard.png, 0x7fffffff, 0x7fffffff);
  png_read_info(guard.png, guard.info);
  const int64_t width = png_get_image_width(guard.png, guard.info);
  const int64_t height = png_get_image_height(guard.png, guard.info);
  picture = NewPicture(name, width, height);

  png_set_expand(guard.png);
  png_set_scale_16(guard.png);
  png_set_gray_to_rgb(guard.png);
  png_set_add_alpha(guard.png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(guard.png);
  png_read_update_info(guard.png, guard.info);
  if (png_get_rowbytes(guard.png, guard.info) != static_cast<size_t>(width) * 4) {
    Unreadable(name, Said("its samples cannot be read as 8-bit RGBA"));
  }
  rows.resize(static_cast<size_t>(height));
  for (size_t y = 0; y < rows.size(); ++y) rows[y] = &picture.pixels[y * static_cast<size_t>(width) * 4];
  png_read_image(guard.png, rows.data());
  pixels_read = true;
  auto take_exif = [&] {
    png_uint_32 length = 0;
    png_bytep data = nullptr;
    if (png_get_eXIf_1(guard.png, guard.info, &length, &data) != 0 && data != nullptr) {
      exif.assign(reinterpret_cast<const char*>(data), length);
    }
  };
  take_exif();
  png_read_end(guard.png, guard.info);
  take_exif();
  return Oriented(std::move(picture), ExifOrientation(exif));
}
