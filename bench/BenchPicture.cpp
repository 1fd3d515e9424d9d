// Writes one of the benchmarks' pictures as a BMP file, for benchmarks that
// are not C++ programs (the page's).
//
// Usage: bench_picture photo|noise|logo WIDTH HEIGHT OUT.bmp
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/Pictures.h"
#include "platform/Exception.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: bench_picture photo|noise|logo WIDTH HEIGHT OUT.bmp\n");
    return 2;
  }
  const std::string kind = argv[1];
  const TBenchPicture picture = kind == "noise" ? TBenchPicture::kNoise
                                : kind == "logo" ? TBenchPicture::kLogo
                                                 : TBenchPicture::kPhoto;
  try {
    Picture24(std::atoi(argv[2]), std::atoi(argv[3]), picture).SaveToFile(argv[4]);
  } catch (const Exception& e) {
    std::fprintf(stderr, "bench_picture: %s\n", e.Message().c_str());
    return 1;
  }
  return 0;
}
