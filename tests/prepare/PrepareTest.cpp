/*
 * Checks the path from a source picture to an avatar with a key colour, first through library
 * calls and then through the command line tool. Pictures are drawn with Qt or written byte by
 * byte, turned into avatars by PrepareAvatar or RunTool, and judged by size, palette, key colour,
 * messages and exit status. The command tests also hold prepare, encode and append against each
 * other, so that they agree on output and on errors. Files live in a scratch folder made by the
 * test that needs them. Within such a test the order of steps matters, because an avatar left at a
 * path makes a later prepare to that path refuse.
 */
#include "prepare/Prepare.h"
#include "prepare/qt/QtReader.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

#include <sys/stat.h>
#include <zlib.h>

#include <filesystem>
#include <set>

#include "cli/CliRunner.h"
#include "fuzz/PrepareInput.h"
#include "platform/MemoryStream.h"
#include "support/TestFiles.h"

namespace {

// Alpha is FF in all three, so they compare equal to an avatar's opaque pixels without masking.
constexpr QRgb kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

// A flat logo: a red disc and a blue square on a background of the colour given.
QImage Logo(QColor background) {
  // The tests rely on this geometry. At the default height of 48 the scale is 0.24, so the picture
  // becomes 96 x 48, the disc's centre (100, 100) lands on (24, 24) and the square's centre (300,
  // 100) on (72, 24).
  QImage logo(400, 200, QImage::Format_ARGB32);
  logo.fill(background);
  QPainter painter(&logo);
  // Without a pen the disc has no outline, which would add a colour of its own.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(kRed));
  painter.drawEllipse(QPoint(100, 100), 80, 80);
  painter.fillRect(QRect(220, 40, 160, 120), QColor(kBlue));
  return logo;
}

// Saves the bitmap as a BMP in memory and lets Qt decode it, so that a second, independent reader
// judges the file. The format is named so that Qt does not have to detect it.
QImage QtReads(const TBitmap& bitmap) {
  TMemoryStream stream;
  bitmap.SaveToStream(stream);
  return QImage::fromData(stream.Memory(), static_cast<int>(stream.GetSize()), "BMP");
}

// The distinct colours in use. Being a set, count() on it gives 1 or 0: whether a colour occurs,
// not how often.
std::set<TColor32> ColoursOf(const TBitmap& bitmap) {
  const auto& pixels = bitmap.Pixels();
  return std::set<TColor32>(pixels.begin(), pixels.end());
}

TEST(Prepare, TransparentAreasBecomeOneKeyColourInTheBottomLeftCorner) {
  const struct {
    const char* what;
    QColor background;
    int colours;
    bool padded;
  } rows[] = {
      {"a logo on a transparent background", Qt::transparent, 256, false},
      {"the same in 16 colours", Qt::transparent, 16, false},
      {"an opaque picture: padded, so that its white stays", Qt::white, 256, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    TPrepareOptions options;
    options.colours = row.colours;
    const TPrepared prepared = PrepareAvatar(RgbaOf(Logo(row.background)), options);
    const TBitmap& bitmap = prepared.bitmap;
    EXPECT_EQ(bitmap.Height(), 48);
    // 48 rows of a 2:1 picture give 96 columns; padding adds one more on the left, so an opaque
    // picture ends up 97 wide.
    EXPECT_EQ(bitmap.Width(), 96 + (row.padded ? 1 : 0));
    EXPECT_EQ(prepared.padded, row.padded);
    EXPECT_EQ(bitmap.Format().bits_per_pixel, row.colours == 16 ? 4 : 8);
    EXPECT_LE(static_cast<int>(bitmap.Format().palette.size()), row.colours);
    // Holds for the opaque row too: there the added column is what carries the key colour.
    ASSERT_TRUE(prepared.transparent);
    EXPECT_EQ(bitmap.TransparentColor(), prepared.key) << "the player hides the key colour";
    // The key colour is exactly the transparent areas; flat colours stay.
    const auto& pixels = bitmap.Pixels();
    // Padding shifts the picture one column to the right, so every sample taken inside it moves
    // along.
    const int offset = row.padded ? 1 : 0;
    // Pixels are stored row by row from the top, so y * width + x finds one. The samples are the
    // middle of the disc, the middle of the square, and (48, 2), which is about (200, 8) in the
    // logo: above and between both shapes, so plain background.
    EXPECT_EQ(pixels[static_cast<size_t>(24 * bitmap.Width() + 24 + offset)], kRed);
    EXPECT_EQ(pixels[static_cast<size_t>(24 * bitmap.Width() + 72 + offset)], kBlue);
    EXPECT_EQ(pixels[static_cast<size_t>(2 * bitmap.Width() + 48 + offset)], row.padded ? kWhite : prepared.key);
    // Without padding, column 0 is background because the disc starts at x = 20 in the logo, about
    // 5 after scaling. With padding it is the added column.
    for (int y = 0; y < bitmap.Height(); ++y) {
      EXPECT_EQ(pixels[static_cast<size_t>(y * bitmap.Width())], prepared.key) << "the left column, row " << y;
    }
    if (!row.padded) {
      EXPECT_EQ(ColoursOf(bitmap).count(prepared.key), 1u);
    }
    // Both readers see the same picture.
    const QImage theirs = QtReads(bitmap).convertToFormat(QImage::Format_RGB32);
    // Stops at a wrong size, because the loops below use Qt's coordinates to index our pixels.
    ASSERT_EQ(theirs.size(), QSize(bitmap.Width(), bitmap.Height()));
    for (int y = 0; y < theirs.height(); ++y) {
      for (int x = 0; x < theirs.width(); ++x) {
        ASSERT_EQ(theirs.pixel(x, y), pixels[static_cast<size_t>(y * bitmap.Width() + x)]) << x << "," << y;
      }
    }
  }
}

TEST(Prepare, TheKeyColourIsUniqueOrTheOneAskedFor) {
  // A picture holding magenta, the usual key colour, gets another one.
  QImage magenta = Logo(Qt::transparent);
  // The painter is a temporary, gone at the end of this statement, so painting has finished before
  // the image is read. The block is large enough to keep solid magenta inside after scaling to
  // about 24 x 12.
  QPainter(&magenta).fillRect(QRect(150, 150, 100, 50), QColor(255, 0, 255));
  const TPrepared prepared = PrepareAvatar(RgbaOf(magenta), TPrepareOptions{});
  EXPECT_NE(prepared.key, 0xFFFF00FFu);
  EXPECT_EQ(ColoursOf(prepared.bitmap).count(0xFFFF00FFu), 1u) << "the picture's own magenta stays";
  TPrepareOptions green;
  green.background = 0xFF00FF00u;
  EXPECT_EQ(PrepareAvatar(RgbaOf(Logo(Qt::transparent)), green).bitmap.TransparentColor(), 0xFF00FF00u);
}

TEST(Prepare, DitheringIsOnUnlessTurnedOff) {
  QImage gradient(200, 100, QImage::Format_RGB32);
  for (int y = 0; y < 100; ++y) {
    // Each channel stays within 0 to 255 (x up to 199, 255 - x down to 56, y * 2 up to 198), and
    // neighbours along a row always differ, so any runs in the result come from the reduction to
    // 16 colours.
    for (int x = 0; x < 200; ++x) gradient.setPixel(x, y, qRgb(x, 255 - x, y * 2));
  }
  TPrepareOptions options;
  options.colours = 16;
  const TPrepared dithered = PrepareAvatar(RgbaOf(gradient), options);
  options.dither = false;
  const TPrepared plain = PrepareAvatar(RgbaOf(gradient), options);
  // Without dithering, neighbours along a row share their colour far more often.
  auto changes = [](const TBitmap& bitmap) {
    int count = 0;
    const auto& pixels = bitmap.Pixels();
    // Counts the places where a pixel differs from the one before it. The step from a row's end to
    // the next row's start is counted too, which adds at most one per row, the same bound for both
    // pictures.
    for (size_t i = 1; i < pixels.size(); ++i) count += pixels[i] != pixels[i - 1];
    return count;
  };
  // Asks for less than half the changes, not merely fewer, so that a small chance difference does
  // not pass for dithering.
  EXPECT_LT(changes(plain.bitmap) * 2, changes(dithered.bitmap));
}

// A photo's orientation is honoured: a picture stored lying down, with the
// tag that says so, is read upright.
TEST(Prepare, PhotosAreReadUpright) {
  ScratchDir dir;
  QImage lying(40, 20, QImage::Format_RGB32);
  lying.fill(Qt::green);
  QImageWriter writer(QString::fromStdString(dir.File("photo.jpg")), "jpeg");
  // The pixels are still stored as 40 x 20 and the quarter turn is only recorded beside them, so
  // 20 x 40 below can come only from a reader that applies it.
  writer.setTransformation(QImageIOHandler::TransformationRotate90);
  ASSERT_TRUE(writer.write(lying)) << writer.errorString().toStdString();
  std::string library_messages;
  const TRgbaPicture upright = ReadSourcePicture(dir.File("photo.jpg"), library_messages);
  EXPECT_EQ(upright.width, 20);
  EXPECT_EQ(upright.height, 40);
}

TEST(PrepareCommand, WritesAnAvatarThatFitsAndRefusesWhatItCannot) {
  ScratchDir dir;
  QImage gradient(300, 200, QImage::Format_RGB32);
  for (int y = 0; y < 200; ++y) {
    // Spreads red and green over nearly their whole range (299 * 255 / 300 is 254), giving many
    // colours and so long lines that --fit has to work against.
    for (int x = 0; x < 300; ++x) gradient.setPixel(x, y, qRgb(x * 255 / 300, y * 255 / 200, 128));
  }
  ASSERT_TRUE(gradient.save(QString::fromStdString(dir.File("gradient.png"))));
  const std::string out = dir.File("avatar.bmp");
  // The height of 200 is where the search may start, not what must come out: --fit may lower it
  // until the lines are within 300.
  const CliResult fitted = RunTool({"prepare", dir.File("gradient.png"), "-o", out, "--height", "200", "--fit", "300"});
  ASSERT_EQ(fitted.status, 0) << fitted.err;
  EXPECT_TRUE(fitted.out.starts_with("height chosen: ")) << fitted.out;
  // "height chosen: " is 15 characters long, so the number starts at index 15; stoi stops at the
  // first character that is not a digit.
  const int chosen = std::stoi(fitted.out.substr(15));
  // Every line of both blocks stays within the limit; a pixel taller would not.
  auto longest = [&](const std::string& bmp) {
    const CliResult blocks = RunTool({"encode", bmp});
    size_t most = 0, start = 0;
    // Measures each line up to its newline, which is not counted: "abc\nde\n" gives 3. Text after
    // the last newline is ignored, and output without one gives 0.
    for (size_t end; (end = blocks.out.find('\n', start)) != std::string::npos; start = end + 1) {
      most = std::max(most, end - start);
    }
    return most;
  };
  EXPECT_LE(longest(out), 300u);
  const std::string taller = dir.File("taller.bmp");
  // Made without --fit, so the height is taken as asked. One pixel more must break the limit,
  // which shows that the search did not stop lower than it had to.
  ASSERT_EQ(RunTool({"prepare", dir.File("gradient.png"), "-o", taller, "--height", std::to_string(chosen + 1)}).status, 0);
  EXPECT_GT(longest(taller), 300u);
  // Reads the file back, so that the height reported is checked against the one really written.
  const Bytes written = ReadFileBytes(out);
  const TBitmap bitmap = ReadBmp(written.data(), written.size());
  EXPECT_EQ(bitmap.Height(), chosen);
  EXPECT_NE(fitted.out.find("written: " + out + "\n"), std::string::npos);

  // Never over a file without --force, and refusals write nothing.
  EXPECT_EQ(RunTool({"prepare", dir.File("gradient.png"), "-o", out}).status, 1);
  EXPECT_EQ(ReadFileBytes(out), written);
  WriteFileBytes(dir.File("notes.png"), BytesOf("not a picture"));
  const struct {
    std::string picture, error;
  } refused[] = {
      {dir.File("missing.png"), "Cannot open file \"" + dir.File("missing.png") + "\". No such file or directory"},
      {dir.File("notes.png"), dir.File("notes.png") + " does not read as a picture (Unsupported image format)"},
  };
  // Both rows aim at the same new file, so one that slipped through would show here at once.
  for (const auto& row : refused) {
    const CliResult result = RunTool({"prepare", row.picture, "-o", dir.File("new.bmp")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "tressling-cli: " + row.error + "\n");
    EXPECT_FALSE(FileExists(dir.File("new.bmp")));
  }

  // encode and append take the same options with --prepare.
  WriteFileBytes(dir.File("film.txt"), BytesOf("{1}{2}a\n"));
  const CliResult appended =
      RunTool({"append", dir.File("film.txt"), dir.File("gradient.png"), "--prepare", "--height", "200", "--fit", "300"});
  EXPECT_EQ(appended.status, 0) << appended.err;
  // Preparing on the fly and encoding the saved avatar must print the same text, so the trip
  // through a BMP file loses nothing. The height is given outright here, since --fit had already
  // settled it.
  EXPECT_EQ(RunTool({"encode", dir.File("gradient.png"), "--prepare", "--height", std::to_string(chosen)}).out,
            RunTool({"encode", out}).out);
}

// The fuzzer's finds and the hand-made edge cases of the picture-to-avatar
// path (see PrepareInput.h), with the avatar each must keep giving; every
// avatar keeps the promises the fuzzer checks. A kept input without a row fails.
TEST(Prepare, FuzzerFindingsKeepTheirOutcome) {
  // Widths include the added column where the outcome says padded: 17 is 16 + 1, and 2 is a single
  // pixel + 1.
  const std::pair<std::string, std::string> rows[] = {
      {"all-transparent.bin", "96 x 48, 8 bits, 1 colours, transparent"},
      {"key-asked-is-its-colour.bin", "17 x 16, 4 bits, 3 colours, transparent, padded"},
      {"thread-4096-by-1.bin", "2 x 1, 8 bits, 2 colours, transparent, padded"},
  };
  std::set<std::string> listed;
  for (const auto& [file, outcome] : rows) {
    SCOPED_TRACE(file);
    listed.insert(file);
    const Bytes bytes = ReadFileBytes(SourceFile("fuzz/regressions/prepare/" + file));
    const std::optional<TPrepareInput> input = PrepareInputOf(bytes.data(), bytes.size());
    // Must stop here on failure, because the input is dereferenced from the next line on.
    ASSERT_TRUE(input);
    const TPrepared prepared = PrepareAvatar(input->picture, input->options);
    const std::optional<const char*> fault = AvatarFault(*input, prepared);
    // AvatarFault gives a value only when a promise is broken. The message may dereference it
    // because gtest evaluates the streamed part only when the expectation fails.
    EXPECT_FALSE(fault) << *fault;
    const TBitmap& bitmap = prepared.bitmap;
    EXPECT_EQ(std::to_string(bitmap.Width()) + " x " + std::to_string(bitmap.Height()) + ", " +
                  std::to_string(bitmap.Format().bits_per_pixel) + " bits, " + std::to_string(prepared.colours) +
                  " colours, " + (prepared.transparent ? "transparent" : "opaque") + (prepared.padded ? ", padded" : ""),
              outcome);
  }
  // The other direction: the loop above fails for a listed file that is gone, this one for a file
  // that nobody listed.
  for (const std::string& path : FilesIn(SourceFile("fuzz/regressions/prepare"))) {
    const std::string name = std::filesystem::path(path).filename().string();
    EXPECT_TRUE(listed.count(name)) << name << " has no expected outcome";
  }
}

// A PNG file of one grey row, or of any size its header claims when rows is
// empty; written directly, so that sizes Qt would not make are possible.
Bytes Png(uint32_t width, uint32_t height, const std::string& rows) {
  // Appends one PNG chunk: the data's length, the four-letter type, the data, then a checksum.
  auto chunk = [](Bytes& out, const char* type, const std::string& data) {
    const uint32_t size = static_cast<uint32_t>(data.size());
    // PNG numbers are big-endian, so the highest byte goes first: the header's 13 bytes are
    // written as 00 00 00 0D.
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(size >> (8 * i)));
    const std::string typed = std::string(type) + data;
    out.insert(out.end(), typed.begin(), typed.end());
    // The checksum covers the type and the data but not the length. It has to be right, or a
    // reader could reject the file for that and never reach the fault under test.
    const uint32_t crc = static_cast<uint32_t>(
        ::crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size())));
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(crc >> (8 * i)));
  };
  std::string header;
  for (const uint32_t v : {width, height}) {
    for (int i = 3; i >= 0; --i) header.push_back(static_cast<char>(v >> (8 * i)));
  }
  // The length is passed because the text holds zero bytes; without it the string would end after
  // the first byte and the header would be 9 bytes instead of 13.
  header += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit grey
  // compressBound gives the worst case to allocate; compress2 then sets packed_size to the real
  // length, to which the buffer is cut. Empty rows still give a valid zlib stream, one that holds
  // nothing.
  uLongf packed_size = compressBound(static_cast<uLong>(rows.size()));
  std::string packed(packed_size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size, reinterpret_cast<const Bytef*>(rows.data()),
            static_cast<uLong>(rows.size()), 9);
  packed.resize(packed_size);
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", packed);
  chunk(png, "IEND", "");
  return png;
}

// One PNG row: a filter byte of 0 (no filter), then a mid-grey byte for each pixel, so width + 1
// bytes.
std::string GreyRow(uint32_t width) { return std::string(1, '\0') + std::string(width, '\x80'); }

// Pictures made to break a picture path: each is refused at once with our
// own message alone, or made into an avatar within the box; nothing is
// written for a refusal, and nothing is left behind.
TEST(PrepareCommand, HostilePictures) {
  ScratchDir dir;
  // 65,000 pixels are far below the limit of 33,554,432, so this one must succeed; the 40,000,000
  // of the next are above it although its data is complete.
  WriteFileBytes(dir.File("wide.png"), Png(65'000, 1, GreyRow(65'000)));
  WriteFileBytes(dir.File("too-wide.png"), Png(40'000'000, 1, GreyRow(40'000'000)));
  // Claims 10,000,000,000 pixels and holds none. The message expected below names the size, so the
  // header alone must decide, before any pixel is read.
  WriteFileBytes(dir.File("bomb.png"), Png(100'000, 100'000, ""));
  // Keeps the first half of the bytes, so the closing chunk is lost. The dimensions are harmless,
  // which leaves the cut as the reason for refusal.
  const Bytes whole = Png(64, 64, GreyRow(64) + GreyRow(64));
  WriteFileBytes(dir.File("cut.png"), Bytes(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2)));
  {
    // 20,000,000 x 1 as a compressed TIFF of a few kilobytes.
    QImage row(20'000'000, 1, QImage::Format_Grayscale8);
    ASSERT_FALSE(row.isNull());
    row.fill(128);
    QImageWriter writer(QString::fromStdString(dir.File("wide.tiff")), "tiff");
    // Turns compression on, which shrinks the row of equal pixels to almost nothing. Its
    // 20,000,000 pixels are under the limit, so it must be read and scaled down.
    writer.setCompression(1);
    ASSERT_TRUE(writer.write(row)) << writer.errorString().toStdString();
  }
  // Opening a FIFO to read normally waits for a writer, and none ever comes here, so a tool that
  // did not look at the file's type first could hang.
  ASSERT_EQ(::mkfifo(dir.File("fifo.png").c_str(), 0600), 0);
  // /dev/zero never ends, so reading it whole would not either. It is reached through a link, so
  // the check has to look at the target.
  std::filesystem::create_symlink("/dev/zero", dir.File("zero.png"));
  std::filesystem::create_directory(dir.File("folder.png"));
  WriteFileBytes(dir.File("film.txt"), BytesOf("{1}{2}a\n"));
  // The two pictures that succeed come out 513 wide: 512, the default widest, plus the column of
  // the key colour. Their two colours are the grey and the key.
  const struct {
    const char* picture;
    int status;
    std::string first_line;  // our report's first line; for success, prepare's
  } rows[] = {
      {"wide.png", 0, "picture: 513 x 1, 8 bits per pixel, 2 colours"},
      {"wide.tiff", 0, "picture: 513 x 1, 8 bits per pixel, 2 colours"},
      {"too-wide.png", 1,
       dir.File("too-wide.png") + " is too large a picture (40000000 x 1 pixels; at most 33554432 pixels are read)"},
      {"bomb.png", 1,
       dir.File("bomb.png") + " is too large a picture (100000 x 100000 pixels; at most 33554432 pixels are read)"},
      {"cut.png", 1, dir.File("cut.png") + " does not read as a picture (the file is cut short)"},
      {"fifo.png", 1, "Cannot open file \"" + dir.File("fifo.png") + "\". Not a regular file (a FIFO)"},
      {"zero.png", 1, "Cannot open file \"" + dir.File("zero.png") + "\". Not a regular file (a device)"},
      {"folder.png", 1, "Cannot open file \"" + dir.File("folder.png") + "\". Not a regular file (a folder)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.picture);
    const std::string picture = dir.File(row.picture), avatar = dir.File("avatar.bmp");
    const CliResult prepared = RunTool({"prepare", picture, "-o", avatar});
    EXPECT_EQ(prepared.status, row.status);
    if (row.status == 0) {
      EXPECT_TRUE(prepared.out.starts_with(row.first_line + "\n")) << prepared.out;
      EXPECT_EQ(prepared.err, "");
      // Clears the path for the next row: an avatar left here would make the next prepare refuse
      // to overwrite it, and would upset the count of files below.
      std::filesystem::remove(avatar);
      continue;
    }
    EXPECT_EQ(prepared.err, "tressling-cli: " + row.first_line + "\n");
    EXPECT_EQ(prepared.out, "");
    // encode and append must refuse with the very same words, and a refused append must leave the
    // film as it was.
    EXPECT_EQ(RunTool({"encode", picture, "--prepare"}).err, prepared.err);
    EXPECT_EQ(RunTool({"append", dir.File("film.txt"), picture, "--prepare"}).err, prepared.err);
    EXPECT_EQ(ReadFileBytes(dir.File("film.txt")), BytesOf("{1}{2}a\n"));
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      left.push_back(entry.path().filename().string());
    }
    // The folder holds the 8 pictures of the table and film.txt, so 9 entries; a leftover
    // temporary file would be counted as well.
    EXPECT_EQ(left.size(), std::size(rows) + 1) << "no avatar, nothing beside the film";
  }
  // What the system's readers said is there for whoever asks: a TIFF whose
  // only field points past its end.
  WriteFileBytes(dir.File("bad.tiff"), BytesOf(std::string("II*\0\x08\0\0\0\x01\0\0\x01\x04\0\x01\0\0\0d\0\0\0\0\0\0\0", 26)));
  // With --verbose the picture reader's own message is printed too, and the tool's usual report
  // still comes last. In the rows above, without it, that report is the whole of the error output.
  const CliResult verbose = RunTool({"prepare", dir.File("bad.tiff"), "-o", dir.File("avatar.bmp"), "--verbose"});
  EXPECT_NE(verbose.err.find("tressling-cli: picture reader: MissingRequired: "), std::string::npos) << verbose.err;
  EXPECT_TRUE(verbose.err.ends_with("tressling-cli: " + dir.File("bad.tiff") +
                                    " does not read as a picture (Unable to read image data)\n"))
      << verbose.err;
}

// The box and the ranges: a picture wider than the box is scaled to its
// width; sizes outside the ranges are wrong usage, never wrapped around.
TEST(PrepareCommand, TheAvatarFitsItsBox) {
  // All rows scale a 4000 x 1000 picture, four times as wide as high. A height of 48 gives 192,
  // which fits; 256 would give 1024, so the limit of 512 sets the width and the height becomes
  // 128; a limit of 100 gives 25.
  const struct {
    const char* what;
    int height, max_width;
    TAvatarSize expected;
  } sizes[] = {
      {"the height decides", 48, 512, {192, 48}},
      {"too wide: the width decides", 256, 512, {512, 128}},
      {"a thread of a picture stays one pixel high", 48, 100, {100, 25}},
  };
  for (const auto& row : sizes) {
    SCOPED_TRACE(row.what);
    TPrepareOptions options;
    options.height = row.height;
    options.max_width = row.max_width;
    EXPECT_EQ(AvatarSize(4000, 1000, options), row.expected);
  }
  TPrepareOptions defaults;
  // Neither side falls to zero. At 512 wide, 65,000 x 1 would be less than a hundredth of a pixel
  // high and is held at 1; the upright picture is held at 1 wide in the same way. The padding
  // column is not part of this size.
  EXPECT_EQ(AvatarSize(65'000, 1, defaults), (TAvatarSize{512, 1}));
  EXPECT_EQ(AvatarSize(1, 65'000, defaults), (TAvatarSize{1, 48}));

  ScratchDir dir;
  // Values just outside the ranges, and some too large for the type: 4294967297 is 2^32 + 1 and
  // would become 1, a plausible height, if cut to 32 bits; the twenty nines do not fit in 64 bits.
  const char* const wrong[][2] = {
      {"--fit", "-5"}, {"--fit", "99999999999999999999"}, {"--fit", "63"},       {"--height", "0"},
      {"--height", "257"}, {"--height", "4294967297"},     {"--max-width", "0"}, {"--max-width", "1025"},
  };
  for (const auto& option : wrong) {
    SCOPED_TRACE(std::string(option[0]) + " " + option[1]);
    // This test makes no logo.png, so a complaint about the option with status 2, not about the
    // file with status 1, shows that options are checked before the picture is opened.
    const CliResult result = RunTool({"prepare", "logo.png", "-o", dir.File("a.bmp"), option[0], option[1]});
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(result.err.starts_with("tressling-cli: " + std::string(option[0]) + ": ")) << result.err;
  }
}

// prepare warns of lines a player cuts exactly as encode does for the same avatar.
TEST(PrepareCommand, WarnsOfLongLinesAsEncodeDoes) {
  ScratchDir dir;
  QImage gradient(400, 200, QImage::Format_RGB32);
  for (int y = 0; y < 200; ++y) {
    // x * y modulo 256 makes blue jump between neighbours, so colours seldom run on and the lines
    // grow long enough to be warned of.
    for (int x = 0; x < 400; ++x) gradient.setPixel(x, y, qRgb(x * 255 / 400, y * 255 / 200, (x * y) % 256));
  }
  ASSERT_TRUE(gradient.save(QString::fromStdString(dir.File("logo.png"))));
  const CliResult prepared = RunTool({"prepare", dir.File("logo.png"), "-o", dir.File("logo.bmp"), "--height", "200"});
  ASSERT_EQ(prepared.status, 0);
  const CliResult encoded = RunTool({"encode", dir.File("logo.bmp")});
  // There must be a warning at all; otherwise two silent commands would pass the comparison that
  // follows.
  EXPECT_NE(encoded.err, "");
  EXPECT_EQ(prepared.err, encoded.err);
}

}  // namespace
