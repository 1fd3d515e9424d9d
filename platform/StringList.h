// An ordered list of strings.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

// Keeps strings in the order they were added, duplicates and empty ones included.
class TStringList {
 public:
  TStringList() = default;
  TStringList(std::initializer_list<std::string> strings) : strings_(strings) {}

  void Add(std::string s) { strings_.push_back(std::move(s)); }
  void Clear() { strings_.clear(); }
  int Count() const { return static_cast<int>(strings_.size()); }
  // A negative index converts to a huge size_t, so at() throws std::out_of_range for it as for one
  // past the end.
  const std::string& operator[](int index) const { return strings_.at(static_cast<size_t>(index)); }

  auto begin() const { return strings_.begin(); }
  auto end() const { return strings_.end(); }

 private:
  std::vector<std::string> strings_;
};
