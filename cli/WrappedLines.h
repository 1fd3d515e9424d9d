// Messages as a terminal or console shows them: wrapped to its width
// between words, as the help is, rather than broken wherever the line
// reaches the edge.
#pragma once

#include <optional>
#include <ostream>
#include <streambuf>
#include <string>

// A stream that writes each whole line to out wrapped to columns (see
// WrapHelp); with no columns (out is a file or a pipe), as it is. What is
// flushed before its line ends (a progress line redrawn in place) goes out
// as it is.
class TWrappedLines : public std::ostream {
 public:
  TWrappedLines(std::ostream& out, std::optional<int> columns);
  ~TWrappedLines() override;
  TWrappedLines(const TWrappedLines&) = delete;
  TWrappedLines& operator=(const TWrappedLines&) = delete;

 private:
  class TBuffer : public std::streambuf {
   public:
    TBuffer(std::ostream& out, std::optional<int> columns) : out_(out), columns_(columns) {}
    // Writes what is held as it is.
    void Release();

   protected:
    int_type overflow(int_type c) override;
    int sync() override;

   private:
    std::ostream& out_;
    std::optional<int> columns_;
    std::string line_;
  };
  TBuffer buffer_;
};
