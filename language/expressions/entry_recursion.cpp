#include "language/expressions/entry_recursion.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "core/app/eapplication.h"
#include "core/text/na_value.h"
#include "language/builtins/builtin_calls.h"
#include "language/expressions/entry_block_kernels.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/opcodes.h"
#include "language/expressions/scalar_rules.h"
#include "language/expressions/value_cell.h"
#include "language/values/series_value.h"
#include "language/values/type_key.h"
#include "numerics/random/draws.h"
#include "numerics/random/rng.h"

namespace {

using entryblock::Instruction;
using entryblock::Step;

// Neither value has all exponent bits set, as every NA pattern has: the
// plain operation is the rule's value.
inline bool Ordinary(double x, double y) {
  constexpr std::uint64_t kExponent = 0x7FF0000000000000ULL;
  return ((std::bit_cast<std::uint64_t>(x) & kExponent) != kExponent) &
         ((std::bit_cast<std::uint64_t>(y) & kExponent) != kExponent);
}

// What a step does at each entry; the four arithmetic operators have
// kinds of their own, being most of every formula.
enum class Kind : std::uint8_t {
  kAdd, kSub, kMul, kDiv, kBinary, kLoadOwn, kLoadSeries, kGather, kRamp, kNegate, kNot, kTyped, kUnary, kDraw,
};

// A step with each value numbered by the step that makes it, so nothing
// overwrites a value another step still reads: values known for the whole
// run (constants, scalars, fixed entries) are made once per block.
// Where an operand comes from: a value, the value of the step just
// before, or a load folded into the operator that alone reads it (an
// entry of a series, or of the series written).
enum class From : std::uint8_t { kValue, kPrevious, kSeries, kOwn };

struct Operand {
  int value = 0;
  From from = From::kValue;
  const SERIES* series = nullptr;
  std::int64_t offset = 0;
  // kSeries: the entries of the block at direct[T], when all are stored.
  const double* direct = nullptr;
};

struct Op {
  Kind kind;
  int opcode = 0;
  int dst = 0;
  Operand a;
  Operand b;
  int args[builtin::kMostArguments] = {};
  int argc = 0;
  std::int64_t offset = 0;
  const SERIES* series = nullptr;
  const SERIES* index = nullptr;  // kGather
  // kLoadSeries: entries T + offset of the block at direct[T], when all of
  // them are stored.
  const double* direct = nullptr;
};

// No entry: further from every entry than any offset reaches.
constexpr std::int64_t kNoEntry = std::int64_t{-1} << 40;

class Recursion {
 public:
  Recursion(const std::vector<Instruction>& steps, int slots, int result, const SERIES* target)
      : target_(target), value_(steps.size()), typeless_(steps.size()) {
    std::vector<int> current(static_cast<std::size_t>(slots), 0);
    const auto at = [&](int slot) { return current[static_cast<std::size_t>(slot)]; };
    for (std::size_t i = 0; i < steps.size(); ++i) {
      const Instruction& s = steps[i];
      const int id = static_cast<int>(i);
      Op o;
      o.kind = Kind::kTyped;
      o.dst = id;
      switch (s.step) {
        case Step::kConstant: case Step::kLoadScalar: case Step::kLoadInteger: case Step::kLoadEntry:
          fixed_.push_back(s);
          fixed_.back().dst = id;
          break;
        case Step::kLoadSeries:
          o.kind = s.series == target ? Kind::kLoadOwn : Kind::kLoadSeries;
          o.series = s.series;
          o.offset = s.offset;
          break;
        case Step::kGather:
          o.kind = Kind::kGather;
          o.series = s.series;
          o.index = s.index;
          o.offset = s.offset;
          break;
        case Step::kRamp:
          o.kind = Kind::kRamp;
          o.offset = s.offset;
          break;
        case Step::kBinary:
          o.kind = s.opcode == op::kAddReal   ? Kind::kAdd
                   : s.opcode == op::kSubReal ? Kind::kSub
                   : s.opcode == op::kMulReal ? Kind::kMul
                   : s.opcode == op::kDivReal ? Kind::kDiv
                                              : Kind::kBinary;
          o.opcode = s.opcode;
          o.a.value = at(s.args[0]);
          o.b.value = at(s.args[1]);
          break;
        case Step::kNegate: case Step::kNot: case Step::kUnary:
          o.kind = s.step == Step::kNegate ? Kind::kNegate : s.step == Step::kNot ? Kind::kNot : Kind::kUnary;
          o.opcode = s.opcode;
          o.a.value = at(s.dst);
          break;
        case Step::kTyped:
          o.a.value = at(s.argc == 1 ? s.args[0] : s.dst);
          break;
        case Step::kDraw:
          o.kind = Kind::kDraw;
          o.opcode = s.opcode;
          o.argc = s.argc;
          for (int k = 0; k < s.argc; ++k) o.args[k] = at(s.args[k]);
          break;
      }
      if (s.step != Step::kConstant && s.step != Step::kLoadScalar && s.step != Step::kLoadInteger &&
          s.step != Step::kLoadEntry)
        ops_.push_back(o);
      current[static_cast<std::size_t>(s.dst)] = id;
    }
    result_ = at(result);
    FoldLoads(steps.size());
    for (std::size_t i = 1; i < ops_.size(); ++i) {
      for (Operand* x : {&ops_[i].a, &ops_[i].b})
        if (x->from == From::kValue && x->value == ops_[i - 1].dst) x->from = From::kPrevious;
    }
    resultLast_ = !ops_.empty() && ops_.back().dst == result_;
  }

  // A block of entries t0 .. t1: what stays fixed over it, and the
  // target's entries as stored (the values of the block's entries replace
  // them as they are computed).
  void Begin(std::int32_t t0, std::int32_t t1) {
    t0_ = t0;
    for (const Instruction& s : fixed_) {
      double& d = value_[static_cast<std::size_t>(s.dst)];
      unsigned char& typeless = typeless_[static_cast<std::size_t>(s.dst)];
      switch (s.step) {
        case Step::kConstant:
          d = s.constant;
          typeless = s.typeless;
          break;
        case Step::kLoadScalar:
          std::memcpy(&d, s.address, sizeof d);
          typeless = 0;
          break;
        case Step::kLoadInteger: {
          std::int32_t v;
          std::memcpy(&v, s.address, sizeof v);
          d = static_cast<double>(v);
          typeless = 0;
          break;
        }
        default: Read(*s.series, s.offset, d, typeless); break;
      }
    }
    const auto direct = [&](const SERIES& x, std::int64_t offset) -> const double* {
      const bool stored = x.HasStorage() && t0 + offset >= x.storedFirst && t1 + offset <= x.storedLast;
      return stored ? x.RealData() + offset : nullptr;
    };
    for (Op& o : ops_) {
      if (o.kind == Kind::kLoadSeries) o.direct = direct(*o.series, o.offset);
      for (Operand* x : {&o.a, &o.b})
        if (x->from == From::kSeries) x->direct = direct(*x->series, x->offset);
    }
    std::memcpy(own_, target_->RealData() + t0, sizeof(double) * static_cast<std::size_t>(t1 - t0 + 1));
  }

  // The admitted entries of the block in entry order, each handed out
  // before the next needs the exact path (which reads it in the target)
  // and at the end of the block.
  void RunBlock(const EntryFormulaRun& run, std::int32_t t0, std::int32_t t1, bool draws) {
    Begin(t0, t1);
    // Entries from pending on are computed but not yet handed out; the
    // last entry computed and its value stay in registers for the next.
    std::int32_t pending = t0;
    std::int64_t last = kNoEntry;
    double lastValue = 0;
    for (std::int32_t t = t0; t <= t1; ++t) {
      if (!entryblock::Admitted(run.mask, t)) continue;
      RngState generator{};
      double kernel = 0;
      if (draws) {
        generator = rngState;
        kernel = DrawLogKernel;
      }
      double value;
      if (Entry(t, last, lastValue, value)) {
        own_[t - t0] = value;
      } else {
        if (draws) {
          rngState = generator;
          DrawLogKernel = kernel;
        }
        // What went before is stored first: the exact path reads it there.
        entryblock::HandOut(run, t0, own_, pending, t - 1);
        run.evaluateEntry(t);
        value = own_[t - t0] = target_->RealData()[t];
        pending = t + 1;
      }
      last = t;
      lastValue = value;
    }
    entryblock::HandOut(run, t0, own_, pending, t1);
  }

 private:
  // Entry t into value; false when it needs the exact path. The target's
  // entry last (computed just before) is lastValue.
  bool Entry(std::int32_t t, std::int64_t last, double lastValue, double& value) {
    double* v = value_.data();
    unsigned char* typeless = typeless_.data();
    // The value of the step before, which the next step most often reads.
    double previous = 0;
    for (const Op& o : ops_) {
      const double x = Fetch(o.a, t, previous, last, lastValue);
      const double y = Fetch(o.b, t, previous, last, lastValue);
      unsigned char noType = 0;
      double d;
      switch (o.kind) {
        case Kind::kAdd: d = Ordinary(x, y) ? x + y : scalar::Add(x, y); break;
        case Kind::kSub: d = Ordinary(x, y) ? x - y : scalar::Sub(x, y); break;
        case Kind::kMul: d = Ordinary(x, y) ? x * y : scalar::Mul(x, y); break;
        case Kind::kDiv: d = Ordinary(x, y) && y != 0 ? x / y : scalar::Divide(x, y); break;
        case Kind::kBinary: d = blockkernel::ScalarRule(o.opcode, x, y); break;
        case Kind::kLoadOwn: {
          const std::int64_t e = t + o.offset;
          if (e == last) d = lastValue;
          else if (e >= t0_) d = own_[e - t0_];
          else Read(*target_, e, d, noType);
          break;
        }
        case Kind::kLoadSeries:
          if (o.direct) d = o.direct[t];
          else Read(*o.series, t + o.offset, d, noType);
          break;
        case Kind::kGather: {
          bool outside;
          d = entryblock::Gathered(*o.series, *o.index, t + o.offset, outside);
          noType = outside;
          break;
        }
        case Kind::kRamp: d = static_cast<double>(static_cast<std::int32_t>(t + o.offset)); break;
        case Kind::kNegate:
          d = scalar::Negate(x);
          noType = typeless[o.a.value];
          break;
        case Kind::kNot: d = scalar::Not(x); break;
        case Kind::kTyped: d = x; break;
        case Kind::kUnary: {
          // A value without type takes another path through the built-in.
          if (typeless[o.a.value]) return false;
          ValueCell cell{};
          cell.typeId = typeid_::kReal;
          cell.value.real = x;
          builtin::CallArithmetic(o.opcode, &cell);
          d = cell.value.real;
          break;
        }
        case Kind::kDraw:
          if (!Draw(o, d)) return false;
          break;
      }
      v[o.dst] = d;
      typeless[o.dst] = noType;
      previous = d;
    }
    value = resultLast_ ? previous : v[result_];
    return true;
  }

  double Fetch(const Operand& x, std::int32_t t, double previous, std::int64_t last, double lastValue) const {
    switch (x.from) {
      case From::kValue: return value_[static_cast<std::size_t>(x.value)];
      case From::kPrevious: return previous;
      case From::kSeries:
        return x.direct ? x.direct[t] : x.series->StoredValue(static_cast<std::int32_t>(t + x.offset));
      case From::kOwn: {
        const std::int64_t e = t + x.offset;
        if (e == last) return lastValue;
        if (e >= t0_) return own_[e - t0_];
        return target_->StoredValue(static_cast<std::int32_t>(e));
      }
    }
    return 0;
  }

  // A load read by an operator alone goes into that operator's operand:
  // nothing stores between the two, and an operator's value has a type
  // whether its operands have one or not.
  void FoldLoads(std::size_t values) {
    std::vector<int> uses(values, 0);
    for (const Op& o : ops_) {
      switch (o.kind) {
        case Kind::kLoadOwn: case Kind::kLoadSeries: case Kind::kGather: case Kind::kRamp: break;
        case Kind::kDraw:
          for (int k = 0; k < o.argc; ++k) ++uses[static_cast<std::size_t>(o.args[k])];
          break;
        case Kind::kNegate: case Kind::kNot: case Kind::kTyped: case Kind::kUnary:
          ++uses[static_cast<std::size_t>(o.a.value)];
          break;
        default:
          ++uses[static_cast<std::size_t>(o.a.value)];
          ++uses[static_cast<std::size_t>(o.b.value)];
          break;
      }
    }
    ++uses[static_cast<std::size_t>(result_)];
    std::vector<Op> folded;
    folded.reserve(ops_.size());
    for (Op o : ops_) {
      const bool binary = o.kind <= Kind::kBinary;
      // Up to two loads just before: the right operand's, then the left's.
      for (int k = 0; binary && k < 2 && !folded.empty(); ++k) {
        const Op& load = folded.back();
        if ((load.kind != Kind::kLoadSeries && load.kind != Kind::kLoadOwn) ||
            uses[static_cast<std::size_t>(load.dst)] != 1)
          break;
        Operand* x = o.b.from == From::kValue && o.b.value == load.dst   ? &o.b
                     : o.a.from == From::kValue && o.a.value == load.dst ? &o.a
                                                                         : nullptr;
        if (!x) break;
        x->from = load.kind == Kind::kLoadOwn ? From::kOwn : From::kSeries;
        x->series = load.series;
        x->offset = load.offset;
        folded.pop_back();
      }
      folded.push_back(o);
    }
    ops_ = std::move(folded);
  }

  static void Read(const SERIES& x, std::int64_t e, double& d, unsigned char& typeless) {
    const bool in = x.HasStorage() && e >= x.storedFirst && e <= x.storedLast;
    d = in ? x.RealData()[e] : NAValue;
    typeless = !in;
  }

  bool Draw(const Op& o, double& d) {
    ValueCell a[builtin::kMostArguments];
    double values[builtin::kMostArguments];
    for (int k = 0; k < o.argc; ++k) {
      const auto i = static_cast<std::size_t>(o.args[k]);
      if (typeless_[i]) return false;
      values[k] = value_[i];
      a[k].typeId = typeid_::kReal;
      a[k].value.real = value_[i];
    }
    if (entryblock::DrawRefuses(o.opcode, values)) return false;
    builtin::CallScalarDraw(o.opcode, a);
    d = a[0].value.real;
    return true;
  }

  const SERIES* target_;
  std::vector<Instruction> fixed_;
  std::vector<Op> ops_;
  std::vector<double> value_;
  std::vector<unsigned char> typeless_;
  int result_ = 0;
  // The value is the last step's.
  bool resultLast_ = false;
  std::int32_t t0_ = 0;
  double own_[blockkernel::kBlockEntries];
};

}  // namespace

void RunEntryRecursion(const EntryFormulaRun& run, const std::vector<Instruction>& steps, int slots, int result,
                       bool draws) {
  Recursion recursion(steps, slots, result, run.target);
  EApplication* app = EApplication::Instance();
  for (std::int64_t b = run.first; b <= run.last; b += blockkernel::kBlockEntries) {
    const auto t0 = static_cast<std::int32_t>(b);
    const auto t1 = static_cast<std::int32_t>(std::min<std::int64_t>(b + blockkernel::kBlockEntries - 1, run.last));
    // What a break names: the block's first entry.
    Evaluator().entry = t0;
    if (app) app->YieldWord();
    recursion.RunBlock(run, t0, t1, draws);
  }
}
