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

// Each test queues a script and then runs the dialog. The script acts while the dialog is open, so
// checks inside it read live controls, and checks after the run read what was stored. The base
// fixture resets the shared settings before and after each test, so a test that sets nothing
// starts from the defaults.
class SearchDialogsTest : public TextWindowFixture {
 protected:
  // The script has to be queued first because the run returns after the dialog is closed; a script
  // therefore ends by accepting or cancelling. The result is nonzero when accepted and 0 when
  // cancelled.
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
  // A reference to the settings the dialog itself uses, so the checks after the run see what it
  // wrote.
  SearchSettings& s = SharedSearchSettings();
  s.findText = "old";
  s.caseSensitive = 1;
  s.direction = kSearchForward;
  // Added oldest first; the list below shows them the other way round.
  s.findHistory.Add("first");
  s.findHistory.Add("second");
  // The selection differs from the stored "old", so finding "selected" in the box shows that a
  // selection takes precedence over the last text.
  const int ok = Find(SelectionFirstLine("selected"), [](RecordingDialogs& r, WindowId w) {
    EXPECT_EQ(r.Get(w).title, "Search String Parameters");
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(kSearchTextLabel)).text, "Text to find:");
    // The selection's text, the history most recent first, the text selected.
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(kSearchTextCombo)).text, "selected");
    EXPECT_EQ(Items(r, w, platform::DialogControlId(kSearchTextCombo)), (std::vector<std::string>{"second", "first"}));
    EXPECT_EQ(r.Get(w).focus, platform::DialogControlId(kSearchTextCombo));
    // "selected" has eight characters, so the marked part reaches the end of the text and typing
    // replaces it.
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(kSearchTextCombo)).selEnd, 8);
    EXPECT_TRUE(r.GetControl(w, platform::DialogControlId(kSearchCaseBox)).checked);
    EXPECT_FALSE(r.GetControl(w, platform::DialogControlId(kSearchRegexBox)).checked);
    EXPECT_FALSE(r.GetControl(w, platform::DialogControlId(kSearchFromBeginningRadio)).checked);
    EXPECT_TRUE(r.GetControl(w, platform::DialogControlId(kSearchForwardRadio)).checked);
    EXPECT_FALSE(r.GetControl(w, platform::DialogControlId(kSearchBackwardRadio)).checked);
    // A direction unchecks the others; boxes toggle.
    r.Press(w, platform::DialogControlId(kSearchBackwardRadio));
    EXPECT_FALSE(r.GetControl(w, platform::DialogControlId(kSearchForwardRadio)).checked);
    EXPECT_TRUE(r.GetControl(w, platform::DialogControlId(kSearchBackwardRadio)).checked);
    // Case was on and regular expressions were off, so one press each reverses both; the values
    // stored below, 0 and 1, are the opposite of what the dialog opened with.
    r.Press(w, platform::DialogControlId(kSearchCaseBox));
    r.Press(w, platform::DialogControlId(kSearchRegexBox));
    r.Type(w, platform::DialogControlId(kSearchTextCombo), "typed");
    // Control 1 accepts the dialog: the run returns nonzero and the controls are stored.
    r.Press(w, 1);
  });
  EXPECT_NE(ok, 0);
  EXPECT_EQ(s.findText, "typed");
  EXPECT_EQ(s.direction, kSearchBackward);
  EXPECT_EQ(s.caseSensitive, 0);
  EXPECT_EQ(s.regularExpressions, 1);
  std::string last;
  // Index 0 is the most recent entry, so the accepted text went in ahead of "second".
  ASSERT_TRUE(s.findHistory.Get(0, last));
  EXPECT_EQ(last, "typed");
}

TEST_F(SearchDialogsTest, CancelChangesNothing) {
  SearchSettings& s = SharedSearchSettings();
  s.findText = "kept";
  // The presses change the dialog's controls before Escape, so the unchanged settings below show
  // that storing waits for acceptance.
  const int ok = Find(SelectionFirstLine("other"), [](RecordingDialogs& r, WindowId w) {
    r.Press(w, platform::DialogControlId(kSearchFromBeginningRadio));
    r.Press(w, platform::DialogControlId(kSearchRegexBox));
    r.PressEscape(w);
  });
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(s.findText, "kept");
  EXPECT_EQ(s.direction, kSearchForward);
  EXPECT_EQ(s.regularExpressions, 0);
  // Neither a text merely offered nor one assigned straight to the settings enters the history.
  EXPECT_EQ(s.findHistory.Count(), 0);
  // Without a selection the last text is offered.
  Find(std::nullopt, [](RecordingDialogs& r, WindowId w) {
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(kSearchTextCombo)).text, "kept");
    r.CloseBox(w);
  });
}

TEST_F(SearchDialogsTest, ATextUsedTwiceIsListedOnceAndLongTextsAreCut) {
  // The third round repeats "alpha" when the list is already "beta", "alpha". The repeat is not
  // added again and does not move to the top, which is why "beta" still comes first below.
  for (const char* text : {"alpha", "beta", "alpha"})
    Find(std::nullopt, [&](RecordingDialogs& r, WindowId w) {
      r.Type(w, platform::DialogControlId(kSearchTextCombo), text);
      r.PressEnter(w);
    });
  Find(std::nullopt, [](RecordingDialogs& r, WindowId w) {
    EXPECT_EQ(Items(r, w, platform::DialogControlId(kSearchTextCombo)), (std::vector<std::string>{"beta", "alpha"}));
    r.Type(w, platform::DialogControlId(kSearchTextCombo), std::string(200, 'f'));
    r.PressEnter(w);
  });
  // Of the 200 characters typed, 128 are kept.
  EXPECT_EQ(SharedSearchSettings().findText, std::string(128, 'f'));
  // The selection offered is cut the same way; Replace reads 99.
  Replace(SelectionFirstLine(std::string(150, 's')), [](RecordingDialogs& r, WindowId w) {
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(kReplaceFindCombo)).text, std::string(128, 's'));
    r.Type(w, platform::DialogControlId(kReplaceWithCombo), std::string(120, 'r'));
    r.PressEnter(w);
  });
  // Two cuts apply in turn here: the 150 selected characters were shown as 128, and accepting the
  // dialog read 99 of those. The 120 typed for the replacement also end at 99.
  EXPECT_EQ(SharedSearchSettings().findText, std::string(99, 's'));
  EXPECT_EQ(SharedSearchSettings().replaceText, std::string(99, 'r'));
}

TEST_F(SearchDialogsTest, ReplaceOffersTheBlockOnlyWithASelection) {
  SearchSettings& s = SharedSearchSettings();
  s.replaceText = "new";
  s.replaceHistory.Add("new");
  Replace(std::nullopt, [](RecordingDialogs& r, WindowId w) {
    EXPECT_EQ(r.Get(w).title, "Replace String Parameters");
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(kReplaceWithLabel)).text, "Replace with:");
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(kReplaceWithCombo)).text, "new");
    EXPECT_EQ(Items(r, w, platform::DialogControlId(kReplaceWithCombo)), std::vector<std::string>{"new"});
    // Without a selection there is no block to work on, so the entire file is chosen and both
    // radios are disabled.
    EXPECT_TRUE(r.GetControl(w, platform::DialogControlId(kReplaceEntireFileRadio)).checked);
    EXPECT_FALSE(r.GetControl(w, platform::DialogControlId(kReplaceBlockRadio)).checked);
    EXPECT_FALSE(r.GetControl(w, platform::DialogControlId(kReplaceEntireFileRadio)).enabled);
    EXPECT_FALSE(r.GetControl(w, platform::DialogControlId(kReplaceBlockRadio)).enabled);
    // Nothing has set this box yet: prompting is on in fresh settings.
    EXPECT_TRUE(r.GetControl(w, platform::DialogControlId(kReplacePromptBox)).checked);
    EXPECT_EQ(r.Get(w).focus, platform::DialogControlId(kReplaceFindCombo));
    r.Type(w, platform::DialogControlId(kReplaceFindCombo), "a");
    r.PressEnter(w);
  });
  EXPECT_EQ(s.entireFile, 1);
  Replace(SelectionFirstLine("sel"), [](RecordingDialogs& r, WindowId w) {
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(kReplaceFindCombo)).text, "sel");
    // The previous run stored the entire file as the choice, yet a selection makes the dialog
    // start on the block.
    EXPECT_FALSE(r.GetControl(w, platform::DialogControlId(kReplaceEntireFileRadio)).checked);
    EXPECT_TRUE(r.GetControl(w, platform::DialogControlId(kReplaceBlockRadio)).checked);
    EXPECT_TRUE(r.GetControl(w, platform::DialogControlId(kReplaceEntireFileRadio)).enabled);
    r.Press(w, platform::DialogControlId(kReplacePromptBox));  // prompt off
    r.Press(w, platform::DialogControlId(kReplaceCaseBox));  // case on
    r.Type(w, platform::DialogControlId(kReplaceWithCombo), "b");
    r.PressEnter(w);
  });
  EXPECT_EQ(s.findText, "sel");
  EXPECT_EQ(s.replaceText, "b");
  EXPECT_EQ(s.entireFile, 0);
  EXPECT_EQ(s.promptOnReplace, 0);
  EXPECT_EQ(s.caseSensitive, 1);
  // "new" was there from the start, the first run accepted it again without adding a duplicate,
  // and "b" is the second entry.
  EXPECT_EQ(s.replaceHistory.Count(), 2);
  // The next dialog shows what was chosen; radios uncheck each other.
  Replace(SelectionFirstLine("sel"), [](RecordingDialogs& r, WindowId w) {
    EXPECT_FALSE(r.GetControl(w, platform::DialogControlId(kReplacePromptBox)).checked);
    EXPECT_TRUE(r.GetControl(w, platform::DialogControlId(kReplaceCaseBox)).checked);
    // With a selection the dialog would start on the block, so the 1 stored at the end comes from
    // this press and not from a missing selection.
    r.Press(w, platform::DialogControlId(kReplaceEntireFileRadio));
    EXPECT_TRUE(r.GetControl(w, platform::DialogControlId(kReplaceEntireFileRadio)).checked);
    EXPECT_FALSE(r.GetControl(w, platform::DialogControlId(kReplaceBlockRadio)).checked);
    r.PressEnter(w);
  });
  EXPECT_EQ(s.entireFile, 1);
}

TEST_F(SearchDialogsTest, TheQuestionAnswersByButtonAndCancelsOnEscapeOrTheCloseBox) {
  // One way of closing the question and the answer expected from it.
  struct Case {
    const char* what;
    RecordingDialogs::Script script;
    int answer;
  };
  // Makes a script that finds a push button by its text, so the cases don't depend on control
  // numbers. The pointer is captured by value and stays valid because the callers pass string
  // literals.
  auto pressText = [](const char* text) {
    return [text](RecordingDialogs& r, WindowId w) {
      // Returning with the press leaves the loop at once, so the controls are not walked on after
      // the question has closed. Falling out of the loop means that no button has the text.
      for (const auto& c : r.Get(w).controls)
        if (c.text == text && c.kind == platform::ControlKind::kPushButton) return r.Press(w, c.id);
      ADD_FAILURE() << "no button " << text;
    };
  };
  // Enter gives the same answer as the Replace button; Escape and the close box give the same as
  // Cancel.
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
    // Capturing the case by reference works because the question runs, and uses the script, within
    // the same round of the loop.
    Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
      EXPECT_EQ(r.Get(w).title, "Replace");
      std::vector<std::string> texts;
      for (const auto& control : r.Get(w).controls) texts.push_back(control.text);
      // The order counts as well as the texts: the four buttons come first and the question's
      // wording last.
      EXPECT_EQ(texts, (std::vector<std::string>{"Replace", "Replace All", "Skip", "Cancel", "Replace?"}));
      c.script(r, w);
    });
    EXPECT_EQ(RunReplaceQuestion(host_), c.answer) << c.what;
  }
}

}  // namespace
