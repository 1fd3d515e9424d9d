// The table of pictures every front end must read alike, one file of each
// kind a user brings, written by the encoders of the picture libraries
// themselves. Also the hostile ones: each kind cut short, damaged, and
// claiming a size far beyond what is read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TTestPicture {
  std::string file;     // its name in the folder
  std::string what;     // what it is, for a test's trace
  int width, height;    // as shown, after its orientation
  bool transparent;     // some of its pixels are see-through
};

// The good pictures, written into folder by WriteTestPictures.
const std::vector<TTestPicture>& TestPictures();

struct THostilePicture {
  std::string file;
  std::string reason;  // the words in brackets after "does not read as a picture", or "" for too large
};
const std::vector<THostilePicture>& HostilePictures();

// The picture they all show, as straight RGBA (alpha 255 throughout when
// alpha is false): the lossless ones exactly.
std::vector<uint8_t> TestPattern(bool alpha);
inline constexpr int kTestPictureWidth = 60, kTestPictureHeight = 40;

// Writes every picture of both tables into folder, which must exist.
// Raises std::runtime_error when an encoder fails.
void WriteTestPictures(const std::string& folder);
