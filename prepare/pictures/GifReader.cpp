// GIF through giflib: the first frame, drawn at its place on the picture's
// screen, which is transparent elsewhere; the frame's transparent colour
// (from the control block before it) gives alpha 0.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/Exception.h"
#include "prepare/pictures/Readers.h"

namespace {

struct TGifInput {
  std::string_view bytes;
  size_t at = 0;
  bool ran_out = false;  // giflib asked for more than is left
};

int ReadBytes(GifFileType* gif, GifByteType* data, int length) {
  auto* input = static_cast<TGifInput*>(gif->UserData);
  const size_t count = std::min(static_cast<size_t>(length < 0 ? 0 : length), input->bytes.size() - input->at);
  std::memcpy(data, input->bytes.data() + input->at, count);
  input->at += count;
  if (count < static_cast<size_t>(length)) input->ran_out = true;
  return static_cast<int>(count);
}

struct TGifGuard {
  GifFileType* gif = nullptr;
  ~TGifGuard() {
    int error = 0;
    if (gif != nullptr) DGifCloseFile(gif, &error);
  }
};

// giflib tells a read that came short, not whether the file ended or a
// damaged block length asked for more than there is.
[[noreturn]] void Fails(const TText& name, const TGifInput& input, int error) {
  if (error == D_GIF_ERR_NOT_ENOUGH_MEM) throw EOutOfMemory();
  if (input.ran_out && input.at == input.bytes.size()) Unreadable(name, Said("the file is cut short"));
  const char* words = error == D_GIF_ERR_READ_FAILED || error == D_GIF_ERR_EOF_TOO_SOON ? nullptr : GifErrorString(error);
  Unreadable(name, words != nullptr ? TText(words) : Said("damaged data"));
}

}  // namespace

TRgbaPicture ReadGif(std::string_view bytes, const TText& name) {
  TGifInput input{bytes};
  int error = 0;
  TGifGuard guard;
  guard.gif = DGifOpen(&input, ReadBytes, &error);
  if (guard.gif == nullptr) Fails(name, input, error);
  GifFileType* gif = guard.gif;
  int transparent = NO_TRANSPARENT_COLOR;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) Fails(name, input, gif->Error);
    if (type == TERMINATE_RECORD_TYPE) Unreadable(name, Said("it holds no frame"));
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) Fails(name, input, gif->Error);
      if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4) {
        GraphicsControlBlock control;
        if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) transparent = control.TransparentColor;
      }
      while (block != nullptr) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) Fails(name, input, gif->Error);
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif) == GIF_ERROR) Fails(name, input, gif->Error);
    break;
  }

  const GifImageDesc& frame = gif->Image;
  const ColorMapObject* colours = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
  if (colours == nullptr) Unreadable(name, Said("it has no colour table"));
  // A screen of no size is taken as the frame's own.
  const int64_t width = gif->SWidth > 0 ? gif->SWidth : int64_t{frame.Left} + frame.Width;
  const int64_t height = gif->SHeight > 0 ? gif->SHeight : int64_t{frame.Top} + frame.Height;
  // A frame beyond the screen is decoded all the same: its size is held to
  // the same limit, or a small file could ask for billions of pixels.
  CheckSize(name, frame.Width, frame.Height);
  TRgbaPicture picture = NewPicture(name, width, height);

  std::vector<GifByteType> line(static_cast<size_t>(frame.Width > 0 ? frame.Width : 0));
  // Interlaced rows come in four passes.
  static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
  std::vector<int> order;
  order.reserve(static_cast<size_t>(frame.Height > 0 ? frame.Height : 0));
  if (frame.Interlace) {
    for (int pass = 0; pass < 4; ++pass) {
      for (int y = kStart[pass]; y < frame.Height; y += kStep[pass]) order.push_back(y);
    }
  } else {
    for (int y = 0; y < frame.Height; ++y) order.push_back(y);
  }
  for (const int row : order) {
    if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) Fails(name, input, gif->Error);
    const int64_t y = int64_t{frame.Top} + row;
    if (y >= height) continue;
    for (int x = 0; x < frame.Width; ++x) {
      const int64_t at_x = int64_t{frame.Left} + x;
      const int index = line[static_cast<size_t>(x)];
      if (at_x >= width || index == transparent || index >= colours->ColorCount) continue;
      uint8_t* to = &picture.pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(at_x)) * 4];
      to[0] = colours->Colors[index].Red;
      to[1] = colours->Colors[index].Green;
      to[2] = colours->Colors[index].Blue;
      to[3] = 255;
    }
  }
  return picture;
}
