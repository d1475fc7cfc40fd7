// The layout of generated instruction and comment lines, written into a
// string sink.
#include "wizards/framework/wizard_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/framework/string_array.h"
#include "wizards/framework/paste_and_execute.h"

namespace {

StringArray Strings(const std::vector<std::string>& items) {
  StringArray a;
  for (const std::string& s : items) a.Add(s.c_str());
  return a;
}

class WizardTextTest : public testing::Test {
 protected:
  void SetUp() override { SharedWizardTextLayout() = {3, 80}; }
  void TearDown() override { SharedWizardTextLayout() = {}; }
  std::string Instruction(const char* name, const std::vector<std::string>* options,
                          const std::vector<std::string>* parameters, int level = 0) {
    StringWizardSink sink;
    WizardText text(&sink);
    StringArray o = options ? Strings(*options) : StringArray();
    StringArray p = parameters ? Strings(*parameters) : StringArray();
    text.WriteInstructionLine(name, options ? &o : nullptr, parameters ? &p : nullptr, level);
    return sink.text;
  }
  std::string Comment(const char* in, int level = 0) {
    StringWizardSink sink;
    WizardText(&sink).WriteTextLine(in, level);
    return sink.text;
  }
};

TEST_F(WizardTextTest, OptionsJoinWithCommasAndTheDefaultRangeSlashIsDroppedOnlyLastOrBeforeEquals) {
  struct Case {
    const char* name;
    std::vector<std::string> options, parameters;
    const char* expected;
  };
  const Case cases[] = {
      {"BOXJENK", {"DIFFS=1", "AR=2", "MAXL"}, {"LOGY", "/"}, "BOXJENK(DIFFS=1,AR=2,MAXL) LOGY\n"},
      {"SET", {}, {"D", "/", "=", "T"}, "SET D = T\n"},
      {"PRINT", {}, {"Y", "/", "RES"}, "PRINT Y / RES\n"},
      {"STATS", {}, {"/"}, "STATS\n"},
      // An empty parameter adds nothing: the next follows after one blank.
      {"PRINT", {}, {"A", "", "B"}, "PRINT A B\n"},
      {"#", {}, {"CONSTANT", "X{1}"}, "# CONSTANT X{1}\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Instruction(c.name, &c.options, &c.parameters), c.expected) << c.expected;
  EXPECT_EQ(Instruction("TABLE", nullptr, nullptr), "TABLE\n");
}

TEST_F(WizardTextTest, LongLinesContinueBetweenItemsWithADollarAndOneBlank) {
  // Fifteen options of nine characters: the eleventh would start past 100.
  std::vector<std::string> options;
  for (int i = 0; i < 15; ++i) options.push_back("OPTION=" + std::to_string(10 + i));
  const std::string text = Instruction("N", &options, nullptr);
  const std::size_t eol = text.find('\n');
  const std::string first = text.substr(0, eol);
  EXPECT_EQ(first.rfind("N(OPTION=10,", 0), 0u);
  EXPECT_EQ(first.substr(first.size() - 2), ",$");
  int commas = 0;
  for (char c : first) commas += c == ',';
  EXPECT_EQ(commas, 10);  // ten options on line 1
  EXPECT_EQ(text.substr(eol + 1), " OPTION=20,OPTION=21,OPTION=22,OPTION=23,OPTION=24)\n");

  // Parameters break after a blank; an item longer than a line is whole.
  const std::string longItem(300, 'X');
  std::vector<std::string> parameters = {"A", longItem, "B"};
  EXPECT_EQ(Instruction("PRINT", nullptr, &parameters), "PRINT A " + longItem + " $\n B\n");

  // Indenting applies to the first line only.
  std::vector<std::string> many(30, "SERIES01");
  const std::string indented = Instruction("PRINT", nullptr, &many, 1);
  EXPECT_EQ(indented.rfind("   PRINT SERIES01", 0), 0u);
  EXPECT_NE(indented.find("$\n SERIES01"), std::string::npos);
  EXPECT_EQ(indented.find("\n  "), std::string::npos);
}

TEST_F(WizardTextTest, CommentsFlowIntoOneParagraphCutAtTheLastBlankBeforeTheWidth) {
  EXPECT_EQ(Comment(""), "");
  EXPECT_EQ(Comment("\n"), "* \n");
  EXPECT_EQ(Comment("a\n* b"), "* a b\n");
  EXPECT_EQ(Comment("\tfirst\r\n\n  ** second"), "* first second\n");
  EXPECT_EQ(Comment("x", 2), "      * x\n");
  SharedWizardTextLayout().commentLength = 20;
  // The count starts at 1: a line holds at most 20 characters of text.
  EXPECT_EQ(Comment("aaaa bbbb cccc dddd eeee ffff"), "* aaaa bbbb cccc dddd\n* eeee ffff\n");
  // A word longer than the width stands on its own line.
  EXPECT_EQ(Comment(("ab " + std::string(30, 'w') + " cd").c_str()),
            "* ab\n* " + std::string(30, 'w') + "\n* cd\n");
}

TEST_F(WizardTextTest, CheckDataLinesAndTheInsertionRunOnlyWithPasteAndExecute) {
  StringWizardSink sink;
  WizardText text(&sink);
  text.WriteCheckDataLines();
  EXPECT_EQ(sink.text, "* \n* Check data\n* \nTABLE\n");

  for (int on : {1, 0}) {
    PasteAndExecute() = on;
    StringWizardSink s;
    WizardText t(&s);
    t.EndInsertion();  // no insertion begun: never runs
    t.BeginInsertion();
    t.EndInsertion();
    EXPECT_EQ(s.insertions, 1);
    EXPECT_EQ(s.executed, on);
  }
  PasteAndExecute() = 1;
}

}  // namespace
