// tressling-cli as a separate process: fed through a pipe, run by a user
// without root's powers, and ended by a signal halfway through a rewrite.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>

#include <QImage>

#include "cli/CliRunner.h"
#include "platform/Bitmap.h"
#include "platform/BuiltinAvatar.h"
#include "platform/MemoryStream.h"
#include "platform/WorkingDirectory.h"
#include "port/LockedFolder.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

struct Spawned {
  pid_t pid = -1;
  std::string out_path, err_path;
};

struct Finished {
  int exit_code = -1;  // -1 when ended by a signal
  int signal = 0;
  std::string out, err;
};

struct SpawnOptions {
  std::string directory;       // where the tool runs
  std::string temporary;       // its TMPDIR
  std::optional<std::string> input;  // fed to standard input, then closed
  bool unprivileged = false;   // as root, run as the user nobody
  std::string program = TRESSLING_CLI_PATH;
};

// Starts the real tool; its output goes to files in a folder of the test's.
Spawned Start(const std::vector<std::string>& args, const SpawnOptions& options, const ScratchDir& logs) {
  Spawned spawned{-1, logs.File("out"), logs.File("err")};
  const int out = ::open(spawned.out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int err = ::open(spawned.err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  int input[2];
  if (out < 0 || err < 0 || ::pipe2(input, O_CLOEXEC) != 0) throw std::runtime_error("cannot set up the child");
  std::vector<const char*> argv = {options.program.c_str()};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  argv.push_back(nullptr);
  spawned.pid = ::fork();
  if (spawned.pid == 0) {
    ::dup2(input[0], STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    ::setenv("TMPDIR", options.temporary.c_str(), 1);
    if (::chdir(options.directory.c_str()) != 0) ::_exit(126);
    if (options.unprivileged && ::geteuid() == 0) {
      if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(126);
    }
    ::execv(argv[0], const_cast<char* const*>(argv.data()));
    const std::string failed = std::string("cannot run ") + argv[0] + ": " + std::strerror(errno) + "\n";
    if (::write(STDERR_FILENO, failed.data(), failed.size()) < 0) ::_exit(127);
    ::_exit(127);
  }
  ::close(input[0]);
  ::close(out);
  ::close(err);
  if (options.input) {
    const std::string& text = *options.input;
    for (size_t at = 0; at < text.size();) {
      const ssize_t put = ::write(input[1], text.data() + at, text.size() - at);
      if (put <= 0) break;
      at += static_cast<size_t>(put);
    }
  }
  ::close(input[1]);
  return spawned;
}

Finished Wait(const Spawned& spawned) {
  int status = 0;
  ::waitpid(spawned.pid, &status, 0);
  Finished finished;
  if (WIFEXITED(status)) finished.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) finished.signal = WTERMSIG(status);
  const Bytes out = ReadFileBytes(spawned.out_path), err = ReadFileBytes(spawned.err_path);
  finished.out.assign(out.begin(), out.end());
  finished.err.assign(err.begin(), err.end());
  return finished;
}

Bytes AvatarBmp() {
  TMemoryStream stream;
  BuiltinAvatar().SaveToStream(stream);
  return Bytes(stream.Memory(), stream.Memory() + stream.GetSize());
}

// Whether the user nobody can run the program at path: every folder above
// it must let them through, which a private home folder does not.
bool NobodyCanRun(const std::string& path) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
    ::_exit(::access(path.c_str(), X_OK) == 0 ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Whether the descriptors of a running process include a file being
// written in folder: the tool's unnamed file, or its hidden one.
bool WritesIn(pid_t pid, const std::string& folder) {
  std::error_code error;
  for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    const std::string target = fs::read_symlink(fd.path(), error).string();
    if (target.starts_with(folder + "/#") || target.starts_with(folder + "/.big.txt.tressling-")) return true;
  }
  return false;
}

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Open to everyone, so that a child without root's powers can work here.
    fs::permissions(dir_.Path(), fs::perms::all);
    fs::create_directory(temporary_);
    fs::permissions(temporary_, fs::perms::all);
  }
  SpawnOptions Options() const { return {dir_.Path(), temporary_, std::nullopt, false, TRESSLING_CLI_PATH}; }
  Finished Run(const std::vector<std::string>& args, SpawnOptions options) {
    return Wait(Start(args, options, logs_));
  }

  ScratchDir dir_, logs_;
  const std::string temporary_ = dir_.File("tmp");
};

TEST_F(ProcessTest, DecodeReadsAPipeToItsEnd) {
  WriteFileBytes(dir_.File("film.txt"), BytesOf("{1}{2}a\n"));
  ASSERT_EQ(RunTool({"append", dir_.File("film.txt")}).status, 0);
  const Bytes film = ReadFileBytes(dir_.File("film.txt"));
  for (const char* input : {"-", "/dev/stdin"}) {
    SCOPED_TRACE(input);
    const std::string out = std::string(input == std::string("-") ? "dash" : "stdin") + ".bmp";
    SpawnOptions options = Options();
    options.input = std::string(film.begin(), film.end());
    const Finished finished = Run({"decode", input, "-o", out}, options);
    EXPECT_EQ(finished.exit_code, 0) << finished.err;
    EXPECT_EQ(ReadFileBytes(dir_.File(out)), AvatarBmp());
  }
}

// The check that writing in place would make: a user cannot have append
// replace a file they could not write, even in a folder they can write.
TEST_F(ProcessTest, AppendKeepsTheRightsOfFilesAndTheirOwners) {
  const bool root = ::geteuid() == 0;
  const Bytes film = BytesOf("{1}{2}a\n");
  WriteFileBytes(dir_.File("mine.txt"), film);
  fs::permissions(dir_.File("mine.txt"), fs::perms(0444));
  if (root) {
    ASSERT_EQ(::chown(dir_.File("mine.txt").c_str(), kNobody, kNobody), 0);
  }
  WriteFileBytes(dir_.File("theirs.txt"), film);
  fs::permissions(dir_.File("theirs.txt"), fs::perms(0644));

  // A copy of the tool where the user nobody can reach it: the build may
  // lie in a folder only root may enter.
  ScratchDir bin;
  fs::permissions(bin.Path(), fs::perms(0755));
  const std::string program = bin.File("tressling-cli");
  fs::copy_file(TRESSLING_CLI_PATH, program);
  fs::permissions(program, fs::perms(0755));
  if (root && !NobodyCanRun(program)) {
    GTEST_SKIP() << "the user nobody cannot reach " << program
                 << " (the temporary folder is private), so the rights of another user are not tried";
  }
  std::vector<std::string> refused = {"mine.txt"};
  if (root) {
    refused.push_back("theirs.txt");  // root's file, in a folder everyone may write
  } else {
    std::printf("another user's file is not tried: the test does not run as root\n");
  }
  for (const std::string& name : refused) {
    SCOPED_TRACE(name);
    SpawnOptions options = Options();
    options.unprivileged = true;
    options.program = program;
    const Finished finished = Run({"append", name, "--backup"}, options);
    EXPECT_EQ(finished.exit_code, 1);
    EXPECT_EQ(finished.err, "tressling-cli: " + name + ": Cannot write file \"" + dir_.File(name) +
                                "\". Permission denied\n");
    EXPECT_EQ(ReadFileBytes(dir_.File(name)), film);
    EXPECT_FALSE(FileExists(dir_.File(name + "~"))) << "no backup of a file left alone";
  }
  struct stat theirs {};
  ASSERT_EQ(::stat(dir_.File("theirs.txt").c_str(), &theirs), 0);
  EXPECT_EQ(theirs.st_uid, ::geteuid());

  if (root) {  // root keeps root's powers over a read-only file
    const Finished finished = Run({"append", "mine.txt"}, Options());
    EXPECT_EQ(finished.exit_code, 0) << finished.err;
    struct stat mine {};
    ASSERT_EQ(::stat(dir_.File("mine.txt").c_str(), &mine), 0);
    EXPECT_EQ(mine.st_uid, kNobody) << "the owner is kept";
    EXPECT_EQ(mine.st_mode & 07777, 0444u);
  }
}

// Ended halfway through rewriting a large file, the tool leaves the file as
// it was and no temporary file beside it. A signal it can handle leaves no
// working folder either; after SIGKILL, which it cannot, the next run
// removes the folder the killed one left.
TEST_F(ProcessTest, ASignalMidRewriteLeavesNothingBehind) {
  // A long film: a megabyte of lines, over and over.
  std::string lines;
  for (int i = 0; lines.size() < (1u << 20); ++i) {
    lines += "{" + std::to_string(i) + "}{" + std::to_string(i + 1) + "}A subtitle line of a long film|\n";
  }
  std::string film;
  film.reserve(96 * lines.size());
  for (int i = 0; i < 96; ++i) film += lines;
  const std::string path = dir_.File("big.txt");
  WriteFileBytes(path, BytesOf(film));
  for (const int signal_number : {SIGTERM, SIGINT, SIGHUP, SIGKILL}) {
    SCOPED_TRACE(signal_number);
    const Spawned spawned = Start({"append", "big.txt"}, Options(), logs_);
    // Wait for the file being written: the rewrite has begun.
    bool writing = false;
    for (int tries = 0; tries < 60000 && !writing; ++tries) {
      writing = WritesIn(spawned.pid, dir_.Path());
      if (!writing) std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    ASSERT_TRUE(writing) << "the rewrite never began";
    ::kill(spawned.pid, signal_number);
    const Finished finished = Wait(spawned);
    EXPECT_EQ(finished.signal, signal_number) << "it ended by the signal, not by finishing: " << finished.err;
    if (signal_number == SIGINT) {
      EXPECT_NE(finished.err.find("tressling-cli: stopped (Ctrl-C): a file being written is left as it was\n"),
                std::string::npos) << finished.err;
    }
    EXPECT_EQ(Names(dir_.Path()), (std::vector<std::string>{"big.txt", "tmp"}));
    EXPECT_EQ(fs::file_size(path), film.size());
    if (signal_number == SIGKILL) {
      ASSERT_EQ(Names(temporary_).size(), 1u) << "the killed run's working folder";
      EXPECT_TRUE(Names(temporary_).front().starts_with("tressling-work-"));
      const Finished next = Run({"encode", "--block", "frame"}, Options());
      EXPECT_EQ(next.exit_code, 0) << next.err;
    }
    EXPECT_TRUE(fs::is_empty(temporary_)) << "the working folder is removed";
  }
  const Bytes after = ReadFileBytes(path);
  EXPECT_TRUE(after.size() == film.size() && std::memcmp(after.data(), film.data(), film.size()) == 0)
      << "the file is as it was";
}

// Runs that start together make their working folders while others sweep
// the abandoned ones: a folder swept in the moment between its making and
// its locking is made again, never a failure.
TEST_F(ProcessTest, WorkingFoldersAreMadeWhileOthersSweep) {
  std::atomic<bool> done = false;
  std::thread sweeper([&] {
    while (!done) port::TLockedFolder::RemoveAbandoned(temporary_);
  });
  int failed = 0;
  for (int i = 0; i < 3000; ++i) {
    std::unique_ptr<port::TLockedFolder> folder;
    failed += port::TLockedFolder::Make(temporary_, &folder).Ok() ? 0 : 1;
  }
  done = true;
  sweeper.join();
  EXPECT_EQ(failed, 0);
  EXPECT_TRUE(fs::is_empty(temporary_));
}

// What a run ended outright left beside a film while its new version had a
// name is removed by the next run that writes the film; the new version of
// a run at work (which holds a lock on it), other films' and other names
// stay.
TEST_F(ProcessTest, NewVersionsThatKilledRunsLeftAreSwept) {
  WriteFileBytes(dir_.File("film.txt"), BytesOf("{1}{2}a\n"));
  // The film's, and its backup's (a run with --backup killed while it wrote
  // the backup), swept by a run without one.
  for (const char* name : {".film.txt.tressling-Abc123", ".film.txt.tressling-Held12", ".film.txt.tressling-Longer7",
                           ".other.txt.tressling-Abc123", ".film.txt~.tressling-Xyz789"}) {
    WriteFileBytes(dir_.File(name), BytesOf("left"));
  }
  const int held = ::open(dir_.File(".film.txt.tressling-Held12").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  const Finished appended = Run({"append", "film.txt"}, Options());
  ::close(held);
  EXPECT_EQ(appended.exit_code, 0) << appended.err;
  EXPECT_EQ(Names(dir_.Path()), (std::vector<std::string>{".film.txt.tressling-Held12", ".film.txt.tressling-Longer7",
                                                          ".other.txt.tressling-Abc123", "film.txt", "tmp"}));
}

// The tool on the PATH loads no Qt for what needs no pictures, and hands the
// rest to its full build, which answers as the tool always has.
TEST_F(ProcessTest, OnlyCommandsWithPicturesLoadQt) {
  SpawnOptions options = Options();
  ASSERT_EQ(::setenv("LD_TRACE_LOADED_OBJECTS", "1", 1), 0);  // the loader lists the libraries and stops
  const Finished listed = Run({"encode"}, options);
  ::unsetenv("LD_TRACE_LOADED_OBJECTS");
  EXPECT_NE(listed.out.find("libz.so"), std::string::npos) << listed.out;
  EXPECT_EQ(listed.out.find("libQt"), std::string::npos) << listed.out;

  QImage logo(64, 32, QImage::Format_ARGB32);
  logo.fill(Qt::transparent);
  for (int x = 8; x < 40; ++x) logo.setPixel(x, 16, qRgb(200, 30, 30));
  ASSERT_TRUE(logo.save(QString::fromStdString(dir_.File("logo.png"))));
  const struct {
    std::vector<std::string> args;
  } rows[] = {
      {{"encode", "--block", "frame"}},
      {{"encode", "logo.png", "--prepare", "--height", "20"}},
      {{"encode", "logo.png"}},
      {{"prepare", "logo.png", "-o", "out.bmp", "--force"}},
      {{"append", "film.srt", "--dry-run"}},
      {{"decode", "film.srt"}},
      {{"--help"}},
      {{"encode", "--bogus"}},
  };
  WriteFileBytes(dir_.File("film.srt"), BytesOf("{1}{2}a\n"));
  for (const auto& row : rows) {
    std::string shown;
    for (const std::string& arg : row.args) shown += arg + " ";
    SCOPED_TRACE(shown);
    const Finished process = Run(row.args, Options());
    std::vector<std::string> in_process = row.args;
    for (std::string& arg : in_process) {
      if (arg.find('.') != std::string::npos) arg = dir_.File(arg);
    }
    const CliResult reference = RunTool(in_process);
    EXPECT_EQ(process.exit_code, reference.status) << process.err;
    EXPECT_EQ(process.out, reference.out);
  }
}

// The next run removes only what runs now gone left behind: its own folders,
// unlocked; never a folder in use, another name, or a link.
TEST_F(ProcessTest, TheNextRunRemovesOnlyAbandonedWorkingFolders) {
  fs::create_directory(temporary_ + "/tressling-work-abc123");
  WriteFileBytes(temporary_ + "/tressling-work-abc123/avatar.bmp", AvatarBmp());
  fs::create_directory(temporary_ + "/tressling-work-toolong1");
  fs::create_directory(temporary_ + "/tressling-abc123");
  fs::create_directory(temporary_ + "/elsewhere");
  fs::create_directory_symlink("elsewhere", temporary_ + "/tressling-work-link12");
  const TWorkingDirectory in_use(temporary_);
  const Finished run = Run({"encode", "--block", "frame"}, Options());
  EXPECT_EQ(run.exit_code, 0) << run.err;
  std::vector<std::string> kept = {"elsewhere", "tressling-abc123", "tressling-work-link12", "tressling-work-toolong1",
                                   fs::path(in_use.Path()).filename().string()};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(Names(temporary_), kept);
}

}  // namespace

namespace {

// The lines of text without those that name our style.
std::string WithoutOurs(const std::string& text) {
  std::string kept;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string line = text.substr(start, end - start);
    if (line.find("Tressling Avatar") == std::string::npos) kept += line + "\n";
    start = end + 1;
  }
  return kept;
}

// Two real readers of ASS scripts, ffmpeg and aeidon (the library of a
// subtitle editor), find the film's own styles and events unchanged after
// the overlay is appended.
TEST_F(ProcessTest, OtherReadersSeeTheFilmsOwnEventsUnchanged) {
  const char* const kFfmpeg = "/usr/bin/ffmpeg";
  const char* const kPython = "/usr/bin/python3";
  if (::access(kFfmpeg, X_OK) != 0 || ::access(kPython, X_OK) != 0) GTEST_SKIP() << "ffmpeg or python3 is missing";
  const std::string film =
      "\xEF\xBB\xBF[Script Info]\r\nScriptType: v4.00+\r\nPlayResX: 1920\r\nPlayResY: 1080\r\n\r\n[V4+ Styles]\r\n"
      "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, "
      "Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, "
      "MarginR, MarginV, Encoding\r\n"
      "Style: Default,Arial,64,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,3,1,2,90,90,50,1\r\n"
      "\r\n[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
      "Dialogue: 0,0:00:01.00,0:00:03.50,Default,Anna,0,0,0,,Hello, {\\i1}world{\\i0}!\\NSecond line\r\n"
      "Comment: 0,0:00:02.00,0:00:03.00,Default,,0,0,0,,a note\r\n"
      "Dialogue: 1,0:00:04.00,0:01:05.25,Default,,10,20,30,Banner;5,{\\pos(960,100)}Sign\r\n";
  WriteFileBytes(dir_.File("film.ass"), BytesOf(film));
  WriteFileBytes(dir_.File("with.ass"), BytesOf(film));
  ASSERT_EQ(RunTool({"append", dir_.File("with.ass"), "--position", "left-and-right"}).status, 0);

  SpawnOptions ffmpeg = Options();
  ffmpeg.program = kFfmpeg;
  SpawnOptions python = Options();
  python.program = kPython;
  const char* const kAeidon =
      "import aeidon, sys\n"
      "project = aeidon.Project()\n"
      "project.open_main(sys.argv[1], 'utf_8')\n"
      "for s in project.subtitles:\n"
      "    print(s.start_time, s.end_time, s.ssa.layer, s.ssa.style, s.ssa.name, s.ssa.margin_l, s.ssa.margin_r,\n"
      "          s.ssa.margin_v, s.ssa.effect, repr(s.main_text))\n";
  std::string read[2][2];
  for (const int i : {0, 1}) {
    const std::string file = dir_.File(i == 0 ? "film.ass" : "with.ass");
    const Finished by_ffmpeg = Run({"-v", "error", "-i", file, "-f", "ass", "-"}, ffmpeg);
    ASSERT_EQ(by_ffmpeg.exit_code, 0) << by_ffmpeg.err;
    const Finished by_aeidon = Run({"-c", kAeidon, file}, python);
    if (by_aeidon.err.find("No module named 'aeidon'") != std::string::npos) GTEST_SKIP() << "aeidon is missing";
    ASSERT_EQ(by_aeidon.exit_code, 0) << by_aeidon.err;
    read[i][0] = by_ffmpeg.out;
    read[i][1] = by_aeidon.out;
  }
  for (const int reader : {0, 1}) {
    SCOPED_TRACE(reader == 0 ? "ffmpeg" : "aeidon");
    EXPECT_NE(read[0][reader].find("Sign"), std::string::npos) << read[0][reader];
    EXPECT_NE(read[1][reader].find("Tressling Avatar"), std::string::npos);
    EXPECT_EQ(WithoutOurs(read[1][reader]), read[0][reader]);
  }
}

}  // namespace
