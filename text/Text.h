// The words of a message, in a form any front end can put in its own
// language. A message is a pattern in English, written Said("..."), where
// %1 to %9 stand for the values put in it, in the pattern's order or any
// other; a value is itself a message, or a plain value (a file name, a
// number, the system's words) shown as it is. The command line prints the
// English; the window looks each pattern up among its translations.
//
// Every pattern is a single string literal right after Said(: the build
// gathers them from the sources for the translators (cmake/Texts.cmake).
#pragma once

#include <concepts>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class TText {
 public:
  TText() = default;
  // Plain values.
  TText(std::string value) : value_(std::move(value)) {}
  TText(const char* value) : value_(value) {}
  template <std::integral Number>
    requires(!std::same_as<Number, char> && !std::same_as<Number, bool>)
  TText(Number number) : value_(std::to_string(number)) {}

  bool Empty() const { return pattern_ == nullptr && value_.empty(); }

  // The pattern of a message, or nullptr for a plain value.
  const char* Pattern() const { return pattern_; }
  // A plain value's words; a message's values, for its %1 to %9.
  const std::string& Value() const { return value_; }
  const std::vector<TText>& Values() const { return values_; }

  // The words with each pattern given by translate (UTF-8), the values put
  // in; a pattern translate leaves empty is taken as written.
  using TTranslate = std::function<std::string(const char* pattern)>;
  std::string In(const TTranslate& translate) const;
  std::string English() const { return In(nullptr); }

  template <class... Values>
  friend TText Said(const char* pattern, Values&&... values);

 private:
  const char* pattern_ = nullptr;  // a string literal: patterns live as long as the program
  std::string value_;
  std::vector<TText> values_;
};

// A message: pattern, a string literal, with values for its %1 to %9.
template <class... Values>
TText Said(const char* pattern, Values&&... values) {
  TText text;
  text.pattern_ = pattern;
  text.values_.reserve(sizeof...(values));
  (text.values_.emplace_back(std::forward<Values>(values)), ...);
  return text;
}
