#include "port/windows/ConsoleStream.h"

#include <algorithm>
#include <iostream>
#include <streambuf>
#include <string>

namespace port {

namespace {

// Holds what is written until a line is whole (or much is waiting), then
// hands the console the lines as UTF-16 in one call: a console given
// UTF-8 a byte at a time shows nothing but replacement characters, and one
// call a line is what keeps printing the blocks fast.
class TConsoleBuffer : public std::streambuf {
 public:
  explicit TConsoleBuffer(HANDLE console) : console_(console) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    pending_.push_back(traits_type::to_char_type(c));
    if (c == '\n' && pending_.size() >= kEnough) Write(false);
    return c;
  }
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    pending_.append(bytes, static_cast<size_t>(count));
    if (pending_.size() >= kEnough) Write(false);
    return count;
  }
  int sync() override {
    Write(true);
    return 0;
  }

 private:
  static constexpr size_t kEnough = 64 * 1024;

  // Writes the whole lines waiting, or with all everything but a character
  // not yet complete.
  void Write(bool all) {
    size_t end = all ? pending_.size() : pending_.rfind('\n') + 1;
    if (end == 0 && pending_.size() >= 4 * kEnough) end = pending_.size();  // one line of great length
    // Never within a character: back over continuation bytes to its start.
    if (end == pending_.size()) {
      size_t start = end;
      while (start > 0 && (static_cast<unsigned char>(pending_[start - 1]) & 0xC0) == 0x80) --start;
      if (start > 0) {
        const unsigned char lead = static_cast<unsigned char>(pending_[start - 1]);
        const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (end - (start - 1) < length) end = start - 1;
      }
    }
    if (end == 0) return;
    const int wide_length = ::MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(end), nullptr, 0);
    wide_.resize(static_cast<size_t>(wide_length));
    ::MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(end), wide_.data(), wide_length);
    // All in one call, which is fastest; the consoles of older systems take
    // at most 64 KB a call, and get pieces of that when they refuse more.
    constexpr size_t kOlderConsoles = 32 * 1024;
    size_t piece = wide_.size();
    for (size_t at = 0; at < wide_.size();) {
      size_t count = std::min(piece, wide_.size() - at);
      if (count < wide_.size() - at && IS_HIGH_SURROGATE(wide_[at + count - 1])) --count;
      DWORD written = 0;
      if (!::WriteConsoleW(console_, wide_.data() + at, static_cast<DWORD>(count), &written, nullptr) || written == 0) {
        if (piece <= kOlderConsoles) break;
        piece = kOlderConsoles;
        continue;
      }
      at += written;
    }
    pending_.erase(0, end);
  }

  HANDLE console_;
  std::string pending_;
  std::wstring wide_;
};

// The buffer of a stream that goes to a console, for the rest of the run:
// the streams are flushed at exit, after every object of ours is gone.
void InstallOn(std::ostream& stream, DWORD which) {
  const HANDLE handle = ::GetStdHandle(which);
  DWORD mode = 0;
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr || !::GetConsoleMode(handle, &mode)) return;
  stream.rdbuf(new TConsoleBuffer(handle));
}

}  // namespace

void UseConsoleText() {
  InstallOn(std::cout, STD_OUTPUT_HANDLE);
  InstallOn(std::cerr, STD_ERROR_HANDLE);  // std::cerr flushes each write, as ever
}

}  // namespace port
