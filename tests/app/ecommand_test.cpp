// The application object's command line, read one argument at a time.
#include "app/ecommand.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

TEST(ECommand, ReadsPlainArgumentsAndSwitchesInOrder) {
  ECommand command;
  command.ParseCommandLine({"file1", "/RUN", "my file", "-proc=Lib/Start.src"});
  std::string text;
  // Kind 1 is a plain argument, 2 a switch: its leading "/" or "-" is dropped and its name
  // upper-cased, but the value after "=" keeps its case.
  const std::pair<int, std::string> expected[] = {{1, "file1"}, {2, "RUN"}, {1, "my file"}, {2, "PROC=Lib/Start.src"}};
  for (const auto& [kind, value] : expected) {
    EXPECT_EQ(command.NextArgument(text), kind);
    EXPECT_EQ(text, value);
  }
  // 0 marks the end of the list; Rewind then starts over without a new parse.
  EXPECT_EQ(command.NextArgument(text), 0);
  command.Rewind();
  EXPECT_EQ(command.NextArgument(text), 1);
  EXPECT_EQ(text, "file1");
}

TEST(ECommand, KeepsLongArgumentsWhole) {
  ECommand command;
  // Comparing all 600 characters makes any truncation fail.
  const std::string path(600, 'p');
  command.ParseCommandLine({path});
  std::string text;
  EXPECT_EQ(command.NextArgument(text), 1);
  EXPECT_EQ(text, path);
}

}  // namespace
