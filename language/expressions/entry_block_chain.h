#pragma once
// A formula that carries one array of entries (a series read at T + k, or
// T itself) through + - * / and unary minus against values that are the
// same for every entry (constants, variables, fixed entries, and any REAL
// arithmetic of them): x*i + 1.0, say. Its steps become one pass over the
// entries per operator, with the fixed values computed once per block and
// no lanes; a block holding a special value (NA, an infinity) or a zero
// divisor is left to the general runner, so the values are the rules'
// bit for bit.
#include <cstdint>
#include <vector>

#include "language/expressions/entry_block_steps.h"

namespace entryblock {

struct Chain {
  static constexpr int kMostSteps = 24;
  static constexpr int kMostLinks = 8;
  enum class Role : std::uint8_t { kFixed, kHead, kLink, kPass };
  enum class Op : std::uint8_t { kAdd, kSub, kMul, kDiv, kNegate };
  // Where a link's fixed value comes from: the steps before it, or one
  // load read directly.
  enum class Source : std::uint8_t { kSteps, kConstant, kReal, kInteger };
  struct Link {
    Op op = Op::kAdd;
    bool arrayRight = false;  // the fixed value is the left operand
    int fixed = 0;            // its slot when the link runs
    Source source = Source::kSteps;
    const void* address = nullptr;
    double constant = 0;
  };

  // Without division the links run as stages e*m + c in one pass: each
  // m and c a constant or a link's value (c perhaps negated).
  static constexpr int kMostStages = 4;
  // A stage's m or c in a direct chain, read straight from where it lives
  // (a constant already negated when it is to be).
  struct Operand {
    Source source = Source::kConstant;
    bool negated = false;
    const void* address = nullptr;
    double constant = 0;
  };
  struct Stage {
    int mLink = -1;
    int cLink = -1;
    bool cNegated = false;
    double m = 1.0;
    double c = -0.0;
    Operand mRead;
    Operand cRead;
  };

  bool usable = false;
  // Every fixed value is one load: the steps need not be followed.
  bool direct = false;
  // No division, and stages enough.
  bool fused = false;
  Stage stages[kMostStages];
  int stageCount = 0;
  int steps = 0;
  Role roles[kMostSteps] = {};
  // The series of the step that starts the array (null for T), and its
  // offset.
  const SERIES* headSeries = nullptr;
  std::int64_t headOffset = 0;
  Link links[kMostLinks];
  int linkCount = 0;
};

// The chain of the steps whose value is slot `result`; `usable` is false
// when the formula is not of that form.
Chain ChainOf(const std::vector<Instruction>& steps, int slots, int result);

// Entries t0 .. t0+n-1 (n at most the block size) through the chain; the
// values are in `out` or in the head series' storage. Null when the block
// needs the general runner.
const double* RunChain(const Chain& chain, const std::vector<Instruction>& steps, std::int32_t t0, int n,
                       double* out);

}  // namespace entryblock
