// Find, Find Next and Replace on a text window of the recording back end,
// the dialogs and the per-match question answered by scripts.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/messages/message_file.h"
#include "gui/text/search_dialogs.h"
#include "tests/gui/text/text_window_fixture.h"
#include "tests/support/alert_capture.h"
#include "tests/support/oracle.h"

namespace {

using platform::RecordingDialogs;
using platform::WindowId;

class FindReplaceTest : public TextWindowFixture {
 protected:
  using Selection = std::pair<TextPosition, TextPosition>;
  static Selection Selected(ETextDocument* w) { return {w->SelectionStart(), w->SelectionEnd()}; }

  // The Find dialog: the text, the direction radio, OK.
  void FindDialog(const std::string& text, int direction, bool regex = false) {
    Dialogs().ScriptModal([=](RecordingDialogs& r, WindowId d) {
      r.Type(d, platform::DialogControlId(kSearchTextCombo), text);
      r.Press(d, platform::DialogControlId(kSearchFromBeginningRadio + direction));
      if (regex != r.GetControl(d, platform::DialogControlId(kSearchRegexBox)).checked) r.Press(d, platform::DialogControlId(kSearchRegexBox));
      r.PressEnter(d);
    });
  }
  // The Replace dialog: texts, prompt, whole file (when it can be chosen).
  void ReplaceDialog(const std::string& find, const std::string& with, bool prompt, bool entireFile) {
    Dialogs().ScriptModal([=](RecordingDialogs& r, WindowId d) {
      r.Type(d, platform::DialogControlId(kReplaceFindCombo), find);
      r.Type(d, platform::DialogControlId(kReplaceWithCombo), with);
      if (prompt != r.GetControl(d, platform::DialogControlId(kReplacePromptBox)).checked) r.Press(d, platform::DialogControlId(kReplacePromptBox));
      if (r.GetControl(d, platform::DialogControlId(kReplaceEntireFileRadio)).enabled)
        r.Press(d, platform::DialogControlId(entireFile ? kReplaceEntireFileRadio : kReplaceBlockRadio));
      r.PressEnter(d);
    });
  }
  // One question: the button of that text, or Escape for "Escape"; the
  // selection it was asked at is kept.
  void Answer(const std::string& button, ETextDocument* w) {
    Dialogs().ScriptModal([=, this](RecordingDialogs& r, WindowId d) {
      askedAt.push_back(Selected(w));
      if (button == "Escape") return r.PressEscape(d);
      for (const auto& c : r.Get(d).controls)
        if (c.text == button && c.kind == platform::ControlKind::kPushButton) return r.Press(d, c.id);
      ADD_FAILURE() << "no button " << button;
    });
  }

  testsupport::AlertCapture alerts_;
  std::vector<Selection> askedAt;
};

TEST_F(FindReplaceTest, FindSelectsTheMatchAndFindNextGoesOnUntilNoneIsLeft) {
  ETextDocument* w = Window("alpha beta ALPHA gamma alpha", 0, 0);
  FindDialog("alpha", kSearchForward);
  w->Find();
  EXPECT_EQ(Selected(w), Selection(0, 5));
  EXPECT_EQ(w->LastSearchFound(), 1);
  w->FindNext();
  EXPECT_EQ(Selected(w), Selection(11, 16));  // case ignored
  w->FindNext();
  EXPECT_EQ(Selected(w), Selection(23, 28));
  w->FindNext();  // none left: silent, the selection stays
  EXPECT_EQ(Selected(w), Selection(23, 28));
  EXPECT_EQ(w->LastSearchFound(), 0);
  EXPECT_TRUE(testsupport::AlertCapture::Texts().empty());
  // Backward from the caret, then Find Next backward.
  FindDialog("alpha", kSearchBackward);
  w->SetCaret(22);
  w->Find();
  EXPECT_EQ(Selected(w), Selection(11, 16));
  w->FindNext();
  EXPECT_EQ(Selected(w), Selection(0, 5));
  // From the file's beginning whatever the caret.
  FindDialog("gamma", kFromFileBeginning);
  w->SetCaret(27);
  w->Find();
  EXPECT_EQ(Selected(w), Selection(17, 22));
  EXPECT_FALSE(w->CanUndo());
}

TEST_F(FindReplaceTest, FindSaysNotFoundAndRegularExpressionsUsePosixGroups) {
  ETextDocument* w = Window("f(1) g(22)\nh(333)", 0, 0);
  FindDialog("zzz", kSearchForward);
  w->Find();
  EXPECT_EQ(testsupport::AlertCapture::Texts(), std::vector<std::string>{"Not found"});
  EXPECT_EQ(w->LastSearchFound(), 0);
  FindDialog("[a-z]\\(2+\\)", kSearchForward, true);
  w->Find();
  EXPECT_EQ(Selected(w), Selection(5, 10));
  FindDialog("^h\\(3+\\)$", kSearchForward, true);
  w->Find();
  EXPECT_EQ(Selected(w), Selection(11, 17));
  // One that does not compile is named, with the reason.
  testsupport::AlertCapture::Texts().clear();
  ASSERT_TRUE(OpenMessageFileAt(testsupport::SourceDir() + "/runtime/zolterrs.msg"));
  FindDialog("h(3", kSearchForward, true);
  w->Find();
  CloseMessageFile();
  ASSERT_EQ(testsupport::AlertCapture::Texts().size(), 1u);
  EXPECT_EQ(testsupport::AlertCapture::Texts()[0].rfind("1930 The regular expression h(3 cannot be used: ", 0), 0u)
      << testsupport::AlertCapture::Texts()[0];
  EXPECT_EQ(w->LastSearchFound(), 0);
}

TEST_F(FindReplaceTest, TheDialogsOfferTheFirstLineOfAMultiLineSelection) {
  ETextDocument* w = Window("one two\nthree\n", 4, 11);
  std::string offered;
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId d) {
    offered = r.GetControl(d, platform::DialogControlId(kSearchTextCombo)).text;
    r.PressEscape(d);
  });
  w->Find();
  EXPECT_EQ(offered, "two");
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId d) {
    offered = r.GetControl(d, platform::DialogControlId(kReplaceFindCombo)).text;
    r.PressEscape(d);
  });
  w->Replace();
  EXPECT_EQ(offered, "two");
  EXPECT_FALSE(w->CanUndo());
}

TEST_F(FindReplaceTest, ReplaceWithoutPromptIsOneUndoStep) {
  const std::string text = "a x a x a";
  ETextDocument* w = Window(text, 0, 0);
  ReplaceDialog("a", "bb", false, true);
  w->Replace();
  EXPECT_EQ(Control(w).Text(), "bb x bb x bb");
  EXPECT_EQ(UndoLabel(w), "Replace");
  w->Undo();
  EXPECT_EQ(Control(w).Text(), text);
  EXPECT_FALSE(w->CanUndo());
  EXPECT_TRUE(testsupport::AlertCapture::Texts().empty());
}

TEST_F(FindReplaceTest, ReplaceInAHighlightedBlockStopsAtItsEndAsItGrows) {
  ETextDocument* w = Window("a a a|a a", 0, 5);
  ReplaceDialog("a", "xyz", false, false);
  w->Replace();
  EXPECT_EQ(Control(w).Text(), "xyz xyz xyz|a a");
}

TEST_F(FindReplaceTest, TheQuestionSkipsReplacesAllAndCancels) {
  // Skip goes on one position after the skipped match's start, so the
  // overlapping match is offered next.
  ETextDocument* w = Window("aaa", 0, 0);
  ReplaceDialog("aa", "b", true, true);
  Answer("Skip", w);
  Answer("Replace", w);
  w->Replace();
  EXPECT_EQ(Control(w).Text(), "ab");
  EXPECT_EQ(askedAt, (std::vector<Selection>{{0, 2}, {1, 3}}));

  // Replace All answers once and turns the prompt off for later Replaces.
  askedAt.clear();
  ETextDocument* all = Window("x1 x2 x3 x4", 0, 0);
  ReplaceDialog("x", "y", true, true);
  Answer("Replace", all);
  Answer("Replace All", all);
  all->Replace();
  EXPECT_EQ(Control(all).Text(), "y1 y2 y3 y4");
  EXPECT_EQ(askedAt.size(), 2u);
  EXPECT_EQ(SharedSearchSettings().promptOnReplace, 0);
  bool promptShown = true;
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId d) {
    promptShown = r.GetControl(d, platform::DialogControlId(kReplacePromptBox)).checked;
    r.PressEscape(d);
  });
  all->Replace();
  EXPECT_FALSE(promptShown);

  // Cancel, and Escape, keep what was replaced as the one step.
  for (const char* stop : {"Cancel", "Escape"}) {
    askedAt.clear();
    ETextDocument* c = Window("k k k", 0, 0);
    ReplaceDialog("k", "m", true, true);
    Answer("Replace", c);
    Answer(stop, c);
    c->Replace();
    EXPECT_EQ(Control(c).Text(), "m k k") << stop;
    EXPECT_EQ(askedAt.size(), 2u) << stop;
    c->Undo();
    EXPECT_EQ(Control(c).Text(), "k k k") << stop;
    EXPECT_FALSE(c->CanUndo()) << stop;
  }
}

TEST_F(FindReplaceTest, MatchesOfNoCharactersMoveTheReplaceOn) {
  // The regular-expression setting comes from the Find dialog.
  SharedSearchSettings().regularExpressions = 1;
  ETextDocument* w = Window("axxb", 0, 0);
  ReplaceDialog("x*", "", false, true);
  w->Replace();
  EXPECT_EQ(Control(w).Text(), "ab");
  // Python 3's re.sub('x*', '-', 'axxb') gives '-a--b-' as well.
  ETextDocument* dash = Window("axxb", 0, 0);
  ReplaceDialog("x*", "-", false, true);
  dash->Replace();
  EXPECT_EQ(Control(dash).Text(), "-a--b-");
  // Groups are written \( \) here; \1 brings one back.
  ETextDocument* groups = Window("f(1) g(2)", 0, 0);
  ReplaceDialog("\\([a-z]\\)(\\([0-9]\\))", "\\2\\1", false, true);
  groups->Replace();
  EXPECT_EQ(Control(groups).Text(), "1f 2g");
}

TEST_F(FindReplaceTest, LaterMatchesAreFoundInTheTextAsItWas) {
  // What a replacement writes is never searched again.
  ETextDocument* w = Window("a a", 0, 0);
  ReplaceDialog("a", "aa", false, true);
  w->Replace();
  EXPECT_EQ(Control(w).Text(), "aa aa");
  // Nor does it change what comes next: GNU sed's s/\<a/ /g on "aa" gives
  // " a" too (the second a follows an a, so no word starts there).
  SharedSearchSettings().regularExpressions = 1;
  ETextDocument* word = Window("aa", 0, 0);
  ReplaceDialog("\\<a", " ", false, true);
  word->Replace();
  EXPECT_EQ(Control(word).Text(), " a");
}

TEST_F(FindReplaceTest, ReplaceWithoutAMatchSaysNotFoundAndLeavesNoStep) {
  ETextDocument* w = Window("abc", 0, 0);
  ReplaceDialog("z", "y", true, true);
  w->Replace();
  EXPECT_EQ(testsupport::AlertCapture::Texts(), std::vector<std::string>{"Not found"});
  EXPECT_EQ(Control(w).Text(), "abc");
  EXPECT_FALSE(w->CanUndo());
  EXPECT_EQ(Control(w).UndoActionDepth(), 0);
}

}  // namespace
