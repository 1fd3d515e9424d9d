// The Windows side of the port, through the command line as users meet it:
// names in any script and of any length, devices and folders refused with
// the words Linux gives, read-only films left alone, a replaced film's
// attributes kept, nothing left in the temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "cli/CliRunner.h"
#include "platform/Paths.h"
#include "port/LockedFolder.h"
#include "port/Process.h"
#include "support/TestFiles.h"

// After ours: it defines names of the bitmap format as macros.
#include <windows.h>

namespace {

namespace fs = std::filesystem;

std::wstring Wide(const std::string& text) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

// Files by UTF-8 names, as the program takes them: the test's own helpers
// go through the ANSI code page.
void WriteUtf8Named(const std::string& name, const std::string& bytes) {
  const HANDLE file = CreateFileW((L"\\\\?\\" + Wide(name)).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << name;
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

std::string ReadUtf8Named(const std::string& name) {
  const HANDLE file = CreateFileW((L"\\\\?\\" + Wide(name)).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "(missing)";
  std::string bytes;
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(file);
  return bytes;
}

const std::string kFilm = "{1}{25}Hello\r\n{30}{50}World\r\n";

class WindowsPortTest : public ::testing::Test {
 protected:
  // Full names: a long one is only reachable so.
  std::string In(const std::string& name) const { return ExpandFileName(dir_.File(name)); }
  ScratchDir dir_;
};

// A film under a name in any script, and one far past 260 characters, is
// appended to and read back as any other.
TEST_F(WindowsPortTest, NamesInAnyScriptAndOfAnyLength) {
  std::string deep = In("");
  while (deep.size() < 300) {
    deep += std::string(60, 'd') + "\\";
    ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + Wide(deep)).c_str(), nullptr)) << deep;
  }
  for (const std::string& film : {In("Zażółć gęślą jaźń.txt"), In("字幕 ёжик.txt"), deep + "film.txt"}) {
    SCOPED_TRACE(film);
    WriteUtf8Named(film, kFilm);
    const CliResult appended = RunTool({"append", film, "--backup"});
    ASSERT_EQ(appended.status, 0) << appended.err;
    EXPECT_EQ(ReadUtf8Named(film + "~"), kFilm);
    const std::string text = ReadUtf8Named(film);
    EXPECT_TRUE(text.starts_with(kFilm)) << "the film's own lines and their line ends stay";
    EXPECT_NE(text.find("{999990}{999990}"), std::string::npos);
    const CliResult decoded = RunTool({"decode", film, "-o", film + ".bmp"});
    ASSERT_EQ(decoded.status, 0) << decoded.err;
    const std::string bmp = ReadUtf8Named(film + ".bmp");
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
  }
  // A name is printed as Windows writes it, a folder whose name starts
  // with x too.
  ASSERT_TRUE(CreateDirectoryW(Wide(In("xfolder")).c_str(), nullptr));
  const CliResult written = RunTool({"encode", "-o", In("xfolder\\x2.txt")});
  ASSERT_EQ(written.status, 0) << written.err;
  EXPECT_EQ(written.out, "written: " + In("xfolder\\x2.txt") + "\n");
}

// Devices, whatever extension follows their names, and folders are no
// films or pictures: refused with the words Linux gives, nothing written.
TEST_F(WindowsPortTest, DevicesAndFoldersAreRefused) {
  fs::create_directory(dir_.File("folder.txt"));
  fs::create_directory(dir_.File("folder.bmp"));
  const std::string device = "Not a regular file (a device)", folder = "Not a regular file (a folder)";
  const struct {
    const char* command;
    std::string name, reason;
  } rows[] = {
      {"append", "NUL", device},          {"append", "CON.txt", device}, {"append", "com1.sub", device},
      {"append", "lpt1.TXT", device},     {"append", dir_.File("folder.txt"), folder},
      {"encode", "NUL.bmp", device},      {"encode", "Com9.bmp", device},
      {"encode", dir_.File("folder.bmp"), folder},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const CliResult result = RunTool({row.command, row.name});
    EXPECT_EQ(result.status, 1);
    const std::string film = std::string(row.command) == "append" ? row.name + ": " : "";
    EXPECT_EQ(result.err, "tressling-cli: " + film + "Cannot open file \"" + ExpandFileName(row.name) + "\". " +
                              row.reason + "\n");
  }
  WriteFileBytes(dir_.File("film.txt"), BytesOf(kFilm));
  ASSERT_EQ(RunTool({"append", dir_.File("film.txt")}).status, 0);
  // Said at once, with or without --force, for what they are.
  const std::pair<std::string, std::string> targets[] = {
      {"NUL", "\\\\.\\NUL\". Not a regular file (a device)"},
      {"CON", "\\\\.\\CON\". Not a regular file (a device)"},
      {dir_.File("folder.bmp"), "Not a regular file (a folder)"},
  };
  for (const auto& [target, said] : targets) {
    for (const bool force : {true, false}) {
      SCOPED_TRACE(target + (force ? " --force" : ""));
      std::vector<std::string> args = {"decode", dir_.File("film.txt"), "-o", target};
      if (force) args.push_back("--force");
      const CliResult to_device = RunTool(args);
      EXPECT_EQ(to_device.status, 1);
      EXPECT_NE(to_device.err.find(said), std::string::npos) << to_device.err;
    }
  }
  for (const char* name : {"CON.sub", "nul", "COM1.txt"}) {
    const CliResult from_device = RunTool({"decode", name});
    EXPECT_EQ(from_device.status, 1);
    EXPECT_EQ(from_device.err, "tressling-cli: Cannot open file \"" + ExpandFileName(name) +
                                   "\". Not a regular file (a device)\n");
  }
}

// A read-only film is refused as Linux refuses one the user cannot write,
// and left as it was; a writable one keeps its attributes when replaced.
TEST_F(WindowsPortTest, ReadOnlyFilmsAreLeftAloneAndAttributesKept) {
  const std::string locked = dir_.File("locked.txt"), hidden = dir_.File("hidden.txt");
  WriteFileBytes(locked, BytesOf(kFilm));
  WriteFileBytes(hidden, BytesOf(kFilm));
  ASSERT_TRUE(SetFileAttributesW(Wide(locked).c_str(), FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(SetFileAttributesW(Wide(hidden).c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));

  const CliResult refused = RunTool({"append", locked});
  EXPECT_EQ(refused.status, 1);
  EXPECT_TRUE(
      refused.err.starts_with("tressling-cli: " + locked + ": Cannot write file \"" + ExpandFileName(locked) + "\". "))
      << refused.err;
  EXPECT_EQ(ReadFileBytes(locked), BytesOf(kFilm));
  SetFileAttributesW(Wide(locked).c_str(), FILE_ATTRIBUTE_NORMAL);

  // Made long ago: the replaced film is still the one the user made.
  const auto creation_time = [&] {
    FILETIME created{};
    const HANDLE file = CreateFileW(Wide(hidden).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    GetFileTime(file, &created, nullptr, nullptr);
    CloseHandle(file);
    return (uint64_t{created.dwHighDateTime} << 32) | created.dwLowDateTime;
  };
  const FILETIME long_ago{0x12345600u, 0x01D00000u};
  {
    const HANDLE file = CreateFileW(Wide(hidden).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_TRUE(SetFileTime(file, &long_ago, nullptr, nullptr));
    CloseHandle(file);
  }
  const uint64_t created = creation_time();
  const CliResult appended = RunTool({"append", hidden, "--backup"});
  ASSERT_EQ(appended.status, 0) << appended.err;
  EXPECT_NE(ReadFileBytes(hidden).size(), kFilm.size());
  EXPECT_NE(GetFileAttributesW(Wide(hidden).c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
  EXPECT_NE(GetFileAttributesW(Wide(hidden + "~").c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u) << "the backup of a hidden film";
  EXPECT_EQ(ReadFileBytes(hidden + "~"), BytesOf(kFilm));
  // Wine keeps files on a Linux file system, whose files' birth cannot be
  // set: there the time given is not taken, and cannot be kept either.
  if (created == ((uint64_t{long_ago.dwHighDateTime} << 32) | long_ago.dwLowDateTime)) {
    EXPECT_EQ(creation_time(), created) << "the creation time is kept";
  }
  // Nothing of the rewrite is left beside the film and its backup.
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir_.Path())) files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 3);
}

// A film another program holds open, whatever it shares, cannot be
// renamed over: it is refused in one set of words before anything is
// written, no backup and nothing new beside it.
TEST_F(WindowsPortTest, FilmsHeldByAnotherProgramAreRefusedBeforeAnythingIsWritten) {
  const struct {
    DWORD share;
  } rows[] = {
      {FILE_SHARE_READ | FILE_SHARE_WRITE},
      {FILE_SHARE_READ},
      {FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE},
  };
  const std::string film = dir_.File("film.txt");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.share);
    WriteFileBytes(film, BytesOf(kFilm));
    const HANDLE other = CreateFileW(Wide(film).c_str(), GENERIC_READ, row.share, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    const CliResult appended = RunTool({"append", film, "--backup"});
    CloseHandle(other);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_.Path())) names.push_back(entry.path().filename().string());
    EXPECT_EQ(appended.status, 1);
    EXPECT_EQ(appended.err, "tressling-cli: " + film + ": Cannot write file \"" + ExpandFileName(film) +
                                "\". The file is locked by another process\n");
    EXPECT_EQ(ReadFileBytes(film), BytesOf(kFilm));
    EXPECT_EQ(names, std::vector<std::string>{"film.txt"});
  }
}

// While a film is replaced, its name never goes missing: a program that
// looks for it at any moment finds the old film or the new one.
TEST_F(WindowsPortTest, TheFilmsNameIsNeverMissing) {
  std::string film_bytes;
  for (int i = 0; film_bytes.size() < (24u << 20); ++i) {
    film_bytes += "{" + std::to_string(i) + "}{" + std::to_string(i + 1) + "}A line of a long film\r\n";
  }
  const std::string film = dir_.File("film.txt");
  WriteFileBytes(film, BytesOf(film_bytes));
  const std::wstring name = Wide(film);
  std::atomic<bool> done{false};
  std::atomic<int> missing{0}, looks{0};
  std::thread watcher([&] {
    while (!done) {
      if (GetFileAttributesW(name.c_str()) == INVALID_FILE_ATTRIBUTES) ++missing;
      ++looks;
    }
  });
  for (int run = 0; run < 3; ++run) EXPECT_EQ(RunTool({"append", film}).status, 0);
  done = true;
  watcher.join();
  EXPECT_GT(looks.load(), 100);
  EXPECT_EQ(missing.load(), 0) << "of " << looks.load() << " looks";
}

// What a run ended outright left beside a film is removed by the next run
// that writes it; the new version of a run at work, which holds it open,
// and other films' stay.
TEST_F(WindowsPortTest, NewVersionsThatKilledRunsLeftAreSwept) {
  WriteFileBytes(dir_.File("film.txt"), BytesOf(kFilm));
  // The film's, and its backup's (a run with --backup ended while it wrote
  // the backup), swept by a run without one.
  for (const char* name : {".film.txt.tressling-Abc123", ".film.txt.tressling-Held12", ".other.txt.tressling-Abc123",
                           ".film.txt~.tressling-Xyz789"}) {
    WriteFileBytes(dir_.File(name), BytesOf("left"));
  }
  const HANDLE held = CreateFileW(Wide(dir_.File(".film.txt.tressling-Held12")).c_str(), GENERIC_WRITE,
                                  FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const CliResult appended = RunTool({"append", dir_.File("film.txt")});
  CloseHandle(held);
  ASSERT_EQ(appended.status, 0) << appended.err;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_.Path())) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".film.txt.tressling-Held12", ".other.txt.tressling-Abc123", "film.txt"}));
  EXPECT_EQ(GetFileAttributesW(Wide(dir_.File("film.txt")).c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u)
      << "the new version is hidden only while it is written";
}

// Windows' own way to ask for help shows the help; a file Windows cannot
// read as a picture is said so in words, not a code.
TEST_F(WindowsPortTest, TheSystemsWaysAndWords) {
  const CliResult help = RunTool({"/?"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Turns a picture into the avatar lines")) << help.out;
  const CliResult encode_help = RunTool({"encode", "/?"});
  EXPECT_EQ(encode_help.status, 0);
  EXPECT_NE(encode_help.out.find("Usage: tressling-cli encode"), std::string::npos) << encode_help.out;

  WriteFileBytes(dir_.File("notes.webp"), BytesOf("RIFF\x10\0\0\0WEBPVP8 not a picture at all"));
  WriteFileBytes(dir_.File("notes.png"), BytesOf("not a picture at all, whatever its name"));
  for (const char* name : {"notes.webp", "notes.png"}) {
    SCOPED_TRACE(name);
    const CliResult read = RunTool({"encode", dir_.File(name), "--prepare"});
    EXPECT_EQ(read.status, 1);
    EXPECT_EQ(read.err.find("error 0x"), std::string::npos) << read.err;
    EXPECT_NE(read.err.find("does not read as a picture (not a picture format Windows can read)"), std::string::npos)
        << read.err;
  }
}

// Wildcards are expanded as Windows programs expand them, the shell leaving
// it to them: files matched, in name order; a pattern that matches none,
// and options, stay as typed.
TEST_F(WindowsPortTest, WildcardsNameTheFilesTheyMatch) {
  for (const char* name : {"b.sub", "a.sub", "c.txt"}) WriteFileBytes(dir_.File(name), BytesOf(kFilm));
  fs::create_directory(dir_.File("folder.sub"));
  const std::string folder = dir_.Path() + "\\";
  EXPECT_EQ(port::ExpandWildcards({"tressling-cli.exe", "append", folder + "*.sub", "--frames", "{1}{?}",
                                   folder + "*.none", folder + "?.txt"}),
            (std::vector<std::string>{"tressling-cli.exe", "append", folder + "a.sub", folder + "b.sub", "--frames",
                                      "{1}{?}", folder + "*.none", folder + "c.txt"}));
}

// The working folders of runs live in the user's temporary folder, each
// removed when its run ends, and swept when a run was ended outright.
TEST(WindowsPort, WorkingFoldersLeaveNothingBehind) {
  const std::string temp = port::TLockedFolder::SystemTemporaryFolder();
  EXPECT_TRUE(fs::is_directory(temp)) << temp;
  std::string path;
  {
    std::unique_ptr<port::TLockedFolder> folder;
    ASSERT_TRUE(port::TLockedFolder::Make(temp, &folder).Ok());
    path = folder->Path();
    WriteFileBytes(path + "\\avatar.bmp", BytesOf("BM"));
    EXPECT_EQ(port::TLockedFolder::RemoveAbandoned(temp), 0) << "a folder in use is never swept";
    EXPECT_TRUE(FileExists(path + "\\avatar.bmp"));
  }
  EXPECT_FALSE(fs::exists(path));
  EXPECT_FALSE(fs::exists(path + ".lock"));
  // A run ended outright leaves its folder without a held lock: swept.
  fs::create_directory(temp + "\\tressling-work-Abc123");
  WriteFileBytes(temp + "\\tressling-work-Abc123\\avatar.bmp", BytesOf("BM"));
  EXPECT_EQ(port::TLockedFolder::RemoveAbandoned(temp), 1);
  EXPECT_FALSE(fs::exists(temp + "\\tressling-work-Abc123"));
}

}  // namespace
