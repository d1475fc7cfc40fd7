#pragma once
// Output collected in memory: the lines a writer puts, joined as they
// came (a copy to the clipboard builds its text here).
#include <string>
#include <string_view>
#include <utility>

#include "core/text/output_sink.h"

class StringSink : public OutputSink {
 public:
  bool PutLine(std::string_view text) override {
    text_ += text;
    return true;
  }
  void Reserve(std::size_t bytes) { text_.reserve(bytes); }
  const std::string& Text() const { return text_; }
  // The text, handed over; the sink is left empty.
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};
