// Stores, fetches, texts and the deferred blocks %IF and %DO on
// hand-built blocks.
#include <cstring>
#include <string>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "language/expressions/text_values.h"
#include "language/values/type_relations.h"
#include "tests/language/expressions/evaluator_fixture.h"

namespace {

// Checks opcodes that work through a variable's address, the text operators, and blocks enclosed
// in other blocks. A store takes an address pushed by Variable and a value pushed after it, writes
// the value through the address and leaves it on the stack as the result. The tests therefore look
// at both the C++ variable and the returned cell. For %IF and %DO the enclosed blocks are carried
// along unevaluated, and side effects such as warnings and counters show which of them ran and how
// often.
TEST_F(EvaluatorTest, StoresLeaveTheStoredValue) {
  std::int32_t k = 0;
  double x = 0;
  double z[2] = {0, 0};
  char label[16];
  char storage[256];
  ValueCell r = Run(BlockBuilder().Variable(&k, typeid_::kInteger).Integer(-4).Op(op::kStoreInteger));
  EXPECT_EQ(k, -4);
  EXPECT_EQ(r.typeId, typeid_::kInteger);
  EXPECT_EQ(r.value.integer, -4);
  r = Run(BlockBuilder().Variable(&x, typeid_::kReal).Real(2.5).Op(op::kStoreReal));
  EXPECT_EQ(x, 2.5);
  EXPECT_EQ(r.value.real, 2.5);
  double w[2] = {1, -1};
  Run(BlockBuilder().Variable(z, typeid_::kComplex).Complex(w).Op(op::kStoreComplex));
  EXPECT_EQ(z[0], 1);
  EXPECT_EQ(z[1], -1);
  r = Run(BlockBuilder().Variable(label, typeid_::kLabel).String("abc").Op(op::kStringToLabel).Op(op::kStoreLabel));
  // A label is 16 characters padded with blanks, and the array has no room for a NUL, so the
  // length is given explicitly.
  EXPECT_EQ(std::string(label, 16), "abc             ");
  EXPECT_EQ(r.typeId, typeid_::kLabel);
  // A fetch reads the variable back.
  r = Run(BlockBuilder().Variable(&x, typeid_::kReal).Op(op::kFetchReal));
  EXPECT_EQ(r.typeId, typeid_::kReal);
  EXPECT_EQ(r.value.real, 2.5);
  r = Run(BlockBuilder().Variable(storage, typeid_::kString).String("text").Op(op::kStoreString));
  EXPECT_STREQ(storage, "text");
  EXPECT_STREQ(r.value.string, "text");
}

TEST_F(EvaluatorTest, AStringStoreIsCutAtItsLimit) {
  // The buffer has the room a string store may use, kMaxText characters and a NUL, plus eight
  // bytes filled with x that reveal a write past the end.
  char storage[text::kMaxText + 1 + 8];
  std::memset(storage, 'x', sizeof storage);
  const std::string longText(300, 'a');
  Run(BlockBuilder().Variable(storage, typeid_::kString).String(longText).Op(op::kStoreString));
  // This length also proves that the NUL sits in the last byte of the allowed storage.
  EXPECT_EQ(std::strlen(storage), static_cast<std::size_t>(text::kMaxText));
  EXPECT_EQ(storage[text::kMaxText + 1], 'x');  // nothing written past the storage
}

TEST_F(EvaluatorTest, CompoundAssignments) {
  std::int32_t k = 7;
  double x = 3;
  double z[2] = {1, 2};
  double zero[2] = {0, 0};
  // The steps share k, so their order matters: 7 + 5 = 12, 12 * 2 = 24, 24 / 5 = 4 after
  // truncation, and then 4 / 0 stores 0 with a warning.
  EXPECT_EQ(Run(BlockBuilder().Variable(&k, 1).Integer(5).Op(op::kAddToInteger)).value.integer, 12);
  EXPECT_EQ(Run(BlockBuilder().Variable(&k, 1).Integer(2).Op(op::kMulByInteger)).value.integer, 24);
  EXPECT_EQ(Run(BlockBuilder().Variable(&k, 1).Integer(5).Op(op::kDivByInteger)).value.integer, 4);
  EXPECT_EQ(k, 4);
  EXPECT_EQ(Run(BlockBuilder().Variable(&k, 1).Integer(0).Op(op::kDivByInteger)).value.integer, 0);
  EXPECT_EQ(k, 0);
  EXPECT_EQ(LastMessageNumber(), 1511);
  EXPECT_EQ(Run(BlockBuilder().Variable(&x, 2).Real(1).Op(op::kSubFromReal)).value.real, 2);
  // Division by zero in place follows the plain operators: a REAL variable becomes NA, a COMPLEX
  // one becomes 0 + 0i.
  Run(BlockBuilder().Variable(&x, 2).Real(0).Op(op::kDivByReal));
  EXPECT_TRUE(IsNA(x));
  Run(BlockBuilder().Variable(z, 3).Complex(zero).Op(op::kDivByComplex));
  EXPECT_EQ(z[0], 0);
  EXPECT_EQ(z[1], 0);
}

// A null address raises message 613 instead of being written through.
TEST_F(EvaluatorTest, AStoreWithoutTargetIsRefused) {
  EXPECT_EQ(RaisedNumber([&] { Run(BlockBuilder().Variable(nullptr, 1).Integer(1).Op(op::kStoreInteger)); }), 613);
}

// In contrast to a store, a fetch through a null address does not stop the evaluation: it leaves a
// cell with type 0 whose REAL value is NA.
TEST_F(EvaluatorTest, AFetchWithoutTargetGivesTheMissingValue) {
  const ValueCell r = Run(BlockBuilder().Variable(nullptr, 0).Op(op::kFetchReal));
  EXPECT_EQ(r.typeId, 0);
  EXPECT_TRUE(IsNA(r.value.real));
}

struct JoinCase {
  const char* left;
  const char* right;
  const char* want;
};

TEST_F(EvaluatorTest, TextJoinsKeepOneBlank) {
  // Trailing blanks of the left text shrink to one, and none is added where there was none. A left
  // text made up of blanks also leaves a single one.
  const JoinCase cases[] = {
      {"ab  ", "cd", "ab cd"},
      {"ab ", "cd", "ab cd"},
      {"ab", "cd", "abcd"},
      {"", "cd", "cd"},
      {"   ", "x", " x"},
  };
  for (const JoinCase& c : cases)
    EXPECT_STREQ(Run(BlockBuilder().String(c.left).String(c.right).Op(op::kAddString)).value.string, c.want)
        << '"' << c.left << '"';
  EXPECT_STREQ(Run(BlockBuilder().String("n = ").Integer(-5).Op(op::kAddStringInteger)).value.string, "n = -5");
  EXPECT_STREQ(Run(BlockBuilder().String("abc  ").Integer(5).Op(op::kAddStringInteger)).value.string, "abc 5");
  // Together the texts have 300 characters, and the join is cut at 255: all 200 of the left and
  // the first 55 of the right.
  const std::string left(200, 'a'), right(100, 'b');
  const std::string joined = Run(BlockBuilder().String(left).String(right).Op(op::kAddString)).value.string;
  EXPECT_EQ(joined, left + std::string(55, 'b'));
}

struct CompareCase {
  int opcode;
  const char* a;
  const char* b;
  int want;
};

TEST_F(EvaluatorTest, TextComparisonsAreBytewiseAndSigned) {
  // Bytes compare by value, so "B" (66) comes before "a" (97). As a signed byte, \xE9 is -23. The
  // last case guards the end of a text: comparing the NUL, 0, with -23 as ordinary bytes would put
  // "a" after "a\xE9".
  const CompareCase cases[] = {
      {op::kEqString, "abc", "abc", 1}, {op::kNeString, "abc", "abd", 1},
      {op::kLtString, "ab", "abc", 1},  {op::kGtString, "abc", "ab", 1},
      {op::kLtString, "B", "a", 1},     {op::kGeString, "a", "a", 1},
      {op::kLeString, "b", "a", 0},
      // A byte above 127 is negative and sorts before the letters.
      {op::kLtString, "\xE9", "a", 1},
      // ... but a text still comes before its extensions.
      {op::kLtString, "a", "a\xE9", 1},
  };
  for (const CompareCase& c : cases) {
    const ValueCell r = Run(BlockBuilder().String(c.a).String(c.b).Op(c.opcode));
    EXPECT_EQ(r.typeId, typeid_::kInteger);
    EXPECT_EQ(r.value.integer, c.want) << c.opcode << " " << c.a << " " << c.b;
  }
}

TEST_F(EvaluatorTest, LabelConversions) {
  // A text longer than 16 characters is cut without an error.
  ValueCell r = Run(BlockBuilder().String("a longer text than sixteen").Op(op::kStringToLabel));
  EXPECT_EQ(r.typeId, typeid_::kLabel);
  EXPECT_EQ(std::string(r.value.label, 16), "a longer text th");
  // The trailing blanks do not survive the round trip, because a label's own padding cannot be
  // told from them.
  r = Run(BlockBuilder().String("ab  ").Op(op::kStringToLabel).Op(op::kLabelToString));
  EXPECT_EQ(r.typeId, typeid_::kString);
  EXPECT_STREQ(r.value.string, "ab");
  // Turning a label into a name also converts it to upper case.
  r = Run(BlockBuilder().String("gdp").Op(op::kStringToLabel).Op(op::kLabelToName));
  EXPECT_EQ(std::string(r.value.label, 16), "GDP             ");
}

// %IF(condition, first, second) with a division by zero in the branch
// that is not taken: only the chosen branch runs.
BlockBuilder IfBlock(double condition) {
  BlockBuilder first, second;
  // The first branch gives 0 and warns, the second gives 22. The 100 added after the %IF shows
  // that evaluation goes on behind it with the branch's value on the stack, so the results are 100
  // and 122.
  first.Integer(1).Integer(0).Op(op::kDivInteger);
  second.Integer(20).Integer(2).Op(op::kAddInteger);
  BlockBuilder b;
  b.Real(condition).Enclosed(first).Enclosed(second).Op(op::kBuiltinIf).Integer(100).Op(op::kAddInteger);
  return b;
}

TEST_F(EvaluatorTest, IfRunsOnlyTheChosenBranch) {
  struct Case {
    double condition;
    std::int32_t want;
    bool warns;
  } cases[] = {{0.0, 122, false}, {NAValue, 122, false}, {1.0, 100, true}, {-0.5, 100, true}};
  for (const Case& c : cases) {
    // The sink collects lines across runs, so a warning from an earlier case would otherwise be
    // found again.
    sink.lines.clear();
    EXPECT_EQ(Run(IfBlock(c.condition)).value.integer, c.want) << c.condition;
    EXPECT_EQ(sink.All().find("1511") != std::string::npos, c.warns) << c.condition;
  }
}

TEST_F(EvaluatorTest, IfNestsAndIsBounded) {
  // %IF(1, %IF(0, 1, 2), 3) is 2.
  BlockBuilder one, two, three, inner, outerFirst;
  one.Integer(1);
  two.Integer(2);
  three.Integer(3);
  outerFirst.Real(0).Enclosed(one).Enclosed(two).Op(op::kBuiltinIf);
  EXPECT_EQ(Run(BlockBuilder().Real(1).Enclosed(outerFirst).Enclosed(three).Op(op::kBuiltinIf)).value.integer, 2);
  // Eleven %IF open at once are refused.
  BlockBuilder nested = one;
  // The bound is inclusive, which wraps one level more than kMaxDeferredBlocks. Each level sits in
  // the branch that is taken, so all of them are open when the innermost is reached.
  for (int i = 0; i <= kMaxDeferredBlocks; ++i) {
    BlockBuilder wrap;
    wrap.Real(1).Enclosed(nested).Enclosed(one).Op(op::kBuiltinIf);
    nested = wrap;
  }
  EXPECT_EQ(RaisedNumber([&] { Run(nested); }), 1544);
}

TEST_F(EvaluatorTest, DoRunsItsBodyOverTheCounter) {
  std::int32_t i = 0, sum = 0;
  struct Case {
    std::int32_t first, last, wantSum, wantPasses;
  } cases[] = {{1, 10, 55, 10}, {3, 3, 3, 1}, {5, 4, 0, 0}, {-2, 2, 0, 5}};
  for (const Case& c : cases) {
    i = -99;
    sum = 0;
    std::int32_t passes = 0;
    BlockBuilder body;
    // This is sum += i: the address of sum, the fetched value of i, then the addition in place. It
    // leaves the new sum on the stack, while the value left by the pass counter below is popped,
    // so each pass ends with one cell.
    body.Variable(&sum, 1).Variable(&i, 1).Op(op::kFetchInteger).Op(op::kAddToInteger);
    body.Variable(&passes, 1).Integer(1).Op(op::kAddToInteger).Op(op::kPop);
    // %DO takes the loop variable's address, the two limits and the enclosed body, and its code
    // follows that of %IF.
    const ValueCell r = Run(BlockBuilder()
                                .Variable(&i, 1)
                                .Integer(c.first)
                                .Integer(c.last)
                                .Enclosed(body)
                                .Op(op::kBuiltinIf + 1));
    EXPECT_EQ(sum, c.wantSum) << c.first << ".." << c.last;
    EXPECT_EQ(passes, c.wantPasses) << c.first << ".." << c.last;
    // The value left is the loop variable's: its value, not its address.
    EXPECT_EQ(r.typeId, typeid_::kInteger);
    EXPECT_EQ(r.value.integer, i);
    if (c.wantPasses) {
      // After the last pass the variable still holds the upper limit, not one more as after a C++
      // for loop.
      EXPECT_EQ(i, c.last);
    }
  }
}

}  // namespace
