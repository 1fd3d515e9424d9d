/*
 * Reduces language tags to bare codes and matches them against kLanguageCodes, the environment's
 * value first being split into such tags.
 */
#include "text/Languages.h"

#include <algorithm>
#include <vector>

std::string_view ChosenLanguage(std::span<const std::string_view> tags) {
  for (const std::string_view tag : tags) {
    const std::string_view language = tag.substr(0, tag.find_first_of("-_.@"));
    for (const std::string_view code : kLanguageCodes) {
      // Equal sizes keep language[i] in range below.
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

std::string_view LanguageOfEnvironment(const std::function<const char*(const char*)>& environment) {
  for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = environment(variable);
    if (value == nullptr || *value == '\0') continue;
    std::vector<std::string_view> tags;
    const std::string_view names(value);
    // With no ':' left, end is the size and at passes it, ending the loop: "pl:en" steps 0, 3, 6.
    for (size_t at = 0; at <= names.size();) {
      const size_t end = std::min(names.find(':', at), names.size());
      tags.push_back(names.substr(at, end - at));
      at = end + 1;
    }
    // Later variables are not consulted even when nothing matches: LANGUAGE "de" with LANG "en_GB"
    // gives "pl".
    return ChosenLanguage(tags);
  }
  return kLanguageCodes.front();
}
