// The formatter's line buffer, its flushing to the current sink and the
// state that buffer formatting must leave untouched.
#include <gtest/gtest.h>

#include <string>

#include "core/messages/errors.h"
#include "core/text/format.h"
#include "tests/core/text/capture_sink.h"
#include "tests/support/test_application.h"

namespace {

using FormatOutput = CapturedOutput;

TEST_F(FormatOutput, LinesReachTheSinkWithTrailingBlanksRemoved) {
  struct Case {
    const char* format;
    std::vector<std::string> lines;
  };
  // Blanks are cut before each newline, not just at the end of the call: "a b \nc\n" loses the one
  // after b but keeps the one between a and b. A line of blanks alone still arrives as an empty
  // line.
  const Case cases[] = {
      {"abc\n", {"abc\n"}},
      {"abc   \n", {"abc\n"}},
      {"a b \nc\n", {"a b\n", "c\n"}},
      {"   \n", {"\n"}},
      {"\n\n", {"\n", "\n"}},
  };
  for (const Case& c : cases) {
    sink.lines.clear();
    PrintOutput(c.format);
    EXPECT_EQ(sink.lines, c.lines) << c.format;
  }
  EXPECT_TRUE(sink.terminated);
}

TEST_F(FormatOutput, TextWithoutNewlineWaitsForTheNextFlushKeepingItsBlanks) {
  // No newline has ended this line, so its trailing blanks may still be followed by text and must
  // survive the flush.
  PrintOutput("x = %d  ", 5);
  EXPECT_TRUE(sink.lines.empty());
  FlushOutputLine();
  ASSERT_EQ(sink.lines.size(), 1u);
  EXPECT_EQ(sink.lines[0], "x = 5  ");
  FlushOutputLine();  // an empty buffer sends nothing
  EXPECT_EQ(sink.lines.size(), 1u);
}

TEST_F(FormatOutput, LongLineIsFlushedOncePastTwoHundredFiftySixPending) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += static_cast<char>('a' + i % 26);
  PrintOutput(text.c_str());
  ASSERT_EQ(sink.lines.size(), 1u);
  // The flush comes when the pending text passes 256, that is at the 257th character. The other 43
  // wait for the explicit flush.
  EXPECT_EQ(sink.lines[0].size(), 257u);
  FlushOutputLine();
  ASSERT_EQ(sink.lines.size(), 2u);
  EXPECT_EQ(sink.All(), text);
}

TEST_F(FormatOutput, ConversionsAddUpAcrossThePartialFlush) {
  // 26 calls of ten characters each: one flush past 256, nothing lost.
  std::string expected;
  for (int i = 0; i < 26; ++i) {
    PrintOutput("%9d|", i);
    // The number is right-aligned in nine columns: eight blanks before one digit, seven before
    // two.
    expected += std::string(8 - (i > 9), ' ') + std::to_string(i) + "|";
  }
  PrintOutput("\n");
  expected += "\n";
  // After 25 calls 250 characters are pending. The 26th goes past 256 and causes one flush, and
  // the newline sends what is left.
  EXPECT_EQ(sink.lines.size(), 2u);
  EXPECT_EQ(sink.All(), expected);
}

TEST_F(FormatOutput, ConversionLongerThanTheLineBufferIsWrittenWhole) {
  const std::string big(700, 'Q');
  PrintOutput("ab%s%d\n", big, 7);
  ASSERT_EQ(sink.lines.size(), 3u);
  // The pending "ab" has to leave before the long text, which bypasses the buffer, or the output
  // would be out of order. What follows the conversion is buffered again as usual.
  EXPECT_EQ(sink.lines[0], "ab");
  EXPECT_EQ(sink.lines[1], big);
  EXPECT_EQ(sink.lines[2], "7\n");
}

TEST_F(FormatOutput, EveryPrintYieldsWithForce) {
  TestApplication& app = TheTestApplication();
  // The counters run on through the whole test program, so only differences from here mean
  // anything.
  const int yields = app.yields;
  const int pumps = app.pumps;
  PrintOutput("a");
  PrintToUnit(&sink, "b\n");
  EXPECT_EQ(app.yields - yields, 2);
  EXPECT_EQ(app.pumps - pumps, 2);  // force 1 pumps at once
  char out[8];
  FormatToBuffer(out, sizeof out, "c");
  FormatAppend("d");
  // Formatting into a buffer or appending to the pending line does not yield; the count is still
  // that of the two prints.
  EXPECT_EQ(app.yields - yields, 2);
}

TEST_F(FormatOutput, RefusedLineIsErrorFifteenOhSixAndIsNotSentAgain) {
  sink.accept = false;
  EXPECT_THROW(PrintOutput("lost\n"), InterruptException);
  EXPECT_EQ(LastMessageNumber(), 1506);
  sink.accept = true;
  PrintOutput("next\n");
  EXPECT_EQ(sink.lines.back(), "next\n");
  // The sink records a line even when it refuses it, so the two entries are the refused line and
  // the new one. A third would mean that the refused text had stayed in the buffer and been sent
  // again.
  EXPECT_EQ(sink.lines.size(), 2u);
}

TEST_F(FormatOutput, WithoutSinkLinesAreDropped) {
  SetOutputSink(nullptr);
  PrintOutput("dropped\n");
  // The line is discarded at the time it is printed, not kept until a sink returns, so only the
  // second text arrives.
  SetOutputSink(&sink);
  PrintOutput("kept\n");
  EXPECT_EQ(sink.All(), "kept\n");
}

TEST_F(FormatOutput, PrintToUnitUsesTheTargetForOneCall) {
  CaptureSink other;
  CaptureSink target;
  other.redirect = &target;
  // The text goes to the unit that other redirects to, not to other itself. The former sink is
  // back in place when the call returns, as the next print shows.
  PrintToUnit(&other, "to %s\n", "target");
  PrintOutput("back\n");
  EXPECT_TRUE(other.lines.empty());
  EXPECT_EQ(target.All(), "to target\n");
  EXPECT_EQ(sink.All(), "back\n");
  EXPECT_EQ(CurrentOutputSink(), &sink);
}

TEST_F(FormatOutput, BufferFormattingLeavesThePendingLineAlone) {
  PrintOutput("ab");
  const FormatterState before = SaveFormatterState();
  char out[32];
  // The column fill counts from the newline inside this buffer, giving five blanks, and not from
  // the pending "ab".
  FormatToBuffer(out, sizeof out, "%d\n%5t|", 12);
  EXPECT_STREQ(out, "12\n     |");
  const FormatterState after = SaveFormatterState();
  EXPECT_EQ(after.buffer, before.buffer);
  EXPECT_EQ(after.position, before.position);
  EXPECT_EQ(after.lineStart, before.lineStart);
  EXPECT_EQ(after.bufferMode, 0);
  FormatAppend("%d", 3);
  // The append joined the pending line, making "ab3". The fill to column 10 therefore adds seven
  // blanks, which shows that the line start was kept too.
  PrintOutput("%10t|\n");
  EXPECT_EQ(sink.All(), "ab3       |\n");
}

TEST_F(FormatOutput, FormatAppendKeepsTheOuterArgumentCursor) {
  const FormatArg args[] = {1, 2};
  FormatterState saved = SaveFormatterState();
  saved.arguments = FormatArgs(args);
  // This imitates a call made halfway through an outer format, with one of its two arguments used.
  // The append must read its own 9 and then put back both the outer list and its position.
  saved.cursor = 1;
  RestoreFormatterState(saved);
  FormatAppend("%d", 9);
  EXPECT_EQ(SaveFormatterState().cursor, 1u);
  EXPECT_EQ(SaveFormatterState().arguments.data(), args);
  // The appended text has no newline and would otherwise stay in the buffer.
  FlushOutputLine();
  EXPECT_EQ(sink.All(), "9");
}

// A capture file that refuses a line stops the capture with error 1852;
// the output itself still has the line.
TEST_F(FormatOutput, AFailedCaptureStopsWithError1852) {
  CaptureSink capture;
  capture.accept = false;
  SetCaptureSink(&capture);
  int raised = 0;
  try {
    PrintOutput("copied\n");
  } catch (const InterruptException&) {
    // The number is taken inside the handler; if nothing is thrown, raised stays 0 and the
    // comparison below fails.
    raised = LastMessageNumber();
  }
  // The capture sink is a local object, so it is detached before it goes out of scope.
  SetCaptureSink(nullptr);
  EXPECT_EQ(raised, 1852);
  EXPECT_EQ(capture.lines, std::vector<std::string>{"copied\n"});
  EXPECT_EQ(sink.lines.front(), "copied\n");
}

}  // namespace
