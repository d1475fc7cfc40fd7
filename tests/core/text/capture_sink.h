#pragma once
// A sink that keeps every request it receives, and a fixture that makes it
// the formatter's current sink with an empty line buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/format.h"

class CaptureSink : public OutputSink {
 public:
  bool PutLine(std::string_view text) override {
    // The formatter promises a terminator just after the text.
    terminated = terminated && text.data()[text.size()] == '\0';
    lines.emplace_back(text);
    return accept;
  }
  OutputSink* Target() override { return redirect ? redirect : this; }
  std::string All() const {
    std::string all;
    for (const auto& l : lines) all += l;
    return all;
  }

  std::vector<std::string> lines;
  bool accept = true;
  bool terminated = true;
  OutputSink* redirect = nullptr;
};

class CapturedOutput : public testing::Test {
 protected:
  void SetUp() override {
    SetOutputSink(nullptr);
    FlushOutputLine();  // drop whatever an earlier test left pending
    SetOutputSink(&sink);
  }
  void TearDown() override {
    SetOutputSink(nullptr);
    FlushOutputLine();
  }
  CaptureSink sink;
};
