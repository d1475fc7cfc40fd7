// Block evaluation of formulas of the entry T against the entry-by-entry
// evaluator: randomly generated formulas over series with NA entries (of
// several bit patterns), short stored ranges, lags both ways and masks give
// the same values bit for bit; formulas that must stay entry by entry do.
// Formulas that read the series they write (at T, or at earlier entries as
// a recursion) leave it as entry-by-entry stores into it do.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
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
  // C: ordinary values but for an NA, an infinity and two zero divisors
  // in a few blocks.
  void MostlyOrdinary(std::mt19937& gen) {
    SERIES* c = Series("C", 1, kLast + 5);
    std::uniform_real_distribution<double> value(0.5, 3.0);
    for (std::int32_t t = 1; t <= kLast + 5; ++t) c->RealData()[t] = value(gen);
    c->RealData()[300] = NAValue;
    c->RealData()[305] = std::bit_cast<double>(0x7FF0000000000000ULL);
    c->RealData()[700] = 0.0;
    c->RealData()[701] = -0.0;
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
      const auto putValues = [&](std::int32_t t, const double* v, std::int32_t n) {
        for (std::int32_t i = 0; i < n; ++i) store(t + i, v[i]);
      };
      const auto evaluateEntry = [&](std::int32_t t) { store(t, ByEntry(words, t)); };
      run.putValues = putValues;
      run.evaluateEntry = evaluateEntry;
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

  // A run that writes a fresh copy of y (a run may grow the series it
  // writes) over first..last, the formula's text reading the copy for y;
  // the copy's bits over kFirst - 4 .. kLast + 5 afterwards (1 for entries
  // outside its storage), where it stopped on an error and the generator.
  Outcome RunOnTarget(std::string text, std::int32_t first, std::int32_t last, const SampleRange* mask,
                      bool blocks) {
    const std::string name = "Y" + std::to_string(++copies_);
    for (std::size_t at = text.find('y'); at != std::string::npos; at = text.find('y', at + name.size()))
      text.replace(at, 1, name);
    SERIES* target = Series(name.c_str(), kFirst, kLast);
    for (std::int32_t t = kFirst; t <= kLast; ++t) target->RealData()[t] = y->RealData()[t];
    const std::vector<std::int32_t> words = Formula(text);
    Outcome out{{}, 0, {}};
    RngSeed(77);
    const auto store = [&](std::int32_t t, double v) {
      if (!target->HasStorage() || t < target->storedFirst || t > target->storedLast) target->PrepareForWrite({t, t});
      target->RealData()[t] = v;
    };
    try {
      if (blocks) {
        EntryFormulaRun run;
        run.words = words.data();
        run.first = first;
        run.last = last;
        run.mask = mask;
        run.target = target;
        const auto putValues = [&](std::int32_t t, const double* v, std::int32_t n) {
          for (std::int32_t i = 0; i < n; ++i) store(t + i, v[i]);
        };
        const auto evaluateEntry = [&](std::int32_t t) { store(t, ByEntry(words, t)); };
        run.putValues = putValues;
        run.evaluateEntry = evaluateEntry;
        EvaluateEntryFormula(run);
      } else {
        for (std::int32_t t = first; t <= last; ++t)
          if (!mask || mask->Flag(t)) store(t, ByEntry(words, t));
      }
    } catch (...) {
      out.errorEntry = Evaluator().entry;
      TheValueStack().Reset();
      MemPopTempTo(level_ + 1);
    }
    out.generator = rngState;
    for (std::int32_t t = kFirst - 4; t <= kLast + 5; ++t) {
      const bool in = target->HasStorage() && t >= target->storedFirst && t <= target->storedLast;
      out.bits.push_back(in ? std::bit_cast<std::uint64_t>(target->RealData()[t]) : 1);
    }
    return out;
  }
  void ExpectSameOnTarget(const std::string& text, std::int32_t first, std::int32_t last, const SampleRange* mask) {
    const Outcome blocks = RunOnTarget(text, first, last, mask, true);
    const Outcome entries = RunOnTarget(text, first, last, mask, false);
    ASSERT_EQ(blocks.errorEntry, entries.errorEntry) << text;
    for (std::size_t i = 0; i < blocks.bits.size(); ++i)
      ASSERT_EQ(blocks.bits[i], entries.bits[i]) << text << " at entry " << kFirst - 4 + static_cast<int>(i);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(blocks.generator.s12), std::bit_cast<std::uint64_t>(entries.generator.s12))
        << text;
  }

  SERIES* x = nullptr;
  SERIES* w = nullptr;
  SERIES* y = nullptr;
  int copies_ = 0;
};

// A random formula of depth at most d over x, w, T and constants (and the
// leaves of the series written when given).
std::string RandomFormula(std::mt19937& gen, int d, const std::vector<std::string>& targetLeaves = {}) {
  const auto pick = [&](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
  if (d == 0 || pick(4) == 0) {
    static const char* leaves[] = {"x", "w", "x{1}", "x{-2}", "w{3}", "x(t+1)", "x(t-1)", "x(5)", "w(1)",
                                   "(t+0.5)", "0.0", "2.5", "-1.0", "%NA", "1.0e308"};
    const int own = static_cast<int>(targetLeaves.size());
    const int k = pick(15 + 2 * own);
    return k < 15 ? leaves[k] : targetLeaves[static_cast<std::size_t>((k - 15) % own)];
  }
  static const char* binary[] = {"+", "-", "*", "/", "^", "==", "<>", ">=", ">", "<=", "<", ".AND.", ".OR.", ".XOR."};
  static const char* unary[] = {"LOG", "SQRT", "EXP", "ABS", "%SIGN", "SIN"};
  switch (pick(4)) {
    case 0: return std::string(unary[pick(6)]) + "(" + RandomFormula(gen, d - 1, targetLeaves) + ")";
    case 1: return (pick(2) ? "-(" : ".NOT.(") + RandomFormula(gen, d - 1, targetLeaves) + ")";
    default:
      return "(" + RandomFormula(gen, d - 1, targetLeaves) + ")" + binary[pick(14)] + "(" +
             RandomFormula(gen, d - 1, targetLeaves) + ")";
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

// Arithmetic over a series whose special values (NAs, an infinity, zero
// divisors) sit in a few blocks only: the other blocks take the plain
// operations, with operands in a series, in another lane and in the
// result's own lane; the blocks with special values fall back to the rule
// after the plain values were begun.
TEST_F(EntryBlockEvaluatorTest, ArithmeticOverMostlyOrdinaryValuesBitForBit) {
  std::mt19937 gen(9090);
  MostlyOrdinary(gen);
  SampleRange masked{kFirst, kLast};
  masked.CreateMask();
  for (std::int32_t t = kFirst; t <= kLast; ++t) masked.Flag(t) = gen() % 4 != 0;
  const auto pick = [&](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
  static const char* leaves[] = {"c", "c{1}", "c{-2}", "2.5", "-1.5", "(t+0.5)"};
  static const char* ops[] = {"+", "-", "*", "/"};
  const std::function<std::string(int)> formula = [&](int d) -> std::string {
    if (d == 0 || pick(5) == 0) return leaves[pick(6)];
    return "(" + formula(d - 1) + ")" + ops[pick(4)] + "(" + formula(d - 1) + ")";
  };
  for (int i = 0; i < 200; ++i) {
    const std::string text = formula(4);
    ASSERT_TRUE(EntryFormulaRunsByBlocks(Formula(text).data(), y)) << text;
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

// Code deeper than the translation's stack (formulas inlined into one
// another can nest that deep) stays entry by entry, with the same values;
// a deeply nested statement formula runs by blocks.
TEST_F(EntryBlockEvaluatorTest, DeeplyNestedFormulas) {
  std::string text = "x";
  for (int i = 0; i < 16; ++i) text = "w{" + std::to_string(i % 3) + "}+(" + text + ")";
  EXPECT_TRUE(EntryFormulaRunsByBlocks(Formula(text).data(), y));
  BlockBuilder deep;
  for (int i = 0; i < 70; ++i) deep.Real(0.5 * i);
  for (int i = 1; i < 70; ++i) deep.Op(op::kAddReal);
  std::vector<std::int32_t> words = deep.Words();
  PrepareBlockForEntries(words.data());
  EXPECT_EQ(EntryFormulaPathOf(words.data(), y), EntryFormulaPath::kEntries);
  const Outcome blocks = Run(words, nullptr, true);
  const Outcome entries = Run(words, nullptr, false);
  EXPECT_EQ(blocks.errorEntry, entries.errorEntry);
  EXPECT_EQ(blocks.bits, entries.bits);
}

// The series written read at T only runs by blocks, through its earlier
// entries as a recursion; either way y ends as entry-by-entry stores leave
// it, over ranges inside its storage (reads before the range see the old
// values) and over ranges that grow it (which stay entry by entry), with
// and without a mask.
TEST_F(EntryBlockEvaluatorTest, FormulasReadingTheSeriesWrittenLeaveItAsEntryByEntry) {
  std::mt19937 gen(5151);
  SampleRange masked{kFirst - 5, kLast + 5};
  masked.CreateMask();
  for (std::int32_t t = kFirst - 5; t <= kLast + 5; ++t) masked.Flag(t) = gen() % 4 != 0;
  struct Form {
    std::vector<std::string> leaves;
    EntryFormulaPath path;
  } forms[] = {
      {{"y"}, EntryFormulaPath::kBlocks},
      {{"y", "y{1}", "y(t-1)", "y{3}"}, EntryFormulaPath::kRecursion},
  };
  for (const Form& form : forms) {
    for (int i = 0; i < 150; ++i) {
      std::string text = RandomFormula(gen, 4, form.leaves);
      // Every formula reads the target the way its form does.
      text = form.leaves.back() + "+(" + text + ")";
      ASSERT_EQ(EntryFormulaPathOf(Formula(text).data(), y), form.path) << text;
      ExpectSameOnTarget(text, kFirst + 3, kLast - 2, nullptr);
      ExpectSameOnTarget(text, kFirst + 3, kLast - 2, &masked);
      ExpectSameOnTarget(text, kFirst - 3, kLast + 4, &masked);
    }
  }
}

// Recursions with draws (one refusing its argument at some entries, which
// then raise the error entry by entry), built-in functions of entries with
// no value, NA propagation through the recursion, and reads that must stay
// entry by entry: a lead or a fixed entry of the series written.
TEST_F(EntryBlockEvaluatorTest, RecursionsAndTheReadsThatStayEntryByEntry) {
  SampleRange masked{kFirst, kLast};
  masked.CreateMask();
  for (std::int32_t t = kFirst; t <= kLast; ++t) masked.Flag(t) = t % 7 != 0;
  struct Case {
    const char* text;
    EntryFormulaPath path;
  } cases[] = {
      {"0.6*y{1} + x", EntryFormulaPath::kRecursion},
      {"0.5*y{1} - 0.25*y{2} + %RAN(1.0)", EntryFormulaPath::kRecursion},
      {"y{1}*%UNIFORM(-1.0, t) + 1.0", EntryFormulaPath::kRecursion},
      {"SQRT(ABS(y{1})) + LOG(y{2})", EntryFormulaPath::kRecursion},
      // The first entries draw, then find an entry with no value.
      {"%RAN(1.0) + ABS(y{5})", EntryFormulaPath::kRecursion},
      {"%RANGAMMA(ABS(y{1}) + 0.5) - 0.5", EntryFormulaPath::kRecursion},
      {"%RANGAMMA(y{1})", EntryFormulaPath::kRecursion},
      {"y + y{1}*0.5", EntryFormulaPath::kRecursion},
      {"y*0.5 + %RAN(1.0)", EntryFormulaPath::kBlocks},
      {"y{-1} + 1.0", EntryFormulaPath::kEntries},
      {"y{1} + y{-1}", EntryFormulaPath::kEntries},
      {"y(5) + x", EntryFormulaPath::kEntries},
      {"y(t+1) - y", EntryFormulaPath::kEntries},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EntryFormulaPathOf(Formula(c.text).data(), y), c.path) << c.text;
    ExpectSameOnTarget(c.text, kFirst + 1, kLast, nullptr);
    ExpectSameOnTarget(c.text, kFirst + 1, kLast, &masked);
  }
}

// Series subscripted by INTEGER series, as a bootstrap resamples: entry
// numbers inside and outside the storage of the series read (0, negative,
// past its end, the INTEGER limits), entries of the index series outside
// its own storage (which read as entry 0), a lagged index, a function of
// entries without value, a draw, and a recursion of the series written.
// Arithmetic on the index and a read of the series written through it stay
// entry by entry. Every value as entry by entry, with and without a mask.
TEST_F(EntryBlockEvaluatorTest, SeriesSubscriptedByAnIntegerSeries) {
  std::mt19937 gen(707);
  auto* ix = Var<SERIES>("IX", typeid_::kSeriesInteger);
  auto* jx = Var<SERIES>("JX", typeid_::kSeriesInteger);
  ix->PrepareForWrite({kFirst + 10, kLast - 10});
  jx->PrepareForWrite({1, kLast + 5});
  const std::int32_t odd[] = {0, -1, 199, 701, kLast + 5, kLast + 6, std::numeric_limits<std::int32_t>::min(),
                              std::numeric_limits<std::int32_t>::max()};
  // ix with odd entry numbers among the others; jx always inside x.
  for (SERIES* s : {ix, jx}) {
    auto* at = reinterpret_cast<std::int32_t*>(s->Block());
    for (std::int32_t t = s->storedFirst; t <= s->storedLast; ++t)
      at[t - s->storedFirst] = s == ix && gen() % 7 == 0 ? odd[gen() % 8] : 1 + static_cast<std::int32_t>(gen() % (kLast + 5));
  }
  SampleRange masked{kFirst, kLast};
  masked.CreateMask();
  for (std::int32_t t = kFirst; t <= kLast; ++t) masked.Flag(t) = gen() % 3 != 0;
  struct Case {
    const char* text;
    EntryFormulaPath path;
  } cases[] = {
      {"x(ix)", EntryFormulaPath::kBlocks},
      {"w(ix) - x(jx{1})*2.0", EntryFormulaPath::kBlocks},
      {"LOG(ABS(x(jx))) + w(jx)", EntryFormulaPath::kBlocks},
      {"SQRT(x(ix))", EntryFormulaPath::kBlocks},
      {"x(jx) + %RAN(1.0)", EntryFormulaPath::kBlocks},
      {"x(ix(t-2)) * x(ix{-3})", EntryFormulaPath::kBlocks},
      {"x(ix+1)", EntryFormulaPath::kEntries},
      {"x(ix) + y(jx)", EntryFormulaPath::kEntries},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EntryFormulaPathOf(Formula(c.text).data(), y), c.path) << c.text;
    ExpectSame(c.text, nullptr);
    ExpectSame(c.text, &masked);
  }
  for (const char* text : {"0.5*y{1} + x(jx)", "y{1}*0.1 + w(ix) - x(ix{2})"}) {
    EXPECT_EQ(EntryFormulaPathOf(Formula(text).data(), y), EntryFormulaPath::kRecursion) << text;
    ExpectSameOnTarget(text, kFirst + 1, kLast, nullptr);
    ExpectSameOnTarget(text, kFirst + 1, kLast, &masked);
  }
}

// One series (or T) carried through + - * / and unary minus against values
// fixed for the run: constants (zero, minus zero, NA, values that
// overflow), REAL and INTEGER variables, fixed entries (one outside its
// series' storage) and their arithmetic. Each runs as one pass per block,
// with the entry-by-entry values bit for bit over series with special
// values in every block (x) or in a few (c), and again after the variables
// change between runs of the kept translation.
TEST_F(EntryBlockEvaluatorTest, ChainsOfOneSeriesAndFixedValues) {
  std::mt19937 gen(31337);
  MostlyOrdinary(gen);
  auto* r = Var<double>("R", typeid_::kReal);
  auto* k = Var<std::int32_t>("K", typeid_::kInteger);
  SampleRange masked{kFirst, kLast};
  masked.CreateMask();
  for (std::int32_t t = kFirst; t <= kLast; ++t) masked.Flag(t) = gen() % 4 != 0;
  const auto pick = [&](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
  static const char* ops[] = {"+", "-", "*", "/"};
  const std::function<std::string(int)> fixed = [&](int d) -> std::string {
    static const char* leaves[] = {"0.0", "-0.0", "2.5", "-1.5", "%NA", "1.0e308", "r", "k", "x(5)", "w(1)"};
    if (d == 0 || pick(3) != 0) return leaves[pick(10)];
    return "(" + fixed(d - 1) + ")" + ops[pick(4)] + "(" + fixed(d - 1) + ")";
  };
  const std::function<std::string(int)> chain = [&](int d) -> std::string {
    static const char* heads[] = {"c", "c{1}", "c{-2}", "x", "x{1}", "(t+0.5)"};
    if (d == 0) return heads[pick(6)];
    switch (pick(5)) {
      case 0: return "-(" + chain(d - 1) + ")";
      case 1: return "(" + fixed(1) + ")" + ops[pick(4)] + "(" + chain(d - 1) + ")";
      default: return "(" + chain(d - 1) + ")" + ops[pick(4)] + "(" + fixed(1) + ")";
    }
  };
  const struct {
    double r;
    std::int32_t k;
  } settings[] = {{2.5, 3}, {0.0, 0}, {NAValue, -7}, {1.0e300, std::numeric_limits<std::int32_t>::max()}};
  for (int i = 0; i < 150; ++i) {
    const std::string text = chain(1 + pick(6));
    ASSERT_TRUE(EntryFormulaRunsAsChain(Formula(text).data(), y)) << text;
    for (const auto& s : settings) {
      *r = s.r;
      *k = s.k;
      ExpectSame(text, nullptr);
      ExpectSame(text, &masked);
    }
  }
  // Beyond the links one pass holds, and with a function or a second
  // series, a formula runs by the general steps.
  std::string longer = "c";
  for (int i = 0; i < 10; ++i) longer = "(" + longer + ")*1.5 + r";
  for (const std::string& text : {longer, std::string("LOG(c) + 1.0"), std::string("c + x")}) {
    EXPECT_FALSE(EntryFormulaRunsAsChain(Formula(text).data(), y)) << text;
    ExpectSame(text, nullptr);
  }
}

}  // namespace

