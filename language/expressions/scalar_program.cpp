#include "language/expressions/scalar_program.h"

#include <cstring>

#include "language/expressions/finite_first.h"
#include "language/expressions/opcodes.h"
#include "language/expressions/scalar_rules.h"
#include "language/expressions/value_cell.h"
#include "language/values/series_value.h"
#include "language/values/type_key.h"

// The steps work on one REAL value and one INTEGER value held in registers
// (an INTEGER is only ever read by the step after it: a widening or a
// series entry), and on REAL values put aside while the right operand of
// an operator is computed. An operator whose other operand is a variable
// or a constant reads it in its own step, on the side of the operator it
// stands on, so that every operation keeps its operand order.
namespace {

enum ScalarOperator : std::int32_t {
  kProgramOperatorAdd,
  kProgramOperatorSub,
  kProgramOperatorMul,
  kProgramOperatorDivide,
  kProgramOperatorCount,
};
enum ScalarOperand : std::int32_t {
  kProgramOperandReal,
  kProgramOperandWidened,
  kProgramOperandConstant,
  kProgramOperandPutAside,
  kProgramOperandCount,
};

enum ScalarStepOp : std::int32_t {
  kProgramStepLoadReal,
  kProgramStepLoadWidened,
  kProgramStepLoadInteger,
  kProgramStepConstReal,
  kProgramStepConstInteger,
  kProgramStepWiden,
  kProgramStepPutAside,
  kProgramStepSeriesEntry,
  kProgramStepStoreEnd,  // the store into a variable that ends the block
  kProgramStepEndReal,
  kProgramStepEndInteger,
  kProgramFirstOperatorStep,
};

// The step of an operator with its other operand: on the left or right.
constexpr std::int32_t ProgramOperatorStep(int op, int operand, bool left) {
  return kProgramFirstOperatorStep + (op * kProgramOperandCount + operand) * 2 + (left ? 1 : 0);
}

enum ScalarNodeKind {
  kProgramNodeRealVariable,
  kProgramNodeIntegerVariable,
  kProgramNodeRealConstant,
  kProgramNodeIntegerConstant,
  kProgramNodeWiden,       // child
  kProgramNodeEntry,       // series, child (the entry)
  kProgramNodeOperator,    // op, left, right
  kProgramNodeObject,      // a store's target or a series: no value of its own
  kProgramNodeStore,       // address, child
};

struct ScalarNode {
  ScalarNodeKind kind;
  std::int32_t op = 0;
  int left = -1;
  int right = -1;
  const void* address = nullptr;
  ScalarProgram::Step leaf{};  // a variable's or constant's own step
};

bool IsProgramRealNode(const ScalarNode& n) {
  return n.kind == kProgramNodeRealVariable || n.kind == kProgramNodeRealConstant || n.kind == kProgramNodeWiden ||
         n.kind == kProgramNodeEntry || n.kind == kProgramNodeOperator;
}
bool IsProgramIntegerNode(const ScalarNode& n) {
  return n.kind == kProgramNodeIntegerVariable || n.kind == kProgramNodeIntegerConstant;
}

double ProgramRealAt(const void* at) {
  double v;
  std::memcpy(&v, at, sizeof v);
  return v;
}
std::int32_t ProgramIntegerAt(const void* at) {
  std::int32_t v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

// The cell the evaluator leaves its result in, as it leaves it for a
// value of the type (its value is the caller's to set).
ValueCell& ProgramResult(ValueCell& result, std::int32_t type) {
  result.typeId = type;
  result.outOfRange.name = nullptr;
  result.ForgetOwner();
  return result;
}

}  // namespace

// The decoded tree written out as steps.
class ScalarProgram::Writer {
 public:
  Writer(ScalarProgram& program, const ScalarNode* nodes) : program_(program), nodes_(nodes) {}

  bool Value(int at) {
    const ScalarNode& n = nodes_[at];
    switch (n.kind) {
      case kProgramNodeRealVariable:
      case kProgramNodeIntegerVariable:
      case kProgramNodeRealConstant:
      case kProgramNodeIntegerConstant:
        Emit(n.leaf.op) = n.leaf;
        return ok_;
      case kProgramNodeWiden:
        if (nodes_[n.left].kind == kProgramNodeIntegerVariable) {
          Emit(kProgramStepLoadWidened).address = nodes_[n.left].address;
          return ok_;
        }
        if (!Value(n.left)) return false;
        Emit(kProgramStepWiden);
        return ok_;
      case kProgramNodeEntry:
        if (!Value(n.right)) return false;
        Emit(kProgramStepSeriesEntry).series = static_cast<SERIES*>(const_cast<void*>(n.address));
        return ok_;
      case kProgramNodeOperator: return Operator(n);
      case kProgramNodeStore:
        if (!Value(n.left)) return false;
        Emit(kProgramStepStoreEnd).address = n.address;
        return ok_;
      case kProgramNodeObject: return false;
    }
    return false;
  }
  Step& Emit(std::int32_t op) {
    if (count_ >= kMaxSteps) {
      ok_ = false;
      return spare_;
    }
    Step& s = program_.steps_[count_++];
    s.op = op;
    return s;
  }
  bool Ok() const { return ok_; }

 private:
  // The operand a variable or constant gives in the operator's own step.
  bool Operand(int at, int& operand, Step& into) {
    const ScalarNode& n = nodes_[at];
    if (n.kind == kProgramNodeRealVariable) {
      operand = kProgramOperandReal;
      into.address = n.address;
      return true;
    }
    if (n.kind == kProgramNodeRealConstant) {
      operand = kProgramOperandConstant;
      into.constant = n.leaf.constant;
      return true;
    }
    if (n.kind == kProgramNodeWiden && nodes_[n.left].kind == kProgramNodeIntegerVariable) {
      operand = kProgramOperandWidened;
      into.address = nodes_[n.left].address;
      return true;
    }
    return false;
  }
  bool Operator(const ScalarNode& n) {
    Step operandStep{};
    int operand = 0;
    if (Operand(n.right, operand, operandStep)) {
      if (!Value(n.left)) return false;
      Emit(ProgramOperatorStep(n.op, operand, false)) = Fill(operandStep, ProgramOperatorStep(n.op, operand, false));
      return ok_;
    }
    if (Operand(n.left, operand, operandStep)) {
      if (!Value(n.right)) return false;
      Emit(ProgramOperatorStep(n.op, operand, true)) = Fill(operandStep, ProgramOperatorStep(n.op, operand, true));
      return ok_;
    }
    if (!Value(n.left)) return false;
    Emit(kProgramStepPutAside);
    if (++aside_ > kMaxDepth) return false;
    if (!Value(n.right)) return false;
    --aside_;
    Emit(ProgramOperatorStep(n.op, kProgramOperandPutAside, true));
    return ok_;
  }
  static Step Fill(Step s, std::int32_t op) {
    s.op = op;
    return s;
  }

  ScalarProgram& program_;
  const ScalarNode* nodes_;
  int count_ = 0;
  int aside_ = 0;
  bool ok_ = true;
  Step spare_{};
};

bool ScalarProgram::Decode(ExpressionBlock block) {
  if (block.Flags() == ExpressionBlock::kOpensTemporaryLevel) return false;
  ScalarNode nodes[kMaxSteps];
  int nodeCount = 0;
  int held[kMaxDepth];  // the nodes of the cells the evaluator would hold
  int n = 0;
  int cells = 0;
  const auto add = [&](ScalarNode node) {
    nodes[nodeCount] = node;
    return nodeCount++;
  };
  const std::int32_t* pc = block.Code();
  for (;;) {
    if (nodeCount >= kMaxSteps - 1) return false;
    switch (*pc++) {
      case op::kPushVariable: {
        if (n >= kMaxDepth) return false;
        const void* object = LoadPointer(pc);
        pc += ExpressionBlock::kPointerWords;
        const std::int32_t type = *pc++;
        if (type == 0 || !object) return false;
        ScalarNode node{kProgramNodeObject};
        node.address = object;
        node.leaf.address = object;
        if (*pc == op::kFetchReal) {
          node.kind = kProgramNodeRealVariable;
          node.leaf.op = kProgramStepLoadReal;
          ++pc;
        } else if (*pc == op::kFetchInteger) {
          node.kind = kProgramNodeIntegerVariable;
          node.leaf.op = kProgramStepLoadInteger;
          ++pc;
        }
        held[n++] = add(node);
        break;
      }
      case op::kPushReal: {
        if (n >= kMaxDepth) return false;
        ScalarNode node{kProgramNodeRealConstant};
        node.leaf.op = kProgramStepConstReal;
        node.leaf.constant = LoadDouble(pc);
        pc += 2;
        held[n++] = add(node);
        break;
      }
      case op::kPushInteger: {
        if (n >= kMaxDepth) return false;
        ScalarNode node{kProgramNodeIntegerConstant};
        node.leaf.op = kProgramStepConstInteger;
        node.leaf.integer = *pc++;
        held[n++] = add(node);
        break;
      }
      case op::kAddReal:
      case op::kSubReal:
      case op::kMulReal:
      case op::kDivReal: {
        if (n < 2 || !IsProgramRealNode(nodes[held[n - 2]]) || !IsProgramRealNode(nodes[held[n - 1]])) return false;
        const std::int32_t code = pc[-1];
        ScalarNode node{kProgramNodeOperator};
        node.op = code == op::kAddReal   ? kProgramOperatorAdd
                  : code == op::kSubReal ? kProgramOperatorSub
                  : code == op::kMulReal ? kProgramOperatorMul
                                         : kProgramOperatorDivide;
        node.left = held[n - 2];
        node.right = held[n - 1];
        --n;
        held[n - 1] = add(node);
        break;
      }
      case op::kIntegerToReal: {
        if (n < 1 || !IsProgramIntegerNode(nodes[held[n - 1]])) return false;
        ScalarNode node{kProgramNodeWiden};
        node.left = held[n - 1];
        held[n - 1] = add(node);
        break;
      }
      case op::kElementSeries: {
        // A series entry read at once: the series cell and the entry
        // become the entry's REAL value.
        if (n < 2 || nodes[held[n - 2]].kind != kProgramNodeObject || !IsProgramIntegerNode(nodes[held[n - 1]]) ||
            *pc != op::kFetchReal)
          return false;
        ScalarNode node{kProgramNodeEntry};
        node.address = nodes[held[n - 2]].address;
        node.right = held[n - 1];
        ++pc;
        --n;
        held[n - 1] = add(node);
        break;
      }
      case op::kStoreReal: {
        // Into a variable, as the block's last operation: a run that must
        // give way to the evaluator has stored nothing.
        if (n != 2 || nodes[held[0]].kind != kProgramNodeObject || !IsProgramRealNode(nodes[held[1]]) ||
            *pc != op::kEnd)
          return false;
        ScalarNode node{kProgramNodeStore};
        node.address = nodes[held[0]].address;
        node.left = held[1];
        n = 1;
        held[0] = add(node);
        break;
      }
      case op::kEnd: {
        if (n != 1) return false;
        const ScalarNode& top = nodes[held[0]];
        const bool real = IsProgramRealNode(top) || top.kind == kProgramNodeStore;
        if (!real && !IsProgramIntegerNode(top)) return false;
        Writer writer(*this, nodes);
        if (!writer.Value(held[0])) return false;
        if (top.kind != kProgramNodeStore) writer.Emit(real ? kProgramStepEndReal : kProgramStepEndInteger);
        if (!writer.Ok()) return false;
        depth_ = cells;
        stack_ = &TheValueStack();
        return true;
      }
      default:
        return false;
    }
    if (n > cells) cells = n;
  }
}

// Each step jumps straight to the next one's code: a table of the steps'
// labels in the order of ScalarStepOp, an operator's seven after the
// other's (the right-hand operand put aside never occurs: it takes the
// left-hand one's label).
#define ZOLT_SCALAR_OPERATOR_LABELS(NAME)                                                              \
  &&NAME##RealRight, &&NAME##RealLeft, &&NAME##WidenedRight, &&NAME##WidenedLeft, &&NAME##ConstantRight, \
      &&NAME##ConstantLeft, &&NAME##AsideLeft, &&NAME##AsideLeft
#define ZOLT_SCALAR_NEXT_STEP goto* kStepLabels[(++s)->op]
#define ZOLT_SCALAR_OPERATOR_STEPS(NAME, APPLY)                    \
  NAME##RealRight : acc = APPLY(acc, ProgramRealAt(s->address));    \
  ZOLT_SCALAR_NEXT_STEP;                                          \
  NAME##RealLeft : acc = APPLY(ProgramRealAt(s->address), acc);     \
  ZOLT_SCALAR_NEXT_STEP;                                          \
  NAME##WidenedRight : acc = APPLY(acc, ProgramIntegerAt(s->address)); \
  ZOLT_SCALAR_NEXT_STEP;                                          \
  NAME##WidenedLeft : acc = APPLY(ProgramIntegerAt(s->address), acc); \
  ZOLT_SCALAR_NEXT_STEP;                                          \
  NAME##ConstantRight : acc = APPLY(acc, s->constant);              \
  ZOLT_SCALAR_NEXT_STEP;                                          \
  NAME##ConstantLeft : acc = APPLY(s->constant, acc);               \
  ZOLT_SCALAR_NEXT_STEP;                                          \
  NAME##AsideLeft : acc = APPLY(aside[--n], acc);                   \
  ZOLT_SCALAR_NEXT_STEP;

bool ScalarProgram::Run() const {
  static const void* const kStepLabels[] = {
      &&loadReal,    &&loadWidened, &&loadInteger, &&constReal, &&constInteger, &&widen,
      &&putAside,    &&seriesEntry, &&storeEnd,    &&endReal,   &&endInteger,
      ZOLT_SCALAR_OPERATOR_LABELS(add), ZOLT_SCALAR_OPERATOR_LABELS(sub), ZOLT_SCALAR_OPERATOR_LABELS(mul),
      ZOLT_SCALAR_OPERATOR_LABELS(divide)};
  static_assert(sizeof kStepLabels / sizeof kStepLabels[0] ==
                kProgramFirstOperatorStep + static_cast<int>(kProgramOperatorCount) * kProgramOperandCount * 2);
  static_assert(kProgramStepEndInteger + 1 == kProgramFirstOperatorStep);
  ValueStack& stack = *stack_;
  const int base = stack.TopIndex();
  // The evaluator would push the block's cells above base: one too many
  // is its overflow error, which it raises.
  if (base + depth_ >= ValueStack::kCells) return false;
  double acc = 0.0;
  std::int32_t whole = 0;
  double aside[kMaxDepth];
  int n = 0;
  const Step* s = steps_;
  goto* kStepLabels[s->op];
loadReal:
  acc = ProgramRealAt(s->address);
  ZOLT_SCALAR_NEXT_STEP;
loadWidened:
  acc = ProgramIntegerAt(s->address);
  ZOLT_SCALAR_NEXT_STEP;
loadInteger:
  whole = ProgramIntegerAt(s->address);
  ZOLT_SCALAR_NEXT_STEP;
constReal:
  acc = s->constant;
  ZOLT_SCALAR_NEXT_STEP;
constInteger:
  whole = s->integer;
  ZOLT_SCALAR_NEXT_STEP;
widen:
  acc = whole;
  ZOLT_SCALAR_NEXT_STEP;
putAside:
  aside[n++] = acc;
  ZOLT_SCALAR_NEXT_STEP;
seriesEntry: {
  // A series whose entries a callback supplies runs that callback in the
  // evaluation only, so that it runs once.
  SERIES* series = s->series;
  if (series->elementType != typeid_::kReal || series->entryCallback) return false;
  const void* at = series->EntryAddress(whole);
  if (!at) return false;
  acc = ProgramRealAt(at);
  ZOLT_SCALAR_NEXT_STEP;
}
  ZOLT_SCALAR_OPERATOR_STEPS(add, scalar::FiniteFirstAdd)
  ZOLT_SCALAR_OPERATOR_STEPS(sub, scalar::FiniteFirstSub)
  ZOLT_SCALAR_OPERATOR_STEPS(mul, scalar::FiniteFirstMul)
  ZOLT_SCALAR_OPERATOR_STEPS(divide, scalar::Divide)
storeEnd:
  std::memcpy(const_cast<void*>(s->address), &acc, sizeof acc);
endReal:
  ProgramResult(stack.At(base + 1), typeid_::kReal).value.real = acc;
  return true;
endInteger:
  ProgramResult(stack.At(base + 1), typeid_::kInteger).value.integer = whole;
  return true;
}
#undef ZOLT_SCALAR_OPERATOR_LABELS
#undef ZOLT_SCALAR_NEXT_STEP
#undef ZOLT_SCALAR_OPERATOR_STEPS
