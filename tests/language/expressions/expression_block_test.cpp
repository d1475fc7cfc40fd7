// The word layout of compiled blocks and the bounds of the value stack.
#include <gtest/gtest.h>

#include "language/expressions/value_cell.h"
#include "tests/language/expressions/expression_fixture.h"

namespace {

class BlockLayoutTest : public ExpressionTest {};

TEST_F(BlockLayoutTest, HeaderCodeEndAndSpansTakeTheirWords) {
  struct Case {
    const char* text;
    int codeWords;  // between the header and the end opcode
  };
  // INTEGER: opcode + value; REAL: opcode + two words; STRING: opcode,
  // count, then the bytes with their NUL in whole words.
  const Case cases[] = {{"7", 2}, {"7.5", 3}, {"'abcd'", 4}, {"'abc'", 3}, {"''", 3}};
  for (const Case& c : cases) {
    ASSERT_EQ(Compile(c.text), 0) << c.text;
    const ExpressionBlock b = compiler.Block();
    EXPECT_EQ(b.EndPosition(), ExpressionBlock::kHeaderWords + c.codeWords) << c.text;
    EXPECT_EQ(b.words[b.EndPosition()], op::kEnd) << c.text;
    EXPECT_EQ(b.TotalLength(), b.EndPosition() + 1 + 2) << c.text;
    EXPECT_EQ(b.Flags(), 0) << c.text;
    EXPECT_FALSE(b.ReadsEntry()) << c.text;
    ASSERT_EQ(b.SpanCount(), 1) << c.text;
    EXPECT_EQ(b.Spans()[0], ExpressionBlock::kHeaderWords) << c.text;
    EXPECT_EQ(b.Spans()[1], c.codeWords) << c.text;
  }
}

TEST_F(BlockLayoutTest, SpansFollowTheOperandsThroughInsertions) {
  Variable("X", typeid_::kReal);
  // The INTEGER constant becomes a REAL constant in place, one word longer.
  ASSERT_EQ(Compile("2 + X"), 0);
  const ExpressionBlock b = compiler.Block();
  const int variableWords = 2 + ExpressionBlock::kPointerWords;
  ASSERT_EQ(b.SpanCount(), 2);
  EXPECT_EQ(b.Spans()[0], 4);
  EXPECT_EQ(b.Spans()[1], 3);
  EXPECT_EQ(b.Spans()[2], 7);
  EXPECT_EQ(b.Spans()[3], variableWords);
  EXPECT_EQ(b.words[4], op::kPushReal);
  EXPECT_DOUBLE_EQ(LoadDouble(&b.words[5]), 2.0);
  EXPECT_EQ(b.words[7], op::kPushVariable);
}

TEST_F(BlockLayoutTest, FormulaBlocksStartWithTheFormulaOpcode) {
  Variable("S", typeid_::kSeriesReal);
  ASSERT_EQ(Compile("S{1} * 2", CurrentTypeTable().FindOrAddKey(typekind::kReference, 4, typeid_::kReal)), 0);
  EXPECT_EQ(compiler.Block().Code()[0], op::kFormula);
  EXPECT_TRUE(compiler.Block().ReadsEntry());
}

TEST(ValueStack, HoldsAHundredCellsAndRefusesMore) {
  ValueStack stack;
  stack.Reset();
  EXPECT_TRUE(stack.Empty());
  for (int i = 0; i < ValueStack::kCells; ++i) stack.Push().value.integer = i;
  EXPECT_EQ(stack.Depth(), 100);
  EXPECT_EQ(stack.Top().value.integer, 99);
  try {
    stack.Push();
    ADD_FAILURE() << "a 101st cell was pushed";
  } catch (const InterruptException&) {
    EXPECT_EQ(LastMessageNumber(), 1564);
  }
  stack.Pop();
  EXPECT_EQ(stack.Top().value.integer, 98);
}

}  // namespace
