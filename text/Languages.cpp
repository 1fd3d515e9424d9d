#include "text/Languages.h"

std::string_view ChosenLanguage(std::span<const std::string_view> tags) {
  for (const std::string_view tag : tags) {
    const std::string_view language = tag.substr(0, tag.find_first_of("-_.@"));
    for (const std::string_view code : kLanguageCodes) {
      if (language.size() != code.size()) continue;
      bool same = true;
      for (size_t i = 0; i < code.size(); ++i) {
        const char c = language[i] >= 'A' && language[i] <= 'Z' ? static_cast<char>(language[i] - 'A' + 'a') : language[i];
        same &= c == code[i];
      }
      if (same) return code;
    }
  }
  return kLanguageCodes.front();
}
