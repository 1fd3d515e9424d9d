/*
 * Decodes a picture held in memory into RGBA pixels through the Windows Imaging Component.
 * DecodePicture goes through a chain of COM objects: stream, decoder, first frame, an optional
 * turn upright, then a converter that fills the buffer. One HRESULT carries a failure past the
 * steps that depend on it, and Why puts it into words. The wrappers release what they hold in
 * reverse order of declaration, so COM must be started before the first interface is declared.
 */
#include "port/PictureFile.h"

#include <windows.h>
#include <wincodec.h>

#include <cstdio>
#include <utility>

#include "port/windows/Unicode.h"

namespace port {

namespace {

// Holds one reference of a COM object, released on every path.
template <class T>
class TCom {
 public:
  TCom() = default;
  ~TCom() {
    if (object_ != nullptr) object_->Release();
  }
  TCom(const TCom&) = delete;
  TCom& operator=(const TCom&) = delete;
  // For calls that store a new reference here. One already held is not released first, so each
  // object should be filled once.
  T** Out() { return &object_; }
  T* operator->() const { return object_; }
  T* Get() const { return object_; }

 private:
  T* object_ = nullptr;
};

// COM for this thread, for as long as one lives.
class TComUse {
 public:
  TComUse() : result_(::CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
  ~TComUse() {
    // S_FALSE, for a thread where COM was already started, is a success too and needs its own
    // CoUninitialize. A failed start, as on a thread with another apartment model, must not be
    // balanced.
    if (SUCCEEDED(result_)) ::CoUninitialize();
  }
  TComUse(const TComUse&) = delete;
  TComUse& operator=(const TComUse&) = delete;

 private:
  HRESULT result_;
};

std::string Why(HRESULT result) {
  // What a user meets most, in words: the codes' own texts are missing
  // from many systems.
  switch (static_cast<unsigned long>(result)) {
    case 0x88982F50ul:  // WINCODEC_ERR_COMPONENTNOTFOUND: no codec knows the file
    case 0x88982F07ul:  // WINCODEC_ERR_UNKNOWNIMAGEFORMAT
      return "not a picture format Windows can read";
    case 0x88982F60ul:  // WINCODEC_ERR_BADIMAGE
    case 0x88982F61ul:  // WINCODEC_ERR_BADHEADER
    case 0x88982F62ul:  // WINCODEC_ERR_FRAMEMISSING
    case 0x88982F81ul:  // WINCODEC_ERR_BADSTREAMDATA
    case 0x88982F82ul:  // WINCODEC_ERR_STREAMREAD
    case 0x88982F8Bul:  // WINCODEC_ERR_STREAMNOTAVAILABLE
    case 0x80070026ul:  // HRESULT of ERROR_HANDLE_EOF: the file ends early
      return "the file is damaged or cut short";
    default:
      break;
  }
  std::string words = ErrorText(static_cast<DWORD>(result));
  // ErrorText gives "Error " and a decimal number when the system has no words. An HRESULT is
  // known by its hexadecimal form, so "Error 2291674884" becomes "error 0x88982F04".
  if (words.rfind("Error ", 0) == 0) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
    words = std::string("error ") + code;
  }
  return words;
}

// The EXIF orientation of the frame (1 to 8), 1 when it has none.
int OrientationOf(IWICBitmapFrameDecode* frame) {
  TCom<IWICMetadataQueryReader> metadata;
  if (FAILED(frame->GetMetadataQueryReader(metadata.Out()))) return 1;
  PROPVARIANT value;
  ::PropVariantInit(&value);
  // A failed query, a value of another type and a number outside 1 to 8 all end as 1, upright. The
  // query names the APP1 block of a JPEG.
  int orientation = 1;
  if (SUCCEEDED(metadata->GetMetadataByName(L"/app1/ifd/{ushort=274}", &value)) && value.vt == VT_UI2) {
    orientation = value.uiVal;
  }
  ::PropVariantClear(&value);
  return orientation >= 1 && orientation <= 8 ? orientation : 1;
}

// The turn and flip that make a picture of an orientation upright.
WICBitmapTransformOptions UprightFor(int orientation) {
  switch (orientation) {
    case 2: return WICBitmapTransformFlipHorizontal;
    case 3: return WICBitmapTransformRotate180;
    case 4: return WICBitmapTransformFlipVertical;
    // Orientations 5 and 7 are mirrored across a diagonal, which takes a quarter turn and a flip
    // together. The flags use separate bits, so they combine: 1 | 8 is 9.
    case 5: return static_cast<WICBitmapTransformOptions>(WICBitmapTransformRotate90 | WICBitmapTransformFlipHorizontal);
    case 6: return WICBitmapTransformRotate90;
    case 7: return static_cast<WICBitmapTransformOptions>(WICBitmapTransformRotate270 | WICBitmapTransformFlipHorizontal);
    case 8: return WICBitmapTransformRotate270;
    default: return WICBitmapTransformRotate0;
  }
}

}  // namespace

// On kUnreadable, why is set; on kTooLarge it is left alone, and picture has the size but no new
// pixels.
TDecoded DecodePicture(std::string_view bytes, int64_t max_pixels, TDecodedPicture* picture, std::string* why) {
  const TComUse com;
  TCom<IWICImagingFactory> factory;
  HRESULT result = ::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                      reinterpret_cast<void**>(factory.Out()));
  TCom<IWICStream> stream;
  if (SUCCEEDED(result)) result = factory->CreateStream(stream.Out());
  // The stream refers to the caller's bytes without copying them, so they must stay in place until
  // the pixels have been copied out.
  if (SUCCEEDED(result)) {
    // The stream only reads what it is given.
    result = stream->InitializeFromMemory(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())),
                                          static_cast<DWORD>(bytes.size()));
  }
  TCom<IWICBitmapDecoder> decoder;
  if (SUCCEEDED(result)) {
    result = factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.Out());
  }
  TCom<IWICBitmapFrameDecode> frame;
  // Of an animation or a file with several pages, the first frame is taken.
  if (SUCCEEDED(result)) result = decoder->GetFrame(0, frame.Out());
  UINT width = 0, height = 0;
  if (SUCCEEDED(result)) result = frame->GetSize(&width, &height);
  if (FAILED(result)) {
    *why = Why(result);
    return TDecoded::kUnreadable;
  }
  picture->width = static_cast<int>(width);
  picture->height = static_cast<int>(height);
  // Checked before the pixel buffer is allocated. The product is made in 64 bits: 70000 by 70000
  // is 4900000000, more than 32 bits hold.
  if (width == 0 || height == 0 || int64_t{width} * height > max_pixels) return TDecoded::kTooLarge;

  // A borrowed pointer without a reference of its own; frame and upright both outlive its use.
  IWICBitmapSource* source = frame.Get();
  TCom<IWICBitmapFlipRotator> upright;
  const WICBitmapTransformOptions turn = UprightFor(OrientationOf(frame.Get()));
  // A turn that cannot be set up is no failure: source stays the frame and the picture is decoded
  // as stored.
  if (turn != WICBitmapTransformRotate0 && SUCCEEDED(factory->CreateBitmapFlipRotator(upright.Out())) &&
      SUCCEEDED(upright->Initialize(frame.Get(), turn))) {
    source = upright.Get();
    // A quarter turn swaps the sides, so the size is asked again: 4000 by 3000 with orientation 6
    // becomes 3000 by 4000, with a stride of 12000 bytes.
    source->GetSize(&width, &height);
  }
  TCom<IWICFormatConverter> converter;
  result = factory->CreateFormatConverter(converter.Out());
  if (SUCCEEDED(result)) {
    // BGRA, the format every reader converts to; turned to RGBA below.
    result = converter->Initialize(source, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom);
  }
  const UINT stride = width * 4;
  picture->width = static_cast<int>(width);
  picture->height = static_cast<int>(height);
  picture->rgba.assign(static_cast<size_t>(stride) * height, 0);
  if (SUCCEEDED(result)) {
    result = converter->CopyPixels(nullptr, stride, static_cast<UINT>(picture->rgba.size()), picture->rgba.data());
  }
  if (FAILED(result)) {
    // Leaves no blank or half-filled pixels behind a failure.
    picture->rgba.clear();
    *why = Why(result);
    return TDecoded::kUnreadable;
  }
  // Swaps blue and red in each pixel: 10 20 30 255 becomes 30 20 10 255.
  for (size_t at = 0; at < picture->rgba.size(); at += 4) std::swap(picture->rgba[at], picture->rgba[at + 2]);
  return TDecoded::kPicture;
}

std::vector<std::string> PictureExtensions() {
  // A fixed list, lower case and without dots; DecodePicture goes by the bytes and does not
  // consult it.
  return {"bmp", "dib", "png", "jpg", "jpeg", "jpe", "jfif", "gif", "tif", "tiff", "ico", "wdp", "jxr", "hdp", "dds"};
}

}  // namespace port
