// The language's dialogs and menus in the workbench, with a real worker:
// "User Query" (the prompt in lines of 60, a blank reply refused),
// "Choose Action" (the default selected, Cancel 0), SELECT's "Selection"
// (a double click picks one; several picked in list order), user menus (items
// numbered 30001 + 100 x menu + item, separators counted; a choice ends
// the wait and sets %MENUCHOICE; removing one menu keeps the wait).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "gui/framework/dialog.h"
#include "gui/framework/dialog_controls/dialog_select_list.h"
#include "tests/app/interactive_session_fixture.h"
#include "tests/support/alert_capture.h"

namespace {

using platform::RecordingDialogs;
using platform::WindowId;

class InterpreterHooksTest : public InteractiveSessionFixture {
 protected:
  // Runs the window's lines from its start to its end.
  void RunAll(ProgramTextDocument* w) { Run(w, 0, w->TextLength()); }
  // The frame's menu bar holds the command under the caption.
  bool MenuHas(int id, const std::string& caption) const {
    const auto& menu = system_.Get(app_->Frame()).menu;
    return std::any_of(menu.begin(), menu.end(),
                       [&](const platform::MenuEntry& e) { return e.id == id && e.caption == caption; });
  }
  int PopupCount(const std::string& caption) const {
    const auto& menu = system_.Get(app_->Frame()).menu;
    return static_cast<int>(std::count_if(menu.begin(), menu.end(), [&](const platform::MenuEntry& e) {
      return e.kind == platform::MenuEntry::kPopup && e.caption == caption;
    }));
  }
};

TEST_F(InterpreterHooksTest, AnEightyCharacterPromptTakesTwoLinesAndABlankReplyIsRefused) {
  const std::string prompt =
      "Enter the number of replications to run for this simulation study of the models!";
  ASSERT_EQ(prompt.size(), 80u);
  ProgramTextDocument* w = OpenWindow("COMPUTE n = 5\nQUERY(PROMPT=\"" + prompt + "\") n\nDISPLAY n*2\n");
  std::string title, first, second;
  int fieldTop = 0, secondBottom = 0;
  system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId d) {
    title = r.Get(d).title;
    first = r.GetControl(d, 1003).text;
    second = r.GetControl(d, 1004).text;
    secondBottom = r.GetControl(d, 1004).rect.y + r.GetControl(d, 1004).rect.height;
    fieldTop = r.GetControl(d, 1005).rect.y;
    // A blank reply: the alert, and the box stays open.
    system_.ScriptAnswer(platform::BoxAnswer::kOk);
    r.Type(d, 1005, "   ");
    r.Press(d, platform::kOkId);
    EXPECT_FALSE(r.Get(d).ended);
    r.Type(d, 1005, "21");
    r.Press(d, platform::kOkId);
  });
  RunAll(w);
  EXPECT_EQ(title, "User Query");
  EXPECT_EQ(first + " " + second, prompt);
  EXPECT_FALSE(second.empty());
  EXPECT_GT(fieldTop, secondBottom) << "a long prompt puts the field below it";
  ASSERT_FALSE(system_.Boxes().empty());
  EXPECT_EQ(system_.Boxes().back().text, "Please enter value into the text box.\nUse Cancel if you want to skip");
  EXPECT_NE(Text(w).find("\n42\n"), std::string::npos) << Text(w);
}

TEST_F(InterpreterHooksTest, ChooseActionSelectsTheDefaultAndCancelAnswersNothing) {
  bool secondChecked = false, firstChecked = true;
  std::string title;
  system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId d) {
    title = r.Get(d).title;
    firstChecked = r.GetControl(d, 1004).checked;
    secondChecked = r.GetControl(d, 1005).checked;
    r.Press(d, platform::kCancelId);
  });
  EXPECT_EQ(RunChoiceMenu(*app_, "Pick one", {"a", "b", "c"}, 2), 0);
  EXPECT_EQ(title, "Choose Action");
  EXPECT_TRUE(secondChecked);
  EXPECT_FALSE(firstChecked);
  // A program's MENU block: the third choice, then OK.
  ProgramTextDocument* w = OpenWindow(
      "MENU \"Pick\"\nCHOICE \"one\"\n COMPUTE z = 10\nCHOICE \"two\"\n COMPUTE z = 20\n"
      "CHOICE \"three\"\n COMPUTE z = 30\nEND MENU\nDISPLAY z\n");
  system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId d) {
    r.Press(d, 1006);
    r.Press(d, platform::kOkId);
  });
  RunAll(w);
  EXPECT_NE(Text(w).find("\n30\n"), std::string::npos) << Text(w);
}

TEST_F(InterpreterHooksTest, SelectionListsTheItemsAndGivesThePickedValues) {
  // One item, then several, then Cancel.
  ProgramTextDocument* w = OpenWindow(
      "COMPUTE [VECTOR[STRING]] v = ||\"one\",\"two\",\"three\"||\nCOMPUTE p = 0\n"
      "SELECT(STRINGS=v,STATUS=k,PROMPT=\"Pick a number\") p\nDISPLAY k p\n"
      "DECLARE VECTOR[INTEGER] c\nSELECT(STRINGS=v,STATUS=k) n c\nDISPLAY k n c\n"
      "SELECT(STRINGS=v,STATUS=k) n\nDISPLAY k\n");
  // A double click on the second row picks it at once.
  std::string title, prompt;
  std::vector<std::string> rows;
  system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId d) {
    title = r.Get(d).title;
    prompt = r.GetControl(d, 1003).text;
    DialogSelectList* list = static_cast<EDialog*>(r.Get(d).handler)->AttachedList(4);
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < list->List()->Count(); ++i) {
      std::string text;
      list->FormatItem(list->List()->GetValue(i), text);
      rows.push_back(text);
    }
    const WindowId control = r.ControlWindow(d, 1004);
    const int y = list->ZonePointToClient(0, list->GetRowRect(1).top + list->GetRowHeight() / 2).y;
    for (const int action : {platform::kMouseDown, platform::kMouseUp, platform::kMouseDoubleClick}) {
      platform::WindowEvent e(platform::EventKind::kMouse, action);
      e.x = 10;
      e.y = y;
      system_.Inject(control, e);
    }
    EXPECT_TRUE(r.Get(d).ended);
  });
  // Several: the third and the first, given in list order.
  system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId d) {
    EList* items = static_cast<EDialog*>(r.Get(d).handler)->AttachedList(4)->List();
    items->SelectRange(2, 2, 1);
    items->SelectRange(0, 0, 1);
    r.Press(d, platform::kOkId);
  });
  system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId d) { r.Press(d, platform::kCancelId); });
  RunAll(w);
  EXPECT_EQ(title, "Selection");
  EXPECT_EQ(prompt, "Pick a number");
  EXPECT_EQ(rows, (std::vector<std::string>{"one", "two", "three"}));
  // "two" is item 2; then two items chosen, 1 and 3; then Cancel.
  EXPECT_NE(Text(w).find("DISPLAY k\n1 2\n1 2 1 3\n0\n"), std::string::npos) << Text(w);
}

// A procedure's own variables take the answers: its LOCAL variables and
// a parameter passed by address, STATUS included; the global variables
// of the same names keep their values.
TEST_F(InterpreterHooksTest, QueryAndSelectSetTheLocalVariablesOfAProcedure) {
  ProgramTextDocument* w = OpenWindow(
      "PROCEDURE pick n\nTYPE INTEGER *n\nLOCAL INTEGER k p\nLOCAL REAL r\nLOCAL STRING s\n"
      "LOCAL VECTOR[INTEGER] c\nCOMPUTE k = -1, p = -1\n"
      "QUERY(STATUS=k) r s n\nDISPLAY \"query\" k r s n\n"
      "COMPUTE [VECTOR[STRING]] v = ||\"one\",\"two\",\"three\"||\n"
      "SELECT(STRINGS=v,STATUS=k) p\nDISPLAY \"select\" k p\n"
      "SELECT(STRINGS=v) p c\nDISPLAY \"several\" p c\n"
      "END pick\n"
      "COMPUTE k = 9, p = 9, r = 9, g = 9\n@pick g\nDISPLAY \"globals\" k p r g\n");
  system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId d) {
    r.Type(d, 1004, "2.5 \"hi\" 42");
    r.Press(d, platform::kOkId);
  });
  system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId d) {
    static_cast<EDialog*>(r.Get(d).handler)->AttachedList(4)->List()->SelectRange(2, 2, 1);
    r.Press(d, platform::kOkId);
  });
  system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId d) {
    EList* items = static_cast<EDialog*>(r.Get(d).handler)->AttachedList(4)->List();
    items->SelectRange(0, 1, 1);
    r.Press(d, platform::kOkId);
  });
  RunAll(w);
  const std::string text = Text(w);
  EXPECT_EQ(text.find("## "), std::string::npos) << text;
  EXPECT_NE(text.find("\nquery 1           2.5 hi 42\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nselect 1 3\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nseveral 2 1 2\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nglobals 9 9 9 42\n"), std::string::npos) << text;
}

// The list is as tall as its items, up to 20 rows: three are all seen,
// with no scroll bar; of 25 the first 20, with the bar.
TEST_F(InterpreterHooksTest, SelectionListIsAsTallAsItsItemsUpToTwentyRows) {
  struct Case {
    int items, shown;
    bool bar;
  } cases[] = {{3, 3, false}, {25, 20, true}};
  for (const Case& c : cases) {
    std::string strings;
    for (int i = 1; i <= c.items; ++i) strings += std::string(i > 1 ? "," : "") + "\"i" + std::to_string(i) + "\"";
    // A window of its own for each program.
    ProgramTextDocument* w = OpenWindow("COMPUTE [VECTOR[STRING]] v = ||" + strings + "||\nSELECT(STRINGS=v) p\n", 1);
    int lastShownBottom = -1, nextBottom = -1, clientHeight = 0;
    bool barShown = true;
    system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId d) {
      DialogSelectList* list = static_cast<EDialog*>(r.Get(d).handler)->AttachedList(4);
      const WindowId control = r.ControlWindow(d, 1004);
      clientHeight = system_.ClientRect(control).height;
      barShown = system_.Get(control).barShown[static_cast<int>(platform::ScrollBar::kVertical)];
      lastShownBottom = list->ZonePointToClient(0, list->GetRowRect(c.shown - 1).bottom).y;
      nextBottom = list->ZonePointToClient(0, list->GetRowRect(c.shown).bottom).y;
      r.Press(d, platform::kCancelId);
    });
    RunAll(w);
    SCOPED_TRACE(std::to_string(c.items) + " items\n" + Text(w));
    // Whole inside the one-pixel frame; the row after them is not.
    EXPECT_LE(lastShownBottom, clientHeight - 1);
    if (c.shown < c.items) {
      EXPECT_GT(nextBottom, clientHeight - 1);
    }
    EXPECT_EQ(barShown, c.bar);
  }
}

TEST_F(InterpreterHooksTest, AUserMenuChoiceEndsTheWaitAndSetsMenuChoice) {
  ProgramTextDocument* w = OpenWindow(
      "USERMENU(ACTION=DEFINE,TITLE=\"Models\",ID=7) 11>>\"First\" 12 13>>\"Third\"\n"
      "USERMENU(ACTION=RUN)\nDISPLAY %MENUCHOICE\n");
  w->SetSelection(0, w->TextLength());
  ASSERT_EQ(app_->ExecuteInputLines(*w), 1);
  Serve(true);
  ASSERT_EQ(RunState().interactiveWaitCount.load(), 1);
  EXPECT_TRUE(MenuHas(30001, "First"));
  EXPECT_TRUE(MenuHas(30003, "Third")) << "the separator counts as item 1";
  EXPECT_EQ(PopupCount("Models"), 1);
  {
    // A line entered meanwhile does not run, and the status line says why
    // (an alert would take the keys typed next).
    testsupport::AlertCapture alerts;
    const TextPosition before = w->SelectionStart();
    EXPECT_EQ(app_->ExecuteInputLines(*w), 1);
    EXPECT_TRUE(alerts.Texts().empty());
    const std::string status = system_.Get(app_->Frame()).status;
    EXPECT_NE(status.find("2021"), std::string::npos) << status;
    EXPECT_EQ(w->SelectionStart(), before) << "the line stays where it was typed";
  }
  app_->DoCommand(30003);
  Serve();
  EXPECT_NE(Text(w).find("\n13\n"), std::string::npos) << Text(w);
  EXPECT_EQ(RunState().interactiveWaitCount.load(), 0);
}

TEST_F(InterpreterHooksTest, RemovingOneMenuByKeyKeepsTheWaitAndRemovingAllEndsIt) {
  ProgramTextDocument* w = OpenWindow(
      "USERMENU(ACTION=DEFINE,TITLE=\"A\",ID=1) 1>>\"a1\"\n"
      "USERMENU(ACTION=DEFINE,TITLE=\"B\",ID=2) 2>>\"b1\"\n"
      "USERMENU(ACTION=DEFINE,TITLE=\"A\",ID=1) 3>>\"a2\"\n"
      "USERMENU(ACTION=RUN)\n");
  w->SetSelection(0, w->TextLength());
  ASSERT_EQ(app_->ExecuteInputLines(*w), 1);
  Serve(true);
  ASSERT_EQ(RunState().interactiveWaitCount.load(), 1);
  EXPECT_EQ(PopupCount("A"), 1) << "a menu defined again replaces its popup";
  EXPECT_TRUE(MenuHas(30001, "a2"));
  EXPECT_TRUE(MenuHas(30101, "b1"));
  UserMenuRemove(2);
  EXPECT_EQ(RunState().interactiveWaitCount.load(), 1);
  EXPECT_EQ(PopupCount("B"), 0);
  UserMenuRemove(0);
  EXPECT_EQ(RunState().interactiveWaitCount.load(), 0);
  EXPECT_EQ(PopupCount("A"), 0);
  Serve();
}

TEST_F(InterpreterHooksTest, ANinthMenuAndAThirtyFirstItemAreNumberedErrors) {
  std::string program;
  for (int k = 1; k <= 9; ++k)
    program += "USERMENU(ACTION=DEFINE,TITLE=\"M" + std::to_string(k) + "\",ID=" + std::to_string(k) + ") 1>>\"x\"\n";
  ProgramTextDocument* w = OpenWindow(program);
  RunAll(w);
  EXPECT_NE(Text(w).find("## 1961"), std::string::npos) << Text(w);
  std::string items = "USERMENU(ACTION=DEFINE,TITLE=\"Long\",ID=1)";
  for (int k = 1; k <= 31; ++k) items += " " + std::to_string(k) + ">>\"i\"";
  ProgramTextDocument* w2 = OpenWindow("USERMENU(ACTION=REMOVE)\n" + items + "\n", 1);
  RunAll(w2);
  EXPECT_NE(Text(w2).find("## 1962"), std::string::npos) << Text(w2);
}

}  // namespace
