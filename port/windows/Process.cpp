/*
 * Gives the program its arguments, console facts and own file name on Windows, with text passed on
 * as UTF-8. ProgramArguments reads the wide command line and sends it through ExpandWildcards,
 * because the Windows shells leave patterns to the program. The console questions are put to the
 * standard handles themselves, so a redirected stream has no columns and is no terminal.
 */
#include "port/Process.h"

#include <windows.h>
// After windows.h, which it builds on.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>

#include "port/windows/ConsoleStream.h"
#include "port/windows/Unicode.h"

namespace port {

namespace {

// The files a pattern with * or ? names, in name order: none when it names
// no file (a folder is not one).
std::vector<std::string> FilesMatching(const std::string& pattern) {
  // The listing gives bare names, so the folder part is put back: "films\*.avi" keeps "films\",
  // and "C:*.avi" keeps "C:".
  const size_t slash = pattern.find_last_of("\\/:");
  const std::string folder = slash == std::string::npos ? std::string() : pattern.substr(0, slash + 1);
  std::vector<std::string> files;
  WIN32_FIND_DATAW entry{};
  const HANDLE listing = ::FindFirstFileExW(Wide(pattern).c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch,
                                            nullptr, 0);
  if (listing == INVALID_HANDLE_VALUE) return files;
  do {
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) files.push_back(folder + Utf8(entry.cFileName));
  } while (::FindNextFileW(listing, &entry));
  ::FindClose(listing);
  // The order of a listing depends on the file system. This one is by bytes, so "B" comes before
  // "a".
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

std::vector<std::string> ExpandWildcards(std::vector<std::string> arguments) {
  std::vector<std::string> expanded;
  for (size_t i = 0; i < arguments.size(); ++i) {
    std::string& argument = arguments[i];
    // Argument 0 is the program, and one that starts with "-" is an option: "-?" must not turn
    // into a file name.
    const bool pattern = i > 0 && !argument.starts_with("-") && argument.find_first_of("*?") != std::string::npos;
    std::vector<std::string> files = pattern ? FilesMatching(argument) : std::vector<std::string>();
    // A pattern that matches no file stays in the list as it was typed.
    if (files.empty()) {
      expanded.push_back(std::move(argument));
    } else {
      for (std::string& file : files) expanded.push_back(std::move(file));
    }
  }
  return expanded;
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  // The wide command line keeps characters that argv, in the code page, may have lost. The result
  // is one block, freed by a single call once its strings are copied.
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) return {argv, argv + argc};
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(Utf8(wide[i]));
  ::LocalFree(wide);
  return ExpandWildcards(std::move(arguments));
}

namespace {

std::optional<int> ColumnsOf(DWORD stream) {
  CONSOLE_SCREEN_BUFFER_INFO console{};
  if (!::GetConsoleScreenBufferInfo(::GetStdHandle(stream), &console)) return std::nullopt;
  // Both edges are inside the window: Left 0 and Right 119 make 120 columns. The buffer behind it
  // may be wider.
  const int columns = console.srWindow.Right - console.srWindow.Left + 1;
  return columns > 0 ? std::optional<int>(columns) : std::nullopt;
}

}  // namespace

std::optional<int> OutputColumns() { return ColumnsOf(STD_OUTPUT_HANDLE); }

std::optional<int> ErrorColumns() { return ColumnsOf(STD_ERROR_HANDLE); }

bool ErrorIsTerminal() {
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

bool ConsoleIsOwn() {
  // Opened for this program alone, and what it says goes to it: a program
  // whose output a script takes is never kept waiting.
  DWORD processes[2] = {};
  DWORD mode = 0;
  // The count returned may exceed the array's two places, so 1 means that no other process shares
  // the console; 0, a failure, also answers no.
  return ::GetConsoleProcessList(processes, 2) == 1 && ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

void WaitForKey() {
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (input == INVALID_HANDLE_VALUE || !::GetConsoleMode(input, &mode)) return;
  for (;;) {
    INPUT_RECORD record{};
    DWORD read = 0;
    if (!::ReadConsoleInputW(input, &record, 1, &read) || read == 0) return;
    // Mouse, focus and resize events are passed over, and so is the release of a key, such as the
    // Enter that started the program.
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return;
  }
}

bool AsksForHelp(std::string_view argument) {
  for (const std::string_view asked : {"/?", "-?", "/h", "/H", "/help", "/HELP"}) {
    // The whole argument must match, case included: "/HELP" does, "/Help" does not.
    if (argument == asked) return true;
  }
  return false;
}

// In text mode the runtime would write each line feed as two bytes and take Ctrl-Z in the input
// for its end.
void UseBinaryStandardStreams() {
  ::_setmode(::_fileno(stdin), _O_BINARY);
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
  UseConsoleText();
}

std::string ProgramFile() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    // A name that does not fit is cut and its length given as the full buffer size, so only a
    // smaller length is complete. The buffer grows from 260 to 520, 1040 and so on.
    if (length < name.size()) {
      name.resize(length);
      return Utf8(name);
    }
    name.resize(name.size() * 2);
  }
}

// One program does every command on Windows: nothing is handed on.
std::string ReplaceProcess(const std::string&, char**) { return ErrorText(ERROR_NOT_SUPPORTED); }

}  // namespace port
