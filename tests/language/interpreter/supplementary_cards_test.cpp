// Supplementary cards read by an instruction: "#" lines, card blocks in
// compiled code, CARDS with LIST, and the LIST instruction itself.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "language/interpreter/allocate_instruction.h"
#include "language/interpreter/card_list.h"
#include "language/interpreter/dispatch.h"
#include "language/interpreter/handlers.h"
#include "language/interpreter/supplementary_cards.h"
#include "language/statements/declare_instructions.h"
#include "language/values/series_table.h"
#include "language/values/type_key.h"
#include "language/values/value_kinds.h"
#include "tests/language/executor/control_fixture.h"

namespace {

// An instruction of no fields whose handler reads the cards.
constexpr int kProbeCode = 80;
// A field that fills two cells: the tests below give {kRangeField, kInteger, 0} three cells to
// fill.
constexpr int kRangeField = 43;

// What the probe does in the current test. SAVE in the programs below runs it through RunProbe, so
// it must be set before Run: calling an empty std::function throws.
std::function<void()> probeBody;
void RunProbe() { probeBody(); }

// Runs small programs in which SAVE is the probe instruction. Tests that try several programs call
// TearDown and SetUp themselves to start afresh, and must then set probeBody again, because
// TearDown empties it.
class CardsTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    sink.lines.clear();
    RegisterDeclarationInstructions();
    RegisterProcedureInstructions();
    SetInstructionHandler(kProbeCode, RunProbe);
  }
  // The handler is taken out before the body it calls is emptied. Bodies often capture locals of
  // the test by reference, so none may stay behind once the test has returned.
  void TearDown() override {
    SetInstructionHandler(kProbeCode, nullptr);
    probeBody = nullptr;
    ControlTest::TearDown();
  }
  // The output is kept in the member so that the checks after a run, and their failure messages,
  // see the latest run.
  std::string Run(const std::string& program) {
    output = RunProgram(program);
    return output;
  }
  bool Stopped() const { return RunState().stoppedOnError; }
  std::string output;
};

// Reads one card of REAL values with the wanted count.
std::vector<double> reals;
// A wanted count of 0 accepts however many values the card has. The call sets count to the number
// delivered, and the values are copied out at once for the test to compare.
void ReadReals(std::int32_t wanted, bool quiet = false) {
  reals.clear();
  std::int32_t count = 0;
  const auto* data = static_cast<const double*>(ReadSupplementaryCard(wanted, count, typeid_::kReal, quiet));
  reals.assign(data, data + count);
}

TEST_F(CardsTest, AListCardGivesItsValuesAsText) {
  struct Case {
    const char* program;
    std::vector<double> values;
  };
  // Items are expressions, not just numbers: "4*2 sqrt(16)" gives 8 and 4. The programs cover
  // cards read from the input as well as cards compiled in a block, with and without a procedure
  // call in between.
  const Case cases[] = {
      {"SAVE\n# 1 2.5 -3\n", {1, 2.5, -3}},
      // Blank and comment lines before the card are passed over.
      {"SAVE\n\n* a comment\n# 4*2 sqrt(16)\n", {8, 4}},
      // Inside a block the card is compiled with the instruction.
      {"BEGIN\nSAVE\n# 7 8 9\nEND\n", {7, 8, 9}},
      // An instruction inside a procedure reads the card after the call.
      {"PROCEDURE p\nSAVE\nEND\n@p\n# 4 5\n", {4, 5}},
      {"PROCEDURE p\nSAVE\nEND\nBEGIN\n@p\n# 6\nEND\n", {6}},
  };
  probeBody = [] { ReadReals(0, true); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    TearDown();
    SetUp();
    probeBody = [] { ReadReals(0, true); };
    Run(c.program);
    EXPECT_FALSE(Stopped()) << output;
    EXPECT_EQ(reals, c.values);
    // A card that was read is no stray data line.
    EXPECT_EQ(output.find("## 1015"), std::string::npos) << output;
  }
}

// Too few values stop the program, so the COMPUTE after SAVE never runs and AFTER stays undefined.
// Too many do not stop it, and AFTER is then 1.
TEST_F(CardsTest, TheCountIsCheckedAgainstTheWantedNumber) {
  probeBody = [] { ReadReals(4); };
  Run("SAVE\n# 1 2 3\nCOMPUTE after = 1\n");
  EXPECT_TRUE(Stopped());
  EXPECT_NE(output.find("## 703 4 values are wanted on the card, 3 were found"), std::string::npos) << output;
  EXPECT_FALSE(Defined("AFTER"));

  // Reading stops at the wanted count: the rest of the card is skipped.
  TearDown();
  SetUp();
  probeBody = [] { ReadReals(2); };
  Run("SAVE\n# 1 2 3\nCOMPUTE after = 1\n");
  EXPECT_FALSE(Stopped()) << output;
  // With 2 wanted from "1 2 3", the 3 is neither delivered nor reported, and the next statement
  // runs as usual.
  EXPECT_EQ(reals, (std::vector<double>{1, 2}));
  EXPECT_EQ(Integer("AFTER"), 1);

  // An array item can bring more than wanted: a warning, and all are kept.
  TearDown();
  SetUp();
  probeBody = [] {
    reals.clear();
    std::int32_t count = 0;
    // The type asked for is a key made from REAL in the type table, not plain REAL, and with it
    // the item v delivers its whole array. Count comes back as 3 although 2 were wanted, so the
    // copy must go by count.
    const int t = CurrentTypeTable().FindOrAddKey(16, 8, typeid_::kReal);
    const auto* data = static_cast<const double*>(ReadSupplementaryCard(2, count, t, false));
    reals.assign(data, data + count);
  };
  Run("DECLARE VECTOR v\nCOMPUTE v = ||1.5,2.5,3.5||\nSAVE\n# v\nCOMPUTE after = 1\n");
  EXPECT_FALSE(Stopped()) << output;
  EXPECT_EQ(reals, (std::vector<double>{1.5, 2.5, 3.5}));
  // The same message number as for too few values, but here the run goes on.
  EXPECT_NE(output.find("## 703 2 values are wanted on the card, 3 were found"), std::string::npos) << output;
}

TEST_F(CardsTest, MissingCardsAndOmittedItemsAreErrors) {
  struct Case {
    const char* program;
    int type;
    const char* message;
  };
  // An item omitted with * has no REAL value to stand for it. The message depends on the path: 705
  // when the card is read from the input, 704 when it was compiled in a block. With no card at all
  // after SAVE the message is 701.
  const Case cases[] = {
      {"SAVE\nCOMPUTE x = 1\n", typeid_::kReal, "## 701"},
      {"SAVE\n# 1 * 3\n", typeid_::kReal, "## 705"},
      {"BEGIN\nSAVE\n# 1 * 3\nEND\n", typeid_::kReal, "## 704"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    TearDown();
    SetUp();
    const int t = c.type;
    probeBody = [t] {
      std::int32_t count = 0;
      ReadSupplementaryCard(0, count, t, true);
    };
    Run(c.program);
    EXPECT_TRUE(Stopped());
    EXPECT_NE(output.find(c.message), std::string::npos) << output;
  }
}

// Unlike a REAL item, an omitted INTEGER has a value, 0, and counts towards the wanted number: "5
// * 6" satisfies 3 and gives 5, 0, 6. Both paths, direct and compiled, must agree.
TEST_F(CardsTest, AnOmittedIntegerIsZero) {
  std::vector<std::int32_t> got;
  for (const char* program : {"SAVE\n# 5 * 6\n", "BEGIN\nSAVE\n# 5 * 6\nEND\n"}) {
    SCOPED_TRACE(program);
    TearDown();
    SetUp();
    probeBody = [&got] {
      std::int32_t count = 0;
      const auto* data = static_cast<const std::int32_t*>(ReadSupplementaryCard(3, count, typeid_::kInteger, false));
      got.assign(data, data + count);
    };
    Run(program);
    EXPECT_FALSE(Stopped()) << output;
    EXPECT_EQ(got, (std::vector<std::int32_t>{5, 0, 6}));
  }
}

// "1 3 TO 5 9" becomes 1, then 3, 4, 5, then 9, so count is 5 and not the number of words on the
// card.
TEST_F(CardsTest, ANumberListExpandsToRanges) {
  std::vector<std::int32_t> got;
  for (const char* program : {"SAVE\n# 1 3 TO 5 9\n", "BEGIN\nSAVE\n# 1 3 TO 5 9\nEND\n"}) {
    SCOPED_TRACE(program);
    TearDown();
    SetUp();
    probeBody = [&got] {
      std::int32_t count = 0;
      const std::int32_t* data = ReadCardNumberList(0, count, typeid_::kInteger, true);
      got.assign(data, data + count);
    };
    Run(program);
    EXPECT_FALSE(Stopped()) << output;
    EXPECT_EQ(got, (std::vector<std::int32_t>{1, 3, 4, 5, 9}));
  }
}

// With the series type, the numbers on the card are series numbers and TO still expands: "4 1 TO 3
// CONSTANT" gives 4, then 1, 2, 3, then 0 for CONSTANT.
TEST_F(CardsTest, ASeriesListGivesSeriesNumbers) {
  InstallSeriesValueKind();
  ResetLanguageState();
  RegisterSeriesInstructions();
  std::vector<std::int32_t> got;
  probeBody = [&got] {
    std::int32_t count = 0;
    const std::int32_t* data = ReadCardNumberList(0, count, typeid_::kSeriesReal, true);
    got.assign(data, data + count);
  };
  for (const char* program :
       {"ALLOCATE 5 10\nSAVE\n# 4 1 TO 3 CONSTANT\n", "ALLOCATE 5 10\nBEGIN\nSAVE\n# 4 1 TO 3 CONSTANT\nEND\n"}) {
    SCOPED_TRACE(program);
    // This loop clears the state by hand instead of through TearDown and SetUp, so the probeBody
    // set before it stays in place for both programs.
    got.clear();
    sink.lines.clear();
    EmptySourceStack();
    DeleteRetiredSources();
    ResetLanguageState();
    Run(program);
    EXPECT_FALSE(Stopped()) << output;
    EXPECT_EQ(got, (std::vector<std::int32_t>{4, 1, 2, 3, 0}));
  }
  ClearSeriesState();
  // Empty hooks replace the series hooks installed at the start, so that later tests in the same
  // binary do not run with them.
  InstallValueKind(ValueKind::Series, ValueKindHooks{});
}

// Fields INTEGER and REAL, read for cards 0 .. n-1.
struct Card {
  // The defaulted comparison lets whole vectors of cards be compared. It compares the REAL field
  // exactly, which suits the values used here, such as 20.5.
  std::int32_t a;
  double b;
  bool operator==(const Card&) const = default;
};
std::vector<Card> cards;
// The field list ends with 0, and i is the card's number counted from 0. Both cells are read
// without a look at typeId, so the programs must give both fields on each card.
void ReadFieldCards(int n) {
  cards.clear();
  const int fields[] = {typeid_::kInteger, typeid_::kReal, 0};
  for (int i = 0; i < n; ++i) {
    ValueCell out[2];
    ReadCardFields(i, fields, out);
    cards.push_back({out[0].value.integer, out[1].value.real});
  }
}

TEST_F(CardsTest, OneCardsStatementGivesACardPerListValue) {
  const char* programs[] = {
      "LIST i = 1 TO 3\nBEGIN\nSAVE\nCARDS i i*10\nEND\n",
      // A CARDS line typed after the instruction is compiled there.
      "LIST i = 1 TO 3\nSAVE\nCARDS i i*10\n",
      // The LIST itself inside a block, with its values from an array.
      "DECLARE VECTOR[INTEGER] v\nCOMPUTE v = ||1,2||\nBEGIN\nLIST i = v 3\nSAVE\nCARDS i i*10\nEND\n",
      // A local index inside a procedure.
      "PROCEDURE p\nLOCAL INTEGER k\nLIST k = 1 TO 3\nSAVE\nCARDS k k*10\nCOMPUTE i = k\nEND\n@p\n",
  };
  for (const char* program : programs) {
    SCOPED_TRACE(program);
    TearDown();
    SetUp();
    probeBody = [] { ReadFieldCards(3); };
    Run(program);
    EXPECT_FALSE(Stopped()) << output;
    EXPECT_EQ(cards, (std::vector<Card>{{1, 10}, {2, 20}, {3, 30}}));
    EXPECT_EQ(Integer("I"), 3);
  }
}

// With no CARDS statement, card 0 comes from the first # line after SAVE and card 1 from the
// second.
TEST_F(CardsTest, WithoutCardsEachCardIsALineOfItsOwn) {
  for (const char* program : {"SAVE\n# 1 10\n# 2 20.5\n", "BEGIN\nSAVE\n# 1 10\n# 2 20.5\nEND\n"}) {
    SCOPED_TRACE(program);
    TearDown();
    SetUp();
    probeBody = [] { ReadFieldCards(2); };
    Run(program);
    EXPECT_FALSE(Stopped()) << output;
    EXPECT_EQ(cards, (std::vector<Card>{{1, 10}, {2, 20.5}}));
  }
}

TEST_F(CardsTest, CardsBeyondTheListOrWithoutOneAreErrors) {
  // Asks for one card more than the LIST has values. The reader passes index 3, which the message
  // calls card 4, since it counts from 1.
  probeBody = [] { ReadFieldCards(4); };
  Run("LIST i = 1 TO 3\nBEGIN\nSAVE\nCARDS i i\nEND\n");
  EXPECT_TRUE(Stopped());
  EXPECT_NE(output.find("## 707 Card 4 is asked for, but the LIST has only 3 values"), std::string::npos) << output;

  TearDown();
  SetUp();
  probeBody = [] { ReadFieldCards(1); };
  Run("BEGIN\nSAVE\nCARDS 1 2\nEND\n");
  EXPECT_TRUE(Stopped());
  EXPECT_NE(output.find("## 706"), std::string::npos) << output;

  // A failed LIST leaves none active.
  TearDown();
  SetUp();
  probeBody = [] { ReadFieldCards(1); };
  // The first LIST is valid and the second fails, as 3 TO 1 runs downwards. The null index shows
  // that the first one is not left active either.
  Run("LIST i = 1 2\nLIST i = 3 TO 1\n");
  EXPECT_TRUE(Stopped());
  EXPECT_NE(output.find("## 509"), std::string::npos) << output;
  EXPECT_EQ(ActiveCardList().index, nullptr);
}

// A range takes two cells, so "3 7 5" fills the range with 3 and 7 and the INTEGER with 5. A slash
// omits both cells of the range, which puts the 5 of "/ 5" in the third cell. A field missing at
// the end of the line is omitted just as one given as * is.
TEST_F(CardsTest, FieldCardsReadRangesAndOmittedFields) {
  struct Case {
    const char* program;
    std::vector<std::int32_t> types;  // per cell: 0 omitted
    std::vector<std::int32_t> values;
  };
  const Case cases[] = {
      {"SAVE\n# 3 7 5\n", {1, 1, 1}, {3, 7, 5}},
      {"SAVE\n# / 5\n", {0, 0, 1}, {0, 0, 5}},
      {"SAVE\n# 2 4\n", {1, 1, 0}, {2, 4, 0}},
      {"SAVE\n# 2 4 *\n", {1, 1, 0}, {2, 4, 0}},
      {"BEGIN\nSAVE\n# 3 7 5\nEND\n", {1, 1, 1}, {3, 7, 5}},
      {"BEGIN\nSAVE\n# / 5\nEND\n", {0, 0, 1}, {0, 0, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    TearDown();
    SetUp();
    std::vector<std::int32_t> types, values;
    probeBody = [&] {
      const int fields[] = {kRangeField, typeid_::kInteger, 0};
      ValueCell out[3];
      ReadCardFields(0, fields, out);
      for (const ValueCell& cell : out) {
        types.push_back(cell.typeId);
        // An omitted cell has typeId 0. Its value is not looked at, and 0 is recorded in its
        // place.
        values.push_back(cell.typeId ? cell.value.integer : 0);
      }
    };
    Run(c.program);
    EXPECT_FALSE(Stopped()) << output;
    EXPECT_EQ(types, c.types);
    EXPECT_EQ(values, c.values);
  }

  TearDown();
  SetUp();
  probeBody = [] {
    // A range given a single number is an error, 402, unlike a range left out with a slash.
    const int fields[] = {kRangeField, 0};
    ValueCell out[2];
    ReadCardFields(0, fields, out);
  };
  Run("SAVE\n# 3\n");
  EXPECT_TRUE(Stopped());
  EXPECT_NE(output.find("## 402"), std::string::npos) << output;
}

}  // namespace
