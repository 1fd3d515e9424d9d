#include "cli/Printable.h"

namespace {

enum class TBackslash { kEscapedBeforeX, kAsItIs };

std::string Escaped(std::string_view text, TBackslash backslash) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  auto escape = [&](unsigned char c) {
    out += "\\x";
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  };
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      // A backslash is shown as it is (Windows names are full of them),
      // unless it would read as the start of one of these escapes.
      const bool looks_escaped =
          backslash == TBackslash::kEscapedBeforeX && c == '\\' && i + 1 < text.size() && text[i + 1] == 'x';
      if (c < 0x20 || c == 0x7F || looks_escaped) {
        escape(c);
      } else {
        out += static_cast<char>(c);
      }
      ++i;
      continue;
    }
    const size_t length = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    bool valid = length > 0 && i + length <= text.size();
    for (size_t k = 1; valid && k < length; ++k) valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    // U+0080 to U+009F are C1 controls: two bytes, C2 80 to C2 9F.
    if (valid && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) valid = false;
    if (!valid) {
      escape(c);
      ++i;
      continue;
    }
    out.append(text.substr(i, length));
    i += length;
  }
  return out;
}

}  // namespace

std::string Printable(std::string_view text) { return Escaped(text, TBackslash::kEscapedBeforeX); }

std::string PrintablePath(std::string_view path) { return Escaped(path, TBackslash::kAsItIs); }
