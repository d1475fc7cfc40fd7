#include "language/expressions/entry_block_chain.h"

#include <algorithm>
#include <cstring>

#include "core/text/na_value.h"
#include "language/expressions/entry_block_kernels.h"
#include "language/expressions/opcodes.h"
#include "language/expressions/scalar_rules.h"
#include "language/values/series_value.h"

namespace entryblock {
namespace {

using blockkernel::kSign;
using blockkernel::SpecialBit;

// What a slot holds while the steps are followed.
enum class Holds : std::uint8_t { kNothing, kFixed, kArray };

constexpr int kMostChainSlots = 32;

bool LinkOp(int opcode, Chain::Op& op) {
  switch (opcode) {
    case op::kAddReal: op = Chain::Op::kAdd; return true;
    case op::kSubReal: op = Chain::Op::kSub; return true;
    case op::kMulReal: op = Chain::Op::kMul; return true;
    case op::kDivReal: op = Chain::Op::kDiv; return true;
    default: return false;
  }
}

// The value of a step all of whose operands are fixed.
double FixedValue(const Instruction& s, const double* fixed) {
  switch (s.step) {
    case Step::kConstant: return s.constant;
    case Step::kLoadScalar: {
      double v;
      std::memcpy(&v, s.address, sizeof v);
      return v;
    }
    case Step::kLoadInteger: {
      std::int32_t v;
      std::memcpy(&v, s.address, sizeof v);
      return static_cast<double>(v);
    }
    case Step::kLoadEntry: {
      const SERIES* x = s.series;
      const std::int64_t e = s.offset;
      return x->HasStorage() && e >= x->storedFirst && e <= x->storedLast ? x->RealData()[e] : NAValue;
    }
    case Step::kBinary: return blockkernel::ScalarRule(s.opcode, fixed[s.args[0]], fixed[s.args[1]]);
    case Step::kNegate: return scalar::Negate(fixed[s.dst]);
    case Step::kNot: return scalar::Not(fixed[s.dst]);
    // A value without type is already NA.
    case Step::kTyped: return fixed[s.argc == 1 ? s.args[0] : s.dst];
    default: return NAValue;  // not a fixed step (ChainOf never marks one)
  }
}

// One operator over the entries, the fixed value v on the side the link
// says; the special bits of every array operand (and a zero divisor) are
// gathered for the caller.
template <class Plain>
std::uint64_t Pass(Plain plain, const double* x, double* r, int n) {
  std::uint64_t special = 0;
  for (int i = 0; i < n; ++i) {
    special |= SpecialBit(x[i]);
    r[i] = plain(x[i]);
  }
  return special;
}

std::uint64_t DividePass(double v, const double* x, double* r, int n) {
  std::uint64_t special = 0;
  for (int i = 0; i < n; ++i) {
    special |= SpecialBit(x[i]) | (x[i] == 0.0 ? kSign : 0);
    r[i] = v / x[i];
  }
  return special;
}

std::uint64_t RunLink(const Chain::Link& l, double v, const double* x, double* r, int n) {
  switch (l.op) {
    case Chain::Op::kAdd:
      return l.arrayRight ? Pass([v](double e) { return v + e; }, x, r, n)
                          : Pass([v](double e) { return e + v; }, x, r, n);
    case Chain::Op::kSub:
      return l.arrayRight ? Pass([v](double e) { return v - e; }, x, r, n)
                          : Pass([v](double e) { return e - v; }, x, r, n);
    case Chain::Op::kMul:
      return l.arrayRight ? Pass([v](double e) { return v * e; }, x, r, n)
                          : Pass([v](double e) { return e * v; }, x, r, n);
    case Chain::Op::kDiv:
      return l.arrayRight ? DividePass(v, x, r, n) : Pass([v](double e) { return e / v; }, x, r, n);
    case Chain::Op::kNegate: return Pass([](double e) { return -e; }, x, r, n);
  }
  return kSign;
}


double DirectValue(const Chain::Link& l) {
  switch (l.source) {
    case Chain::Source::kConstant: return l.constant;
    case Chain::Source::kReal: {
      double v;
      std::memcpy(&v, l.address, sizeof v);
      return v;
    }
    case Chain::Source::kInteger: {
      std::int32_t v;
      std::memcpy(&v, l.address, sizeof v);
      return static_cast<double>(v);
    }
    case Chain::Source::kSteps: break;
  }
  return 0;  // a negation, which takes no value
}

// The fixed values of the links, the steps followed in order (a slot may
// hold one link's value and later another's).
void FollowFixedSteps(const Chain& chain, const std::vector<Instruction>& steps, double* value) {
  double fixed[kMostChainSlots];
  int k = 0;
  for (int i = 0; i < chain.steps; ++i) {
    const Instruction& s = steps[static_cast<std::size_t>(i)];
    if (chain.roles[i] == Chain::Role::kFixed) {
      fixed[s.dst] = FixedValue(s, fixed);
    } else if (chain.roles[i] == Chain::Role::kLink) {
      value[k] = chain.links[k].op == Chain::Op::kNegate ? 0 : fixed[chain.links[k].fixed];
      ++k;
    }
  }
}

// Links without division as stages e*m + c, a product and a sum done in
// the order the formula does them: e + v is e*1 + v, e - v is e*1 + (-v),
// v - e is e*(-1) + v, e*v is e*v + (-0), -e is e*(-1) + (-0); a product
// followed by a sum is one stage. Each is the IEEE value of the formula's
// operation (x*1 and x + (-0) are x, x - y is x + (-y)), and with finite
// m and c a special value stays special to the end, so the last stage
// alone is checked. False when the links need more stages than a pass
// holds.
bool PlanStages(Chain& chain) {
  // The last stage is a product still without its sum (c = -0).
  bool productOnly = false;
  chain.stageCount = 0;
  for (int k = 0; k < chain.linkCount; ++k) {
    const Chain::Link& l = chain.links[k];
    if (l.op == Chain::Op::kDiv) return false;
    const bool sum = l.op == Chain::Op::kAdd || (l.op == Chain::Op::kSub && !l.arrayRight);
    if (productOnly && sum) {
      Chain::Stage& last = chain.stages[chain.stageCount - 1];
      last.cLink = k;
      last.cNegated = l.op == Chain::Op::kSub;
      productOnly = false;
      continue;
    }
    if (chain.stageCount == Chain::kMostStages) return false;
    Chain::Stage& stage = chain.stages[chain.stageCount++];
    stage = Chain::Stage{};
    switch (l.op) {
      case Chain::Op::kAdd: stage.cLink = k; break;
      case Chain::Op::kSub:
        if (l.arrayRight) stage.m = -1.0;
        stage.cLink = k;
        stage.cNegated = !l.arrayRight;
        break;
      case Chain::Op::kMul: stage.mLink = k; break;
      case Chain::Op::kNegate: stage.m = -1.0; break;
      case Chain::Op::kDiv: break;
    }
    productOnly = l.op == Chain::Op::kMul || l.op == Chain::Op::kNegate;
  }
  return true;
}

// One pass of the stages e*m[k] + c[k]; a special m or c leaves the block
// to the general runner.
template <int S>
std::uint64_t FusedPass(const double* mIn, const double* cIn, const double* x, double* r, int n) {
  // Copies of its own: stores to r cannot touch them, so the pass keeps
  // them in registers.
  double m[S], c[S];
  std::uint64_t special = 0;
  for (int k = 0; k < S; ++k) {
    m[k] = mIn[k];
    c[k] = cIn[k];
    special |= SpecialBit(m[k]) | SpecialBit(c[k]);
  }
  for (int i = 0; i < n; ++i) {
    double v = x[i];
    for (int k = 0; k < S; ++k) v = v * m[k] + c[k];
    special |= SpecialBit(v);
    r[i] = v;
  }
  return special;
}

inline std::uint64_t Fused(const Chain& chain, const double* m, const double* c, const double* x, double* r, int n) {
  switch (chain.stageCount) {
    case 1: return FusedPass<1>(m, c, x, r, n);
    case 2: return FusedPass<2>(m, c, x, r, n);
    case 3: return FusedPass<3>(m, c, x, r, n);
    default: return FusedPass<Chain::kMostStages>(m, c, x, r, n);
  }
}

inline double OperandValue(const Chain::Operand& o) {
  double v = o.constant;
  if (o.source == Chain::Source::kReal) {
    std::memcpy(&v, o.address, sizeof v);
  } else if (o.source == Chain::Source::kInteger) {
    std::int32_t i;
    std::memcpy(&i, o.address, sizeof i);
    v = static_cast<double>(i);
  }
  return o.negated ? -v : v;
}

Chain::Operand OperandOf(const Chain& chain, int link, double otherwise, bool negated) {
  Chain::Operand o;
  if (link < 0) {
    o.constant = otherwise;
    return o;
  }
  const Chain::Link& l = chain.links[link];
  o.source = l.source;
  o.address = l.address;
  o.constant = l.constant;
  o.negated = negated;
  // A constant is negated once, here.
  if (o.source == Chain::Source::kConstant && negated) {
    o.constant = -o.constant;
    o.negated = false;
  }
  return o;
}

// Entries t0 .. t0+n-1 of the head: the series' storage, or T in `out`.
// Null when the series does not hold them all.
inline const double* HeadEntries(const Chain& chain, std::int32_t t0, int n, double* out) {
  const std::int64_t e0 = std::int64_t{t0} + chain.headOffset;
  if (const SERIES* s = chain.headSeries) {
    if (!s->HasStorage() || e0 < s->storedFirst || e0 + n - 1 > s->storedLast) return nullptr;
    return s->RealData() + e0;
  }
  for (int i = 0; i < n; ++i) out[i] = static_cast<double>(static_cast<std::int32_t>(e0 + i));
  return out;
}

// A direct chain in stages: each m and c one read, no steps followed.
const double* RunDirectStages(const Chain& chain, std::int32_t t0, int n, double* out) {
  const double* x = HeadEntries(chain, t0, n, out);
  if (!x || chain.linkCount == 0) return x;
  double m[Chain::kMostStages], c[Chain::kMostStages];
  for (int k = 0; k < chain.stageCount; ++k) {
    m[k] = OperandValue(chain.stages[k].mRead);
    c[k] = OperandValue(chain.stages[k].cRead);
  }
  // One stage (x*i + 1.0, say) is the common case: its pass in line.
  const std::uint64_t special =
      chain.stageCount == 1 ? FusedPass<1>(m, c, x, out, n) : Fused(chain, m, c, x, out, n);
  return (special & kSign) == 0 ? out : nullptr;
}

}  // namespace

Chain ChainOf(const std::vector<Instruction>& steps, int slots, int result) {
  Chain chain;
  if (steps.size() > static_cast<std::size_t>(Chain::kMostSteps) || slots > kMostChainSlots) return chain;
  Holds holds[kMostChainSlots] = {};
  // The load step that alone made a slot's fixed value, or -1.
  int loadOf[kMostChainSlots];
  std::fill(loadOf, loadOf + kMostChainSlots, -1);
  bool headSeen = false;
  const auto fixedStep = [&](int i, int dst) {
    if (holds[dst] == Holds::kArray) return false;
    const Step step = steps[static_cast<std::size_t>(i)].step;
    holds[dst] = Holds::kFixed;
    loadOf[dst] = step == Step::kConstant || step == Step::kLoadScalar || step == Step::kLoadInteger ? i : -1;
    chain.roles[i] = Chain::Role::kFixed;
    return true;
  };
  const auto link = [&](int i, Chain::Op op, bool arrayRight, int fixed) {
    if (chain.linkCount == Chain::kMostLinks) return false;
    chain.roles[i] = Chain::Role::kLink;
    Chain::Link& l = chain.links[chain.linkCount++];
    l.op = op;
    l.arrayRight = arrayRight;
    l.fixed = fixed;
    if (op == Chain::Op::kNegate || loadOf[fixed] < 0) return true;
    const Instruction& load = steps[static_cast<std::size_t>(loadOf[fixed])];
    l.source = load.step == Step::kConstant  ? Chain::Source::kConstant
               : load.step == Step::kLoadScalar ? Chain::Source::kReal
                                                : Chain::Source::kInteger;
    l.address = load.address;
    l.constant = load.constant;
    return true;
  };
  for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
    const Instruction& s = steps[static_cast<std::size_t>(i)];
    bool fits = false;
    switch (s.step) {
      case Step::kConstant: case Step::kLoadScalar: case Step::kLoadInteger: case Step::kLoadEntry:
        fits = fixedStep(i, s.dst);
        break;
      case Step::kLoadSeries: case Step::kRamp:
        fits = !headSeen;
        headSeen = true;
        chain.headSeries = s.step == Step::kLoadSeries ? s.series : nullptr;
        chain.headOffset = s.offset;
        chain.roles[i] = Chain::Role::kHead;
        holds[s.dst] = Holds::kArray;
        break;
      case Step::kBinary: {
        const Holds a = holds[s.args[0]], b = holds[s.args[1]];
        Chain::Op op;
        if (a == Holds::kFixed && b == Holds::kFixed) {
          fits = fixedStep(i, s.dst);
        } else if (LinkOp(s.opcode, op) && ((a == Holds::kArray && b == Holds::kFixed) ||
                                           (a == Holds::kFixed && b == Holds::kArray))) {
          fits = link(i, op, a == Holds::kFixed, a == Holds::kFixed ? s.args[0] : s.args[1]);
          holds[s.args[0]] = holds[s.args[1]] = Holds::kNothing;
          holds[s.dst] = Holds::kArray;
        }
        break;
      }
      case Step::kNegate:
        if (holds[s.dst] == Holds::kFixed) fits = fixedStep(i, s.dst);
        else if (holds[s.dst] == Holds::kArray) fits = link(i, Chain::Op::kNegate, false, 0);
        break;
      case Step::kNot:
        fits = holds[s.dst] == Holds::kFixed && fixedStep(i, s.dst);
        break;
      case Step::kTyped: {
        const Holds from = holds[s.argc == 1 ? s.args[0] : s.dst];
        if (from == Holds::kFixed) {
          fits = fixedStep(i, s.dst);
        } else if (from == Holds::kArray) {
          chain.roles[i] = Chain::Role::kPass;
          if (s.argc == 1 && s.args[0] != s.dst) holds[s.args[0]] = Holds::kNothing;
          holds[s.dst] = Holds::kArray;
          fits = true;
        }
        break;
      }
      case Step::kGather: case Step::kUnary: case Step::kDraw:
        break;
    }
    if (!fits) return Chain{};
  }
  chain.steps = static_cast<int>(steps.size());
  chain.usable = headSeen && holds[result] == Holds::kArray;
  chain.direct = true;
  for (int k = 0; k < chain.linkCount; ++k) {
    const Chain::Link& l = chain.links[k];
    if (l.op != Chain::Op::kNegate && l.source == Chain::Source::kSteps) chain.direct = false;
  }
  chain.fused = PlanStages(chain);
  for (int k = 0; chain.direct && chain.fused && k < chain.stageCount; ++k) {
    Chain::Stage& stage = chain.stages[k];
    stage.mRead = OperandOf(chain, stage.mLink, stage.m, false);
    stage.cRead = OperandOf(chain, stage.cLink, stage.c, stage.cNegated);
  }
  return chain;
}

namespace {

// Any other chain: its fixed values found first, then one pass per
// operator or the stages.
const double* RunFollowedChain(const Chain& chain, const std::vector<Instruction>& steps, std::int32_t t0, int n,
                               double* out) {
  double value[Chain::kMostLinks];
  if (chain.direct) {
    for (int k = 0; k < chain.linkCount; ++k) value[k] = DirectValue(chain.links[k]);
  } else {
    FollowFixedSteps(chain, steps, value);
  }
  // A fused pass looks at its fixed values itself.
  for (int k = 0; !chain.fused && k < chain.linkCount; ++k) {
    const Chain::Link& l = chain.links[k];
    if (l.op == Chain::Op::kNegate) continue;
    if ((SpecialBit(value[k]) & kSign) != 0 || (l.op == Chain::Op::kDiv && !l.arrayRight && value[k] == 0.0))
      return nullptr;
  }
  const double* x = HeadEntries(chain, t0, n, out);
  if (!x || chain.linkCount == 0) return x;
  std::uint64_t special = 0;
  if (chain.fused) {
    double m[Chain::kMostStages], c[Chain::kMostStages];
    for (int k = 0; k < chain.stageCount; ++k) {
      const Chain::Stage& stage = chain.stages[k];
      m[k] = stage.mLink < 0 ? stage.m : value[stage.mLink];
      c[k] = stage.cLink < 0 ? stage.c : stage.cNegated ? -value[stage.cLink] : value[stage.cLink];
    }
    special = Fused(chain, m, c, x, out, n);
  } else {
    for (int k = 0; k < chain.linkCount; ++k) {
      special |= RunLink(chain.links[k], value[k], x, out, n);
      x = out;
    }
  }
  return (special & kSign) == 0 ? out : nullptr;
}

}  // namespace

const double* RunChain(const Chain& chain, const std::vector<Instruction>& steps, std::int32_t t0, int n,
                       double* out) {
  if (chain.direct && chain.fused) return RunDirectStages(chain, t0, n, out);
  return RunFollowedChain(chain, steps, t0, n, out);
}

}  // namespace entryblock
