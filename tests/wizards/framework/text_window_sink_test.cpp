// Generated text going into a text window: where it lands, one undo step,
// left selected, run only with Paste AND Execute.
#include "wizards/framework/text_window_sink.h"

#include <gtest/gtest.h>

#include <string>

#include "gui/framework/string_array.h"
#include "platform/key_codes.h"
#include "tests/gui/text/text_window_fixture.h"
#include "wizards/framework/paste_and_execute.h"
#include "wizards/framework/wizard_text.h"

namespace {

// A program window's Enter, counted.
class EnterCountingWindow : public ETextDocument {
 public:
  explicit EnterCountingWindow(WindowHost& host)
      : EWindow(host), EDocument(host), ETextDocument(host) {}
  int OnEditKey(int key, int isKeyDown) override {
    if (key == platform::kVkReturn && isKeyDown) {
      ++enters;
      selectedAtEnter = GetSelectedText();
    }
    return 1;
  }
  int enters = 0;
  std::string selectedAtEnter;
};

class TextWindowSinkTest : public TextWindowFixture {
 protected:
  void TearDown() override { PasteAndExecute() = 1; }
  // Writes "PRINT X Y" and a comment through the sink.
  static void WriteSample(ETextDocument& w) {
    TextWindowSink sink(w);
    WizardText text(&sink);
    StringArray parameters;
    parameters.Add("X");
    parameters.Add("Y");
    text.BeginInsertion();
    text.WriteInstructionLine("PRINT", nullptr, &parameters, 0);
    text.WriteTextLine("done", 0);
    text.EndInsertion();
  }
};

// Wizard text always starts on a line of its own: after the selected
// lines, or after the line the caret stands in (unless at its start).
TEST_F(TextWindowSinkTest, TextGoesAfterTheSelectedLinesOrTheCaretsLineAsOneUndoStepLeftSelected) {
  PasteAndExecute() = 0;
  const std::string sample = "PRINT X Y\n* done\n";
  struct Case {
    TextPosition anchor, caret;
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {1, 3, "abc\ndef", "abc\n" "PRINT X Y\n* done\n" "def"},    // "bc" selected
      {5, 5, "abc\ndef", "abc\ndef\n" "PRINT X Y\n* done\n"},    // caret mid-line: on a line of its own
      {3, 3, "abc\ndef", "abc\n" "PRINT X Y\n* done\n" "def"},    // caret at a line's end
      {4, 4, "abc\ndef", "abc\n" "PRINT X Y\n* done\n" "def"},    // caret at a line's start
      {0, 4, "abc\ndef", "abc\n" "PRINT X Y\n* done\n" "def"},    // ends at a line start
      {0, 3, "abc", "abc\n" "PRINT X Y\n* done\n"},               // no line follows
  };
  for (const Case& c : cases) {
    ETextDocument* w = Window(c.before, c.anchor, c.caret);
    WriteSample(*w);
    EXPECT_EQ(Control(w).Text(), c.after) << c.before;
    EXPECT_EQ(w->GetSelectedText(), sample);
    EXPECT_EQ(UndoLabel(w), "Wizard Insertion");
    w->Undo();
    EXPECT_EQ(Control(w).Text(), c.before);
    EXPECT_FALSE(w->CanUndo());
  }
}

TEST_F(TextWindowSinkTest, TheInsertedLinesRunAsEnterRunsThemOnlyWithPasteAndExecute) {
  for (int on : {1, 0}) {
    PasteAndExecute() = on;
    auto* w = new EnterCountingWindow(host_);
    windows_.push_back(w);
    Control(w).InsertText(0, "abc\n");
    w->SetTextFlag(0);
    w->SetCaret(4);
    WriteSample(*w);
    EXPECT_EQ(w->enters, on);
    if (on) {
      EXPECT_EQ(w->selectedAtEnter, "PRINT X Y\n* done\n");
    }
  }
}

}  // namespace
