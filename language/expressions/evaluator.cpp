#include "language/expressions/evaluator.h"
#include "language/expressions/list_expansion.h"

#include <cstdio>
#include <cstring>

#include "core/app/eapplication.h"
#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "language/builtins/builtin_calls.h"
#include "language/compiler/data_cells.h"
#include "language/expressions/list_ops.h"
#include "language/expressions/user_function_call.h"
#include "language/expressions/matrix_ops_opcodes.h"
#include "language/expressions/opcodes.h"
#include "language/expressions/scalar_rules.h"
#include "language/expressions/series_elements.h"
#include "language/expressions/text_values.h"
#include "language/values/equation_value.h"
#include "language/values/frml_value.h"
#include "language/values/model_value.h"
#include "language/values/series_value.h"
#include "language/values/type_key.h"
#include "numerics/complex/complex.h"

namespace {

constexpr int kDeferredIf = op::kBuiltinIf;
constexpr int kDeferredDo = op::kBuiltinIf + 1;
constexpr int kBuiltinDefined = 31;
// A built-in code whose body is nothing at all.
constexpr int kBuiltinNothing = 303;

struct DeferredBlock {
  int kind;
  const std::int32_t* returnTo;
  std::int32_t* variable;  // %DO: the loop variable
  std::int32_t counter;
  std::int32_t last;
  const std::int32_t* body;
};

Complex CellComplex(const ValueCell& c) { return {c.value.complex[0], c.value.complex[1]}; }
void SetComplex(ValueCell& c, Complex z) {
  c.typeId = typeid_::kComplex;
  c.value.complex[0] = z.re;
  c.value.complex[1] = z.im;
}
void SetInteger(ValueCell& c, std::int32_t v) {
  c.typeId = typeid_::kInteger;
  c.value.integer = v;
}
void SetReal(ValueCell& c, double v) {
  c.typeId = typeid_::kReal;
  c.value.real = v;
}
void SetString(ValueCell& c, const char* s) {
  c.typeId = typeid_::kString;
  c.value.string = s;
}

// An INTEGER or REAL count of a %DO bound.
std::int32_t CellCount(const ValueCell& c) {
  return c.typeId == typeid_::kInteger ? c.value.integer : scalar::TruncateToInteger(c.value.real);
}
// The condition of %IF: true unless NA or 0.
bool CellTrue(const ValueCell& c) {
  if (c.typeId == typeid_::kInteger) return c.value.integer != 0;
  return !IsNA(c.value.real) && c.value.real != 0;
}

std::int32_t DivideWarning(std::int32_t a, std::int32_t b) {
  bool byZero = false;
  const std::int32_t q = scalar::Divide(a, b, byZero);
  if (byZero) ReportWarning(1511);
  return q;
}

// The address a store writes to; a target that is no address (an element
// outside its object) cannot be stored into.
void* StoreTarget(const ValueCell& target) {
  if (target.typeId != 0 && target.value.object) return target.value.object;
  const char* owner = target.typeId == 0 ? target.outOfRange.name : nullptr;
  if (!owner) RaiseError(613, "an element outside its array");
  char element[64];
  if (target.outOfRange.second != 0) {
    std::snprintf(element, sizeof element, "out-of-range %s(%ld,%ld)", owner,
                  static_cast<long>(target.outOfRange.first), static_cast<long>(target.outOfRange.second));
  } else {
    std::snprintf(element, sizeof element, "out-of-range %s(%ld)", owner, static_cast<long>(target.outOfRange.first));
  }
  RaiseError(613, element);
}

// A fetch through a reference; a cell without value reads as the missing
// value of the kind and keeps type 0.
void Fetch(ValueCell& c, int opcode) {
  const void* at = c.typeId == 0 ? nullptr : c.value.object;
  switch (opcode) {
    case op::kFetchInteger:
      c.value.integer = at ? *static_cast<const std::int32_t*>(at) : 0;
      if (at) c.typeId = typeid_::kInteger;
      return;
    case op::kFetchReal:
      if (at) std::memcpy(&c.value.real, at, sizeof(double));
      else c.value.real = NAValue;
      if (at) c.typeId = typeid_::kReal;
      return;
    case op::kFetchComplex:
      if (at) std::memcpy(c.value.complex, at, 2 * sizeof(double));
      else c.value.complex[0] = c.value.complex[1] = 0;
      if (at) c.typeId = typeid_::kComplex;
      return;
    case op::kFetchLabel:
      if (at) std::memcpy(c.value.label, at, text::kLabelChars);
      else std::memset(c.value.label, ' ', text::kLabelChars);
      if (at) c.typeId = typeid_::kLabel;
      return;
    default:
      c.value.string = static_cast<const char*>(at);
      if (at) c.typeId = typeid_::kString;
      return;
  }
}

// Stores of the assignment family: the target cell becomes the stored
// value with the target's basic type.
void Store(ValueCell& target, const ValueCell& v, int opcode) {
  void* at = StoreTarget(target);
  switch (opcode) {
    case op::kStoreInteger:
      std::memcpy(at, &v.value.integer, sizeof(std::int32_t));
      SetInteger(target, v.value.integer);
      return;
    case op::kStoreReal:
      std::memcpy(at, &v.value.real, sizeof(double));
      SetReal(target, v.value.real);
      return;
    case op::kStoreComplex:
      std::memcpy(at, v.value.complex, 2 * sizeof(double));
      SetComplex(target, CellComplex(v));
      return;
    case op::kStoreLabel:
      std::memcpy(at, v.value.label, text::kLabelChars);
      target.typeId = typeid_::kLabel;
      std::memcpy(target.value.label, v.value.label, text::kLabelChars);
      return;
    default:
      text::Store(static_cast<char*>(at), v.value.string);
      SetString(target, static_cast<const char*>(at));
      return;
  }
}

// Compound assignments: the stored value combined with the right one.
void StoreCombined(ValueCell& target, const ValueCell& v, int opcode) {
  void* at = StoreTarget(target);
  const int family = (opcode - op::kAddToInteger) / 3;  // + - * /
  switch ((opcode - op::kAddToInteger) % 3) {
    case 0: {
      std::int32_t a;
      std::memcpy(&a, at, sizeof a);
      const std::int32_t b = v.value.integer;
      const std::int32_t r = family == 0   ? scalar::Add(a, b)
                             : family == 1 ? scalar::Sub(a, b)
                             : family == 2 ? scalar::Mul(a, b)
                                           : DivideWarning(a, b);
      std::memcpy(at, &r, sizeof r);
      SetInteger(target, r);
      return;
    }
    case 1: {
      double a;
      std::memcpy(&a, at, sizeof a);
      const double b = v.value.real;
      const double r = family == 0   ? scalar::Add(a, b)
                       : family == 1 ? scalar::Sub(a, b)
                       : family == 2 ? scalar::Mul(a, b)
                                     : scalar::Divide(a, b);
      std::memcpy(at, &r, sizeof r);
      SetReal(target, r);
      return;
    }
    default: {
      Complex a;
      std::memcpy(&a, at, sizeof a);
      const Complex b = CellComplex(v);
      const Complex r = family == 0   ? ComplexAdd(a, b)
                        : family == 1 ? ComplexSub(a, b)
                        : family == 2 ? ComplexMul(a, b)
                                      : ComplexDivide(a, b);
      std::memcpy(at, &r, sizeof r);
      SetComplex(target, r);
      return;
    }
  }
}

// A formula run inside the evaluation that reads it (f(t), or a FRML in
// a formula): where to go on at its end, the cell its value replaces, and
// the entry and frame to restore.
struct NestedFormula {
  const std::int32_t* returnTo;
  int base;
  std::int32_t entry;
  std::int32_t* frame;
};
// Formulas nested deeper than this run in an evaluation of their own, and
// those evaluations nest at most kMaxFormulaEvaluations deep (a formula
// that reads itself without end would otherwise exhaust the stack).
constexpr int kMaxNestedFormulas = 16;
constexpr int kMaxFormulaEvaluations = 1000;
int formulaEvaluations = 0;

// Puts back the entry and frame of the evaluation when an error leaves it
// from inside a nested formula.
struct NestedFormulaGuard {
  const int& depth;
  const NestedFormula* nested;
  ~NestedFormulaGuard() {
    if (depth == 0) return;
    Evaluator().entry = nested[0].entry;
    Evaluator().frame = nested[0].frame;
  }
};

// Read in place of the next opcode when an evaluation must end at once.
const std::int32_t kEndNow[1] = {op::kEnd};

[[noreturn]] void NotAvailable(int opcode) { RaiseError(1543, static_cast<std::int32_t>(opcode)); }

}  // namespace

EvaluatorState& Evaluator() {
  static EvaluatorState state;
  return state;
}

ValueCell& EvaluationResult() {
  ValueStack& stack = TheValueStack();
  return stack.At(stack.TopIndex() + 1);
}

int EvaluateExpression(int& resultType, ExpressionBlock block) {
  if (EApplication* app = EApplication::Instance()) app->Yield(0);
  ValueStack& stack = TheValueStack();
  ValueCell* const cells = &stack.At(0);
  const int base = stack.TopIndex();
  int sp = base;
  const bool ownLevel = block.Flags() == ExpressionBlock::kOpensTemporaryLevel;
  if (ownLevel) MemPushTemp();
  DeferredBlock deferred[kMaxDeferredBlocks];
  int open = 0;
  NestedFormula nested[kMaxNestedFormulas];
  int depth = 0;
  const NestedFormulaGuard guard{depth, nested};

  // A new cell records no element outside its object, and no owner of
  // the element it references, until a reference says so.
  auto push = [&]() -> ValueCell& {
    if (sp + 1 >= ValueStack::kCells) RaiseError(133, ValueStack::kCells);
    ValueCell& cell = cells[++sp];
    cell.outOfRange.name = nullptr;
    cell.ForgetOwner();
    return cell;
  };
  auto openDeferred = [&]() -> DeferredBlock& {
    if (open >= kMaxDeferredBlocks) RaiseError(1544, kMaxDeferredBlocks);
    return deferred[open++];
  };
  // One pass of a %DO loop: the previous value is dropped, then the body
  // runs again or the loop returns.
  const std::int32_t* pc = block.Code();
  auto doPass = [&](DeferredBlock& d) {
    --sp;
    if (d.counter <= d.last) {
      *d.variable = d.counter;
      d.counter = scalar::Add(d.counter, 1);
      pc = d.body;
    } else {
      pc = d.returnTo;
      --open;
    }
  };

// The top cell and the one under it, the operands of a binary operator.
#define TOP cells[sp]
#define LEFT cells[sp - 1]
  for (;;) {
    const std::uint32_t code = static_cast<std::uint32_t>(*pc++);
    if (code > static_cast<std::uint32_t>(op::kLastOpcode)) continue;
    switch (static_cast<int>(code)) {
      case op::kEnd: {
        if (depth > 0) {
          // The end of a nested formula: its value (NA when none) takes
          // the place of the formula and its entry.
          const NestedFormula& n = nested[--depth];
          if (sp == n.base) push().typeId = 0;
          MakeResultPlain(cells[sp]);
          if (cells[sp].typeId == 0) SetReal(cells[sp], NAValue);
          if (sp != n.base + 1) cells[n.base + 1] = cells[sp];
          sp = n.base + 1;
          pc = n.returnTo;
          Evaluator().entry = n.entry;
          Evaluator().frame = n.frame;
          break;
        }
        // A block that left nothing has no value.
        if (sp == base) push().typeId = 0;
        MakeResultPlain(cells[sp]);
        if (sp != base + 1) cells[base + 1] = cells[sp];
        resultType = cells[base + 1].typeId;
        if (ownLevel) MemPopTemp();
        stack.SetTopIndex(base);
        return resultType;
      }
      case op::kNothing: case op::kImpossible: case op::kFormulaRunning: case op::kNoop23:
      case op::kNoop25: case op::kByAddress: case kBuiltinNothing: case op::kStoreVectorToList:
      case op::kStoreListToVector: case op::kEqMatrixReal: case op::kGeMatrixReal:
      case op::kLeMatrixReal:
        break;
      case op::kDropAll:
        sp = depth > 0 ? nested[depth - 1].base : base;
        break;
      case op::kExpandArray:
        ++pc;  // the wanted element type: the reader converts each element
        BeginListExpansion(TOP);
        break;
      case op::kPushReal:
        SetReal(push(), LoadDouble(pc));
        pc += 2;
        break;
      case op::kPushInteger:
        SetInteger(push(), *pc++);
        break;
      case op::kPushString: {
        const int n = *pc++;
        char* copy = static_cast<char*>(MemAllocTemp(n, 1));
        std::memcpy(copy, pc, n);
        copy[n - 1] = '\0';
        SetString(push(), copy);
        pc += StringWords(n);
        break;
      }
      case op::kPushVariable: {
        ValueCell& c = push();
        c.value.object = LoadPointer(pc);
        pc += ExpressionBlock::kPointerWords;
        c.typeId = *pc++;
        break;
      }
      case op::kPushParameter: {
        // The argument in the frame cell: its value word and actual type.
        const std::int32_t* cell = Evaluator().frame + *pc;
        pc += 2;
        ValueCell& c = push();
        c.typeId = cell[cellword::kActualType];
        c.value.object = CellPointer(cell, cellword::kValue);
        break;
      }
      case op::kPushLocal: {
        const std::int32_t* cell = Evaluator().frame + *pc++;
        ValueCell& c = push();
        c.typeId = *pc++;
        c.value.object = CellPointer(cell, cellword::kValue);
        break;
      }
      case op::kCallFunctionValue: {
        const int k = *pc++;
        stack.SetTopIndex(sp);
        try {
          sp = CallUserFunction(cells, sp, k);
        } catch (...) {
          stack.SetTopIndex(base);
          throw;
        }
        stack.SetTopIndex(base);
        break;
      }
      case op::kKeepFirst:
        sp = (depth > 0 ? nested[depth - 1].base : base) + 1;
        cells[sp].typeId = *pc++;
        break;
      case op::kPushEntry:
        SetInteger(push(), Evaluator().entry);
        break;
      case op::kLabelToName:
        text::LabelToName(TOP.value.label);
        break;
      case op::kCheckExists:
        if (!TOP.value.object && *pc != kBuiltinDefined && *pc != op::kEnd) RaiseError(615);
        break;
      case op::kPop:
        --sp;
        break;
      case op::kDuplicateUnder: {
        ValueCell y = TOP;
        push() = y;
        cells[sp - 1] = cells[sp - 2];
        break;
      }
      case op::kEnclosed: {
        const std::int32_t n = *pc;
        ValueCell& c = push();
        c.typeId = 0;
        c.value.object = const_cast<std::int32_t*>(pc + 1);
        pc += n;
        break;
      }
      case op::kEnclosedEnd: {
        if (open == 0) ProgramBug(__FILE__, __LINE__);
        DeferredBlock& d = deferred[open - 1];
        if (d.kind == kDeferredIf) {
          pc = d.returnTo;
          --open;
        } else {
          doPass(d);
        }
        break;
      }
      case op::kBuiltinIf: {
        const bool chosen = CellTrue(cells[sp - 2]);
        const auto* branch = static_cast<const std::int32_t*>(chosen ? LEFT.value.object : TOP.value.object);
        sp -= 3;
        DeferredBlock& d = openDeferred();
        d.kind = kDeferredIf;
        d.returnTo = pc;
        pc = branch;
        break;
      }
      case kDeferredDo: {
        DeferredBlock& d = openDeferred();
        d.kind = kDeferredDo;
        d.returnTo = pc;
        d.variable = static_cast<std::int32_t*>(StoreTarget(cells[sp - 3]));
        d.counter = CellCount(cells[sp - 2]);
        d.last = CellCount(LEFT);
        d.body = static_cast<const std::int32_t*>(TOP.value.object);
        sp -= 2;
        doPass(d);
        break;
      }
      case op::kBuiltinLastOf: {
        const int n = *pc++;
        cells[sp - n] = TOP;
        sp -= n;
        break;
      }

      case op::kAddInteger: SetInteger(LEFT, scalar::Add(LEFT.value.integer, TOP.value.integer)); --sp; break;
      case op::kSubInteger: SetInteger(LEFT, scalar::Sub(LEFT.value.integer, TOP.value.integer)); --sp; break;
      case op::kMulInteger: SetInteger(LEFT, scalar::Mul(LEFT.value.integer, TOP.value.integer)); --sp; break;
      case op::kDivInteger: SetInteger(LEFT, DivideWarning(LEFT.value.integer, TOP.value.integer)); --sp; break;
      case op::kPowInteger:
        if (*pc == op::kIntegerToReal) {
          SetReal(LEFT, scalar::RealPower(LEFT.value.integer, TOP.value.integer));
          ++pc;
        } else {
          SetInteger(LEFT, scalar::IntegerPower(LEFT.value.integer, TOP.value.integer));
        }
        --sp;
        break;
      case op::kAddReal: SetReal(LEFT, scalar::Add(LEFT.value.real, TOP.value.real)); --sp; break;
      case op::kSubReal: SetReal(LEFT, scalar::Sub(LEFT.value.real, TOP.value.real)); --sp; break;
      case op::kMulReal: SetReal(LEFT, scalar::Mul(LEFT.value.real, TOP.value.real)); --sp; break;
      case op::kDivReal: SetReal(LEFT, scalar::Divide(LEFT.value.real, TOP.value.real)); --sp; break;
      case op::kPowReal: SetReal(LEFT, scalar::Power(LEFT.value.real, TOP.value.real)); --sp; break;
      case op::kAddComplex: SetComplex(LEFT, ComplexAdd(CellComplex(LEFT), CellComplex(TOP))); --sp; break;
      case op::kSubComplex: SetComplex(LEFT, ComplexSub(CellComplex(LEFT), CellComplex(TOP))); --sp; break;
      case op::kMulComplex: SetComplex(LEFT, ComplexMul(CellComplex(LEFT), CellComplex(TOP))); --sp; break;
      case op::kMulRealComplex: SetComplex(LEFT, ComplexScaleReal(LEFT.value.real, CellComplex(TOP))); --sp; break;
      case op::kMulComplexReal: SetComplex(LEFT, ComplexScaleReal(TOP.value.real, CellComplex(LEFT))); --sp; break;
      case op::kDivComplex: SetComplex(LEFT, ComplexDivide(CellComplex(LEFT), CellComplex(TOP))); --sp; break;
      case op::kPowComplex: SetComplex(LEFT, ComplexPow(CellComplex(LEFT), CellComplex(TOP))); --sp; break;
      case op::kAddStringInteger: SetString(LEFT, text::JoinInteger(LEFT.value.string, TOP.value.integer)); --sp; break;
      case op::kAddString: SetString(LEFT, text::Join(LEFT.value.string, TOP.value.string)); --sp; break;

      case op::kStoreInteger: case op::kStoreReal: case op::kStoreComplex: case op::kStoreLabel:
      case op::kStoreString:
        Store(LEFT, TOP, static_cast<int>(code));
        --sp;
        break;
      case op::kAddToInteger: case op::kAddToReal: case op::kAddToComplex: case op::kSubFromInteger:
      case op::kSubFromReal: case op::kSubFromComplex: case op::kMulByInteger: case op::kMulByReal:
      case op::kMulByComplex: case op::kDivByInteger: case op::kDivByReal: case op::kDivByComplex:
        StoreCombined(LEFT, TOP, static_cast<int>(code));
        --sp;
        break;

      case op::kNegInteger: TOP.value.integer = scalar::Negate(TOP.value.integer); break;
      case op::kNegReal: TOP.value.real = scalar::Negate(TOP.value.real); break;
      case op::kNegComplex: SetComplex(TOP, {-TOP.value.complex[0], -TOP.value.complex[1]}); break;
      case op::kLagEntry: SetInteger(TOP, scalar::Sub(Evaluator().entry, TOP.value.integer)); break;

      case op::kEqInteger: SetInteger(LEFT, LEFT.value.integer == TOP.value.integer); --sp; break;
      case op::kNeInteger: SetInteger(LEFT, LEFT.value.integer != TOP.value.integer); --sp; break;
      case op::kGeInteger: SetInteger(LEFT, LEFT.value.integer >= TOP.value.integer); --sp; break;
      case op::kGtInteger: SetInteger(LEFT, LEFT.value.integer > TOP.value.integer); --sp; break;
      case op::kLeInteger: SetInteger(LEFT, LEFT.value.integer <= TOP.value.integer); --sp; break;
      case op::kLtInteger: SetInteger(LEFT, LEFT.value.integer < TOP.value.integer); --sp; break;
      case op::kEqReal: SetReal(LEFT, scalar::Equal(LEFT.value.real, TOP.value.real)); --sp; break;
      case op::kNeReal: SetReal(LEFT, scalar::NotEqual(LEFT.value.real, TOP.value.real)); --sp; break;
      case op::kGeReal: SetReal(LEFT, scalar::GreaterEqual(LEFT.value.real, TOP.value.real)); --sp; break;
      case op::kGtReal: SetReal(LEFT, scalar::Greater(LEFT.value.real, TOP.value.real)); --sp; break;
      case op::kLeReal: SetReal(LEFT, scalar::LessEqual(LEFT.value.real, TOP.value.real)); --sp; break;
      case op::kLtReal: SetReal(LEFT, scalar::Less(LEFT.value.real, TOP.value.real)); --sp; break;
      case op::kEqComplex:
      case op::kNeComplex: {
        const bool equal =
            LEFT.value.complex[0] == TOP.value.complex[0] && LEFT.value.complex[1] == TOP.value.complex[1];
        SetInteger(LEFT, equal == (code == op::kEqComplex));
        --sp;
        break;
      }
      case op::kEqString: SetInteger(LEFT, text::Compare(LEFT.value.string, TOP.value.string) == 0); --sp; break;
      case op::kNeString: SetInteger(LEFT, text::Compare(LEFT.value.string, TOP.value.string) != 0); --sp; break;
      case op::kGeString: SetInteger(LEFT, text::Compare(LEFT.value.string, TOP.value.string) >= 0); --sp; break;
      case op::kGtString: SetInteger(LEFT, text::Compare(LEFT.value.string, TOP.value.string) > 0); --sp; break;
      case op::kLeString: SetInteger(LEFT, text::Compare(LEFT.value.string, TOP.value.string) <= 0); --sp; break;
      case op::kLtString: SetInteger(LEFT, text::Compare(LEFT.value.string, TOP.value.string) < 0); --sp; break;

      case op::kAndInteger: SetInteger(LEFT, LEFT.value.integer != 0 && TOP.value.integer != 0); --sp; break;
      case op::kOrInteger: SetInteger(LEFT, LEFT.value.integer != 0 || TOP.value.integer != 0); --sp; break;
      case op::kXorInteger: SetInteger(LEFT, (LEFT.value.integer != 0) != (TOP.value.integer != 0)); --sp; break;
      case op::kNotInteger: SetInteger(TOP, TOP.value.integer == 0); break;
      case op::kAndReal: SetReal(LEFT, scalar::And(LEFT.value.real, TOP.value.real)); --sp; break;
      case op::kOrReal: SetReal(LEFT, scalar::Or(LEFT.value.real, TOP.value.real)); --sp; break;
      case op::kXorReal: SetReal(LEFT, scalar::Xor(LEFT.value.real, TOP.value.real)); --sp; break;
      case op::kNotReal: SetReal(TOP, scalar::Not(TOP.value.real)); break;

      case op::kIntegerConstant: TOP.typeId = typeid_::kInteger; break;
      case op::kIntegerToReal: SetReal(TOP, TOP.value.integer); break;
      case op::kIntegerToComplex: SetComplex(TOP, {static_cast<double>(TOP.value.integer), 0.0}); break;
      case op::kRealToComplex: SetComplex(TOP, {TOP.value.real, 0.0}); break;
      case op::kLabelToString: SetString(TOP, text::LabelToString(TOP.value.label)); break;
      case op::kStringToLabel: {
        const char* s = TOP.value.string;
        TOP.typeId = typeid_::kLabel;
        text::StringToLabel(s, TOP.value.label);
        break;
      }
      case op::kFetchInteger: case op::kFetchReal: case op::kFetchComplex: case op::kFetchLabel:
      case op::kFetchString:
        Fetch(TOP, static_cast<int>(code));
        break;
      case op::kElementSeries: {
        // The common case, a REAL entry read at once, skips the reference.
        auto* s = LEFT.typeId != 0 ? static_cast<SERIES*>(LEFT.value.object) : nullptr;
        if (s && *pc == op::kFetchReal && s->elementType == typeid_::kReal) {
          if (const void* at = s->EntryAddress(TOP.value.integer)) {
            --sp;
            ++pc;
            TOP.typeId = typeid_::kReal;
            std::memcpy(&TOP.value.real, at, sizeof(double));
            break;
          }
        }
        if (!SeriesElement(LEFT, TOP.value.integer)) {
          // No series at all: the whole evaluation has no value.
          sp = (depth > 0 ? nested[depth - 1].base : base) + 1;
          cells[sp].typeId = 0;
          pc = kEndNow;
          break;
        }
        --sp;
        break;
      }
      case op::kElementFrml: {
        // The formula at the entry on top, run in place (its end comes back
        // here), or in an evaluation of its own when nested too deep.
        auto* f = LEFT.typeId != 0 ? static_cast<FRML*>(LEFT.value.object) : nullptr;
        if (!f) RaiseError(615);
        EvaluatorState& state = Evaluator();
        if (depth < kMaxNestedFormulas) {
          const ExpressionBlock code = f->Block();
          NestedFormula& n = nested[depth++];
          n = {pc, sp - 2, state.entry, state.frame};
          state.entry = TOP.value.integer;
          if (f->Frame()) state.frame = f->Frame();
          sp -= 2;
          pc = code.Code();
          if (*pc == op::kFormulaRunning) ++pc;
          break;
        }
        if (formulaEvaluations >= kMaxFormulaEvaluations)
          RaiseError(1554, kMaxFormulaEvaluations * (kMaxNestedFormulas + 1));
        const std::int32_t savedEntry = state.entry;
        std::int32_t* const savedFrame = state.frame;
        state.entry = TOP.value.integer;
        if (f->Frame()) state.frame = f->Frame();
        sp -= 2;
        stack.SetTopIndex(sp);
        int type = 0;
        ++formulaEvaluations;
        try {
          EvaluateExpression(type, f->Block());
        } catch (...) {
          --formulaEvaluations;
          state.entry = savedEntry;
          state.frame = savedFrame;
          stack.SetTopIndex(base);
          throw;
        }
        --formulaEvaluations;
        state.entry = savedEntry;
        state.frame = savedFrame;
        stack.SetTopIndex(base);
        ++sp;
        if (type == 0) SetReal(TOP, NAValue);
        break;
      }
      case op::kIntegerToEquation:
        TOP.value.object = EquationByNumber(TOP.value.integer);
        TOP.typeId = typeid_::kEquation;
        break;
      case op::kEquationToModel: case op::kFrmlToModel: {
        // A one-member model of the equation or formula.
        MODEL* model = MODEL::Create(MemCurrentTempLevel());
        if (code == op::kEquationToModel) model->SetEquation(-1, static_cast<EQUATION*>(TOP.value.object), nullptr);
        else model->SetFormula(-1, static_cast<FRML*>(TOP.value.object), nullptr);
        model->Register();
        TOP.value.object = model;
        TOP.typeId = typeid_::kModel;
        break;
      }
      case op::kIntegerToSeries: SeriesFromNumber(TOP, false); break;
      case op::kIntegerToComplexSeries: SeriesFromNumber(TOP, true); break;
      case op::kSeriesToInteger: SeriesToNumber(TOP); break;
      case op::kSeriesToVector: SeriesToVector(TOP); break;
      default:
        if (code >= op::kFirstBuiltin && code <= op::kLastBuiltin) {
          sp = CallBuiltin(static_cast<int>(code), cells, sp);
          break;
        }
        if (RunMatrixOpcode(static_cast<int>(code), cells, sp, pc)) break;
        if (RunListOpcode(static_cast<int>(code), cells, sp)) break;
        // Operations on values this build does not hold yet (arrays,
        // series, formulas, equations, lists, user functions, most
        // built-in functions).
        NotAvailable(static_cast<int>(code));
    }
  }
}
#undef TOP
#undef LEFT
