// Block evaluation of formulas of the entry T against the entry-by-entry
// evaluator: randomly generated formulas over series with NA entries (of
// several bit patterns), short stored ranges, lags both ways and masks give
// the same values bit for bit; formulas that must stay entry by entry do.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/text/na_value.h"
#include "language/expressions/entry_block_evaluator.h"
#include "language/expressions/entry_blocks.h"
#include "language/values/series_walk.h"
#include "language/values/type_relations.h"
#include "numerics/kernels/sample_range.h"
#include "numerics/random/rng.h"
#include "tests/language/expressions/evaluator_fixture.h"

namespace {

constexpr std::int32_t kFirst = 4;
constexpr std::int32_t kLast = 1000;

class EntryBlockEvaluatorTest : public EvaluatorValuesTest {
 protected:
  void SetUp() override {
    EvaluatorValuesTest::SetUp();
    std::mt19937 gen(20260101);
    std::uniform_real_distribution<double> value(-3.0, 3.0);
    // x over the whole range with NAs of every pattern, zeros and
    // infinities; w stored over a part only; y the series written.
    const double specials[] = {NAValue, std::bit_cast<double>(0x7FF8000000000000ULL),
                               std::bit_cast<double>(0xFFF4000000000001ULL), 0.0, -0.0,
                               std::bit_cast<double>(0x7FF0000000000000ULL)};
    x = Series("X", 1, kLast + 5);
    w = Series("W", 200, 700);
    y = Series("Y", kFirst, kLast);
    for (SERIES* s : {x, w, y})
      for (std::int32_t t = s->storedFirst; t <= s->storedLast; ++t) {
        const bool special = gen() % 9 == 0;
        s->RealData()[t] = special ? specials[gen() % 6] : value(gen);
      }
  }
  SERIES* Series(const char* name, std::int32_t first, std::int32_t last) {
    SERIES* s = SeriesVariableByName(name);
    s->PrepareForWrite({first, last});
    return s;
  }
  std::vector<std::int32_t> Formula(const std::string& text) {
    std::vector<std::int32_t> words = CompileText(text, GetFormulaType(typeid_::kReal));
    PrepareBlockForEntries(words.data());
    return words;
  }
  // The value of each admitted entry, entry by entry as SET has always
  // computed it (NA for an entry without value).
  static double ByEntry(const std::vector<std::int32_t>& words, std::int32_t t) {
    Evaluator().entry = t;
    int type = 0;
    const int result = EvaluateExpression(type, ExpressionBlock{words.data()});
    return result == 0 ? NAValue : EvaluationResult().value.real;
  }
  // What a run stored, where it stopped on an error (0: it did not) and
  // the generator after it.
  struct Outcome {
    std::vector<std::uint64_t> bits;
    std::int32_t errorEntry;
    RngState generator;
  };
  Outcome Run(const std::vector<std::int32_t>& words, const SampleRange* mask, bool blocks) {
    Outcome out{std::vector<std::uint64_t>(kLast + 1, 0), 0, {}};
    RngSeed(77);
    try {
      RunInto(out, words, mask, blocks);
    } catch (...) {
      // As the interpreter's recovery does after an error.
      out.errorEntry = Evaluator().entry;
      TheValueStack().Reset();
      MemPopTempTo(level_ + 1);
    }
    out.generator = rngState;
    return out;
  }
  static void RunInto(Outcome& out, const std::vector<std::int32_t>& words, const SampleRange* mask, bool blocks) {
    const auto store = [&](std::int32_t t, double v) { out.bits[t] = std::bit_cast<std::uint64_t>(v); };
    if (blocks) {
      EntryFormulaRun run;
      run.words = words.data();
      run.first = kFirst;
      run.last = kLast;
      run.mask = mask;
      run.putValues = [&](std::int32_t t, const double* v, std::int32_t n) {
        for (std::int32_t i = 0; i < n; ++i) store(t + i, v[i]);
      };
      run.evaluateEntry = [&](std::int32_t t) { store(t, ByEntry(words, t)); };
      EvaluateEntryFormula(run);
    } else {
      for (std::int32_t t = kFirst; t <= kLast; ++t)
        if (!mask || mask->Flag(t)) store(t, ByEntry(words, t));
    }
  }
  void ExpectSame(const std::string& text, const SampleRange* mask) {
    const std::vector<std::int32_t> words = Formula(text);
    const Outcome blocks = Run(words, mask, true);
    const Outcome entries = Run(words, mask, false);
    ASSERT_EQ(blocks.errorEntry, entries.errorEntry) << text;
    for (std::int32_t t = kFirst; t <= kLast; ++t)
      ASSERT_EQ(blocks.bits[t], entries.bits[t]) << text << " at entry " << t;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(blocks.generator.s12), std::bit_cast<std::uint64_t>(entries.generator.s12))
        << text;
  }

  SERIES* x = nullptr;
  SERIES* w = nullptr;
  SERIES* y = nullptr;
};

// A random formula of depth at most d over x, w, T and constants.
std::string RandomFormula(std::mt19937& gen, int d) {
  const auto pick = [&](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
  if (d == 0 || pick(4) == 0) {
    static const char* leaves[] = {"x", "w", "x{1}", "x{-2}", "w{3}", "x(t+1)", "x(t-1)", "x(5)", "w(1)",
                                   "(t+0.5)", "0.0", "2.5", "-1.0", "%NA", "1.0e308"};
    return leaves[pick(15)];
  }
  static const char* binary[] = {"+", "-", "*", "/", "^", "==", "<>", ">=", ">", "<=", "<", ".AND.", ".OR.", ".XOR."};
  static const char* unary[] = {"LOG", "SQRT", "EXP", "ABS", "%SIGN", "SIN"};
  switch (pick(4)) {
    case 0: return std::string(unary[pick(6)]) + "(" + RandomFormula(gen, d - 1) + ")";
    case 1: return (pick(2) ? "-(" : ".NOT.(") + RandomFormula(gen, d - 1) + ")";
    default:
      return "(" + RandomFormula(gen, d - 1) + ")" + binary[pick(14)] + "(" + RandomFormula(gen, d - 1) + ")";
  }
}

TEST_F(EntryBlockEvaluatorTest, RandomFormulasGiveTheEntryByEntryValuesBitForBit) {
  std::mt19937 gen(4242);
  SampleRange masked{kFirst, kLast};
  masked.CreateMask();
  for (std::int32_t t = kFirst; t <= kLast; ++t) masked.Flag(t) = gen() % 5 != 0;
  for (int i = 0; i < 300; ++i) {
    const std::string text = RandomFormula(gen, 4);
    const std::vector<std::int32_t> words = Formula(text);
    ASSERT_TRUE(EntryFormulaRunsByBlocks(words.data(), y)) << text;
    ExpectSame(text, nullptr);
    ExpectSame(text, &masked);
  }
}

TEST_F(EntryBlockEvaluatorTest, RandomDrawsKeepTheStreamInEntryOrder) {
  SampleRange masked{kFirst, kLast};
  masked.CreateMask();
  for (std::int32_t t = kFirst; t <= kLast; ++t) masked.Flag(t) = t % 3 != 0;
  for (const char* text : {"%RAN(1.0)", "x + %RAN(2.0)*w", "%UNIFORM(-1.0, t)", "%RANGAMMA(1.5 + t)"}) {
    ASSERT_TRUE(EntryFormulaRunsByBlocks(Formula(text).data(), y)) << text;
    ExpectSame(text, nullptr);
    ExpectSame(text, &masked);
  }
}

TEST_F(EntryBlockEvaluatorTest, FormulasThatMustStayEntryByEntry) {
  struct Case {
    const char* text;
    const char* why;
  } cases[] = {
      {"y{1} + 1.0", "reads the series written"},
      {"%RAN(1.0) + %RAN(1.0)", "two draws would be taken out of entry order"},
      {"%IF(x > 0, x, 0.0)", "deferred branches"},
      {"FLOAT(t/2)", "INTEGER division may warn"},
  };
  for (const Case& c : cases) EXPECT_FALSE(EntryFormulaRunsByBlocks(Formula(c.text).data(), y)) << c.why;
}

}  // namespace
