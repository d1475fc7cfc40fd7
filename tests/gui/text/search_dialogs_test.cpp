// The Find and Replace dialogs and the per-match question on the recording
// window system: what they show of the shared settings, what OK stores,
// the histories, and the question's answers.
#include "gui/text/search_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/text/replace_question.h"
#include "tests/gui/text/text_window_fixture.h"

namespace {

using platform::RecordingDialogs;
using platform::WindowId;

class SearchDialogsTest : public TextWindowFixture {
 protected:
  int Find(SelectionFirstLine selection, RecordingDialogs::Script script) {
    Dialogs().ScriptModal(std::move(script));
    return RunSearchDialog(host_, std::move(selection));
  }
  int Replace(SelectionFirstLine selection, RecordingDialogs::Script script) {
    Dialogs().ScriptModal(std::move(script));
    return RunReplaceDialog(host_, std::move(selection));
  }
  static std::vector<std::string> Items(RecordingDialogs& r, WindowId w, int id) { return r.GetControl(w, id).items; }
};

TEST_F(SearchDialogsTest, FindShowsTheSettingsAndOkStoresThem) {
  SearchSettings& s = SharedSearchSettings();
  s.findText = "old";
  s.caseSensitive = 1;
  s.direction = kSearchForward;
  s.findHistory.Add("first");
  s.findHistory.Add("second");
  const int ok = Find(SelectionFirstLine("selected"), [](RecordingDialogs& r, WindowId w) {
    EXPECT_EQ(r.Get(w).title, "Search String Parameters");
    EXPECT_EQ(r.GetControl(w, 1000 + kSearchTextLabel).text, "Text to find:");
    // The selection's text, the history most recent first, the text selected.
    EXPECT_EQ(r.GetControl(w, 1000 + kSearchTextCombo).text, "selected");
    EXPECT_EQ(Items(r, w, 1000 + kSearchTextCombo), (std::vector<std::string>{"second", "first"}));
    EXPECT_EQ(r.Get(w).focus, 1000 + kSearchTextCombo);
    EXPECT_EQ(r.GetControl(w, 1000 + kSearchTextCombo).selEnd, 8);
    EXPECT_TRUE(r.GetControl(w, 1000 + kSearchCaseBox).checked);
    EXPECT_FALSE(r.GetControl(w, 1000 + kSearchRegexBox).checked);
    EXPECT_FALSE(r.GetControl(w, 1000 + kSearchFromBeginningRadio).checked);
    EXPECT_TRUE(r.GetControl(w, 1000 + kSearchForwardRadio).checked);
    EXPECT_FALSE(r.GetControl(w, 1000 + kSearchBackwardRadio).checked);
    // A direction unchecks the others; boxes toggle.
    r.Press(w, 1000 + kSearchBackwardRadio);
    EXPECT_FALSE(r.GetControl(w, 1000 + kSearchForwardRadio).checked);
    EXPECT_TRUE(r.GetControl(w, 1000 + kSearchBackwardRadio).checked);
    r.Press(w, 1000 + kSearchCaseBox);
    r.Press(w, 1000 + kSearchRegexBox);
    r.Type(w, 1000 + kSearchTextCombo, "typed");
    r.Press(w, 1);
  });
  EXPECT_NE(ok, 0);
  EXPECT_EQ(s.findText, "typed");
  EXPECT_EQ(s.direction, kSearchBackward);
  EXPECT_EQ(s.caseSensitive, 0);
  EXPECT_EQ(s.regularExpressions, 1);
  std::string last;
  ASSERT_TRUE(s.findHistory.Get(0, last));
  EXPECT_EQ(last, "typed");
}

TEST_F(SearchDialogsTest, CancelChangesNothing) {
  SearchSettings& s = SharedSearchSettings();
  s.findText = "kept";
  const int ok = Find(SelectionFirstLine("other"), [](RecordingDialogs& r, WindowId w) {
    r.Press(w, 1000 + kSearchFromBeginningRadio);
    r.Press(w, 1000 + kSearchRegexBox);
    r.PressEscape(w);
  });
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(s.findText, "kept");
  EXPECT_EQ(s.direction, kSearchForward);
  EXPECT_EQ(s.regularExpressions, 0);
  EXPECT_EQ(s.findHistory.Count(), 0);
  // Without a selection the last text is offered.
  Find(std::nullopt, [](RecordingDialogs& r, WindowId w) {
    EXPECT_EQ(r.GetControl(w, 1000 + kSearchTextCombo).text, "kept");
    r.CloseBox(w);
  });
}

TEST_F(SearchDialogsTest, ATextUsedTwiceIsListedOnceAndLongTextsAreCut) {
  for (const char* text : {"alpha", "beta", "alpha"})
    Find(std::nullopt, [&](RecordingDialogs& r, WindowId w) {
      r.Type(w, 1000 + kSearchTextCombo, text);
      r.PressEnter(w);
    });
  Find(std::nullopt, [](RecordingDialogs& r, WindowId w) {
    EXPECT_EQ(Items(r, w, 1000 + kSearchTextCombo), (std::vector<std::string>{"beta", "alpha"}));
    r.Type(w, 1000 + kSearchTextCombo, std::string(200, 'f'));
    r.PressEnter(w);
  });
  EXPECT_EQ(SharedSearchSettings().findText, std::string(128, 'f'));
  // The selection offered is cut the same way; Replace reads 99.
  Replace(SelectionFirstLine(std::string(150, 's')), [](RecordingDialogs& r, WindowId w) {
    EXPECT_EQ(r.GetControl(w, 1000 + kReplaceFindCombo).text, std::string(128, 's'));
    r.Type(w, 1000 + kReplaceWithCombo, std::string(120, 'r'));
    r.PressEnter(w);
  });
  EXPECT_EQ(SharedSearchSettings().findText, std::string(99, 's'));
  EXPECT_EQ(SharedSearchSettings().replaceText, std::string(99, 'r'));
}

TEST_F(SearchDialogsTest, ReplaceOffersTheBlockOnlyWithASelection) {
  SearchSettings& s = SharedSearchSettings();
  s.replaceText = "new";
  s.replaceHistory.Add("new");
  Replace(std::nullopt, [](RecordingDialogs& r, WindowId w) {
    EXPECT_EQ(r.Get(w).title, "Replace String Parameters");
    EXPECT_EQ(r.GetControl(w, 1000 + kReplaceWithLabel).text, "Replace with:");
    EXPECT_EQ(r.GetControl(w, 1000 + kReplaceWithCombo).text, "new");
    EXPECT_EQ(Items(r, w, 1000 + kReplaceWithCombo), std::vector<std::string>{"new"});
    EXPECT_TRUE(r.GetControl(w, 1000 + kReplaceEntireFileRadio).checked);
    EXPECT_FALSE(r.GetControl(w, 1000 + kReplaceBlockRadio).checked);
    EXPECT_FALSE(r.GetControl(w, 1000 + kReplaceEntireFileRadio).enabled);
    EXPECT_FALSE(r.GetControl(w, 1000 + kReplaceBlockRadio).enabled);
    EXPECT_TRUE(r.GetControl(w, 1000 + kReplacePromptBox).checked);
    EXPECT_EQ(r.Get(w).focus, 1000 + kReplaceFindCombo);
    r.Type(w, 1000 + kReplaceFindCombo, "a");
    r.PressEnter(w);
  });
  EXPECT_EQ(s.entireFile, 1);
  Replace(SelectionFirstLine("sel"), [](RecordingDialogs& r, WindowId w) {
    EXPECT_EQ(r.GetControl(w, 1000 + kReplaceFindCombo).text, "sel");
    EXPECT_FALSE(r.GetControl(w, 1000 + kReplaceEntireFileRadio).checked);
    EXPECT_TRUE(r.GetControl(w, 1000 + kReplaceBlockRadio).checked);
    EXPECT_TRUE(r.GetControl(w, 1000 + kReplaceEntireFileRadio).enabled);
    r.Press(w, 1000 + kReplacePromptBox);  // prompt off
    r.Press(w, 1000 + kReplaceCaseBox);  // case on
    r.Type(w, 1000 + kReplaceWithCombo, "b");
    r.PressEnter(w);
  });
  EXPECT_EQ(s.findText, "sel");
  EXPECT_EQ(s.replaceText, "b");
  EXPECT_EQ(s.entireFile, 0);
  EXPECT_EQ(s.promptOnReplace, 0);
  EXPECT_EQ(s.caseSensitive, 1);
  EXPECT_EQ(s.replaceHistory.Count(), 2);
  // The next dialog shows what was chosen; radios uncheck each other.
  Replace(SelectionFirstLine("sel"), [](RecordingDialogs& r, WindowId w) {
    EXPECT_FALSE(r.GetControl(w, 1000 + kReplacePromptBox).checked);
    EXPECT_TRUE(r.GetControl(w, 1000 + kReplaceCaseBox).checked);
    r.Press(w, 1000 + kReplaceEntireFileRadio);
    EXPECT_TRUE(r.GetControl(w, 1000 + kReplaceEntireFileRadio).checked);
    EXPECT_FALSE(r.GetControl(w, 1000 + kReplaceBlockRadio).checked);
    r.PressEnter(w);
  });
  EXPECT_EQ(s.entireFile, 1);
}

TEST_F(SearchDialogsTest, TheQuestionAnswersByButtonAndCancelsOnEscapeOrTheCloseBox) {
  struct Case {
    const char* what;
    RecordingDialogs::Script script;
    int answer;
  };
  auto pressText = [](const char* text) {
    return [text](RecordingDialogs& r, WindowId w) {
      for (const auto& c : r.Get(w).controls)
        if (c.text == text && c.kind == platform::ControlKind::kPushButton) return r.Press(w, c.id);
      ADD_FAILURE() << "no button " << text;
    };
  };
  const Case cases[] = {
      {"Replace", pressText("Replace"), kReplaceThis},
      {"Replace All", pressText("Replace All"), kReplaceAll},
      {"Skip", pressText("Skip"), kReplaceSkip},
      {"Cancel", pressText("Cancel"), kReplaceCancel},
      {"Enter", [](RecordingDialogs& r, WindowId w) { r.PressEnter(w); }, kReplaceThis},
      {"Escape", [](RecordingDialogs& r, WindowId w) { r.PressEscape(w); }, kReplaceCancel},
      {"close box", [](RecordingDialogs& r, WindowId w) { r.CloseBox(w); }, kReplaceCancel},
  };
  for (const Case& c : cases) {
    Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
      EXPECT_EQ(r.Get(w).title, "Replace");
      std::vector<std::string> texts;
      for (const auto& control : r.Get(w).controls) texts.push_back(control.text);
      EXPECT_EQ(texts, (std::vector<std::string>{"Replace", "Replace All", "Skip", "Cancel", "Replace?"}));
      c.script(r, w);
    });
    EXPECT_EQ(RunReplaceQuestion(host_), c.answer) << c.what;
  }
}

}  // namespace
