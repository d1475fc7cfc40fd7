// Find in Files on the recording window system: the lines the reader
// gives for CR LF, LF and CR files, the context of a match, the file
// types and hidden folders, plain and regular-expression matches without
// regard to case, the alerts when nothing is found, a faulty pattern kept
// in the dialog, and a result line opened with the caret on the match.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/online/examples_browser.h"
#include "app/online/examples_search.h"
#include "app/online/find_in_files_dialog.h"
#include "gui/text/search_settings.h"
#include "gui/text/text_document.h"
#include "gui/text/text_search.h"
#include "platform/recording_editing_control.h"
#include "tests/app/online/online_app_fixture.h"

namespace {

using platform::RecordingDialogs;
using platform::WindowId;

// Drains one SearchLineReader until it reports no further line. Each view is copied into a string
// of its own, so the result does not hang on what the reader does with its view at the next call.
std::vector<std::string> ReadAllSearchLines(const std::string& text) {
  std::vector<std::string> lines;
  SearchLineReader reader(text);
  std::string_view line;
  while (reader.ReadSearchLine(line)) lines.emplace_back(line);
  return lines;
}

// The five expected lines include an empty first line and an empty third one, so a reader that
// skips blank lines, or takes CR LF for two line ends, gives a different list and shifts the
// number of the last line.
TEST(SearchLineReaderTest, CrLfLfAndCrFilesGiveTheSameLinesAndTheLastLineWithoutEndCounts) {
  testsupport::TempDir dir;
  SearchResults none;
  // A file that cannot be opened is told by the return value, so the caller can tell it from a
  // file without matches.
  EXPECT_FALSE(SearchFile(dir.path() + "/missing.zpf", TextSearch("x", 0), none));
  const std::vector<std::string> expected = {"", "first", "", "third\tline", "last"};
  struct Case {
    const char* name;
    const char* end;
  };
  for (const Case c : {Case{"crlf", "\r\n"}, Case{"lf", "\n"}, Case{"cr", "\r"}}) {
    std::string text;
    // The line end goes between lines only: with LF the text is "\nfirst\n\nthird\tline\nlast",
    // and the last line stops at the end of the text.
    for (std::size_t i = 0; i < expected.size(); ++i) text += expected[i] + (i + 1 < expected.size() ? c.end : "");
    EXPECT_EQ(ReadAllSearchLines(text), expected) << c.name;
    // A search finds the last line and numbers it alike.
    dir.Write(std::string(c.name) + ".zpf", text);
    SearchResults found;
    ASSERT_TRUE(SearchFile(dir.path() + "/" + c.name + ".zpf", TextSearch("LAST", 0), found));
    ASSERT_EQ(found.records.size(), 1u) << c.name;
    EXPECT_EQ(found.records[0].line, 5) << c.name;
    // The context keeps the file's own spelling although the search text was in capitals.
    EXPECT_EQ(std::string(found.records[0].context), "last");
    EXPECT_EQ(found.places[0].file, std::string(c.name) + ".zpf");
  }
  // A long line comes whole: the lines after it keep their numbers.
  const std::string longLine(200000, 'x');
  // The final CR LF ends the line "end" and opens no further empty one, so two lines come back,
  // not three.
  EXPECT_EQ(ReadAllSearchLines(longLine + "\r\nend\r\n"), (std::vector<std::string>{longLine, "end"}));
}

// The offset handed over counts from 0 and the columns in the name from 1: column 50 is offset 49,
// and the context starts 40 characters before it, at offset 9.
TEST(SearchContextTest, AMatchAtColumn50ShowsFromColumn10At79CharactersWithTabsAsBlanks) {
  std::string line;
  for (int i = 0; i < 200; ++i) line += static_cast<char>('a' + i % 26);
  line[20] = '\t';
  // Room for the 79 characters of a context and the closing null.
  char context[80];
  SearchContext(line, 49, context);
  std::string expected = line.substr(9, 79);
  // The tab stood at offset 20 of the line; with the first 9 characters cut off it is at 11 in the
  // context.
  expected[20 - 9] = ' ';
  EXPECT_EQ(std::string(context), expected);
  // The match at offset 7 has fewer than 40 characters before it, so the context starts at the
  // line's beginning and the whole short line is shown.
  SearchContext("\tshort LINREG", 7, context);
  EXPECT_EQ(std::string(context), " short LINREG");
}

TEST(ExamplesListGeneratorTest, TheChosenTypesByExtensionInAnyCaseAndNoHiddenFolder) {
  testsupport::TempDir dir;
  // Beside the plain cases, "f.txt.bak" shows that only the last extension counts, and "g" has
  // none.
  for (const char* name : {"a.zpf", "b.ZPF", "c.src", "d.prg", "e.TXT", "f.txt.bak", "g", "h.csv"})
    dir.Write(name, "x\n");
  ASSERT_EQ(mkdir((dir.path() + "/.hidden").c_str(), 0700), 0);
  ASSERT_EQ(mkdir((dir.path() + "/sub").c_str(), 0700), 0);
  dir.Write(".hidden/i.txt", "x\n");
  dir.Write("sub/j.txt", "x\n");
  FindInFilesSettings s;
  // Only zpf and txt are set here. That c.src and d.prg stay out of the result rests on src and
  // prg being off by default.
  s.zpf = 0;
  s.txt = 1;
  s.subfolders = 1;
  ExamplesListGenerator files(s);
  files.Scan(dir.path(), true);
  std::vector<std::string> names;
  // Cuts the folder and the slash after it, which leaves names such as "sub/j.txt".
  for (int i = 0; i < files.Count(); ++i) names.push_back(files.GetName(i).substr(dir.path().size() + 1));
  // Sorted because the order in which a folder is scanned is no part of what is tested.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"e.TXT", "sub/j.txt"}));
  // The generator was built before this change, and the checks below hold only if it reads these
  // same settings at each call instead of keeping a copy.
  s.zpf = 1, s.src = 1, s.prg = 1, s.txt = 0;
  EXPECT_TRUE(files.Filter("b.ZPF") && files.Filter("c.Src") && files.Filter("d.prg"));
  // "zpf" without a dot is a bare name, not an extension, and is refused even with that type on.
  EXPECT_FALSE(files.Filter("e.TXT") || files.Filter("g") || files.Filter("zpf"));
}

class FindInFilesTest : public OnlineAppTest {
 protected:
  // The settings are shared by the whole process, so each test puts the defaults back before
  // naming its own folder; otherwise the choices of an earlier test would decide what is found.
  void SetUp() override {
    OnlineAppTest::SetUp();
    SharedFindInFilesSettings() = FindInFilesSettings{};
    SharedFindInFilesSettings().folder = folder_.path();
  }
  // The dialog answered by the script, then the search.
  void Run(RecordingDialogs::Script script) {
    // The script has to be in place before the command runs, since the modal dialog is answered
    // from within that call.
    Dialogs().ScriptModal(std::move(script));
    RunFindInFiles(*app_, *app_, {});
  }
  // Null when no document is active or the active one is not a results window, so tests check it
  // before use.
  ExamplesBrowser* Results() { return dynamic_cast<ExamplesBrowser*>(app_->Documents().GetActiveDocument()); }
  static std::vector<std::string> Lines(ExamplesBrowser& b) {
    std::vector<std::string> lines;
    for (int row = 0; row < b.GetItemCount(); ++row) {
      std::string text;
      // Starts at 1 so that the 0 expected below must have been written by GetItemText.
      int selected = 1;
      b.GetItemText(row, text, &selected);
      EXPECT_EQ(selected, 0);
      lines.push_back(text);
    }
    return lines;
  }
};

// Both passes must give the same two rows. The file old.prg holds a match too but stays out, as
// the default types do not take in prg.
TEST_F(FindInFilesTest, LinregFindsLINREGPlainAndAsARegularExpressionOnTheSameLines) {
  folder_.Write("model.zpf", "set x = 1\r\nLINREG y\r\n\r\n  linReg(robust) y x\r\n");
  folder_.Write("old.prg", "LINREG z\n");
  for (const int regex : {0, 1}) {
    Run([&](RecordingDialogs& r, WindowId w) {
      EXPECT_EQ(r.Get(w).title, "Find in Files");
      EXPECT_EQ(r.GetControl(w, platform::DialogControlId(kExamplesFolderEdit)).text, folder_.path());
      r.Type(w, platform::DialogControlId(kExamplesTextCombo), regex ? "lin[a-z]+g" : "linreg");
      if (regex) r.Press(w, platform::DialogControlId(kExamplesRegexBox));
      r.Press(w, 1);
    });
    ExamplesBrowser* b = Results();
    ASSERT_NE(b, nullptr) << regex;
    EXPECT_EQ(b->GetName(), std::string("Search Results: ") + (regex ? "lin[a-z]+g" : "linreg"));
    // A row is the file, the line number in brackets, a tab and the context, whose leading blanks
    // are kept.
    EXPECT_EQ(Lines(*b), (std::vector<std::string>{"model.zpf(2)\tLINREG y", "model.zpf(4)\t  linReg(robust) y x"}));
    // Columns count from 1: two blanks come before "linReg", so it starts at 3.
    EXPECT_EQ(b->Records()[1].column, 3);
    // The results are closed within the pass, so that the next pass cannot take this window for
    // its own.
    b->SetTextFlag(0);
    app_->Documents().CloseDocuments(nullptr, 0);
    // The dialog shows next time what was chosen.
    EXPECT_EQ(SharedFindInFilesSettings().regularExpressions, regex);
    SharedFindInFilesSettings().regularExpressions = 0;
  }
  std::string last;
  // Entry 0 of the history is the newest, here the pattern of the second pass.
  ASSERT_TRUE(SharedSearchSettings().findHistory.Get(0, last));
  EXPECT_EQ(last, "lin[a-z]+g");
  EXPECT_TRUE(Alerts().empty());
}

TEST_F(FindInFilesTest, NoFileOfTheTypesSaysNoMatchingFilesThenNotFoundAndNoLineSaysNotFound) {
  folder_.Write("notes.txt", "LINREG\n");
  Run([](RecordingDialogs& r, WindowId w) {
    r.Type(w, platform::DialogControlId(kExamplesTextCombo), "linreg");
    r.Press(w, 1);
  });
  // The order counts: the missing file type is told first, then the search still ends with its
  // usual alert.
  EXPECT_EQ(Alerts(), (std::vector<std::string>{"No matching files", "Not found"}));
  EXPECT_EQ(DocumentCount(), 0);
  folder_.Write("a.zpf", "print x\n");
  // Nothing is typed this time; the search goes with what the dialog already holds.
  Run([](RecordingDialogs& r, WindowId w) { r.Press(w, 1); });
  EXPECT_EQ(Alerts().back(), "Not found");
  EXPECT_EQ(DocumentCount(), 0);
}

TEST_F(FindInFilesTest, AFaultyPatternShowsTheEnginesReasonAndKeepsTheDialog) {
  folder_.Write("a.zpf", "x\n");
  // The same pattern is compiled here just to get the engine's own message, so the test does not
  // depend on its wording.
  const TextSearch faulty("lin[reg", kSearchRegExp);
  ASSERT_FALSE(faulty.Valid());
  Run([&](RecordingDialogs& r, WindowId w) {
    r.Type(w, platform::DialogControlId(kExamplesTextCombo), "lin[reg");
    r.Press(w, platform::DialogControlId(kExamplesRegexBox));
    r.Press(w, 1);
    EXPECT_FALSE(r.Get(w).ended);
    EXPECT_EQ(r.Get(w).focus, platform::DialogControlId(kExamplesTextCombo));
    // The refused pattern left the dialog open, so the script itself has to leave it.
    r.PressEscape(w);
  });
  // Comparing the whole list also shows that no "Not found" follows the reason.
  EXPECT_EQ(Alerts(), std::vector<std::string>{faulty.Error()});
  EXPECT_EQ(DocumentCount(), 0);
}

TEST_F(FindInFilesTest, OpeningAResultPutsTheCaretOnTheMatchAndListsTheFile) {
  const std::string path = folder_.Write("deep.zpf", "a\r\n\r\nb\r\n      @ols y x\r\n");
  Run([](RecordingDialogs& r, WindowId w) {
    r.Type(w, platform::DialogControlId(kExamplesTextCombo), "@OLS");
    r.Press(w, 1);
  });
  ExamplesBrowser* b = Results();
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->Records().size(), 1u);
  EXPECT_EQ(b->Records()[0].line, 4);
  b->OpenLine(0);
  auto* editor = dynamic_cast<ETextDocument*>(app_->Documents().GetActiveDocument());
  ASSERT_NE(editor, nullptr);
  // Equal ends mean a bare caret with nothing selected. It must stand after the six blanks, as the
  // four characters from it on read "@ols".
  EXPECT_EQ(editor->SelectionStart(), editor->SelectionEnd());
  EXPECT_EQ(editor->GetTextRange(editor->SelectionStart(), editor->SelectionStart() + 4), "@ols");
  RecentEntry top;
  // Opening the result also puts the file at the top of the recent files.
  ASSERT_TRUE(app_->GetItem(0, top));
  EXPECT_EQ(top.path, path);
}

}  // namespace
