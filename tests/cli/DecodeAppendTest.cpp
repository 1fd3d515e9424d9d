/*
 * Runs the command line tool's append and decode commands on real files and checks exit status,
 * printed text and the bytes left on disk. Most tests write a small film, let append add avatar
 * lines to it, and have decode turn those lines back into a BMP; one builds the lines itself from
 * a handmade archive. The expected statuses are 0 for success, 1 for a file that failed and 2 for
 * wrong usage. Steps within a test share one folder, so a file left by an earlier step is often
 * the precondition of the next.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "cli/CliRunner.h"
#include "platform/Bitmap.h"
#include "platform/BuiltinAvatar.h"
#include "platform/MemoryStream.h"
#include "support/FileSizeLimit.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

// The bytes are copied out because the stream and its memory go away on return. Comparing two
// results compares whole BMP files, headers included.
Bytes BmpOf(const TBitmap& bitmap) {
  TMemoryStream stream;
  bitmap.SaveToStream(stream);
  return Bytes(stream.Memory(), stream.Memory() + stream.GetSize());
}

// The tests count on the fixture to make the folder in dir_ the working folder: they write under
// relative names such as film.txt and expect dir_.File("film.txt") in messages.
class DecodeAppendTest : public InScratchFolder {};

TEST_F(DecodeAppendTest, AppendThenDecodeGivesBackTheBmpThatWasPacked) {
  const std::string suite = TestData("bmpsuite") + "/";
  const struct {
    std::string picture;  // "" for the built-in one
    Bytes bmp;
  } pictures[] = {
      {"", BmpOf(BuiltinAvatar())},
      {suite + "g/pal1.bmp", ReadFileBytes(suite + "g/pal1.bmp")},
      {suite + "g/pal8rle.bmp", ReadFileBytes(suite + "g/pal8rle.bmp")},
      {suite + "g/rgb16-565.bmp", ReadFileBytes(suite + "g/rgb16-565.bmp")},
  };
  // Each pair is the word given to --position and the letters decode prints for it.
  const char* positions[][2] = {{"left", "L"}, {"right", "R"}, {"left-and-right", "LR"}, {"center", "C"}};
  // Four pictures, four positions and two films make 32 rounds. Each needs its own output name,
  // out0.bmp to out31.bmp, because decode refuses to overwrite an existing file without --force.
  int round = 0;
  for (const auto& picture : pictures) {
    for (const auto& [position, code] : positions) {
      // One film counts frames and ends its lines with CRLF, the other counts time and ends them
      // with LF, so both kinds of avatar lines make the round trip.
      for (const char* film : {"{1}{2}Hello\r\n", "00:00:01:Hello\n"}) {
        SCOPED_TRACE(picture.picture + " " + position + " " + film);
        // Writing the film afresh drops the avatar lines of the round before.
        WriteFileBytes("film.txt", BytesOf(film));
        std::vector<std::string> args = {"append", "film.txt", "--position", position};
        // Without a picture argument append takes the built-in avatar, which is what the empty
        // name in the table stands for.
        if (!picture.picture.empty()) args.push_back(picture.picture);
        ASSERT_EQ(RunTool(args).status, 0);
        const std::string out = "out" + std::to_string(round++) + ".bmp";
        const CliResult decoded = RunTool({"decode", "film.txt", "-o", out});
        ASSERT_EQ(decoded.status, 0) << decoded.err;
        // The label before the code and the " (" after it pin the whole code: "position: L (" does
        // not match a line that says "position: LR (".
        EXPECT_NE(decoded.out.find(std::string("position: ") + code + " ("), std::string::npos) << decoded.out;
        // The decoded picture is the BMP the regeneration wrote; for a
        // corpus file that is the file itself, as each form is written back
        // as it was read (resolution fields aside).
        if (picture.picture.find("bmpsuite") == std::string::npos) {
          EXPECT_EQ(ReadFileBytes(out), picture.bmp);
        } else {
          const Bytes back = ReadFileBytes(out);
          // Both sides are loaded and saved again in the same way, so a header field that loading
          // drops cannot make them differ, while a changed pixel still does.
          EXPECT_EQ(BmpOf(ReadBmp(back.data(), back.size())), BmpOf(ReadBmp(picture.bmp.data(), picture.bmp.size())));
        }
      }
    }
  }
}

TEST_F(DecodeAppendTest, DecodeReportsWhatTheLinesCarry) {
  WriteFileBytes("film.txt", BytesOf("{1}{2}a\n"));
  ASSERT_EQ(RunTool({"append", "film.txt", "--frames", "{10}{20}"}).status, 0);
  const CliResult decoded = RunTool({"decode", "film.txt"});
  EXPECT_EQ(decoded.status, 0) << decoded.err;
  EXPECT_TRUE(decoded.out.starts_with("format: frame-based (MicroDVD), lines 2-11\n"
                                      "display frames: {10}{20}\n"
                                      "position: L (left)\n"
                                      "entry: avatar.bmp, 3382 bytes ("))
      << decoded.out;
  // Without -o the picture goes into the working folder under the name stored in the archive, here
  // avatar.bmp.
  EXPECT_TRUE(decoded.out.ends_with("written: " + dir_.File("avatar.bmp") + "\n")) << decoded.out;
  EXPECT_EQ(ReadFileBytes("avatar.bmp"), BmpOf(BuiltinAvatar()));
  // These figures agree with the entry size above: 54 bytes of headers, 256 palette entries of 4
  // bytes and 48 x 48 pixels of one byte give 54 + 1024 + 2304 = 3382.
  EXPECT_NE(decoded.out.find("picture: 48 x 48, 8 bits per pixel\n"), std::string::npos);

  // An existing file is never overwritten without --force.
  const CliResult again = RunTool({"decode", "film.txt"});
  // The first decode left avatar.bmp behind, so the same command now fails.
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.err, "tressling-cli: " + dir_.File("avatar.bmp") +
                           " exists; overwrite it with --force or name another file with -o\n");
  EXPECT_EQ(RunTool({"decode", "film.txt", "--force"}).status, 0);

  // A name the system refuses is reported as any other failure, never a crash.
  const CliResult too_long = RunTool({"decode", "film.txt", "-o", std::string(300, 'n') + ".bmp"});
  // The name is 304 bytes long, above the 255 that common Linux file systems allow for one name,
  // so the error text comes from the system.
  EXPECT_EQ(too_long.status, 1);
  EXPECT_TRUE(too_long.err.starts_with("tressling-cli: ")) << too_long.err;
  EXPECT_NE(too_long.err.find("File name too long"), std::string::npos) << too_long.err;
}

TEST_F(DecodeAppendTest, DamagedLinesAreNamedAndNothingIsWritten) {
  WriteFileBytes("film.txt", BytesOf("{1}{2}a\n"));
  ASSERT_EQ(RunTool({"append", "film.txt"}).status, 0);
  const std::string text = ReadText("film.txt");

  std::string bad_hex = text;
  bad_hex[bad_hex.find("{999993}{999993}|") + 20] = 'x';
  WriteFileBytes("hex.txt", BytesOf(bad_hex));
  EXPECT_EQ(RunTool({"decode", "hex.txt"}).err, "tressling-cli: hex.txt: line 5: 'x' is not a hexadecimal digit\n");

  std::string missing = text;
  const size_t line = missing.find("{999994}");
  missing.erase(line, missing.find('\n', line) + 1 - line);
  WriteFileBytes("missing.txt", BytesOf(missing));
  EXPECT_EQ(RunTool({"decode", "missing.txt"}).err,
            "tressling-cli: missing.txt: line 6: avatar line 5 where line 4 belongs (lines missing or out of order)\n");

  std::string flipped = text;
  const size_t digit = flipped.find("{999995}{999995}|") + 40;
  // The new digit differs from the old one and is still hexadecimal: 0 becomes 1, anything else
  // becomes 0. The line checks therefore pass and the damage first shows when the archive is
  // inflated.
  flipped[digit] = flipped[digit] == '0' ? '1' : '0';
  WriteFileBytes("zlib.txt", BytesOf(flipped));
  const CliResult broken = RunTool({"decode", "zlib.txt"});
  EXPECT_EQ(broken.status, 1);
  EXPECT_TRUE(broken.err.starts_with("tressling-cli: zlib.txt: lines 2-11: archive entry 1 (avatar.bmp): the zlib stream is damaged"))
      << broken.err;

  WriteFileBytes("plain.txt", BytesOf("{1}{2}a\n"));
  EXPECT_EQ(RunTool({"decode", "plain.txt"}).err,
            "tressling-cli: plain.txt: no avatar lines found (frames from {999990}{999990} or times from 23:59:50:)\n");
  // None of the four decodes had -o, so this one check covers them all.
  EXPECT_FALSE(FileExists("avatar.bmp"));
}

// A film whose avatar lines carry archive, eight digits a line.
std::string FilmCarrying(const Bytes& archive) {
  // Hex may put spaces between digits; they are dropped so that eight characters stand for exactly
  // four archive bytes.
  const std::string hex = Hex(archive);
  std::string digits;
  for (const char c : hex) {
    if (c != ' ') digits += c;
  }
  std::string film = "{1}{2}a\n";
  // The last line is shorter when the digits run out, as substr stops at the end of the string. An
  // empty archive would give the film line alone.
  for (size_t i = 0, n = 0; i < digits.size(); i += 8, ++n) {
    // The counter is written after 99999 and may grow past one digit: n = 0 gives {999990}, n = 10
    // gives {9999910}. Long archives thus keep an unbroken count. Unlike the first line append
    // writes, these carry no display frames or position.
    film += "{99999" + std::to_string(n) + "}{99999" + std::to_string(n) + "}|" + digits.substr(i, 8) + "\n";
  }
  return film;
}

// Subtitle files come from anywhere: what they carry is checked before a
// byte is written, and nothing read reaches the terminal raw.
TEST_F(DecodeAppendTest, HostileArchivesAreRefusedAndNothingIsWritten) {
  const Bytes avatar = BmpOf(BuiltinAvatar());
  Bytes bomb = avatar;
  // The total becomes 8388608 bytes, the avatar's 3382 included. Zeros deflate so well that the
  // archive still fits on 2538 film lines, about 10 kB, while the expected limit of 3398 is just
  // 16 bytes above the avatar's size.
  bomb.resize(8 << 20);  // a 48 x 48 picture followed by 8 MiB of zeros
  const struct {
    const char* what;
    Bytes archive;
    std::string error;  // after "tressling-cli: film.txt: "
  } rows[] = {
      {"a shell script", ArchiveEntry("run.bmp", BytesOf("#!/bin/sh\nrm -rf ~\n")),
       "lines 2-12: the picture in the archive is not a BMP file (Bitmap image is not valid)"},
      {"an empty entry", ArchiveEntry("empty.bmp", {}),
       "lines 2-8: the picture in the archive is not a BMP file (it is empty)"},
      {"a picture cut short", ArchiveEntry("cut.bmp", Bytes(avatar.begin(), avatar.begin() + 1000)),
       "lines 2-227: the picture in the archive is not a BMP file (Bitmap image is truncated)"},
      {"more than its header needs", ArchiveEntry("bomb.bmp", Bytes(bomb)),
       "lines 2-2539: archive entry 1 (bomb.bmp): inflates to more than 3398 bytes, more than its contents can need"},
      {"4 GiB announced", ArchiveEntry("huge.bmp", 0xFFFFFFFF, Deflate(avatar)),
       "lines 2-447: archive entry 1 (huge.bmp): 4294967295 bytes announced; at most 67108864 are read"},
      {"a newline in the name", ArchiveEntry("x\nwritten: /etc/passwd", avatar),
       "the picture's stored name \"x\\x0Awritten: /etc/passwd\" cannot be a file name here; name the file with -o"},
      {"an escape sequence in the name", ArchiveEntry("\x1B[31mred.bmp", avatar),
       "the picture's stored name \"\\x1B[31mred.bmp\" cannot be a file name here; name the file with -o"},
      {"a NUL in the name", ArchiveEntry(std::string("a\0b.bmp", 7), avatar),
       "the picture's stored name \"a\\x00b.bmp\" cannot be a file name here; name the file with -o"},
      {"a hidden name", ArchiveEntry("dir/.bashrc", avatar),
       "the picture's stored name \"dir/.bashrc\" cannot be a file name here; name the file with -o"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    WriteFileBytes("film.txt", BytesOf(FilmCarrying(row.archive)));
    // Without -o the stored name would become the file name, so the rows with a valid picture fail
    // on the name alone.
    const CliResult decoded = RunTool({"decode", "film.txt"});
    EXPECT_EQ(decoded.status, 1);
    EXPECT_EQ(decoded.err, "tressling-cli: film.txt: " + row.error + "\n");
    EXPECT_EQ(decoded.out, "") << "nothing is reported before the checks";
    // Listing the whole folder catches a file written under any name, not just the one stored. It
    // works because film.txt is the one file this test has made so far.
    EXPECT_EQ(FilesIn(dir_.Path()), std::vector<std::string>{dir_.File("film.txt")}) << "nothing is written";
  }

  // Named with -o, the picture is written and its stored name shown escaped;
  // further entries are listed, never inflated or written.
  WriteFileBytes("film.txt", BytesOf(FilmCarrying(Join({ArchiveEntry("x\nwritten: /etc/passwd", avatar),
                                                        ArchiveEntry("../../x.sh", 50, BytesOf("junk"))}))));
  // The second entry announces 50 bytes, but "junk" is no zlib stream. Success therefore shows
  // that decode did not try to inflate it.
  const CliResult named = RunTool({"decode", "film.txt", "-o", "ok.bmp"});
  EXPECT_EQ(named.status, 0) << named.err;
  EXPECT_NE(named.out.find("entry: x\\x0Awritten: /etc/passwd, 3382 bytes"), std::string::npos) << named.out;
  EXPECT_NE(named.out.find("further entries: 1 (not written): ../../x.sh\n"), std::string::npos) << named.out;
  // Printed raw, the newline in the stored name would start a line that looks like the tool's own
  // report of a written file.
  EXPECT_EQ(named.out.find("\nwritten: /etc"), std::string::npos);
  EXPECT_EQ(ReadFileBytes("ok.bmp"), avatar);

  // A path in the stored name is cut to its last part.
  WriteFileBytes("film.txt", BytesOf(FilmCarrying(ArchiveEntry("../evil.bmp", avatar))));
  // The last part, evil.bmp, is an acceptable name, unlike the .bashrc left from dir/.bashrc
  // above.
  EXPECT_EQ(RunTool({"decode", "film.txt"}).status, 0);
  EXPECT_EQ(ReadFileBytes("evil.bmp"), avatar);
  EXPECT_FALSE(FileExists(dir_.Path() + "/../evil.bmp"));
}

// -o writes a regular file or a new name, and nothing else, --force or not.
TEST_F(DecodeAppendTest, DecodeWritesOnlyRegularFiles) {
  WriteFileBytes("film.txt", BytesOf("{1}{2}a\n"));
  ASSERT_EQ(RunTool({"append", "film.txt"}).status, 0);
  // The first argument is what the link points to, the second the link itself. Nothing named
  // nowhere.bmp exists, and loop.bmp points to itself.
  fs::create_symlink("nowhere.bmp", "dangling.bmp");
  fs::create_symlink("loop.bmp", "loop.bmp");
  fs::create_directory("folder.bmp");
  // A plain open of a FIFO for writing waits for a reader. There is none here, so decode has to
  // find out the file's kind without such an open, or the test would hang.
  ASSERT_EQ(mkfifo("fifo.bmp", 0600), 0);
  const struct {
    std::string target, reason;
  } rows[] = {
      {"dangling.bmp", "The symbolic link leads to no file (No such file or directory)"},
      {"loop.bmp", "The symbolic link leads to no file (Too many levels of symbolic links)"},
      {"folder.bmp", "Not a regular file (a folder)"},
      {"fifo.bmp", "Not a regular file (a FIFO)"},
      {"/dev/null", "Not a regular file (a device)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.target);
    const CliResult forced = RunTool({"decode", "film.txt", "-o", row.target, "--force"});
    EXPECT_EQ(forced.status, 1);
    // Messages give the full path: a relative target is shown inside the scratch folder, an
    // absolute one as it was typed.
    const std::string shown = row.target.starts_with("/") ? row.target : dir_.File(row.target);
    EXPECT_EQ(forced.err, "tressling-cli: Cannot write file \"" + shown + "\". " + row.reason + "\n");
    EXPECT_EQ(forced.out, "");
    EXPECT_EQ(RunTool({"decode", "film.txt", "-o", row.target}).status, 1) << "not without --force either";
  }
  EXPECT_TRUE(fs::is_symlink("dangling.bmp"));
  // Writing through the dangling link would have created this file.
  EXPECT_FALSE(fs::exists("nowhere.bmp"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  // A new file gets the usual rights under the umask, not owner-only ones.
  const mode_t previous = umask(022);
  // Under umask 022 the usual 0666 becomes 0644, whereas a temporary file made by mkstemp has 0600
  // and would keep it through a rename. The checks up to the restoring umask are EXPECT, not
  // ASSERT: an early return would leave the changed umask to later tests.
  EXPECT_EQ(RunTool({"decode", "film.txt", "-o", "new.bmp"}).status, 0);
  EXPECT_EQ(RunTool({"decode", "film.txt", "-o", "forced.bmp", "--force"}).status, 0);
  umask(previous);
  EXPECT_EQ(fs::status("new.bmp").permissions(), fs::perms(0644));
  EXPECT_EQ(fs::status("forced.bmp").permissions(), fs::perms(0644));
}

// append rewrites only regular files, each once, and says when other names
// of a file keep its old text.
TEST_F(DecodeAppendTest, AppendRefusesWhatItCannotRewriteSafely) {
  fs::create_directory("folder.txt");
  ASSERT_EQ(mkfifo("fifo.txt", 0600), 0);  // nobody writes to it: reading must not wait
  const std::pair<std::string, std::string> refused[] = {
      {"fifo.txt", "Cannot open file \"" + dir_.File("fifo.txt") + "\". Not a regular file (a FIFO)"},
      {"folder.txt", "Cannot open file \"" + dir_.File("folder.txt") + "\". Not a regular file (a folder)"},
      {"/dev/null", "Cannot open file \"/dev/null\". Not a regular file (a device)"},
  };
  for (const auto& [file, message] : refused) {
    const CliResult result = RunTool({"append", file});
    EXPECT_EQ(result.status, 1);
    // The file appears twice: first as typed on the command line, then with its full path inside
    // the system-style message.
    EXPECT_EQ(result.err, "tressling-cli: " + file + ": " + message + "\n");
  }
  EXPECT_TRUE(fs::is_fifo("fifo.txt"));

  // The same file twice, under any name, is wrong usage and writes nothing.
  const Bytes film = BytesOf("{1}{2}a\n");
  WriteFileBytes("film.txt", film);
  fs::create_symlink("film.txt", "link.txt");
  fs::create_hard_link("film.txt", "hard.txt");
  // The four names differ in spelling, or reach the file through a symbolic or a hard link, so
  // comparing path texts would miss some of them.
  for (const char* other : {"film.txt", "./film.txt", "link.txt", "hard.txt"}) {
    SCOPED_TRACE(other);
    const CliResult twice = RunTool({"append", "film.txt", other, "--backup"});
    EXPECT_EQ(twice.status, 2);
    EXPECT_TRUE(twice.err.starts_with("tressling-cli: " + std::string(other) + " is the same file as film.txt; "
                                      "name each file once\n"))
        << twice.err;
    EXPECT_EQ(ReadFileBytes("film.txt"), film);
    // --backup is given so that a run which started work before noticing the repeat would leave
    // this file as a trace.
    EXPECT_FALSE(FileExists("film.txt~"));
  }

  // The atomic replace gives film.txt new contents; its other name keeps the old.
  const CliResult linked = RunTool({"append", "film.txt"});
  EXPECT_EQ(linked.status, 0);
  // The count is of hard links besides the name given: hard.txt is one, and the symbolic link
  // link.txt does not count.
  EXPECT_TRUE(linked.err.starts_with("tressling-cli: warning: film.txt: its 1 other name(s) (hard links) keep the "
                                     "text it had\n"))
      << linked.err;
  EXPECT_EQ(ReadFileBytes("hard.txt"), film);
}

TEST_F(DecodeAppendTest, AppendOptionsAndFailuresLeaveFilesAsTheyWere) {
  // The last line has no line end on purpose: append must add one before its own lines, and the
  // dry run below shows it as CRLF, like the rest of the film.
  const Bytes film = BytesOf("{1}{2}a\r\n{3}{4}b");
  WriteFileBytes("film.txt", film);
  fs::permissions("film.txt", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  const CliResult dry = RunTool({"append", "film.txt", "--dry-run"});
  EXPECT_EQ(dry.status, 0);
  EXPECT_TRUE(dry.out.starts_with("{1}{2}a\r\n{3}{4}b\r\n{999990}{999990}{733}{777}{L}|000A")) << dry.out.substr(0, 80);
  EXPECT_EQ(ReadFileBytes("film.txt"), film) << "a dry run writes nothing";

  EXPECT_EQ(RunTool({"append", "film.txt", "--backup"}).status, 0);
  EXPECT_EQ(ReadFileBytes("film.txt~"), film);
  // The real run must write exactly what the dry run printed.
  EXPECT_EQ(ReadText("film.txt"), dry.out);
  for (const char* kept : {"film.txt", "film.txt~"}) {
    EXPECT_EQ(fs::status(kept).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
        << kept << ": the backup has the original's rights, never wider";
  }
  // A backup there already is never replaced: the next goes under the first
  // numbered name free, and the user is told where.
  const Bytes appended = ReadFileBytes("film.txt");
  for (const auto& [next, position] : {std::pair{"film.txt.~1~", "right"}, std::pair{"film.txt.~2~", "left"}}) {
    // Read anew in each round, since the numbered backup must hold the text from just before that
    // append, not the first original.
    const Bytes before = ReadFileBytes("film.txt");
    const CliResult again = RunTool({"append", "film.txt", "--backup", "--position", position});
    EXPECT_EQ(again.status, 0);
    EXPECT_NE(again.err.find("; the original kept as " + std::string(next) + ", since film.txt~ holds an earlier backup\n"),
              std::string::npos)
        << again.err;
    EXPECT_EQ(ReadFileBytes(next), before);
    EXPECT_EQ(ReadFileBytes("film.txt~"), film) << "the first backup, the real original, stays";
  }
  // The second round must not have touched the first numbered backup.
  EXPECT_EQ(ReadFileBytes("film.txt.~1~"), appended);

  // Through a symbolic link the file it points to is changed; the link stays.
  fs::create_symlink("film.txt", "link.txt");
  ASSERT_EQ(RunTool({"append", "link.txt", "--position", "right"}).status, 0);
  // A rename onto the link's own path would have replaced the link with a regular file, so the
  // target has to be found first.
  EXPECT_TRUE(fs::is_symlink("link.txt"));
  EXPECT_NE(ReadText("film.txt").find("{R}|"), std::string::npos);

  // Several files: each on its own; the status says whether all went well.
  WriteFileBytes("other.txt", BytesOf("00:00:01:x\n"));
  WriteFileBytes("prose.txt", BytesOf("no subtitles here\n"));
  const CliResult several = RunTool({"append", "other.txt", "vanished.txt", "prose.txt"});
  // One failure is enough for status 1, yet the run goes on: prose.txt is reported although
  // vanished.txt before it failed.
  EXPECT_EQ(several.status, 1);
  EXPECT_NE(several.err.find("tressling-cli: vanished.txt: Cannot open file \"" + dir_.File("vanished.txt") +
                             "\". No such file or directory\n"), std::string::npos);
  EXPECT_NE(several.err.find("tressling-cli: prose.txt: cannot tell the subtitle format"), std::string::npos);
  EXPECT_EQ(ReadFileBytes("prose.txt"), BytesOf("no subtitles here\n"));
  EXPECT_FALSE(FileExists("vanished.txt"));
  // The film was 11 bytes long, so this size shows that its avatar lines were written despite the
  // other two failures.
  EXPECT_EQ(ReadFileBytes("other.txt").size() > 100, true);

  // A write that fails part-way (as on a full disk) leaves the file as it was
  // and no temporary file behind.
  std::string long_film;
  // These lines come to 17890 bytes, 15 each plus 2890 for the numbers. The film alone is thus
  // over the 10000 limit set below, before any avatar line is added.
  for (int i = 0; i < 1000; ++i) long_film += "00:00:01:line " + std::to_string(i) + "\n";
  WriteFileBytes("other.txt", BytesOf(long_film));
  const Bytes before = ReadFileBytes("other.txt");
  // Room for the picture and its archive, not for the result.
  const CliResult full = WithFileSizeLimit(10000, [] { return RunTool({"append", "other.txt", "--position", "center"}); });
  EXPECT_EQ(full.status, 1) << full.err;

  EXPECT_NE(full.err.find("tressling-cli: other.txt: Cannot write file \"" + dir_.File("other.txt") + "\". File too large"),
            std::string::npos) << full.err;
  EXPECT_EQ(ReadFileBytes("other.txt"), before);
  size_t entries = 0;
  // Each name that starts with a dot adds one. The iterator skips the entries . and .., and the
  // backups end in a tilde but start with film, so neither is counted.
  for (const auto& entry : fs::directory_iterator(dir_.Path())) entries += entry.path().filename().string().starts_with(".");
  EXPECT_EQ(entries, 0u) << "no temporary file is left";

  // An empty picture (an empty file, an icon) gives no film lines that
  // decode would refuse: each film and script is refused in words, as it was.
  WriteFileBytes("empty.bmp", {});
  // The script is complete, with a resolution and one dialogue line, so that the empty picture is
  // the reason for the refusal.
  WriteFileBytes("script.ass", BytesOf("[Script Info]\nPlayResX: 640\nPlayResY: 480\n\n[Events]\n"
                                       "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
                                       "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Hi\n"));
  const Bytes script = ReadFileBytes("script.ass"), prose = ReadFileBytes("other.txt");
  for (const std::string& picture : {std::string("empty.bmp"), TestData("samples/hopper.ico")}) {
    const CliResult empty = RunTool({"append", picture, "other.txt", "script.ass"});
    EXPECT_EQ(empty.status, 1);
    // Both targets are named, so the refusal of the film does not keep the script from being
    // handled. Text before these two lines is left open.
    EXPECT_TRUE(empty.err.ends_with("tressling-cli: other.txt: not appended: the picture is empty, and films get no lines of nothing\n"
                         "tressling-cli: script.ass: not appended: the picture is empty, and films get no lines of nothing\n"))
        << empty.err;
    EXPECT_EQ(ReadFileBytes("other.txt"), prose);
    EXPECT_EQ(ReadFileBytes("script.ass"), script);
  }

  // Neither a.bmp nor x.txt exists in the folder. Getting the usage error, which names the second
  // picture, shows that the arguments are checked before those files are opened.
  const CliResult refused = RunTool({"append", TestData("samples/hopper.ico"), "a.bmp", "x.txt"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_TRUE(refused.err.starts_with("tressling-cli: more than one picture: a.bmp\n")) << refused.err;
  EXPECT_EQ(RunTool({"append"}).status, 2);
}

}  // namespace
