#pragma once
// The leading REAL and INTEGER scalar work of a block (pushes of variables
// read at once, constants, the four REAL operators, the widening of an
// INTEGER, a REAL series entry read at once, a REAL store through a valid
// reference), run on a few slots of the caller's instead of the value
// stack's cells: a cell is ten words, most of them owner and range records
// that a scalar never sets. The slots go onto the cells only when the
// general loop must take over, as that loop would have pushed them.
#include <cstdint>
#include <cstring>

#include "language/expressions/expression_block.h"
#include "language/expressions/finite_first.h"
#include "language/expressions/opcodes.h"
#include "language/expressions/scalar_opcodes.h"
#include "language/expressions/scalar_rules.h"
#include "language/expressions/value_cell.h"
#include "language/values/series_value.h"
#include "language/values/type_key.h"

struct ScalarSlot {
  std::int32_t typeId;
  union {
    double real;
    std::int32_t integer;
    void* object;
  } value;
};

struct ScalarPrefix {
  static constexpr int kSlots = 16;
  ScalarSlot slots[kSlots];
  int count = 0;
};

inline void SetScalarSlotReal(ScalarSlot& s, double v) {
  s.typeId = typeid_::kReal;
  s.value.real = v;
}

// Runs the block's code from pc with the stack index at base; stops at the
// first opcode it does not take (pc left at it): one the prefix does not
// know, a push beyond the slots or beyond the stack's cells, a series entry
// that is not a REAL read at once, a store through no valid reference.
// Inline: the evaluator runs it at the start of every evaluation.
[[gnu::always_inline]] inline void RunScalarPrefix(ScalarPrefix& prefix, int base, const std::int32_t*& pcInOut) {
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
          SetScalarSlotReal(s, v);
          ++pc;
        } else if (*pc == op::kFetchInteger) {
          std::int32_t v;
          std::memcpy(&v, object, sizeof v);
          if (pc[1] == op::kIntegerToReal) {
            SetScalarSlotReal(s, v);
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
        SetScalarSlotReal(slots[n++], LoadDouble(pc));
        pc += 2;
        break;
      case op::kPushInteger: {
        if (n >= limit) goto stop;
        ScalarSlot& s = slots[n++];
        s.typeId = typeid_::kInteger;
        s.value.integer = *pc++;
        break;
      }
      case op::kAddReal: SetScalarSlotReal(slots[n - 2], scalar::FiniteFirstAdd(slots[n - 2].value.real, slots[n - 1].value.real)); --n; break;
      case op::kSubReal: SetScalarSlotReal(slots[n - 2], scalar::FiniteFirstSub(slots[n - 2].value.real, slots[n - 1].value.real)); --n; break;
      case op::kMulReal: SetScalarSlotReal(slots[n - 2], scalar::FiniteFirstMul(slots[n - 2].value.real, slots[n - 1].value.real)); --n; break;
      case op::kDivReal: SetScalarSlotReal(slots[n - 2], scalar::Divide(slots[n - 2].value.real, slots[n - 1].value.real)); --n; break;
      case op::kIntegerToReal: SetScalarSlotReal(slots[n - 1], slots[n - 1].value.integer); break;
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
        SetScalarSlotReal(slots[n - 1], v);
        break;
      }
      case op::kStoreReal: {
        if (n < 2) goto stop;
        ScalarSlot& target = slots[n - 2];
        if (target.typeId == 0 || !target.value.object) goto stop;
        const double v = slots[n - 1].value.real;
        std::memcpy(target.value.object, &v, sizeof v);
        SetScalarSlotReal(target, v);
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

// Pushes the slots onto the cells above base as the general loop pushes
// its values; returns the new stack index.
inline int SpillScalarPrefix(const ScalarPrefix& prefix, ValueCell* cells, int base) {
  int sp = base;
  for (int i = 0; i < prefix.count; ++i) {
    ValueCell& c = PushCell(cells, sp);
    c.typeId = prefix.slots[i].typeId;
    std::memcpy(&c.value, &prefix.slots[i].value, sizeof prefix.slots[i].value);
  }
  return sp;
}
