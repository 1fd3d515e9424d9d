/*
 * Checks the BMP reader and writer, and the picture class that loads files by extension, against a
 * corpus of BMP files and sample icons and metafiles. Files are read to bytes, decoded by ReadBmp,
 * and then compared as pixels, as rows or as the bytes written back. Qt serves as a second
 * decoder, and files that are refused are compared by the exact message of the Exception. The
 * PictureLoad tests share a fixture whose picture already holds the built-in avatar, so that a
 * failed load can be seen to leave it in place.
 */
#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "platform/Bitmap.h"
#include "platform/BuiltinAvatar.h"
#include "platform/Exception.h"
#include "platform/MemoryStream.h"
#include "platform/Picture.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

// The corpus's own files, by their path in it ("g/pal8.bmp").
std::string Suite(const std::string& name) { return TestData("bmpsuite/" + name); }
std::string Sample(const std::string& name) { return TestData("samples/" + name); }

TBitmap Read(const std::string& path) {
  const Bytes bytes = ReadFileBytes(path);
  return ReadBmp(bytes.data(), bytes.size());
}

// The whole file as SaveToStream would write it, headers included; an empty bitmap gives no bytes
// at all.
Bytes Written(const TBitmap& bitmap) {
  TMemoryStream stream;
  bitmap.SaveToStream(stream);
  return Bytes(stream.Memory(), stream.Memory() + stream.GetSize());
}

std::vector<std::string> SuiteFiles(const std::string& folder) { return FilesIn(Suite(folder)); }

// The caller must make sure that at + 3 lies inside bytes. The top byte is widened before its
// shift, because 0x80 or more shifted by 24 does not fit an int. Bytes 36 0D 00 00 give 0x0D36,
// which is 3382.
uint32_t LittleEndian32(const Bytes& bytes, size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
}

TEST(BuiltinAvatar, IsA48By48PictureWithAGreyBackground) {
  const TBitmap avatar = BuiltinAvatar();
  EXPECT_EQ(avatar.Width(), 48);
  EXPECT_EQ(avatar.Height(), 48);
  EXPECT_EQ(avatar.Format().bits_per_pixel, 8);
  EXPECT_EQ(avatar.Format().palette.size(), 256u);
  EXPECT_EQ(avatar.TransparentColor(), 0xFFC9C9C9u);
  const auto& pixels = avatar.Pixels();
  const auto grey = std::count(pixels.begin(), pixels.end(), 0xFFC9C9C9u);
  // 2304 is 48 x 48. The tolerance lets the grey count lie between 653 and 883 pixels.
  EXPECT_NEAR(static_cast<double>(grey) / 2304, 1.0 / 3, 0.05);

  const Bytes file = Written(avatar);
  EXPECT_EQ(file, ReadFileBytes(SourceFile("platform/BuiltinAvatar.bmp")));
  // 14 bytes of file header, 40 of information header, 256 colours of 4 bytes and 2304 pixels of
  // one byte make 3382, the 0D36 in the header bytes below. The pixels begin at 14 + 40 + 1024 =
  // 1078, the 0436 there. The assertion stops the test here, so the reads at fixed offsets stay
  // within the file.
  ASSERT_EQ(file.size(), 3382u);
  EXPECT_EQ(Hex(Bytes(file.begin(), file.begin() + 14)), "42 4D 36 0D 00 00 00 00 00 00 36 04 00 00");
  EXPECT_EQ(LittleEndian32(file, 14), 40u);    // header size
  EXPECT_EQ(LittleEndian32(file, 34), 2304u);  // image size
  EXPECT_EQ(LittleEndian32(file, 46), 256u);   // colours used
}

TEST(Bitmap, EmptyBitmapIsAFileOfZeroBytes) {
  EXPECT_TRUE(Written(TBitmap()).empty());
  // The way back: no bytes at all read as an empty bitmap and are not refused as a file cut short.
  const TBitmap empty = ReadBmp(nullptr, 0);
  EXPECT_TRUE(empty.Empty());
  EXPECT_TRUE(empty.Pixels().empty());
}

// The writer keeps each form as read: canonical files come back byte for byte.
TEST(Bitmap, WritesBackTheFormItRead) {
  for (const char* name : {"g/pal8.bmp", "g/pal8os2.bmp", "g/pal8rle.bmp", "g/pal4rle.bmp",
                           "g/pal1.bmp", "g/pal8topdown.bmp", "g/rgb16-565.bmp", "g/rgb24.bmp",
                           "g/rgb32bf.bmp", "g/rgb24pal.bmp", "g/pal8w125.bmp"}) {
    SCOPED_TRACE(name);
    const Bytes original = ReadFileBytes(Suite(name));
    const Bytes written = Written(ReadBmp(original.data(), original.size()));
    // Resolution fields and colours-important are ours to fill.
    Bytes normalised = original;
    for (size_t at : {38u, 42u, 50u}) {
      // These offsets hold those fields only in the 40-byte header. In a file with a shorter
      // header, such as the OS/2 one, they fall on colours or pixels, which must still be
      // compared.
      if (LittleEndian32(original, 14) == 40) std::fill_n(normalised.begin() + static_cast<long>(at), 4, 0);
    }
    Bytes written_normalised = written;
    for (size_t at : {38u, 42u, 50u}) {
      if (LittleEndian32(written, 14) == 40) std::fill_n(written_normalised.begin() + static_cast<long>(at), 4, 0);
    }
    EXPECT_EQ(written_normalised, normalised);
  }
}

TEST(Bitmap, EveryGoodFileSurvivesWriterThroughReader) {
  for (const std::string& path : SuiteFiles("g")) {
    SCOPED_TRACE(path);
    const TBitmap first = Read(path);
    const Bytes written = Written(first);
    const TBitmap second = ReadBmp(written.data(), written.size());
    EXPECT_EQ(second.Format(), first.Format());
    EXPECT_EQ(second.Rows(), first.Rows());
    EXPECT_EQ(second.Pixels(), first.Pixels());
    // The first writing may differ from the file in the corpus, but from then on the form must be
    // stable: reading it and writing it again gives the same bytes.
    EXPECT_EQ(Written(second), written);
  }
}

TEST(Bitmap, LargerHeadersAreWrittenAsTheInformationHeaderWithTheirMasks) {
  const Bytes written = Written(Read(Suite("q/rgb32h52.bmp")));
  EXPECT_EQ(LittleEndian32(written, 14), 40u);
  // The three masks take 4 bytes each, so the pixels begin at byte 66.
  EXPECT_EQ(LittleEndian32(written, 10), 14u + 40 + 12);  // masks, no colour table
  EXPECT_EQ(LittleEndian32(written, 30), 3u);            // bit-fields
  const TBitmap v5 = Read(Suite("g/pal8v5.bmp"));
  EXPECT_EQ(v5.Pixels(), Read(Suite("g/pal8.bmp")).Pixels());
  EXPECT_EQ(LittleEndian32(Written(v5), 14), 40u);
}

// Qt's reader is an independent decoder: where it reads a good file, both
// must see the same colours.
TEST(Bitmap, GoodFilesDecodeAsAnIndependentReaderSeesThem) {
  for (const std::string& path : SuiteFiles("g")) {
    SCOPED_TRACE(path);
    QImage reference(QString::fromStdString(path));
    // A file Qt cannot read gives nothing to compare with, so it is passed over and not counted as
    // a failure.
    if (reference.isNull()) continue;
    // RGB32 pixels read back with FF in the top byte, as ours have, so the comparison can include
    // that byte.
    reference = reference.convertToFormat(QImage::Format_RGB32);
    const TBitmap bitmap = Read(path);
    ASSERT_EQ(bitmap.Width(), reference.width());
    ASSERT_EQ(bitmap.Height(), reference.height());
    const auto& pixels = bitmap.Pixels();
    // Qt widens 5- and 6-bit channels by shifting; we scale them to the full
    // range, which agrees in the top bits.
    const uint32_t compared = bitmap.Format().bits_per_pixel == 16 ? 0xFFF8F8F8 : 0xFFFFFFFF;
    // Counted per file, and both loops stop at the third difference, so that a file decoded
    // wrongly throughout does not flood the log.
    int differences = 0;
    for (int y = 0; y < reference.height() && differences < 3; ++y) {
      for (int x = 0; x < reference.width() && differences < 3; ++x) {
        const uint32_t ours = pixels[static_cast<size_t>(y * bitmap.Width() + x)];
        const uint32_t theirs = reference.pixel(x, y);
        // For a 5-bit channel at its maximum of 31, shifting gives 248 and scaling gives 255;
        // under the mask F8 both are 248.
        if ((ours & compared) != (theirs & compared)) {
          ++differences;
          ADD_FAILURE() << "pixel " << x << "," << y << ": ours " << std::hex << ours << " Qt " << theirs;
        }
      }
    }
  }
}

TEST(Bitmap, FilesOfOnePictureDecodeToTheSamePixels) {
  const std::vector<std::vector<std::string>> groups = {
      {"g/pal8.bmp", "g/pal8-0.bmp", "g/pal8rle.bmp", "g/pal8topdown.bmp", "g/pal8os2.bmp",
       "g/pal8v4.bmp", "g/pal8v5.bmp", "q/pal8os2-hs.bmp", "q/pal8os2-sz.bmp", "q/pal8os2v2.bmp",
       "q/pal8os2v2-16.bmp", "q/pal8os2v2-40sz.bmp", "q/pal8os2v2-sz.bmp", "q/pal8oversizepal.bmp",
       "q/pal8offs.bmp"},
      {"g/rgb24.bmp", "g/rgb24pal.bmp", "g/rgb32.bmp", "g/rgb32bf.bmp", "g/rgb32bfdef.bmp",
       "q/rgb32h52.bmp", "q/rgb32-xbgr.bmp", "q/rgb24largepal.bmp"},
      {"g/pal4.bmp", "g/pal4rle.bmp"},
      {"g/pal1.bmp", "g/pal1wb.bmp"},
      {"g/rgb16.bmp", "g/rgb16bfdef.bmp"},
      {"g/rgb16-565.bmp", "g/rgb16-565pal.bmp"},
  };
  for (const auto& group : groups) {
    const TBitmap first = Read(Suite(group[0]));
    const auto& reference = first.Pixels();
    for (const std::string& name : group) {
      SCOPED_TRACE(name);
      // The first file of a group is read again here too, so it is also compared with a second
      // decoding of itself.
      EXPECT_EQ(Read(Suite(name)).Pixels(), reference);
    }
  }
}

// Files that are questionable, bad or not quite BMP: each loads and decodes,
// or is refused with a message, and nothing else happens.
TEST(Bitmap, EveryOtherCorpusFileLoadsOrIsRefusedCleanly) {
  std::map<std::string, std::string> outcomes;
  for (const char* folder : {"q", "b", "x"}) {
    for (const std::string& path : SuiteFiles(folder)) {
      try {
        const TBitmap bitmap = Read(path);
        // The pixels are asked for only to make the decoder run, and the writer is run for the
        // same reason. A refusal from either counts as the file's outcome, just like one from
        // reading. Only Exception is caught, so an error of any other type fails the test.
        bitmap.Pixels();
        Written(bitmap);
        outcomes[path] = "read";
      } catch (const Exception& e) {
        EXPECT_FALSE(e.Message().empty());
        outcomes[path] = e.Message();
      }
    }
  }
  // Counted before the look-ups below, because operator[] adds an entry for a path the map does
  // not hold. A file added to or taken from these three folders changes this number.
  EXPECT_EQ(outcomes.size(), 64u);
  // The clearly broken ones are refused.
  for (const char* name : {"b/badbitcount.bmp", "b/badheadersize.bmp", "b/badplanes.bmp",
                           "b/badwidth.bmp", "b/reallybig.bmp", "b/rletopdown.bmp",
                           "b/shortfile.bmp", "x/ba-bm.bmp"}) {
    EXPECT_NE(outcomes[Suite(name)], "read") << name;
  }
  // 3000000 x 2000000 is 6000000000000 pixels, far above the limit the message names.
  EXPECT_EQ(outcomes[Suite("b/reallybig.bmp")],
            "Bitmap is too large (3000000 x 2000000 pixels; at most 134217728)");
  EXPECT_EQ(outcomes[Suite("q/rgb24jpeg.bmp")], "Bitmap compression is not supported (JPEG)");
  // Set this variable to print the outcome of each file, for instance when the corpus has changed.
  if (getenv("TRESSLING_LIST_OUTCOMES")) {
    for (const auto& [path, outcome] : outcomes) std::printf("%s: %s\n", path.c_str(), outcome.c_str());
  }
}

// Reading a file in its own buffer gives what reading a copy gives, the
// same bitmap or the same refusal, for every file of the corpus.
TEST(Bitmap, ReadingInTheFilesOwnBufferReadsTheSame) {
  size_t read = 0;
  for (const char* folder : {"g", "q", "b", "x"}) {
    for (const std::string& path : SuiteFiles(folder)) {
      SCOPED_TRACE(path);
      const Bytes bytes = ReadFileBytes(path);
      // The bitmap read, or the refusal's message.
      const auto outcome = [](auto read_bmp) -> std::pair<std::optional<TBitmap>, std::string> {
        try {
          return {read_bmp(), ""};
        } catch (const Exception& e) {
          return {std::nullopt, e.Message()};
        }
      };
      const auto copied = outcome([&] { return ReadBmp(bytes.data(), bytes.size()); });
      // The reader is handed a temporary copy, so it may keep or change that buffer while bytes
      // stays as it was.
      const auto taken = outcome([&] { return ReadBmp(Bytes(bytes)); });
      EXPECT_EQ(taken.second, copied.second);
      EXPECT_EQ(taken.first.has_value(), copied.first.has_value());
      if (taken.first && copied.first) {
        EXPECT_TRUE(*taken.first == *copied.first);
      }
      // Adds one for each file that was read, not refused.
      read += copied.first.has_value();
    }
  }
  // Without this, the test would also pass if both ways refused every file with the same message.
  EXPECT_GT(read, 50u);
}

// What each reader makes of a file: "loads as W x H", "passes" for the
// structural checks, or the exact message of the refusal.
std::string ReadOutcome(const Bytes& bytes) {
  // Decoding and writing are inside the try as well, so a file whose fault shows only at those
  // stages still yields its message.
  try {
    const TBitmap bitmap = ReadBmp(bytes.data(), bytes.size());
    bitmap.Pixels();
    Written(bitmap);
    return "loads as " + std::to_string(bitmap.Width()) + " x " + std::to_string(bitmap.Height());
  } catch (const Exception& e) {
    return e.Message();
  }
}

// A template, so that one function serves CheckIcon and CheckMetafile alike: any callable that
// takes a pointer and a size and throws Exception to refuse.
template <typename Check>
std::string CheckOutcome(Check check, const Bytes& bytes) {
  try {
    check(bytes.data(), bytes.size());
    return "passes";
  } catch (const Exception& e) {
    return e.Message();
  }
}

// Inputs the fuzzer or a review once found troublesome stay in
// fuzz/regressions with the outcome each reader must keep giving. A new
// find needs its row here.
TEST(Bitmap, FuzzerFindingsKeepTheirOutcome) {
  const struct {
    std::string file, bmp, icon, metafile;
  } rows[] = {
      {"height-int-min.bmp", "Bitmap size is not valid", "Icon image is not valid",
       "Metafile is not valid"},
      {"icon-entry-leaves-file.ico", "Bitmap image is not valid", "Icon image is not valid", "Metafile is not valid"},
      {"offset-beyond-file.bmp", "Bitmap image is truncated", "Icon image is not valid", "Metafile is not valid"},
      {"rle8-runs-leave-picture.bmp", "loads as 4 x 4", "Icon image is not valid", "Metafile is not valid"},
  };
  // Gathers the names that have a row, for the check in the other direction: the loop at the end
  // fails for a file in the folder that has none.
  std::set<std::string> listed;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file);
    listed.insert(row.file);
    const Bytes bytes = ReadFileBytes(SourceFile("fuzz/regressions/picture/" + row.file));
    EXPECT_EQ(ReadOutcome(bytes), row.bmp);
    EXPECT_EQ(CheckOutcome(CheckIcon, bytes), row.icon);
    EXPECT_EQ(CheckOutcome(CheckMetafile, bytes), row.metafile);
  }
  for (const std::string& path : FilesIn(SourceFile("fuzz/regressions/picture"))) {
    const std::string name = fs::path(path).filename().string();
    if (name != "README.md") {
      EXPECT_TRUE(listed.count(name)) << name << " has no expected outcome";
    }
  }
}

TEST(Bitmap, TransparentColourIsTheBottomLeftPixelOrWhite) {
  const TBitmap bottom_up = Read(Suite("g/pal8.bmp"));
  const TBitmap top_down = Read(Suite("g/pal8topdown.bmp"));
  // Pixels are held from the top row down, 127 to a row, so index 63 * 127 = 8001 is the first
  // pixel of the last of 64 rows. The top-down file stores its rows in the opposite order and must
  // still give the same colour.
  EXPECT_EQ(bottom_up.TransparentColor(), bottom_up.Pixels()[63 * 127]);
  EXPECT_EQ(top_down.TransparentColor(), bottom_up.TransparentColor());
  // 1 bit per pixel: white, whatever the bottom-left pixel is.
  const TBitmap one_bit = Read(Suite("g/pal1bg.bmp"));
  EXPECT_EQ(one_bit.TransparentColor(), 0xFFFFFFFFu);
}

// A band of rows decodes to those rows of the whole, for every file that
// reads; the bottom-left pixel, read from the bottom row alone, is the
// whole's. Run-length files have no bands.
TEST(Bitmap, BandsAreTheirRowsOfTheWhole) {
  size_t banded = 0;
  for (const char* folder : {"g", "q"}) {
    for (const std::string& path : SuiteFiles(folder)) {
      std::optional<TBitmap> read;
      try {
        read = Read(path);
      } catch (const Exception&) {
        continue;
      }
      const TBitmap& bitmap = *read;
      if (bitmap.Empty()) continue;
      // Asked for before Pixels() is called, so that the answer cannot lean on the whole picture
      // this test decodes next.
      const TColor32 transparent = bitmap.TransparentColor();
      const auto& whole = bitmap.Pixels();
      const size_t width = static_cast<size_t>(bitmap.Width());
      const int32_t height = bitmap.Height();
      // With one bit per pixel the transparent colour is white whatever the corner holds, so the
      // comparison would not apply.
      if (bitmap.Format().bits_per_pixel != 1) {
        EXPECT_EQ(transparent, whole[(static_cast<size_t>(height) - 1) * width]) << path;
      }
      const bool run_length = bitmap.Format().compression == BI_RLE8 || bitmap.Format().compression == BI_RLE4;
      // The top row, a stretch in the middle, the bottom row and the whole. For a height of 64 the
      // middle band starts at row 21 and has 33 rows, so it ends at row 53. The formula stays
      // inside the picture even for a height of 1, where it gives row 0 alone.
      for (const auto& [first, count] : {std::pair{0, 1}, {height / 3, height / 2 + 1}, {height - 1, 1}, {0, height}}) {
        const std::optional<TBitmap> band = bitmap.Band(first, count);
        if (run_length) {
          EXPECT_FALSE(band.has_value()) << path;
          continue;
        }
        if (!band) continue;  // rows not all held
        ++banded;
        // Row first begins first * width pixels into the whole: row 21 of a picture 127 wide
        // begins at 2667.
        const auto begin = whole.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(first) * width);
        EXPECT_EQ(band->Pixels(), std::vector<TColor32>(begin, begin + static_cast<ptrdiff_t>(count * width)))
            << path << " rows " << first << "+" << count;
      }
      // Ranges that must be refused, for run-length files too: a start before the first row, no
      // rows, a start just past the last row, and an end one row too far.
      for (const auto& [first, count] : {std::pair{-1, 1}, {0, 0}, {height, 1}, {1, height}}) {
        EXPECT_FALSE(bitmap.Band(first, count).has_value()) << path << " rows " << first << "+" << count;
      }
    }
  }
  // Bands that could not be had were skipped above, so this makes sure enough were compared. A
  // file gives at most four, so at least 38 files must have given some.
  EXPECT_GT(banded, 150u);
}

// Each test starts with the avatar in place and transparency switched on. The first shows whether
// a failed load left the picture alone, the second whether the setting reaches bitmaps loaded
// later.
class PictureLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    picture_.SetTransparentBitmaps(true);
    picture_.Assign(BuiltinAvatar());
  }
  // Returns the message of the refusal, or "(loaded)" if there was none. A load that succeeds
  // replaces the avatar, so the checks in later calls within the same test would then fail as
  // well.
  std::string Refusal(const std::string& path) {
    try {
      picture_.LoadFromFile(path);
    } catch (const Exception& e) {
      // The kind is checked first, because Bitmap() turns a held icon or metafile into an empty
      // bitmap, after which the kind would be kBitmap in any case.
      EXPECT_EQ(picture_.Kind(), TPicture::TKind::kBitmap);
      EXPECT_EQ(picture_.Bitmap(), BuiltinAvatar()) << "the previous picture stays";
      return e.Message();
    }
    return "(loaded)";
  }

  ScratchDir dir_;
  TPicture picture_;
};

TEST_F(PictureLoad, FailuresNameTheFaultAndKeepThePreviousPicture) {
  const Bytes good = ReadFileBytes(Suite("g/pal8.bmp"));
  // A good bitmap under a wrong extension, and one with none: the name alone decides the refusal,
  // whatever the contents.
  WriteFileBytes(dir_.File("photo.jpg"), good);
  WriteFileBytes(dir_.File("noext"), good);
  // One byte less than the 14-byte file header, so reading ends inside it; the 100 bytes of the
  // next file are enough for it but lack the BM mark.
  WriteFileBytes(dir_.File("short.bmp"), Bytes(13, 'B'));
  WriteFileBytes(dir_.File("notbm.bmp"), Bytes(100, 'x'));
  // The headers are whole but the pixels are not: 127 x 64 at one byte each need 8128 bytes, more
  // than the 5000 kept here.
  WriteFileBytes(dir_.File("cut.bmp"), Bytes(good.begin(), good.begin() + 5000));
  WriteFileBytes(dir_.File("bad.ico"), Bytes(100, 0));
  const Bytes emf = ReadFileBytes(Sample("drawing.emf"));
  WriteFileBytes(dir_.File("cut.emf"), Bytes(emf.begin(), emf.end() - 10));

  const struct {
    std::string file;
    std::string message;
  } rows[] = {
      {"photo.jpg", "Unknown picture file extension (.jpg)"},
      {"noext", "Unknown picture file extension (.)"},
      {"missing.bmp", "Cannot open file \"" + dir_.File("missing.bmp") + "\". No such file or directory"},
      {"short.bmp", "Stream read error"},
      {"notbm.bmp", "Bitmap image is not valid"},
      {"cut.bmp", "Bitmap image is truncated"},
      {"bad.ico", "Icon image is not valid"},
      {"cut.emf", "Metafile is not valid"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file);
    EXPECT_EQ(Refusal(dir_.File(row.file)), row.message);
  }
  EXPECT_EQ(Refusal(Sample("decompression_bomb.ico")), "Icon image is not valid");
}

TEST_F(PictureLoad, LoadsByExtensionWhateverItsCase) {
  WriteFileBytes(dir_.File("LOGO.BMP"), ReadFileBytes(Suite("g/pal4.bmp")));
  picture_.LoadFromFile(dir_.File("LOGO.BMP"));
  EXPECT_EQ(picture_.Bitmap(), Read(Suite("g/pal4.bmp")));
  // The new bitmap takes the setting made on the picture in SetUp.
  EXPECT_TRUE(picture_.Bitmap().Transparent());

  // An empty file is a successful load: it replaces the picture before it with an empty bitmap,
  // which still takes the transparency setting.
  WriteFileBytes(dir_.File("empty.bmp"), {});
  picture_.LoadFromFile(dir_.File("empty.bmp"));
  EXPECT_TRUE(picture_.Bitmap().Empty());
  EXPECT_TRUE(picture_.Bitmap().Transparent());
}

TEST_F(PictureLoad, IconsAndMetafilesAreCheckedThenBecomeAnEmptyBitmap) {
  // An EMF under a .wmf name is still a metafile.
  WriteFileBytes(dir_.File("drawing.WMF"), ReadFileBytes(Sample("drawing.emf")));
  for (const std::string& path : {Sample("hopper.ico"), Sample("hopper_mask.ico"),
                                  Sample("hopper_unexpected.ico"), Sample("drawing.wmf"),
                                  Sample("drawing.emf"), dir_.File("drawing.WMF")}) {
    SCOPED_TRACE(path);
    // Put back for each file, so that the kind starts as kBitmap and a change can only come from
    // this load.
    picture_.Assign(BuiltinAvatar());
    picture_.LoadFromFile(path);
    EXPECT_NE(picture_.Kind(), TPicture::TKind::kBitmap);
    // The order of these checks matters. HeldBitmap() gives null while an icon or metafile is
    // held, but Bitmap() replaces that with an empty bitmap, so the kind is kBitmap afterwards.
    EXPECT_EQ(picture_.HeldBitmap(), nullptr);
    EXPECT_TRUE(picture_.Bitmap().Empty());
    EXPECT_EQ(picture_.Kind(), TPicture::TKind::kBitmap);
  }
}

}  // namespace
