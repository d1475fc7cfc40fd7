// Text windows on the Qt back end's QScintilla control, offscreen, typed
// into as a person would: the menu's keys (Ctrl+Z, Ctrl+A, Ctrl+X) reach
// the menu commands, not the control's own bindings, so one Undo reverts a
// whole typing group and the window's history and the control's stay in
// step; a loaded text cannot be undone away; bytes that are not UTF-8 are
// written back as they were read; NUL bytes load as characters and are
// saved again; a long program prints line by line on numbered pages.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QTest>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/printing/appl_printer.h"
#include "graphics/printing/application_printer.h"
#include "gui/framework/command_ids.h"
#include "gui/text/text_document.h"
#include "gui/framework/windowed_application.h"
#include "tests/support/offscreen_qt.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/temp_dir.h"

namespace {

class TextWindowApplication : public EWindowedApplication {
 public:
  TextWindowApplication() : EWindowedApplication("Offscreen Text") {}
};

class QtTextWindowTest : public OffscreenFrameTest<TextWindowApplication> {
 protected:
  void SetUp() override {
    using platform::MenuEntry;
    OpenFrame({
        {MenuEntry::kPopup, 0, "&File", ""},
        {MenuEntry::kItem, command::kSave, "&Save", "Ctrl+S"},
        {MenuEntry::kEnd, 0, "", ""},
        {MenuEntry::kPopup, 0, "&Edit", ""},
        {MenuEntry::kItem, command::kUndo, "&Undo", "Ctrl+Z"},
        {MenuEntry::kItem, command::kRedo, "&Redo", "Shift+Ctrl+Z"},
        {MenuEntry::kItem, command::kCut, "Cu&t", "Ctrl+X"},
        {MenuEntry::kItem, command::kCopy, "&Copy", "Ctrl+C"},
        {MenuEntry::kItem, command::kPaste, "&Paste", "Ctrl+V"},
        {MenuEntry::kItem, command::kSelectAll, "Select &All", "Ctrl+A"},
        {MenuEntry::kEnd, 0, "", ""},
    });
  }
  void TearDown() override {
    for (EDocument* d = app_->Documents().FirstDocument(); d; d = d->NextDocument())
      if (auto* text = dynamic_cast<ETextDocument*>(d)) text->SetTextFlag(0);
    app_->Documents().CloseDocuments(nullptr, 0);
    Process();
    CloseFrame();
    Process();
  }
  static void Process() {
    for (int i = 0; i < 5; ++i) {
      QCoreApplication::processEvents();
      system_->Dispatch(false);
    }
  }
  // The window's editor, active and focused.
  QWidget* Editor(ETextDocument* window) {
    window->Activate();
    Process();
    for (QWidget* w : QApplication::allWidgets())
      if (w->objectName() == "editor" && w->isVisible()) {
        w->setFocus();
        Process();
        return w;
      }
    return nullptr;
  }
  static std::string Text(ETextDocument* w) { return w->GetTextRange(0, w->TextLength()); }
};

TEST_F(QtTextWindowTest, MenuKeysReachTheCommandsAndOneUndoRevertsATypingGroup) {
  auto* w = new ETextDocument(*app_);
  w->InitNew();
  QWidget* editor = Editor(w);
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "abc");
  QTest::keyClick(editor, Qt::Key_Return);
  QTest::keyClicks(editor, "de");
  Process();
  EXPECT_EQ(Text(w), "abc\nde");
  std::string label;
  ASSERT_TRUE(w->GetUndoLabel(label));
  EXPECT_EQ(label, "Typing");

  QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
  Process();
  EXPECT_EQ(Text(w), "");
  EXPECT_FALSE(w->CanUndo());
  EXPECT_TRUE(w->CanRedo());
  QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  Process();
  EXPECT_EQ(Text(w), "abc\nde");

  // Ctrl+A then Ctrl+X: the window's Select All and its "Cut" step.
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  Process();
  EXPECT_EQ(w->SelectionEnd(), w->TextLength());
  QTest::keyClick(editor, Qt::Key_X, Qt::ControlModifier);
  Process();
  EXPECT_EQ(Text(w), "");
  ASSERT_TRUE(w->GetUndoLabel(label));
  EXPECT_EQ(label, "Cut");
  QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
  Process();
  EXPECT_EQ(Text(w), "abc\nde");
}

// Backspace at the start changes nothing and records no step: the next
// Undo reverts the typing before it.
TEST_F(QtTextWindowTest, AKeyThatChangedNothingRecordsNoStep) {
  auto* w = new ETextDocument(*app_);
  w->InitNew();
  QWidget* editor = Editor(w);
  ASSERT_NE(editor, nullptr);
  // Keys come with the paints between them, as a person types.
  QTest::keyClicks(editor, "ab");
  Process();
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);  // the selection ends the group
  Process();
  QTest::keyClick(editor, Qt::Key_Home);
  Process();
  QTest::keyClick(editor, Qt::Key_Backspace);  // at the start: nothing to delete
  Process();
  EXPECT_EQ(Text(w), "ab");
  std::string label;
  ASSERT_TRUE(w->GetUndoLabel(label));
  EXPECT_EQ(label, "Typing");
  QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
  Process();
  EXPECT_EQ(Text(w), "");
  EXPECT_FALSE(w->CanUndo());
}

TEST_F(QtTextWindowTest, ALoadedTextCannotBeUndoneAwayAndForeignBytesAreWrittenBack) {
  testsupport::TempDir folder;
  // UTF-8 é, then a Windows-1252 é and a CR LF line end.
  const std::string bytes = "caf\xC3\xA9 caf\xE9\r\nline  \n";
  const std::string path = folder.Write("bytes.txt", bytes);
  ETextDocument* w = OpenTextWindow(*app_, path);
  ASSERT_NE(w, nullptr);
  QWidget* editor = Editor(w);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(Text(w), bytes);
  QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
  Process();
  w->UndoControl();  // not even the control's own undo
  EXPECT_EQ(Text(w), bytes);
  EXPECT_FALSE(w->GetTextFlag());

  QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
  Process();
  EXPECT_EQ(testsupport::ReadFile(path), "caf\xC3\xA9 caf\xE9\nline\n");
}

TEST_F(QtTextWindowTest, NulBytesLoadAsCharactersAndTheTextAfterThemFollows) {
  // A NUL, then a line longer than what came before it (the control once
  // took the text to the NUL only and the next block went past its end),
  // and a file of several read blocks with NULs on their edges.
  testsupport::TempDir folder;
  const std::string shortFile = std::string("y\0y\n", 4) + std::string(1000, 'a') + "\n";
  std::string longFile;
  for (int i = 0; i < 40000; ++i) longFile += i % 7 == 0 ? std::string(1, '\0') : "line " + std::to_string(i) + "\n";
  for (const std::string& bytes : {shortFile, longFile}) {
    const std::string path = folder.Write("nul.txt", bytes);
    ETextDocument* w = OpenTextWindow(*app_, path);
    ASSERT_NE(w, nullptr);
    QWidget* editor = Editor(w);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(w->TextLength(), static_cast<TextPosition>(bytes.size()));
    EXPECT_TRUE(Text(w) == bytes);
    // Saved, every byte goes back (the line was once cut at its NUL).
    std::remove(path.c_str());
    w->SetTextFlag(1);
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    Process();
    EXPECT_TRUE(testsupport::ReadFile(path) == bytes);
    w->SetTextFlag(0);
    w->CloseWithoutPrompt();
    Process();
  }
}

// A program of 120 lines printed into a PDF file and read back with
// pdftotext -layout, as a person reads the paper: every line whole on a
// line of its own and in order, the pages full but for the footer room,
// and every page's footer with its number.
TEST_F(QtTextWindowTest, AProgramOf120LinesPrintsLineByLineOnNumberedPages) {
  testsupport::TempDir folder;
  std::string program;
  for (int i = 1; i <= 120; ++i) program += "DISPLAY \"line " + std::to_string(i) + " of the program\"\n";
  const std::string path = folder.Write("long.zpf", program);
  ETextDocument* w = OpenTextWindow(*app_, path);
  ASSERT_NE(w, nullptr);
  const std::string pdf = folder.path() + "/printed.pdf";
  PrintIntoFile(pdf);
  ApplPrinter printer;
  SetApplicationPrinter(&printer);
  w->Print();
  SetApplicationPrinter(nullptr);
  StopPrintingIntoFile();

  const std::string text = testsupport::CommandOutput("pdftotext -layout '" + pdf + "' - 2>&1");
  std::vector<std::vector<std::string>> pages(1);
  std::string line;
  for (const char c : text) {
    if (c == '\f') {
      pages.emplace_back();
    } else if (c == '\n') {
      const std::size_t first = line.find_first_not_of(' ');
      pages.back().push_back(first == std::string::npos ? "" : line.substr(first, line.find_last_not_of(' ') - first + 1));
      line.clear();
    } else {
      line += c;
    }
  }
  while (!pages.empty() && pages.back().empty()) pages.pop_back();
  ASSERT_GE(pages.size(), 2u) << text;
  int next = 1;
  std::vector<int> perPage;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    int count = 0;
    bool footer = false;
    for (const std::string& l : pages[p]) {
      if (l.empty()) continue;
      if (l.rfind("Page ", 0) == 0) {
        EXPECT_EQ(l.rfind("Page " + std::to_string(p + 1) + " Printed by ZOLT.", 0), 0u) << l;
        footer = true;
        continue;
      }
      EXPECT_FALSE(footer) << "a line below the footer of page " << p + 1 << ": " << l;
      EXPECT_EQ(l, "DISPLAY \"line " + std::to_string(next) + " of the program\"") << "page " << p + 1;
      ++next;
      ++count;
    }
    EXPECT_TRUE(footer) << "page " << p + 1 << " has no footer";
    perPage.push_back(count);
  }
  EXPECT_EQ(next, 121) << text;
  // Every page but the last is full: the same number of lines.
  for (std::size_t p = 1; p + 1 < perPage.size(); ++p) EXPECT_EQ(perPage[p], perPage[0]);
  EXPECT_GT(perPage[0], 30);
  w->CloseWithoutPrompt();
  Process();
}

}  // namespace
