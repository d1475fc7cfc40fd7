#pragma once
// The leading REAL and INTEGER scalar work of a block (pushes of variables
// read at once, constants, the four REAL operators, the widening of an
// INTEGER, a REAL series entry read at once, a REAL store through a valid
// reference), run on a few slots of the caller's instead of the value
// stack's cells: a cell is ten words, most of them owner and range records
// that a scalar never sets. The slots go onto the cells only when the
// general loop must take over, as that loop would have pushed them.
#include <cstdint>

#include "language/expressions/value_cell.h"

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

// Runs the block's code from pc with the stack index at base; stops at the
// first opcode it does not take (pc left at it): one the prefix does not
// know, a push beyond the slots or beyond the stack's cells, a series entry
// that is not a REAL read at once, a store through no valid reference.
void RunScalarPrefix(ScalarPrefix& prefix, int base, const std::int32_t*& pc);

// Pushes the slots onto the cells above base as the general loop pushes
// its values; returns the new stack index.
int SpillScalarPrefix(const ScalarPrefix& prefix, ValueCell* cells, int base);
