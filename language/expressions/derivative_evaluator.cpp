/*
 * Interprets compiled word code on the value stack and applies the chain rule as REAL results are
 * computed. EvaluateWithDerivatives pairs the cell at depth d above the starting top with slot d -
 * 1, which holds n partials. A REAL fetch seeds its slot by comparing addresses, and binary
 * operators combine two operands' slots into the left one. Other scalar opcodes and the built-ins
 * run through RunScalarOpcode and CallBuiltin, with BuiltinPartials giving the weights for the
 * latter. GradientEvaluation reserves the slots and points Derivatives() at them before each run,
 * so it must not outlive the temporary level it was made in.
 */
#include "language/expressions/derivative_evaluator.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/app/eapplication.h"
#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "language/builtins/builtin_calls.h"
#include "language/builtins/builtin_table.h"
#include "language/builtins/calendar_functions.h"
#include "language/builtins/cell_values.h"
#include "language/expressions/builtin_partials.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/matrix_ops_opcodes.h"
#include "language/expressions/opcode_table.h"
#include "language/expressions/opcodes.h"
#include "language/expressions/partial_slots.h"
#include "language/expressions/reference_access.h"
#include "language/expressions/scalar_opcodes.h"
#include "language/expressions/scalar_rules.h"
#include "language/expressions/series_elements.h"
#include "language/values/series_value.h"
#include "language/values/type_key.h"

namespace {

constexpr int kSeriesEntry = BuiltinCode("%SERIESENTRY");
// The series entry needs its own case, since its partials come from an address and not from its
// arguments; the label must therefore equal the opcode.
static_assert(kSeriesEntry == op::kBuiltinSeriesEntry);

// Read in place of the next opcode when an evaluation must end at once.
const std::int32_t kEndNow[1] = {op::kEnd};

using builtin::SetInteger;
using builtin::SetReal;

// The partials of a REAL read from `at`: 1 where the seed is that address.
void SeedPartials(double* p, const void* at, const void* const* seeds, int n) {
  // A null address matches no seed, and an address listed twice gets a 1 in both places.
  for (int i = 0; i < n; ++i) p[i] = at != nullptr && seeds[i] == at ? 1.0 : 0.0;
}

// The partials of x ^ y by x and by y (value = x ^ y). At x = 0 the
// partial by y is 0, and by x it is 1 for y = 1 (x itself) and 0
// otherwise; for x < 0 the power is defined at whole y only, so y has none.
void PowerSlopes(double x, double y, double value, double& dx, double& dy) {
  if (x == 0) {
    dx = y == 1 ? 1.0 : 0.0;
    dy = 0;
    return;
  }
  // For 2 ^ 3 = 8 this gives dx = 3 * 8 / 2 = 12 and dy = log(2) * 8, about 5.55.
  dx = y * value / x;
  dy = x > 0 ? std::log(x) * value : 0.0;
}

[[noreturn]] void NotDifferentiable(int opcode) { RaiseError(910, static_cast<std::int32_t>(opcode)); }

}  // namespace

DerivativeState& Derivatives() {
  static DerivativeState state;
  return state;
}

// Every opcode has a case below or a label from the opcode table.
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch"
#pragma GCC diagnostic error "-Wswitch-enum"
int EvaluateWithDerivatives(ExpressionBlock block, int& resultType, const void* const* seeds, int n) {
  if (EApplication* app = EApplication::Instance()) app->Yield(0);
  DerivativeState& state = Derivatives();
  state.count = n;
  // Base and depth are read once, so a later change to the shared state does not move the slots of
  // this run.
  double* const slots = state.base;
  const int reserved = state.slots;
  ValueStack& stack = TheValueStack();
  ValueCell* const cells = &stack.At(0);
  // Cells up to this index belong to the caller. With base 4 and n = 3, the cell at index 6 has
  // its partials at slots + 3.
  const int base = stack.TopIndex();
  int sp = base;
  const bool ownLevel = block.Flags() == ExpressionBlock::kOpensTemporaryLevel;
  if (ownLevel) MemPushTemp();

  // The slot of the cell at stack index k.
  auto slot = [&](int k) { return slots + static_cast<std::ptrdiff_t>(k - base - 1) * n; };
  // Every push passes here before its slot is written.
  auto reach = [&] {
    if (sp - base > reserved) RaiseError(133, reserved);
  };
  auto push = [&]() -> ValueCell& {
    ValueCell& cell = PushCell(cells, sp);
    reach();
    return cell;
  };
  const std::int32_t* pc = block.Code();

#define TOP cells[sp]
#define LEFT cells[sp - 1]
  for (;;) {
    const std::uint32_t code = static_cast<std::uint32_t>(*pc++);
    // As an unsigned number a negative word becomes a large one, so this one test skips it
    // together with words past the last opcode.
    if (code > static_cast<std::uint32_t>(op::kLastOpcode)) continue;
    switch (static_cast<opcode_table::Opcode>(code)) {
      case op::kEnd: {
        if (sp == base) push().typeId = 0;
        if (sp != base + 1) {
          // The result must end in the first cell and slot 0, where the caller looks, even if
          // values of earlier expressions still lie below it.
          cells[base + 1] = cells[sp];
          PartialsCopy(slot(base + 1), slot(sp), n);
        }
        const ValueCell& r = cells[base + 1];
        if (r.typeId != typeid_::kReal) PartialsZero(slots, n);
        else if (IsNA(r.value.real)) PartialsFill(slots, n, NAValue);
        resultType = r.typeId;
        if (ownLevel) MemPopTemp();
        // The result's cell now lies just above the top, so the next push overwrites it.
        stack.SetTopIndex(base);
        return resultType;
      }
      case op::kNothing: case op::kFormulaRunning:
        break;
      case op::kDropAll:
        sp = base;
        break;
      case op::kPushReal:
        SetReal(push(), LoadDouble(pc));
        // A double fills two 32-bit code words.
        pc += 2;
        PartialsZero(slot(sp), n);
        break;
      case op::kPushInteger:
        SetInteger(push(), *pc++);
        PartialsZero(slot(sp), n);
        break;
      case op::kPushVariable:
        // No partials are written for a pushed address; kFetchReal sets them when it replaces the
        // address by the value.
        PushVariable(cells, sp, pc);
        reach();
        break;
      case op::kPushLocal:
        PushLocal(cells, sp, pc);
        reach();
        break;
      case op::kPushEntry:
        SetInteger(push(), Evaluator().entry);
        break;
      case op::kCheckExists:
        CheckDefined(TOP, *pc);
        break;
      case op::kPop:
        --sp;
        break;
      case op::kDuplicateUnder:
        DuplicateUnder(cells, sp);
        reach();
        // With A and B on the stack the result is A, A, B. B's partials move up first, because the
        // second copy overwrites the slot they came from.
        PartialsCopy(slot(sp), slot(sp - 1), n);
        PartialsCopy(slot(sp - 1), slot(sp - 2), n);
        break;

      case op::kIntegerToReal:
        SetReal(TOP, TOP.value.integer);
        // The slot may hold leftovers, as kPushEntry writes none, so it is cleared when the number
        // becomes REAL.
        PartialsZero(slot(sp), n);
        break;
      case op::kFetchInteger:
        FetchThrough(TOP, static_cast<int>(code));
        PartialsZero(slot(sp), n);
        break;
      case op::kFetchReal: {
        // The address is kept before the fetch puts the value in the same cell. A cell of type 0
        // has no address and gets zero partials.
        const void* at = TOP.typeId == 0 ? nullptr : TOP.value.object;
        FetchThrough(TOP, static_cast<int>(code));
        SeedPartials(slot(sp), at, seeds, n);
        break;
      }
      case op::kElementVector: case op::kElementRectangular: case op::kElementSymmetric:
        RunMatrixOpcode(static_cast<int>(code), cells, sp, pc);
        break;
      case op::kElementSeries:
        if (!SeriesElement(LEFT, TOP.value.integer)) {
          // No series at all: the whole evaluation has no value.
          sp = base + 1;
          cells[sp].typeId = 0;
          // Ending through kEnd instead of returning here lets its clean-up run: the temporary
          // level is popped and the stack top restored.
          pc = kEndNow;
          break;
        }
        --sp;
        break;
      case op::kIntegerToSeries:
        SeriesFromNumber(TOP, false);
        break;
      case kSeriesEntry: {
        auto* s = static_cast<SERIES*>(LEFT.value.object);
        // Looked up before the call, which replaces the series and entry cells by the value.
        const void* at = s ? s->EntryAddress(TOP.value.integer) : nullptr;
        sp = CallBuiltin(kSeriesEntry, cells, sp);
        SeedPartials(slot(sp), at, seeds, n);
        break;
      }
      case op::kStoreInteger:
        StoreThrough(LEFT, TOP, static_cast<int>(code));
        --sp;
        break;
      case op::kStoreReal:
        StoreThrough(LEFT, TOP, static_cast<int>(code));
        // The assignment is itself a value and keeps its partials. The variable does not: fetching
        // it later seeds them anew from its address.
        PartialsCopy(slot(sp - 1), slot(sp), n);
        --sp;
        break;

      case op::kAddReal:
        SetReal(LEFT, scalar::Add(LEFT.value.real, TOP.value.real));
        PartialsCombine2(slot(sp - 1), slot(sp), n, 1.0, 1.0);
        --sp;
        break;
      case op::kSubReal:
        SetReal(LEFT, scalar::Sub(LEFT.value.real, TOP.value.real));
        PartialsCombine2(slot(sp - 1), slot(sp), n, 1.0, -1.0);
        --sp;
        break;
      case op::kMulReal: {
        const double x = LEFT.value.real, y = TOP.value.real;
        SetReal(LEFT, scalar::Mul(x, y));
        // The left partials are weighted by y and the right ones by x: for 3 * 5 the weights are 5
        // and 3. Both operands were copied because SetReal overwrites the left cell.
        PartialsCombine2(slot(sp - 1), slot(sp), n, y, x);
        --sp;
        break;
      }
      case op::kDivReal: {
        const double x = LEFT.value.real, y = TOP.value.real;
        SetReal(LEFT, scalar::Divide(x, y));
        // For 6 / 2 the weights are 0.5 and -1.5.
        PartialsCombine2(slot(sp - 1), slot(sp), n, 1 / y, -(x / y) / y);
        --sp;
        break;
      }
      case op::kNegReal:
        TOP.value.real = scalar::Negate(TOP.value.real);
        PartialsScale(slot(sp), n, -1.0);
        break;
      case op::kPowReal: {
        const double x = LEFT.value.real, y = TOP.value.real;
        SetReal(LEFT, scalar::Power(x, y));
        double dx = 0, dy = 0;
        PowerSlopes(x, y, LEFT.value.real, dx, dy);
        PartialsCombine2(slot(sp - 1), slot(sp), n, dx, dy);
        --sp;
        break;
      }

      // Dates are entry numbers: values without partials.
      case op::kDateYearPeriodDay: case op::kDateYearPeriod: case op::kPanelDate:
        RunDateOperator(static_cast<int>(code), cells, sp);
        PartialsZero(slot(sp), n);
        break;

      // These labels share the default branch. The switch warnings are errors here even with a
      // default, so an opcode added without a case or label stops the build.
      ZOLT_NOT_OWN_BY_DERIVATIVE
      default: {
        // INTEGER operations, comparisons and logic: values without partials.
        if (RunScalarOpcode(static_cast<int>(code), cells, sp, pc)) {
          PartialsZero(slot(sp), n);
          break;
        }
        // Tested before the call, so a function without partials raises error 910 without having
        // run.
        if (code < op::kFirstBuiltin || code > op::kLastBuiltin || !HasPartials(static_cast<int>(code)))
          NotDifferentiable(static_cast<int>(code));
        const builtin::ArgumentList& arguments = builtin::ArgumentsOf(static_cast<int>(code));
        // The arguments lie in order up to the top: with the top at 7 and three arguments the
        // first is at 5.
        const int first = sp - arguments.count + 1;
        // Saved because the call overwrites the argument cells. Each argument keeps its own
        // position in x or k, and the other array holds 0 there.
        double x[builtin::kMostArguments] = {};
        std::int32_t k[builtin::kMostArguments] = {};
        for (int i = 0; i < arguments.count; ++i) {
          if (arguments.types[i] == typeid_::kReal) x[i] = cells[first + i].value.real;
          else k[i] = cells[first + i].value.integer;
        }
        sp = CallBuiltin(static_cast<int>(code), cells, sp);
        const BuiltinChain chain = BuiltinPartials(static_cast<int>(code), x, k, TOP.value.real);
        // The result takes over the first argument's slot, while the slots above still hold the
        // other arguments' partials for the combining forms.
        double* p = slot(first);
        switch (chain.form) {
          case BuiltinChain::kZero: PartialsZero(p, n); break;
          case BuiltinChain::kScale: PartialsScale(p, n, chain.d[0]); break;
          case BuiltinChain::kCombine2: PartialsCombine2(p, slot(first + 1), n, chain.d[0], chain.d[1]); break;
          case BuiltinChain::kCombine3:
            PartialsCombine3(p, slot(first + 1), slot(first + 2), n, chain.d[0], chain.d[1], chain.d[2]);
            break;
          case BuiltinChain::kSecond: PartialsCopy(p, slot(first + 1), n); break;
        }
        break;
      }
    }
  }
#undef TOP
#undef LEFT
}
#pragma GCC diagnostic pop

double* AllocTempDoubles(int n) { return static_cast<double*>(MemAllocTemp(static_cast<std::size_t>(n), sizeof(double))); }

GradientEvaluation::GradientEvaluation(const void* const* seeds, int n) : n_(n) {
  // The seeds are copied, so the caller's array need not stay alive; the variables they point to
  // must keep their addresses.
  seeds_ = static_cast<const void**>(MemAllocTemp(static_cast<std::size_t>(n), sizeof(void*)));
  for (int i = 0; i < n; ++i) seeds_[i] = seeds[i];
  // Every level of the value stack: no expression can reach deeper.
  stack_ = AllocTempDoubles(ValueStack::kCells * n);
  // Partials() thus reads zeros before the first evaluation.
  PartialsZero(stack_, ValueStack::kCells * n);
}

int GradientEvaluation::Evaluate(ExpressionBlock block) {
  // Set again on each call, so several of these objects can take turns. The partials in slot 0
  // last until this object's next evaluation.
  DerivativeState& state = Derivatives();
  state.base = stack_;
  state.slots = ValueStack::kCells;
  int type = 0;
  return EvaluateWithDerivatives(block, type, seeds_, n_);
}

double GradientEvaluation::Value() const {
  // Read from the common evaluation result, not from this object, so take the value before
  // anything else is evaluated. A result neither REAL nor INTEGER gives NA.
  const ValueCell& r = EvaluationResult();
  if (r.typeId == typeid_::kReal) return r.value.real;
  if (r.typeId == typeid_::kInteger) return r.value.integer;
  return NAValue;
}
