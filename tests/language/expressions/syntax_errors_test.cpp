// Every numbered syntax error of the expression reader, each from the
// smallest text that shows it.
#include <gtest/gtest.h>

#include "tests/language/expressions/expression_fixture.h"

namespace {

// Compiles short texts under a given end mode and compares the returned error number, where 0
// means success. After a successful compile the tests also look at the postfix code or at the text
// left unread. Both describe the latest Compile, so they are checked before the next one.
struct SyntaxErrorCase {
  const char* text;
  int mode;
  int error;
};

class SyntaxErrorTest : public ExpressionTest {};

TEST_F(SyntaxErrorTest, EachMalformedExpressionRaisesItsNumber) {
  // V must exist so that V(1 fails for its missing bracket and not for an unknown name.
  Variable("V", typeid_::kVectorReal);
  const SyntaxErrorCase cases[] = {
      {"x = \"abc", kModeLineEnds, 102},
      {"'it", kModeLineEnds, 102},
      {"[REAL x", kModeLineEnds, 110},
      {"[REAL", kModeLineEnds, 110},
      {"1 + .NOT", kModeLineEnds, 114},
      {"3 = 4", kModeLineEnds, 115},
      {"1 + 2 += 3", kModeLineEnds, 115},
      {"nosuch += 1", kModeLineEnds, 115},
      {"1 +* 2", kModeLineEnds, 116},
      {"()", kModeLineEnds, 116},
      {"", kModeLineEnds, 116},
      {"1 -> 2", kModeLineEnds, 116},
      {"1 << 2", kModeLineEnds, 116},
      {"1 ]", kModeLineEnds, 116},
      {"1 2", kModeLineEnds, 117},
      {"(1)(2)", kModeLineEnds, 117},
      {"1 (2)", kModeLineEnds, 117},
      {"1990:1:15:3", kModeLineEnds, 118},
      {"1 # 2", kModeLineEnds, 119},
      {"(1+2", kModeLineEnds, 120},
      {"(a + b)", kModeBlankEnds, 120},
      {"(1}", kModeLineEnds, 120},
      {"V(1", kModeLineEnds, 120},
      {"1)", kModeLineEnds, 121},
      {"1 | 2", kModeLineEnds, 134},
      {"||1,2|| | 3", kModeLineEnds, 134},
  };
  // The mode is part of the case: under kModeBlankEnds the blank in (a + b) ends the text while
  // the bracket is still open, hence 120.
  for (const SyntaxErrorCase& c : cases) EXPECT_EQ(Compile(c.text, typeid_::kAny, c.mode), c.error) << c.text;
}

TEST_F(SyntaxErrorTest, NestingBeyondTheStacksIsRefused) {
  // 60 open brackets exceed the 50 entries of the operator stack.
  EXPECT_EQ(Compile(std::string(60, '(') + "1" + std::string(60, ')')), 133);
  // 60 pending arguments exceed the operand stack.
  const int function = CurrentTypeTable().FindOrAddKey(typekind::kFunction, typeid_::kReal, typeid_::kReal);
  // F takes a single REAL, so 60 arguments could not match it anyway. Getting 133 shows that the
  // stack limit is met before the signature is compared.
  Variable("F", function);
  std::string call = "F(1";
  // One argument is already in the text, and 59 more make 60.
  for (int i = 0; i < 59; ++i) call += ",1";
  EXPECT_EQ(Compile(call + ")"), 133);
  // 40 brackets fit.
  EXPECT_EQ(Compile(std::string(40, '(') + "1" + std::string(40, ')')), 0);
}

TEST_F(SyntaxErrorTest, TheModeDecidesWhereTheExpressionEnds) {
  struct EndCase {
    const char* text;
    int mode;
    const char* rest;  // left unread
  };
  // A comma inside the brackets of f(1,2) does not end an option, but the one after them does.
  // Blanks before the stopping text are kept for some modes (\" << 5\") and consumed for others
  // (\"= 1\").
  const EndCase cases[] = {
      {"(1+2) next", kModeBlankEnds, " next"},
      {"1+2;x", kModeLineEnds, ";x"},
      {"I = 1", kModeBeforeEquals, "= 1"},
      {"f(1,2),b)", kModeOption, ",b)"},
      {"2) rest", kModeOption, ") rest"},
      {"1 + 2 {3}", kModeBeforeBrace, "{3}"},
      {"1,2", kModeListItem, ",2"},
      {"3+4 << 5", kModeShiftEnds, " << 5"},
      {"3+4<<5", kModeShiftEnds, "<<5"},
      {"1+2,3", kModeCommaOrBlank, ",3"},
      {"1990:1", kModeCalendar, ":1"},
  };
  Variable("I", typeid_::kInteger);
  // The texts call f in lower case, and names match regardless of case. F takes two arguments so
  // that the call itself compiles.
  Variable("F", CurrentTypeTable().FindOrAddKey(typekind::kFunction, typeid_::kReal,
                                               CurrentTypeTable().FindOrAddKey(typekind::kArgumentPair, 2, 2)));
  for (const EndCase& c : cases) {
    ASSERT_EQ(Compile(c.text, typeid_::kAny, c.mode), 0) << c.text;
    EXPECT_EQ(lastRest, c.rest) << c.text;
  }
}

TEST_F(SyntaxErrorTest, TokensReadAsTheLanguageSpellsThem) {
  // 1.EQ.1 is a number, an operator and a number.
  ASSERT_EQ(Compile("1.EQ.1"), 0);
  EXPECT_EQ(Postfix(), "1 1 ==i");
  ASSERT_EQ(Compile("1.5e1 .gt. 2 .and. 3 > 2"), 0);
  // 1.5e1 is read as 15. The INTEGER comparison 3 > 2 is converted by i>r because the comparison
  // on its left is REAL.
  EXPECT_EQ(Postfix(), "15R 2R #546 3 2 >i i>r #560");
  // A string keeps its case and at most 255 characters.
  ASSERT_EQ(Compile("'" + std::string(300, 'a') + "'"), 0);
  EXPECT_EQ(Postfix(), "\"" + std::string(255, 'a') + "\"");
  // Blanks and ; may stand before the ] of a cast.
  Variable("I", typeid_::kInteger);
  ASSERT_EQ(Compile("[REAL ;] I"), 0);
  EXPECT_EQ(Postfix(), "&I load i>r");
  // A NUL ends the expression, also right after an operator's text.
  EXPECT_EQ(Compile(std::string("I =\0 1", 6)), 116);
  // The explicit length keeps the NUL and what follows it in the string. Without it the
  // std::string would stop at the NUL and the case would test nothing.
  ASSERT_EQ(Compile(std::string("I\0+1", 4)), 0);
  EXPECT_EQ(Postfix(), "&I load");
  // A brace alone stands for a marker number.
  ASSERT_EQ(Compile("{", typeid_::kAny, kModeBlankEnds), 0);
  EXPECT_EQ(Postfix(), "-32763");
}

TEST_F(SyntaxErrorTest, LabelTextIsLiteralUnlessQuotedOrComputed) {
  const int labelText = CurrentTypeTable().FindOrAddKey(typekind::kReference, 6, typeid_::kString);
  // Unquoted text is taken literally up to the blank, so abc needs no variable of that name.
  // Quotes keep the blank inside the text, and a leading & has the rest compiled as an ordinary
  // expression.
  ASSERT_EQ(Compile("abc def", labelText, kModeOption), 0);
  EXPECT_EQ(Postfix(), "\"abc\"");
  EXPECT_EQ(lastRest, " def");
  ASSERT_EQ(Compile("\"abc def\"", labelText, kModeOption), 0);
  EXPECT_EQ(Postfix(), "\"abc def\"");
  ASSERT_EQ(Compile("&\"a\"+\"b\"", labelText, kModeOption), 0);
  EXPECT_EQ(Postfix(), "\"a\" \"b\" #457");
}

}  // namespace
