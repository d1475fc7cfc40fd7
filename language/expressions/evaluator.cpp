/*
 * Runs compiled expression code: 32-bit words that push values onto a shared stack of cells and
 * combine them there. EvaluateExpression yields to the application and passes the block to
 * EvaluateExpressionYielded, which runs the leading scalar steps in a small set of slots and hands
 * what is left to the opcode loop in EvaluateFrom. %IF and %DO bodies and formulas read at an
 * entry run inside that same loop, with their return positions kept in local arrays. The result
 * lands in the cell just above the stack's top index, where EvaluationResult finds it, so it must
 * be read before the stack is used again. Evaluator() holds the current entry and procedure frame,
 * which a nested formula changes and its end puts back.
 */
#include "language/expressions/evaluator.h"
#include "language/expressions/list_expansion.h"

#include <cstdio>
#include <cstring>

#include "core/app/eapplication.h"
#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "language/builtins/builtin_calls.h"
#include "language/builtins/calendar_functions.h"
#include "language/compiler/data_cells.h"
#include "language/expressions/list_ops.h"
#include "language/expressions/user_function_call.h"
#include "language/expressions/matrix_ops_opcodes.h"
#include "language/expressions/opcode_table.h"
#include "language/expressions/opcodes.h"
#include "language/expressions/reference_access.h"
#include "language/expressions/scalar_prefix.h"
#include "language/expressions/scalar_opcodes.h"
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
// This value is also the case label for the %DO opcode in the loop, so the two constants must stay
// equal to the opcode numbers.
constexpr int kDeferredDo = op::kBuiltinIf + 1;

// An %IF or %DO whose enclosed code is running. The innermost one is last in the array, and
// kEnclosedEnd acts on it. An %IF sets only kind and returnTo, so the other fields may be read
// only when kind is kDeferredDo.
struct DeferredBlock {
  int kind;
  const std::int32_t* returnTo;
  std::int32_t* variable;  // %DO: the loop variable
  // The value for the next pass, not the current one: doPass stores it in the variable and then
  // adds 1.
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
void EvaluatorSetInteger(ValueCell& c, std::int32_t v) {
  c.typeId = typeid_::kInteger;
  c.value.integer = v;
}
void EvaluatorSetReal(ValueCell& c, double v) {
  c.typeId = typeid_::kReal;
  c.value.real = v;
}
// Only the pointer is stored, so the text must live as long as the cell is used.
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
  // An INTEGER is tested against 0 alone; the NA test applies to the REAL form. A cell of any
  // other type would be read as REAL.
  if (c.typeId == typeid_::kInteger) return c.value.integer != 0;
  return !IsNA(c.value.real) && c.value.real != 0;
}

// Compound assignments: the stored value combined with the right one.
void StoreCombined(ValueCell& target, const ValueCell& v, int opcode) {
  void* at = StoreTarget(target);
  // Relies on the twelve compound opcodes being consecutive, in the order + - * / and, within
  // each, INTEGER, REAL, COMPLEX. For kMulByReal the offset is 7: 7 / 3 = 2 selects multiplication
  // and 7 % 3 = 1 selects REAL. Renumbering these opcodes would silently pick the wrong operation.
  const int family = (opcode - op::kAddToInteger) / 3;  // + - * /
  switch ((opcode - op::kAddToInteger) % 3) {
    case 0: {
      std::int32_t a;
      std::memcpy(&a, at, sizeof a);
      const std::int32_t b = v.value.integer;
      const std::int32_t r = family == 0   ? scalar::Add(a, b)
                             : family == 1 ? scalar::Sub(a, b)
                             : family == 2 ? scalar::Mul(a, b)
                                           : scalar::DivideWithWarning(a, b);
      std::memcpy(at, &r, sizeof r);
      // The cell that held the reference now holds the new value, so a compound assignment can
      // itself be used as a value.
      EvaluatorSetInteger(target, r);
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
      EvaluatorSetReal(target, r);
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
  // Stack index just below the formula's own values; its result goes to base + 1.
  int base;
  std::int32_t entry;
  std::int32_t* frame;
};
// Formulas nested deeper than this run in an evaluation of their own, and
// those evaluations nest at most kMaxFormulaEvaluations deep (a formula
// that reads itself without end would otherwise exhaust the stack).
constexpr int kMaxNestedFormulas = 16;
constexpr int kMaxFormulaEvaluations = 1000;
// Shared by all evaluations, since the depth it measures spans separate calls of EvaluateFrom. It
// is raised just before an inner evaluation and lowered on both the normal and the error path.
int formulaEvaluations = 0;

// Puts back the entry and frame of the evaluation when an error leaves it
// from inside a nested formula.
struct NestedFormulaGuard {
  // A reference, so the destructor sees the depth at the moment of leaving, not the 0 it had when
  // the guard was made.
  const int& depth;
  const NestedFormula* nested;
  ~NestedFormulaGuard() {
    if (depth == 0) return;
    // nested[0] was saved before the outermost nested formula changed anything, so restoring it
    // undoes all the levels at once. On a normal return depth is back to 0 and nothing is done.
    Evaluator().entry = nested[0].entry;
    Evaluator().frame = nested[0].frame;
  }
};

// Read in place of the next opcode when an evaluation must end at once.
const std::int32_t kEvaluatorEndNow[1] = {op::kEnd};

[[noreturn]] void NotAvailable(int opcode) { RaiseError(1543, static_cast<std::int32_t>(opcode)); }

}  // namespace

// constinit makes the compiler reject any initialization at run time, so the state is ready before
// other static objects are constructed.
constinit EvaluatorState theEvaluatorState;

// The evaluation leaves the top index where it found it and its value one cell higher. That cell
// is not counted as in use, so the next push overwrites it.
ValueCell& EvaluationResult() {
  ValueStack& stack = TheValueStack();
  return stack.At(stack.TopIndex() + 1);
}

namespace {
// Null until SetLateOpcodes is called; the loop asks it last, after every other group of opcodes
// has declined.
LateOpcodeFn lateOpcodes = nullptr;
}  // namespace

void SetLateOpcodes(LateOpcodeFn fn) { lateOpcodes = fn; }

// Every opcode has a case below or a label from the opcode table.
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch"
#pragma GCC diagnostic error "-Wswitch-enum"
int EvaluateExpression(int& resultType, ExpressionBlock block) {
  if (EApplication* app = EApplication::Instance()) app->YieldWord();
  return EvaluateExpressionYielded(resultType, block);
}

namespace {

// The evaluation's end with its value on top at sp (none when sp is the
// base): the value, made plain, goes to the cell above the base.
int FinishEvaluation(int& resultType, ValueStack& stack, int base, int sp, bool ownLevel) {
  ValueCell* const cells = &stack.At(0);
  // A block that left nothing has no value.
  if (sp == base) PushCell(cells, sp).typeId = 0;
  // REAL and INTEGER values need no conversion. For the others it is done while the block's
  // temporary level is still open, before MemPopTemp below.
  if (cells[sp].typeId != typeid_::kReal && cells[sp].typeId != typeid_::kInteger) MakeResultPlain(cells[sp]);
  // More than one value may be left; only the top one counts. With base 4 and sp 7, cell 7 is
  // copied to cell 5 and cell 6 is ignored.
  if (sp != base + 1) cells[base + 1] = cells[sp];
  resultType = cells[base + 1].typeId;
  if (ownLevel) MemPopTemp();
  stack.SetTopIndex(base);
  return resultType;
}

// The general evaluation, from the code position pc with the stack index
// at sp; the block's own values start above base.
int EvaluateFrom(int& resultType, int base, int sp, const std::int32_t* pc, bool ownLevel);

}  // namespace

int EvaluateExpressionYielded(int& resultType, ExpressionBlock block) {
  ValueStack& stack = TheValueStack();
  // The result must end up at base + 1 whichever of the three ways out is taken: one scalar slot,
  // code used up after the spill, or the general loop.
  const int base = stack.TopIndex();
  int sp = base;
  const bool ownLevel = block.Flags() == ExpressionBlock::kOpensTemporaryLevel;
  if (ownLevel) MemPushTemp();
  const std::int32_t* pc = block.Code();
  ScalarPrefix prefix;
  // Moves pc past the steps it could run, keeping their values in prefix.slots instead of stack
  // cells. Execution resumes at the word where it stopped.
  RunScalarPrefix(prefix, base, pc);
  if (*pc == op::kEnd && prefix.count == 1) {
    // One value: the result, in the cell the general loop would have
    // pushed it to, made plain as its end makes it.
    const ScalarSlot& value = prefix.slots[0];
    ValueCell& result = stack.At(base + 1);
    result.typeId = value.typeId;
    std::memcpy(&result.value, &value.value, sizeof value.value);
    // The stack cell is reused and may still carry a name or owner from an earlier value; the slot
    // copy above sets only the type and the value.
    result.outOfRange.name = nullptr;
    result.ForgetOwner();
    if (result.typeId != typeid_::kReal && result.typeId != typeid_::kInteger) MakeResultPlain(result);
    resultType = result.typeId;
    if (ownLevel) MemPopTemp();
    return resultType;
  }
  // Moves the slot values to the cells above base, as the general loop expects, with sp at the
  // last of them.
  sp = SpillScalarPrefix(prefix, &stack.At(0), base);
  if (*pc == op::kEnd) return FinishEvaluation(resultType, stack, base, sp, ownLevel);
  return EvaluateFrom(resultType, base, sp, pc, ownLevel);
}

namespace {

int EvaluateFrom(int& resultType, int base, int sp, const std::int32_t* pc, bool ownLevel) {
  ValueStack& stack = TheValueStack();
  // Cells are indexed by absolute stack position through the local sp. The stack's own top index
  // stays at base in this loop, except around the calls below that raise it to sp so that an inner
  // evaluation starts above the live values.
  ValueCell* const cells = &stack.At(0);
  DeferredBlock deferred[kMaxDeferredBlocks];
  int open = 0;
  NestedFormula nested[kMaxNestedFormulas];
  int depth = 0;
  const NestedFormulaGuard guard{depth, nested};

  auto push = [&]() -> ValueCell& { return PushCell(cells, sp); };
  auto openDeferred = [&]() -> DeferredBlock& {
    // Checked before the slot is taken, since the array has a fixed size and nested %IF and %DO
    // share it.
    if (open >= kMaxDeferredBlocks) RaiseError(1544, kMaxDeferredBlocks);
    return deferred[open++];
  };
  // One pass of a %DO loop: the previous value is dropped, then the body
  // runs again or the loop returns.
  auto doPass = [&](DeferredBlock& d) {
    // On the first pass this drops the start value's cell; on later ones, the value the body left.
    // Either way sp is then at the cell of the loop variable's reference, which becomes the result
    // cell when the loop ends.
    --sp;
    // With bounds 1 and 3 the variable takes 1, 2, 3; then the counter is 4 and the loop yields 3.
    // With a first bound above the last, the body never runs, the variable keeps its old value,
    // and that value is the result.
    if (d.counter <= d.last) {
      *d.variable = d.counter;
      d.counter = scalar::Add(d.counter, 1);
      pc = d.body;
    } else {
      // The value left is the loop variable's, not the reference to it.
      ValueCell& result = cells[sp];
      result.typeId = typeid_::kInteger;
      result.value.integer = *d.variable;
      pc = d.returnTo;
      --open;
    }
  };

// The top cell and the one under it, the operands of a binary operator.
#define TOP cells[sp]
#define LEFT cells[sp - 1]
  for (;;) {
    const std::uint32_t code = static_cast<std::uint32_t>(*pc++);
    // The unsigned conversion turns negative words into large numbers, so this one test skips them
    // along with words above the last opcode.
    if (code > static_cast<std::uint32_t>(op::kLastOpcode)) continue;
    switch (static_cast<opcode_table::Opcode>(code)) {
      case op::kEnd: {
        if (depth > 0) {
          // The end of a nested formula: its value (NA when none) takes
          // the place of the formula and its entry.
          const NestedFormula& n = nested[--depth];
          // A nested formula that leaves nothing gets a cell of type 0, which becomes NA just
          // below. The outer expression thus has a number to go on with, whereas an outermost
          // evaluation reports type 0 to its caller.
          if (sp == n.base) push().typeId = 0;
          MakeResultPlain(cells[sp]);
          if (cells[sp].typeId == 0) EvaluatorSetReal(cells[sp], NAValue);
          if (sp != n.base + 1) cells[n.base + 1] = cells[sp];
          sp = n.base + 1;
          pc = n.returnTo;
          Evaluator().entry = n.entry;
          Evaluator().frame = n.frame;
          break;
        }
        return FinishEvaluation(resultType, stack, base, sp, ownLevel);
      }
      case op::kNothing: case op::kImpossible: case op::kFormulaRunning: case op::kNoop23:
      case op::kNoop25: case op::kByAddress: case op::kStoreVectorToList:
      case op::kStoreListToVector: case op::kEqMatrixReal: case op::kGeMatrixReal:
      case op::kLeMatrixReal:
        break;
      case op::kDropAll:
        // Inside a nested formula only its own values are dropped; those of the expression that
        // reads it lie below its base and are still needed.
        sp = depth > 0 ? nested[depth - 1].base : base;
        break;
      case op::kExpandArray:
        ++pc;  // the wanted element type: the reader converts each element
        BeginListExpansion(TOP);
        break;
      case op::kPushReal:
        EvaluatorSetReal(push(), LoadDouble(pc));
        pc += 2;
        break;
      case op::kPushInteger:
        EvaluatorSetInteger(push(), *pc++);
        break;
      case op::kPushString: {
        // The length counts the closing zero: a text of 3 characters has n = 4, and byte 3 of the
        // copy is set to zero. The copy lives in temporary memory, apart from the code words.
        const int n = *pc++;
        char* copy = static_cast<char*>(MemAllocTemp(n, 1));
        std::memcpy(copy, pc, n);
        copy[n - 1] = '\0';
        SetString(push(), copy);
        pc += StringWords(n);
        break;
      }
      case op::kPushVariable:
        PushVariable(cells, sp, pc);
        break;
      case op::kPushParameter: {
        // The argument in the frame cell: its value word and actual type.
        const std::int32_t* cell = Evaluator().frame + *pc;
        pc += 2;
        ValueCell& c = push();
        c.typeId = cell[cellword::kActualType];
        c.value.object = CellPointer(cell, cellword::kValue);
        break;
      }
      case op::kPushLocal:
        PushLocal(cells, sp, pc);
        break;
      case op::kCallFunctionValue: {
        const int k = *pc++;
        // Marks the cells up to sp as in use, so that evaluations made by the function do not
        // overwrite this expression's pending values. The index is put back to base on both paths,
        // as the caller of this evaluation expects.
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
        // Falls back to the first value of the current formula or block. Its contents stay as they
        // are and only its type is replaced by the next code word.
        sp = (depth > 0 ? nested[depth - 1].base : base) + 1;
        cells[sp].typeId = *pc++;
        break;
      case op::kPushEntry:
        EvaluatorSetInteger(push(), Evaluator().entry);
        break;
      case op::kLabelToName:
        text::LabelToName(TOP.value.label);
        break;
      case op::kCheckExists:
        // The next word is looked at but not consumed, so the loop still runs it as the next
        // opcode.
        CheckDefined(TOP, *pc);
        break;
      case op::kPop:
        --sp;
        break;
      case op::kDuplicateUnder:
        DuplicateUnder(cells, sp);
        break;
      case op::kEnclosed: {
        // The count includes its own word: a body of 5 words has n = 6. The body is not run here;
        // its address is pushed for %IF or %DO to jump to, and pc goes on after it.
        const std::int32_t n = *pc;
        ValueCell& c = push();
        c.typeId = 0;
        c.value.object = const_cast<std::int32_t*>(pc + 1);
        pc += n;
        break;
      }
      case op::kEnclosedEnd: {
        // Enclosed code is entered only through %IF or %DO, so reaching its end with none open
        // means the code is malformed.
        if (open == 0) ProgramBug(__FILE__, __LINE__);
        DeferredBlock& d = deferred[open - 1];
        // The chosen branch has left its value on top, so only the position after the %IF needs
        // restoring.
        if (d.kind == kDeferredIf) {
          pc = d.returnTo;
          --open;
        } else {
          doPass(d);
        }
        break;
      }
      case op::kBuiltinIf: {
        // The cells are the condition, the branch for true and the branch for false. Only the
        // chosen branch runs, so the other has no side effects, and its value takes the cell the
        // condition had.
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
        // The four cells are the variable's reference, the first and last values, and the body's
        // address. The bounds are read once here, so changing them inside the body does not alter
        // the number of passes.
        d.variable = static_cast<std::int32_t*>(StoreTarget(cells[sp - 3]));
        d.counter = CellCount(cells[sp - 2]);
        d.last = CellCount(LEFT);
        d.body = static_cast<const std::int32_t*>(TOP.value.object);
        // Leaves the first value on top, because doPass begins by dropping one cell.
        sp -= 2;
        doPass(d);
        break;
      }
      case op::kBuiltinLastOf: {
        // The word is the number of values to discard, not the number present: with n = 2 and the
        // values a, b, c on the stack, c replaces a and is left alone.
        const int n = *pc++;
        cells[sp - n] = TOP;
        sp -= n;
        break;
      }

      // In the binary operators the result is written to LEFT before sp moves. TOP and LEFT are
      // macros over sp, so lowering it first would make both name the wrong cells.
      case op::kAddReal: EvaluatorSetReal(LEFT, scalar::Add(LEFT.value.real, TOP.value.real)); --sp; break;
      case op::kSubReal: EvaluatorSetReal(LEFT, scalar::Sub(LEFT.value.real, TOP.value.real)); --sp; break;
      case op::kMulReal: EvaluatorSetReal(LEFT, scalar::Mul(LEFT.value.real, TOP.value.real)); --sp; break;
      case op::kDivReal: EvaluatorSetReal(LEFT, scalar::Divide(LEFT.value.real, TOP.value.real)); --sp; break;
      case op::kPowReal: EvaluatorSetReal(LEFT, scalar::Power(LEFT.value.real, TOP.value.real)); --sp; break;
      case op::kAddComplex: SetComplex(LEFT, ComplexAdd(CellComplex(LEFT), CellComplex(TOP))); --sp; break;
      case op::kSubComplex: SetComplex(LEFT, ComplexSub(CellComplex(LEFT), CellComplex(TOP))); --sp; break;
      case op::kMulComplex: SetComplex(LEFT, ComplexMul(CellComplex(LEFT), CellComplex(TOP))); --sp; break;
      case op::kMulRealComplex: SetComplex(LEFT, ComplexScaleReal(LEFT.value.real, CellComplex(TOP))); --sp; break;
      case op::kMulComplexReal: SetComplex(LEFT, ComplexScaleReal(TOP.value.real, CellComplex(LEFT))); --sp; break;
      case op::kDivComplex: SetComplex(LEFT, ComplexDivide(CellComplex(LEFT), CellComplex(TOP))); --sp; break;
      case op::kPowComplex: SetComplex(LEFT, ComplexPow(CellComplex(LEFT), CellComplex(TOP))); --sp; break;
      case op::kAddStringInteger: SetString(LEFT, text::JoinInteger(LEFT.value.string, TOP.value.integer)); --sp; break;
      case op::kAddString: SetString(LEFT, text::Join(LEFT.value.string, TOP.value.string)); --sp; break;

      case op::kStoreReal:
        // The common store, to a variable's address, done in place.
        if (LEFT.typeId != 0 && LEFT.value.object) {
          std::memcpy(LEFT.value.object, &TOP.value.real, sizeof(double));
          // The reference gives way to the stored value, which lets an assignment be used inside a
          // larger expression.
          EvaluatorSetReal(LEFT, TOP.value.real);
          --sp;
          break;
        }
        // References of type 0 or with a null address are left to the general store.
        StoreThrough(LEFT, TOP, static_cast<int>(code));
        --sp;
        break;
      case op::kStorePointer:
        StorePointerThrough(LEFT, TOP);
        --sp;
        break;
      case op::kStoreInteger: case op::kStoreComplex: case op::kStoreLabel:
      case op::kStoreString:
        StoreThrough(LEFT, TOP, static_cast<int>(code));
        --sp;
        break;
      case op::kAddToInteger: case op::kAddToReal: case op::kAddToComplex: case op::kSubFromInteger:
      case op::kSubFromReal: case op::kSubFromComplex: case op::kMulByInteger: case op::kMulByReal:
      case op::kMulByComplex: case op::kDivByInteger: case op::kDivByReal: case op::kDivByComplex:
        StoreCombined(LEFT, TOP, static_cast<int>(code));
        --sp;
        break;

      case op::kNegReal: TOP.value.real = scalar::Negate(TOP.value.real); break;
      case op::kNegComplex: SetComplex(TOP, {-TOP.value.complex[0], -TOP.value.complex[1]}); break;

      case op::kEqComplex:
      case op::kNeComplex: {
        const bool equal =
            LEFT.value.complex[0] == TOP.value.complex[0] && LEFT.value.complex[1] == TOP.value.complex[1];
        // One test serves both opcodes: for unequal values kEqComplex gives false == true, which
        // is 0, and kNeComplex gives false == false, which is 1.
        EvaluatorSetInteger(LEFT, equal == (code == op::kEqComplex));
        --sp;
        break;
      }
      case op::kEqString: EvaluatorSetInteger(LEFT, text::Compare(LEFT.value.string, TOP.value.string) == 0); --sp; break;
      case op::kNeString: EvaluatorSetInteger(LEFT, text::Compare(LEFT.value.string, TOP.value.string) != 0); --sp; break;
      case op::kGeString: EvaluatorSetInteger(LEFT, text::Compare(LEFT.value.string, TOP.value.string) >= 0); --sp; break;
      case op::kGtString: EvaluatorSetInteger(LEFT, text::Compare(LEFT.value.string, TOP.value.string) > 0); --sp; break;
      case op::kLeString: EvaluatorSetInteger(LEFT, text::Compare(LEFT.value.string, TOP.value.string) <= 0); --sp; break;
      case op::kLtString: EvaluatorSetInteger(LEFT, text::Compare(LEFT.value.string, TOP.value.string) < 0); --sp; break;

      case op::kIntegerConstant: TOP.typeId = typeid_::kInteger; break;
      case op::kIntegerToReal: EvaluatorSetReal(TOP, TOP.value.integer); break;
      case op::kIntegerToComplex: SetComplex(TOP, {static_cast<double>(TOP.value.integer), 0.0}); break;
      case op::kRealToComplex: SetComplex(TOP, {TOP.value.real, 0.0}); break;
      case op::kLabelToString: SetString(TOP, text::LabelToString(TOP.value.label)); break;
      case op::kStringToLabel: {
        // The pointer is taken out first because the label is written into the same cell.
        const char* s = TOP.value.string;
        TOP.typeId = typeid_::kLabel;
        text::StringToLabel(s, TOP.value.label);
        break;
      }
      case op::kFetchReal:
        // A REAL read through a valid reference, the common fetch, in place.
        if (TOP.typeId != 0 && TOP.value.object) {
          std::memcpy(&TOP.value.real, TOP.value.object, sizeof(double));
          TOP.typeId = typeid_::kReal;
          break;
        }
        FetchThrough(TOP, static_cast<int>(code));
        break;
      case op::kFetchInteger:
        if (TOP.typeId != 0 && TOP.value.object) {
          std::memcpy(&TOP.value.integer, TOP.value.object, sizeof(std::int32_t));
          TOP.typeId = typeid_::kInteger;
          break;
        }
        FetchThrough(TOP, static_cast<int>(code));
        break;
      case op::kFetchComplex: case op::kFetchLabel:
      case op::kFetchString:
        FetchThrough(TOP, static_cast<int>(code));
        break;
      case op::kElementSeries: {
        // The common case, a REAL entry read at once, skips the reference.
        auto* s = LEFT.typeId != 0 ? static_cast<SERIES*>(LEFT.value.object) : nullptr;
        // Looks ahead one opcode: when the element is to be fetched as REAL from a REAL series,
        // both steps are done here and the fetch is skipped by ++pc. Other element types need the
        // fetch's own handling.
        if (s && *pc == op::kFetchReal && s->elementType == typeid_::kReal) {
          // A null address means the entry cannot be read directly; it then falls through to
          // SeriesElement, with sp and pc still unchanged.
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
          // Goes through the normal end code instead of returning, so that inside a nested formula
          // only that formula ends, its missing value turns into NA, and the outer expression goes
          // on.
          pc = kEvaluatorEndNow;
          break;
        }
        --sp;
        break;
      }
      case op::kElementFrml: {
        // The formula at the entry on top, run in place (its end comes back
        // here), or in an evaluation of its own when nested too deep.
        auto* f = LEFT.typeId != 0 ? static_cast<FRML*>(LEFT.value.object) : nullptr;
        if (!f) RaiseMissingObject();
        EvaluatorState& state = Evaluator();
        if (depth < kMaxNestedFormulas) {
          const ExpressionBlock code = f->Block();
          NestedFormula& n = nested[depth++];
          // Saved before the state changes. pc already points past this opcode, and sp - 2 drops
          // both the formula and the entry, so the result takes the formula's cell.
          n = {pc, sp - 2, state.entry, state.frame};
          state.entry = TOP.value.integer;
          // A formula without a frame of its own goes on using the frame of the code that reads
          // it.
          if (f->Frame()) state.frame = f->Frame();
          sp -= 2;
          pc = code.Code();
          if (*pc == op::kFormulaRunning) ++pc;
          break;
        }
        // Each separate evaluation accounts for itself and the 16 formulas nested in it, so the
        // depth reported is 1000 * 17 = 17000.
        if (formulaEvaluations >= kMaxFormulaEvaluations)
          RaiseError(1554, kMaxFormulaEvaluations * (kMaxNestedFormulas + 1));
        const std::int32_t savedEntry = state.entry;
        std::int32_t* const savedFrame = state.frame;
        state.entry = TOP.value.integer;
        if (f->Frame()) state.frame = f->Frame();
        sp -= 2;
        // The inner evaluation takes this index as its base and leaves its result one cell above,
        // which ++sp below then makes the top value.
        stack.SetTopIndex(sp);
        int type = 0;
        ++formulaEvaluations;
        try {
          EvaluateExpression(type, f->Block());
        } catch (...) {
          // The guard restores only what formulas nested in place have changed, so this path must
          // undo the count, the entry and the frame itself before passing the error on.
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
        // Gives a formula without a value the same NA as when it is run in place, so the nesting
        // depth does not change the result.
        if (type == 0) EvaluatorSetReal(TOP, NAValue);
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
      case op::kSeriesToVectorView: SeriesToVectorView(TOP); break;
      ZOLT_NOT_OWN_BY_VALUE
      default:
        if (code >= op::kFirstBuiltin && code <= op::kLastBuiltin) {
          const int builtin = static_cast<int>(code);
          // CallBuiltin runs only when CallFillingDraw declines the call. The built-ins with a
          // case of their own above, such as %IF, never come here.
          if (!CallFillingDraw(builtin, cells, sp, pc)) sp = CallBuiltin(builtin, cells, sp, pc);
          break;
        }
        // Each of these returns true when it has run the opcode, which stops the search. An opcode
        // that all of them decline, including the late handler if one is set, ends in error 1543.
        if (RunScalarOpcode(static_cast<int>(code), cells, sp, pc)) break;
        if (RunMatrixOpcode(static_cast<int>(code), cells, sp, pc)) break;
        if (RunDateOperator(static_cast<int>(code), cells, sp)) break;
        if (RunListOpcode(static_cast<int>(code), cells, sp, *pc)) break;
        if (builtin::RunEquationModelOpcode(static_cast<int>(code), cells, sp)) break;
        if (lateOpcodes && lateOpcodes(static_cast<int>(code), cells, sp)) break;
        // Operations on values this build does not hold yet (arrays,
        // series, formulas, equations, lists, user functions, most
        // built-in functions).
        NotAvailable(static_cast<int>(code));
    }
  }
}
}  // namespace
#undef TOP
#undef LEFT
#pragma GCC diagnostic pop
