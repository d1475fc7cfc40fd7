// The line commands on a text window of the recording back end: the lines
// they take, what they leave selected, and one undo step each.
#include "gui/text/line_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/gui/text/text_window_fixture.h"

namespace {

using LineCommandsTest = TextWindowFixture;

struct LineCommandCase {
  const char* what;
  std::string text;
  TextPosition anchor, caret;
  std::function<void(ETextDocument&)> command;
  const char* step;
  std::string after;
  TextPosition selStart, selEnd;  // afterwards; -1: where the edits left it
};

TEST_F(LineCommandsTest, EachCommandReplacesItsLinesAsOneStep) {
  const auto comment = [](ETextDocument& w) { CommentOutLines(w); };
  const auto uncomment = [](ETextDocument& w) { UncommentLines(w); };
  const auto indent = [](ETextDocument& w) { IndentLines(w, 3); };
  const auto unindent = [](ETextDocument& w) { UnindentLines(w, 3); };
  const auto lower = [](ETextDocument& w) { ConvertToLowerCase(w); };
  const auto prettify = [](ETextDocument& w) { PrettifyLines(w, 3); };
  const auto format = [](ETextDocument& w) { FormatComments(w, 30); };
  const std::vector<LineCommandCase> cases = {
      // From inside the first line to inside the second: both whole lines.
      {"comment", "a\nb\nc\n", 1, 3, comment, "Comment Lines", "*a\n*b\nc\n", 6, 6},
      // A selection ending at column 0 leaves that line out.
      {"comment to column 0", "a\nb\nc\n", 0, 4, comment, "Comment Lines", "*a\n*b\nc\n", 6, 6},
      // Without a selection the caret's line, the last one without LF too.
      {"comment caret", "a\nb", 3, 3, comment, "Comment Lines", "a\n*b", 4, 4},
      {"uncomment", "*a\n  *b\n*c", 0, 10, uncomment, "Uncomment Lines", "a\n  *b\nc", 8, 8},
      {"indent caret", "x\n\ny\n", 2, 2, indent, "Indent Lines", "x\n   \ny\n", 2, 6},
      {"unindent", "     x\n\t  x\n", 0, 12, unindent, "Unindent Lines", "  x\n  x\n", 0, 8},
      {"lower case", "ABC   \nDEF\nGHI", 1, 8, lower, "Convert Case", "abc\ndef\nGHI", -1, -1},
      {"prettify", "DO I=1,3\nPRINT I\nEND DO\n", 0, 24, prettify, "Prettify", "DO I=1,3\n   PRINT I\nEND DO\n", -1, -1},
      {"format", "  * one two three four five six\n  * seven eight nine ten eleven\n", 0, 64, format, "Format Comments",
       "  * one two three four five six\n  * seven eight nine ten eleven\n", 64, 64},
      {"format joins", "  * one two\n  * three\n", 0, 22, format, "Format Comments", "  * one two three\n", 18, 18},
  };
  for (const LineCommandCase& c : cases) {
    SCOPED_TRACE(c.what);
    ETextDocument* w = Window(c.text, c.anchor, c.caret);
    c.command(*w);
    EXPECT_EQ(Control(w).Text(), c.after);
    if (c.selStart >= 0) {
      EXPECT_EQ(w->SelectionStart(), c.selStart);
      EXPECT_EQ(w->SelectionEnd(), c.selEnd);
    }
    EXPECT_EQ(UndoLabel(w), c.step);
    EXPECT_EQ(Control(w).UndoActionDepth(), 0);
    w->Undo();
    EXPECT_EQ(Control(w).Text(), c.text);
    EXPECT_FALSE(w->CanUndo());
  }
}

TEST_F(LineCommandsTest, CommentOutThenUncommentRestoresAndIndentedLinesShiftAgain) {
  const std::string text = "LINREG Y\n# X\n\n  SET Z = 1\n";
  ETextDocument* w = Window(text, 0, static_cast<TextPosition>(text.size()));
  CommentOutLines(*w);
  EXPECT_EQ(Control(w).Text(), "*LINREG Y\n*# X\n*\n*  SET Z = 1\n");
  w->SetSelection(0, w->TextLength());
  UncommentLines(*w);
  EXPECT_EQ(Control(w).Text(), text);
  // Indent keeps the lines selected: a second Indent shifts them again,
  // and Unindent twice brings them back.
  w->SetSelection(0, w->TextLength());
  IndentLines(*w, 3);
  IndentLines(*w, 3);
  EXPECT_EQ(Control(w).Text(), "      LINREG Y\n      # X\n      \n        SET Z = 1\n");
  UnindentLines(*w, 3);
  UnindentLines(*w, 3);
  EXPECT_EQ(Control(w).Text(), text);
  // Each command was a step of its own.
  for (const char* step : {"Unindent Lines", "Unindent Lines", "Indent Lines", "Indent Lines", "Uncomment Lines"}) {
    EXPECT_EQ(UndoLabel(w), step);
    w->Undo();
  }
  EXPECT_EQ(Control(w).Text(), "*LINREG Y\n*# X\n*\n*  SET Z = 1\n");
}

TEST_F(LineCommandsTest, PrettifyWithoutASelectionChangesNothing) {
  ETextDocument* w = Window("DO I=1,3\nPRINT I\nEND DO\n", 10, 10);
  PrettifyLines(*w, 3);
  EXPECT_EQ(Control(w).Text(), "DO I=1,3\nPRINT I\nEND DO\n");
  EXPECT_FALSE(w->CanUndo());
}

TEST_F(LineCommandsTest, LongLinesAreTakenWhole) {
  const std::string line(5000, 'A');
  ETextDocument* w = Window(line + "\n" + line + "\n", 0, 10002);
  ConvertToLowerCase(*w);
  const std::string lower(5000, 'a');
  EXPECT_EQ(Control(w).Text(), lower + "\n" + lower + "\n");
  w->SetSelection(0, w->TextLength());
  CommentOutLines(*w);
  EXPECT_EQ(Control(w).Text(), "*" + lower + "\n*" + lower + "\n");
}

}  // namespace
