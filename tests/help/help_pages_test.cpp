// The built help pages against the program's own tables: every declared
// instruction has its page, and the page names each declared option; the
// topics the windows and dialogs ask for are there.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/startup.h"
#include "help/generator/instruction_pages.h"
#include "help/generator/prose_file.h"
#include "language/statements/instruction_def.h"
#include "language/statements/option_vocabulary.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

namespace {

std::vector<ProseEntry> InstructionProse() {
  std::vector<ProseEntry> entries;
  std::string reason;
  for (const auto& item : std::filesystem::directory_iterator(testsupport::SourceDir() + "/help/prose"))
    EXPECT_TRUE(ReadProseFile(item.path().string(), entries, reason)) << reason;
  return entries;
}

std::string Page(const std::string& name) { return testsupport::ReadFile(testsupport::BuildDir() + "/help/" + name); }

class HelpPages : public testing::Test {
 protected:
  static void SetUpTestSuite() { InstallInterpreter(); }
};

TEST_F(HelpPages, EveryDeclaredInstructionHasAPageNamingEachOption) {
  std::map<std::string, ProseEntry> byKey;
  for (const ProseEntry& e : InstructionProse()) byKey[e.key] = e;
  std::map<std::string, int> seen;
  int pages = 0;
  for (int code = 1; code <= InstructionCount(); ++code) {
    const InstructionDef& row = InstructionTable()[code - 1];
    ASSERT_NE(row.key[0], 0) << code;
    const std::string key = std::string(row.key) + (seen[row.key]++ ? "#" + std::to_string(code) : "");
    const auto entry = byKey.find(key);
    ASSERT_NE(entry, byKey.end()) << "no prose for instruction " << code << " " << key;
    const std::string html = Page(InstructionPageName(entry->second));
    ASSERT_FALSE(html.empty()) << "no page " << InstructionPageName(entry->second) << " for " << key;
    EXPECT_NE(html.find("<h1>" + entry->second.name + "</h1>"), std::string::npos) << key;
    EXPECT_NE(html.find("first letters <code>" + std::string(row.key) + "</code>"), std::string::npos) << key;
    EXPECT_FALSE(entry->second.description.empty()) << key;
    const std::int32_t* d = OptionDescriptorStream() + row.firstOption;
    for (int i = 0; i < row.optionCount; ++i, d += DescriptorLength(d)) {
      const std::string token = OptionTokenTable()[d[kDescToken]].text;
      EXPECT_NE(html.find("<tr><td><code>" + token + "</code>"), std::string::npos) << key << " option " << token;
    }
    ++pages;
  }
  EXPECT_EQ(pages, InstructionCount());
  // The list of instructions links each page.
  const std::string list = Page("instructions.html");
  for (const auto& [key, entry] : byKey)
    EXPECT_NE(list.find("href=\"" + InstructionPageName(entry) + "\""), std::string::npos) << key;
}

// A few pages as a person reads them: the choices and defaults of DATA's
// ORG, LINREG's switches, the page F1 opens for a graph window.
TEST_F(HelpPages, OptionsShowTheirChoicesAndDefaults) {
  const std::string data = Page("data.html");
  EXPECT_NE(data.find("<tr><td><code>ORG</code> (ORGANIZATION)</td><td>one of OBS VAR COL ROW MUL</td><td>VAR</td>"),
            std::string::npos);
  EXPECT_NE(data.find("<tr><td><code>LAB</code> (LABELS)</td><td>switch</td><td>on</td>"), std::string::npos);
  const std::string linreg = Page("linreg.html");
  EXPECT_NE(linreg.find("<tr><td><code>ROB</code> (ROBUSTERRORS)</td><td>switch</td><td>off</td>"), std::string::npos);
  EXPECT_NE(linreg.find("%BETA"), std::string::npos);
  EXPECT_NE(Page("graphwindows.html").find("GSAVE"), std::string::npos);
  for (const char* page : {"index.html", "functions.html", "windows.html", "style.css", "reportwindow.html",
                           "preferences.html", "dialogtextfind.html", "dialogtextreplace.html", "serieslistwindows.html",
                           "serieseditingwindow.html", "textwindows.html", "oecddownload.html"})
    EXPECT_FALSE(Page(page).empty()) << page;
}

}  // namespace
