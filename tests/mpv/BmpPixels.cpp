// bmp-pixels FILE.bmp: the pixels the core reads in a BMP file, for tests
// of readers written in other languages: "WIDTH HEIGHT" on the first line,
// then each pixel as RRGGBB, top row first, a row a line. Exit 1 with the
// core's words when the file does not read.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Exception.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bmp-pixels FILE.bmp\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    const TBitmap picture = ReadBmp(bytes.data(), bytes.size());
    std::printf("%d %d\n", picture.Width(), picture.Height());
    const std::vector<TColor32>& pixels = picture.Pixels();
    for (int32_t y = 0; y < picture.Height(); ++y) {
      for (int32_t x = 0; x < picture.Width(); ++x) {
        std::printf("%s%06X", x > 0 ? " " : "", static_cast<unsigned>(pixels[y * picture.Width() + x] & 0xFFFFFF));
      }
      std::printf("\n");
    }
  } catch (const Exception& e) {
    std::fprintf(stderr, "%s\n", e.Message().c_str());
    return 1;
  }
  return 0;
}
