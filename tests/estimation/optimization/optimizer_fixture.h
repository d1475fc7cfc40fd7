/*
 * Gives each test default settings, a temporary-memory level and a sink that gathers output, and
 * on teardown puts the saved settings back and pops the memory to that level.
 */
#pragma once
// A temporary-memory level and a captured output for the optimiser tests.
#include <gtest/gtest.h>

#include <string>

#include "core/memory/ememory.h"
#include "core/text/format.h"
#include "core/text/output_sink.h"
#include "estimation/optimization/nlpar_settings.h"

class CapturedLines : public OutputSink {
 public:
  bool PutLine(std::string_view text) override {
    // Lines are joined with no separator, so a search can match across two of them.
    text_ += text;
    return true;
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

class OptimizerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    level_ = MemPushTemp();
    saved_ = nlparSettings;
    nlparSettings = NLPARSettings{};
    SetOutputSink(&out_);
  }
  void TearDown() override {
    SetOutputSink(nullptr);
    nlparSettings = saved_;
    MemPopTempTo(level_);
  }
  std::string Output() const { return out_.text(); }

 private:
  int level_ = 0;
  NLPARSettings saved_;
  CapturedLines out_;
};
