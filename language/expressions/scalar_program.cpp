#include "language/expressions/scalar_program.h"

#include <cstring>

#include "language/expressions/finite_first.h"
#include "language/expressions/opcodes.h"
#include "language/expressions/scalar_rules.h"
#include "language/expressions/value_cell.h"
#include "language/values/series_value.h"
#include "language/values/type_key.h"

namespace {

enum ScalarStepOp : std::int32_t {
  kStepLoadReal,
  kStepLoadIntegerAsReal,
  kStepLoadInteger,
  kStepConstReal,
  kStepConstInteger,
  kStepAdd,
  kStepSub,
  kStepMul,
  kStepDivide,
  kStepWiden,
  kStepSeriesEntry,
  kStepStore,
  kStepEnd,
};

// What a cell of the evaluator would hold at decoding: a value, or the
// address of a store's target or a series, which takes no step.
enum HeldKind { kHeldReal, kHeldInteger, kHeldObject };

}  // namespace

bool ScalarProgram::Decode(ExpressionBlock block) {
  if (block.Flags() == ExpressionBlock::kOpensTemporaryLevel) return false;
  HeldKind held[kMaxDepth];
  const void* objects[kMaxDepth];
  int n = 0;
  int steps = 0;
  int cells = 0;
  const std::int32_t* pc = block.Code();
  const auto twoReals = [&] { return n >= 2 && held[n - 2] == kHeldReal && held[n - 1] == kHeldReal; };
  for (;;) {
    // Room for this opcode's step and the end.
    if (steps >= kMaxSteps - 1) return false;
    Step& step = steps_[steps];
    switch (*pc++) {
      case op::kPushVariable: {
        if (n >= kMaxDepth) return false;
        const void* object = LoadPointer(pc);
        pc += ExpressionBlock::kPointerWords;
        const std::int32_t type = *pc++;
        if (type == 0 || !object) return false;
        step.address = object;
        if (*pc == op::kFetchReal) {
          step.op = kStepLoadReal;
          held[n] = kHeldReal;
          ++pc;
        } else if (*pc == op::kFetchInteger && pc[1] == op::kIntegerToReal) {
          step.op = kStepLoadIntegerAsReal;
          held[n] = kHeldReal;
          pc += 2;
        } else if (*pc == op::kFetchInteger) {
          step.op = kStepLoadInteger;
          held[n] = kHeldInteger;
          ++pc;
        } else {
          held[n] = kHeldObject;
          objects[n++] = object;
          break;
        }
        ++n;
        ++steps;
        break;
      }
      case op::kPushReal:
        if (n >= kMaxDepth) return false;
        step.op = kStepConstReal;
        step.constant = LoadDouble(pc);
        pc += 2;
        held[n++] = kHeldReal;
        ++steps;
        break;
      case op::kPushInteger:
        if (n >= kMaxDepth) return false;
        step.op = kStepConstInteger;
        step.integer = *pc++;
        held[n++] = kHeldInteger;
        ++steps;
        break;
      case op::kAddReal:
      case op::kSubReal:
      case op::kMulReal:
      case op::kDivReal: {
        if (!twoReals()) return false;
        const std::int32_t code = pc[-1];
        step.op = code == op::kAddReal ? kStepAdd : code == op::kSubReal ? kStepSub : code == op::kMulReal ? kStepMul : kStepDivide;
        --n;
        ++steps;
        break;
      }
      case op::kIntegerToReal:
        if (n < 1 || held[n - 1] != kHeldInteger) return false;
        step.op = kStepWiden;
        held[n - 1] = kHeldReal;
        ++steps;
        break;
      case op::kElementSeries:
        // A series entry read at once: the series cell and the entry
        // become the entry's REAL value.
        if (n < 2 || held[n - 2] != kHeldObject || held[n - 1] != kHeldInteger || *pc != op::kFetchReal) return false;
        step.op = kStepSeriesEntry;
        step.series = static_cast<SERIES*>(const_cast<void*>(objects[n - 2]));
        ++pc;
        --n;
        held[n - 1] = kHeldReal;
        ++steps;
        break;
      case op::kStoreReal:
        // Into a variable, as the block's last operation: a run that must
        // give way to the evaluator has stored nothing.
        if (n != 2 || held[0] != kHeldObject || held[1] != kHeldReal || *pc != op::kEnd) return false;
        step.op = kStepStore;
        step.address = objects[0];
        n = 1;
        held[0] = kHeldReal;
        ++steps;
        break;
      case op::kEnd:
        if (n != 1 || held[0] == kHeldObject) return false;
        step.op = kStepEnd;
        resultType_ = held[0] == kHeldReal ? typeid_::kReal : typeid_::kInteger;
        depth_ = cells;
        stack_ = &TheValueStack();
        return true;
      default:
        return false;
    }
    if (n > cells) cells = n;
  }
}

bool ScalarProgram::Run() const {
  ValueStack& stack = *stack_;
  const int base = stack.TopIndex();
  // The evaluator would push the block's cells above base: one too many
  // is its overflow error, which it raises.
  if (base + depth_ >= ValueStack::kCells) return false;
  union Value {
    double real;
    std::int32_t integer;
  };
  Value v[kMaxDepth];
  int n = 0;
  for (const Step* s = steps_;; ++s) {
    switch (s->op) {
      case kStepLoadReal: std::memcpy(&v[n++].real, s->address, sizeof(double)); break;
      case kStepLoadIntegerAsReal: {
        std::int32_t i;
        std::memcpy(&i, s->address, sizeof i);
        v[n++].real = i;
        break;
      }
      case kStepLoadInteger: std::memcpy(&v[n++].integer, s->address, sizeof(std::int32_t)); break;
      case kStepConstReal: v[n++].real = s->constant; break;
      case kStepConstInteger: v[n++].integer = s->integer; break;
      case kStepAdd: v[n - 2].real = scalar::FiniteFirstAdd(v[n - 2].real, v[n - 1].real); --n; break;
      case kStepSub: v[n - 2].real = scalar::FiniteFirstSub(v[n - 2].real, v[n - 1].real); --n; break;
      case kStepMul: v[n - 2].real = scalar::FiniteFirstMul(v[n - 2].real, v[n - 1].real); --n; break;
      case kStepDivide: v[n - 2].real = scalar::Divide(v[n - 2].real, v[n - 1].real); --n; break;
      case kStepWiden: v[n - 1].real = v[n - 1].integer; break;
      case kStepSeriesEntry: {
        // A series whose entries a callback supplies runs that callback in
        // the evaluation only, so that it runs once.
        SERIES* series = s->series;
        if (series->elementType != typeid_::kReal || series->entryCallback) return false;
        const void* at = series->EntryAddress(v[n - 1].integer);
        if (!at) return false;
        std::memcpy(&v[n - 1].real, at, sizeof(double));
        break;
      }
      case kStepStore: std::memcpy(const_cast<void*>(s->address), &v[n - 1].real, sizeof(double)); break;
      default: {
        ValueCell& result = stack.At(base + 1);
        result.typeId = resultType_;
        if (resultType_ == typeid_::kReal) result.value.real = v[0].real;
        else result.value.integer = v[0].integer;
        result.outOfRange.name = nullptr;
        result.ForgetOwner();
        return true;
      }
    }
  }
}
