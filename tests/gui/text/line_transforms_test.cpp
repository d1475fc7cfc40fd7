// The text the line commands make of their lines, on bytes.
#include "gui/text/line_transforms.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct LineCase {
  const char* in;
  const char* out;
};

TEST(LineTransforms, CommentOutPutsAStarBeforeEveryLineAndUncommentTakesItBack) {
  const LineCase cases[] = {
      {"a\n", "*a\n"},
      {"a\nb", "*a\n*b"},             // a last line without LF stays so
      {"\n", "*\n"},                   // an empty line is one star
      {"", "*"},                       // the caret's empty last line
      {"  x\n\n*y\n", "*  x\n*\n**y\n"},
      {"a\r\nb\r\n", "*a\n*b\n"},     // CR dropped
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(CommentedOutText(c.in), c.out);
  }
  for (const char* lines : {"a\n", "a\nb", "\n\n", "  x\n\n*y\n", "**\n  *z"})
    EXPECT_EQ(UncommentedText(CommentedOutText(lines)), lines) << lines;
  // A star after blanks is no comment mark here.
  EXPECT_EQ(UncommentedText("  * kept\n*gone\n"), "  * kept\ngone\n");
}

TEST(LineTransforms, IndentAddsTheStepToEveryLineEmptyOnesToo) {
  EXPECT_EQ(IndentedText("a\n\nb", 3), "   a\n   \n   b");
  EXPECT_EQ(IndentedText("", 3), "   ");
  // No cut at the old 19-blank buffer.
  EXPECT_EQ(IndentedText("x\n", 25), std::string(25, ' ') + "x\n");
}

TEST(LineTransforms, UnindentTakesOneStepOfBlanksOrATab) {
  const LineCase cases[] = {
      {"     x\n", "  x\n"},   // five blanks, step 3
      {"\t  x\n", "  x\n"},    // the tab is the whole step
      {"\t\tx\n", "x\n"},      // tabs after a tab go too
      {" \t x\n", " x\n"},     // a blank, then a tab ends the step
      {"\t \tx\n", " \tx\n"},  // a blank after the step stays
      {"   \tx\n", "x\n"},     // a tab right after the step still goes
      {"  x\n", "x\n"},
      {"x\n", "x\n"},
      {"\n", "\n"},
  };
  for (const LineCase& c : cases) EXPECT_EQ(UnindentedText(c.in, 3), c.out) << c.in;
  EXPECT_EQ(UnindentedText("     a\n  b\nc", 3), "  a\nb\nc");
}

// Words of a text, for checking that reflowing loses and adds none.
std::vector<std::string> LineTransformWords(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;)
    if (w != "*") words.push_back(w);
  return words;
}

TEST(LineTransforms, FormatCommentsFillsLinesUpToTheWidthAndBreaksAtBlanks) {
  // Two comment lines with two blanks before their stars, width 30: each
  // written line is "  * " and at most 28 characters of text, filled as
  // far as the next word allows.
  const std::string in =
      "  * The quick brown fox jumps over the lazy dog\n"
      "  * and then runs away into the dark forest again.\n";
  const std::string out = ReflowedComments(in, 30);
  EXPECT_EQ(out,
            "  * The quick brown fox jumps\n"
            "  * over the lazy dog and then\n"
            "  * runs away into the dark\n"
            "  * forest again.\n");
  std::istringstream lines(out);
  std::vector<std::string> split;
  for (std::string line; std::getline(lines, line);) split.push_back(line);
  for (std::size_t i = 0; i < split.size(); ++i) {
    const std::string& line = split[i];
    ASSERT_EQ(line.substr(0, 4), "  * ") << line;
    EXPECT_LE(line.size() - 4, 28u) << line;
    // Filled: the next line's first word would not have fitted.
    if (i + 1 < split.size()) {
      const std::string next = LineTransformWords(split[i + 1])[0];
      EXPECT_GT(line.size() - 4 + 1 + next.size(), 28u) << line;
    }
  }
  EXPECT_EQ(LineTransformWords(out), LineTransformWords(in));
}

TEST(LineTransforms, FormatCommentsKeepsTheFirstIndentationAndLongWordsWhole) {
  // Tabs count as indentation and become blanks; lines without a star and
  // blank lines join the paragraph; the text keeps its inner blanks.
  EXPECT_EQ(ReflowedComments("\t * one  two\nthree\n\n*four", 80), "  * one  two three  four");
  // A word wider than the width stands alone; nothing is cut.
  const std::string word(40, 'w');
  EXPECT_EQ(ReflowedComments("* a " + word + " b\n", 20), "* a\n* " + word + "\n* b\n");
  EXPECT_EQ(ReflowedComments("* " + word + "\n", 20), "* " + word + "\n");
  // A last line exactly one past the width breaks as well.
  EXPECT_EQ(ReflowedComments("* aaaa bbbbbb\n", 10), "* aaaa\n* bbbbbb\n");
  EXPECT_EQ(ReflowedComments("* aaaa bbbbb\n", 10), "* aaaa bbbbb\n");
}

TEST(LineTransforms, LowerCaseChangesOnlyAToZAndDropsTrailingBlanks) {
  EXPECT_EQ(LowerCasedLine("LINREG(ROBUST) Y 1990:1 # X1 \xC3\x84Z \t "), "linreg(robust) y 1990:1 # x1 \xC3\x84z");
  // A line ending in a UTF-8 character whose last byte is 0xA0 keeps it.
  EXPECT_EQ(LowerCasedLine("\xC3\xA0  "), "\xC3\xA0");
  const std::string longLine(5000, 'Q');
  EXPECT_EQ(LowerCasedLine(longLine), std::string(5000, 'q'));
}

// The text after Prettify's edits of the selection [from, to).
std::string PrettifiedText(std::string text, long from, long to, int indenting = 3) {
  for (const PrettifyEdit& e : PrettifyEdits(text, from, to, indenting)) {
    text.erase(e.lineStart, e.remove);
    text.insert(e.lineStart, e.blanks, ' ');
  }
  return text;
}

std::string PrettifiedWhole(const std::string& text, int indenting = 3) {
  return PrettifiedText(text, 0, static_cast<long>(text.size()), indenting);
}

TEST(LineTransforms, PrettifyIndentsTheLinesInsideBlocks) {
  const LineCase cases[] = {
      {"DO I=1,3\nPRINT I\nEND DO\n", "DO I=1,3\n   PRINT I\nEND DO\n"},
      {"do i=1,3\nprint i\nend do\n", "do i=1,3\n   print i\nend do\n"},
      {"  DOFOR S = A B\n\t ;SET S = 1\n  END DOFOR", "  DOFOR S = A B\n   SET S = 1\n  END DOFOR"},
      // END( closes nothing: the block runs on to the next END.
      {"DO I=1,2\nX\nEND(RESET)\nY\nEND DO\n", "DO I=1,2\n   X\n   END(RESET)\n   Y\nEND DO\n"},
      // Nested blocks, a lone END closing too.
      {"DO I=1,2\nDO J=1,2\nX\nEND\nY\nEND\n", "DO I=1,2\n   DO J=1,2\n      X\n   END\n   Y\nEND\n"},
      // Two blocks in a row; lines outside them keep their indentation.
      {" A\nDO I=1,2\nX\nEND DO\n B\nDO J=1,2\nY\nEND DO\n", " A\nDO I=1,2\n   X\nEND DO\n B\nDO J=1,2\n   Y\nEND DO\n"},
      // A block that never closes, and DOX that opens none, indent nothing.
      {"DO I=1,2\nX\n", "DO I=1,2\nX\n"},
      {"DOX\nX\nEND\n", "DOX\nX\nEND\n"},
  };
  for (const LineCase& c : cases) EXPECT_EQ(PrettifiedWhole(c.in), c.out) << c.in;
  EXPECT_EQ(PrettifiedWhole("DO I=1,3\nPRINT I\nEND DO\n", 5), "DO I=1,3\n     PRINT I\nEND DO\n");
}

TEST(LineTransforms, PrettifyWorksOnTheSelectedLinesOnly) {
  const std::string text = "DO I=1,3\nA\nB\nEND DO\n";
  // No selection: nothing changes.
  EXPECT_TRUE(PrettifyEdits(text, 4, 4, 3).empty());
  // A selection starting inside the DO line does not see it open a block.
  EXPECT_EQ(PrettifiedText(text, 2, static_cast<long>(text.size())), text);
  // A selection that ends inside the END line, past "END ", closes the block.
  EXPECT_EQ(PrettifiedText(text, 0, 18), "DO I=1,3\n   A\n   B\nEND DO\n");
  // The END line outside the selection (it ends at column 0 of that line)
  // closes nothing, and the lines stay.
  EXPECT_EQ(PrettifiedText(text, 0, 13), text);
}

TEST(LineTransforms, PrettifyIndentsAsDeepAsTheNestingAsks) {
  std::string text, expected;
  const int depth = 100;
  for (int i = 0; i < depth; ++i) {
    text += "DO I=1,2\n";
    expected += std::string(3 * i, ' ') + "DO I=1,2\n";
  }
  text += "X\n";
  expected += std::string(3 * depth, ' ') + "X\n";
  for (int i = depth - 1; i >= 0; --i) {
    text += "END DO\n";
    expected += std::string(3 * i, ' ') + "END DO\n";
  }
  EXPECT_EQ(PrettifiedWhole(text), expected);
}

}  // namespace
