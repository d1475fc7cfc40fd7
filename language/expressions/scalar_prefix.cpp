#include "language/expressions/scalar_prefix.h"

#include <cmath>
#include <cstring>

#include "language/expressions/expression_block.h"
#include "language/expressions/opcodes.h"
#include "language/expressions/scalar_opcodes.h"
#include "language/expressions/scalar_rules.h"
#include "language/values/series_value.h"
#include "language/values/type_key.h"

namespace {

// A finite sum, difference or product had no NA operand (every NA has the
// exponent all ones, which no finite operand gives a finite result with):
// only the rest takes the NA rules, which give the same bits for it.
double PrefixAdd(double a, double b) {
  const double r = a + b;
  return std::isfinite(r) ? r : scalar::Add(a, b);
}
double PrefixSub(double a, double b) {
  const double r = a - b;
  return std::isfinite(r) ? r : scalar::Sub(a, b);
}
double PrefixMul(double a, double b) {
  const double r = a * b;
  return std::isfinite(r) ? r : scalar::Mul(a, b);
}

void SetSlotReal(ScalarSlot& s, double v) {
  s.typeId = typeid_::kReal;
  s.value.real = v;
}

}  // namespace

void RunScalarPrefix(ScalarPrefix& prefix, int base, const std::int32_t*& pcInOut) {
  ScalarSlot* const slots = prefix.slots;
  // A push takes a slot and a cell above base: the general loop raises the
  // stack's overflow at the push that would pass its last cell.
  const int room = ValueStack::kCells - 1 - base;
  const int limit = room < ScalarPrefix::kSlots ? room : ScalarPrefix::kSlots;
  int n = prefix.count;
  const std::int32_t* pc = pcInOut;
  for (;;) {
    const std::int32_t* const at = pc;
    switch (*pc++) {
      case op::kPushVariable: {
        if (n >= limit) goto stop;
        ScalarSlot& s = slots[n++];
        void* object = LoadPointer(pc);
        pc += ExpressionBlock::kPointerWords;
        s.typeId = *pc++;
        s.value.object = object;
        // A variable read at once: the fetch (and the widening of an
        // INTEGER) done here.
        if (s.typeId == 0 || !object) break;
        if (*pc == op::kFetchReal) {
          double v;
          std::memcpy(&v, object, sizeof v);
          SetSlotReal(s, v);
          ++pc;
        } else if (*pc == op::kFetchInteger) {
          std::int32_t v;
          std::memcpy(&v, object, sizeof v);
          if (pc[1] == op::kIntegerToReal) {
            SetSlotReal(s, v);
            pc += 2;
          } else {
            s.typeId = typeid_::kInteger;
            s.value.integer = v;
            ++pc;
          }
        }
        break;
      }
      case op::kPushReal:
        if (n >= limit) goto stop;
        SetSlotReal(slots[n++], LoadDouble(pc));
        pc += 2;
        break;
      case op::kPushInteger: {
        if (n >= limit) goto stop;
        ScalarSlot& s = slots[n++];
        s.typeId = typeid_::kInteger;
        s.value.integer = *pc++;
        break;
      }
      case op::kAddReal: SetSlotReal(slots[n - 2], PrefixAdd(slots[n - 2].value.real, slots[n - 1].value.real)); --n; break;
      case op::kSubReal: SetSlotReal(slots[n - 2], PrefixSub(slots[n - 2].value.real, slots[n - 1].value.real)); --n; break;
      case op::kMulReal: SetSlotReal(slots[n - 2], PrefixMul(slots[n - 2].value.real, slots[n - 1].value.real)); --n; break;
      case op::kDivReal: SetSlotReal(slots[n - 2], scalar::Divide(slots[n - 2].value.real, slots[n - 1].value.real)); --n; break;
      case op::kIntegerToReal: SetSlotReal(slots[n - 1], slots[n - 1].value.integer); break;
      case op::kElementSeries: {
        // A REAL entry read at once, as the general loop reads it; anything
        // else (no series, an entry outside it) is left to that loop.
        if (n < 2) goto stop;
        const ScalarSlot& left = slots[n - 2];
        auto* s = left.typeId != 0 ? static_cast<SERIES*>(left.value.object) : nullptr;
        const void* entry =
            s && *pc == op::kFetchReal && s->elementType == typeid_::kReal ? s->EntryAddress(slots[n - 1].value.integer)
                                                                            : nullptr;
        if (!entry) goto stop;
        --n;
        ++pc;
        double v;
        std::memcpy(&v, entry, sizeof v);
        SetSlotReal(slots[n - 1], v);
        break;
      }
      case op::kStoreReal: {
        if (n < 2) goto stop;
        ScalarSlot& target = slots[n - 2];
        if (target.typeId == 0 || !target.value.object) goto stop;
        const double v = slots[n - 1].value.real;
        std::memcpy(target.value.object, &v, sizeof v);
        SetSlotReal(target, v);
        --n;
        break;
      }
      default:
        goto stop;
    }
    continue;
  stop:
    pc = at;
    break;
  }
  prefix.count = n;
  pcInOut = pc;
}

int SpillScalarPrefix(const ScalarPrefix& prefix, ValueCell* cells, int base) {
  int sp = base;
  for (int i = 0; i < prefix.count; ++i) {
    ValueCell& c = PushCell(cells, sp);
    c.typeId = prefix.slots[i].typeId;
    std::memcpy(&c.value, &prefix.slots[i].value, sizeof prefix.slots[i].value);
  }
  return sp;
}
