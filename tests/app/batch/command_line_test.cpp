/*
 * Checks how the words of a command line are told apart as switches and files, and what is then
 * read from them. SplitCommandLine comes first; the finders and collectors work on its result, so
 * most tests pass their words through Split.
 */
#include "app/batch/command_line.h"

#include <gtest/gtest.h>

namespace {

std::vector<CommandLineArgument> Split(std::vector<std::string> words) { return SplitCommandLine(words); }

// Switch names are upper-cased, and so is a whole -D definition, but the value of -proc keeps its
// case because it is a path. The /tmp case needs that folder to exist where the test runs.
TEST(CommandLine, SwitchesAndFilesAreTold) {
  struct Case {
    std::string word;
    bool isSwitch;
    std::string text;
  };
  const Case cases[] = {
      {"-run", true, "RUN"},
      {"-RUN", true, "RUN"},
      {"/RuN", true, "RUN"},          // no other slash, no such path
      {"/tmp", false, "/tmp"},        // an existing path is a file
      {"/a/b.zpf", false, "/a/b.zpf"},  // a second slash: a path
      {"Sub/Prog.zpf", false, "Sub/Prog.zpf"},  // paths keep their case
      {"-dx=abc", true, "DX=ABC"},
      {"-proc=My Lib/Start.src", true, "PROC=My Lib/Start.src"},
      {"-", false, "-"},
  };
  for (const Case& c : cases) {
    const auto args = Split({c.word});
    ASSERT_EQ(args.size(), 1u) << c.word;
    EXPECT_EQ(args[0].isSwitch, c.isSwitch) << c.word;
    EXPECT_EQ(args[0].text, c.text) << c.word;
  }
}

TEST(CommandLine, OnlyTheExactRunSwitchSelectsBatchMode) {
  EXPECT_TRUE(FindRunSwitch(Split({"a.zpf", "-run"})));
  EXPECT_TRUE(FindRunSwitch(Split({"/RUN", "a.zpf"})));
  EXPECT_FALSE(FindRunSwitch(Split({"-RUNNER", "a.zpf"})));
  EXPECT_FALSE(FindRunSwitch(Split({"RUN"})));  // a file named RUN
  EXPECT_FALSE(FindRunSwitch(Split({})));
}

// A minimised start is a batch run too.
TEST(CommandLine, OnlyTheExactMinimizedSwitchMeansAMinimisedStart) {
  EXPECT_TRUE(FindMinimizedSwitch(Split({"a.zpf", "-minimized"})));
  EXPECT_TRUE(FindMinimizedSwitch(Split({"/MINIMIZED", "a.zpf"})));
  EXPECT_FALSE(FindMinimizedSwitch(Split({"-MINIMIZEDX", "a.zpf"})));
  EXPECT_FALSE(FindMinimizedSwitch(Split({"-RUN", "a.zpf"})));
  // This call takes the words as typed, not split, and an empty answer means that no unknown
  // switch was found.
  EXPECT_EQ(FindUnknownSwitch({"-Minimized", "a.zpf"}), "");
}

TEST(CommandLine, TheFirstProcSwitchNamesTheStartUpFile) {
  std::string file;
  // -PROCX=a begins like the switch but has no equals sign straight after PROC, so it does not
  // count.
  EXPECT_FALSE(ReadProcSwitch(Split({"-RUN", "-PROCX=a"}), file));
  ASSERT_TRUE(ReadProcSwitch(Split({"-proc=\"My Lib/Start.src\"", "-PROC=other"}), file));
  EXPECT_EQ(file, "My Lib/Start.src");
}

// -XYZ lands in neither list. 1X=3 is collected although no variable can have that name; it is
// dropped later, when the definitions are applied.
TEST(CommandLine, DefinitionsAndFilesKeepTheirOrder) {
  const auto args = Split({"-DN=5", "a.zpf", "-RUN", "-Dflag", "\"sub/b.prg\"", "-XYZ", "-D1X=3"});
  EXPECT_EQ(CollectCommandLineDefinitions(args), (std::vector<std::string>{"N=5", "FLAG", "1X=3"}));
  EXPECT_EQ(CommandLineFiles(args), (std::vector<std::string>{"a.zpf", "sub/b.prg"}));
}

// Here the limit covers the whole definition, so beside S= there is room for 253 of the 300
// letters.
TEST(CommandLine, ADefinitionKeepsAtMost255Characters) {
  const auto definitions = CollectCommandLineDefinitions(Split({"-DS=" + std::string(300, 'q')}));
  ASSERT_EQ(definitions.size(), 1u);
  EXPECT_EQ(definitions[0].size(), 255u);
}

}  // namespace
