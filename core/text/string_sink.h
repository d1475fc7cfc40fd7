#pragma once
// Output collected in memory: the lines a writer puts, joined as they
// came (a copy to the clipboard builds its text here).
#include <string>
#include <string_view>

#include "core/text/output_sink.h"

class StringSink : public OutputSink {
 public:
  bool PutLine(std::string_view text) override {
    text_ += text;
    return true;
  }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};
