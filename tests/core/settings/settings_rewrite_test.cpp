// Rewriting the program's section of a settings file: values replaced in
// place, new ones at the end of the section, every other byte kept.
#include "core/settings/settings_rewrite.h"

#include <gtest/gtest.h>

namespace {

// Runs a table of whole files through one call with the same two values, A and B, and compares the
// complete text, line ends included. With [S] given twice, A is replaced in the first section and
// B in the second, and nothing is added.
TEST(SettingsRewrite, ValuesReplaceTheirLinesOrJoinTheSectionsEnd) {
  struct Case {
    const char* what;
    std::string before, after;
  };
  const SettingValues values = {{"A", "1"}, {"B", "two words"}};
  // An added line takes the file's own line end: the crlf file gets B with \r\n, the empty file
  // with \n.
  const Case cases[] = {
      {"empty file", "", "[S]\nA=1\nB=two words\n"},
      {"section missing", "[T]\nA=9\n", "[T]\nA=9\n[S]\nA=1\nB=two words\n"},
      {"no final newline", "[T]\nx=1", "[T]\nx=1\n[S]\nA=1\nB=two words\n"},
      {"in place, then the end before blank lines", "[S]\nB=old\n; note\nC=3\n\n[T]\nA=9\n",
       "[S]\nB=two words\n; note\nC=3\nA=1\n\n[T]\nA=9\n"},
      {"an unchanged value keeps its spacing", "[S]\n A = 1 \r\nB=two words\r\n", "[S]\n A = 1 \r\nB=two words\r\n"},
      {"crlf file", "[S]\r\nA=0\r\n", "[S]\r\nA=1\r\nB=two words\r\n"},
      {"last line without newline", "[S]\nA=0", "[S]\nA=1\nB=two words\n"},
      {"names compare exactly", "[S]\na=0\nAB=5\n", "[S]\na=0\nAB=5\nA=1\nB=two words\n"},
      {"a commented value stays", "[S]\n;A=0\n", "[S]\n;A=0\nA=1\nB=two words\n"},
      {"the section given twice", "[S]\nA=0\n[T]\n[S]\nB=x\n", "[S]\nA=1\n[T]\n[S]\nB=two words\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(RewriteSettingsSection(c.before, "S", values), c.after) << c.what;
}

}  // namespace
