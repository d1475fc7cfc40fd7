#pragma once
// Operations of compiled expression code that the evaluator and the
// derivative evaluator run alike: pushes of variables and the INTEGER
// operators, comparisons and logic. Each takes the value stack's cells,
// its top index and the code position after the opcode, and moves them on.
#include <cstdint>

#include "core/messages/errors.h"
#include "language/compiler/data_cells.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/expression_block.h"
#include "language/expressions/opcodes.h"
#include "language/expressions/scalar_rules.h"
#include "language/expressions/value_cell.h"
#include "language/values/type_key.h"

// A new cell on top; it records no element outside its object and no
// owner of the element it references until a reference says so.
inline ValueCell& PushCell(ValueCell* cells, int& sp) {
  if (sp + 1 >= ValueStack::kCells) RaiseError(1564, ValueStack::kCells);
  ValueCell& cell = cells[++sp];
  cell.outOfRange.name = nullptr;
  cell.ForgetOwner();
  return cell;
}

// 6: the native-width value and the type id that follow.
inline void PushVariable(ValueCell* cells, int& sp, const std::int32_t*& pc) {
  ValueCell& c = PushCell(cells, sp);
  c.value.object = LoadPointer(pc);
  pc += ExpressionBlock::kPointerWords;
  c.typeId = *pc++;
}

// 8: a local of the running unit's frame, typed by the code.
inline void PushLocal(ValueCell* cells, int& sp, const std::int32_t*& pc) {
  const std::int32_t* cell = Evaluator().frame + *pc++;
  ValueCell& c = PushCell(cells, sp);
  c.typeId = *pc++;
  c.value.object = CellPointer(cell, cellword::kValue);
}

// 18: the cells X, Y become X, X, Y.
inline void DuplicateUnder(ValueCell* cells, int& sp) {
  const ValueCell y = cells[sp];
  PushCell(cells, sp) = y;
  cells[sp - 1] = cells[sp - 2];
}

// The INTEGER operators and the lag of the entry, the comparisons and the
// logic of INTEGER and REAL values; false for any other opcode. The cells
// are read only by the operators that take them.
inline bool RunScalarOpcode(int code, ValueCell* cells, int& sp, const std::int32_t*& pc) {
  const auto setInteger = [](ValueCell& c, std::int32_t v) {
    c.typeId = typeid_::kInteger;
    c.value.integer = v;
  };
  const auto setReal = [](ValueCell& c, double v) {
    c.typeId = typeid_::kReal;
    c.value.real = v;
  };
  ValueCell& top = cells[sp];
  switch (code) {
    case op::kNegInteger: top.value.integer = scalar::Negate(top.value.integer); return true;
    case op::kLagEntry: setInteger(top, scalar::Sub(Evaluator().entry, top.value.integer)); return true;
    case op::kNotInteger: setInteger(top, top.value.integer == 0); return true;
    case op::kNotReal: setReal(top, scalar::Not(top.value.real)); return true;
    default: break;
  }
  const auto i = [&] { return cells[sp - 1].value.integer; };
  const auto x = [&] { return cells[sp - 1].value.real; };
  const auto integer = [&](std::int32_t v) { setInteger(cells[sp - 1], v); };
  const auto real = [&](double v) { setReal(cells[sp - 1], v); };
  const auto j = [&] { return top.value.integer; };
  const auto y = [&] { return top.value.real; };
  switch (code) {
    case op::kPowInteger:
      // Right before a widening the power stays REAL and the widening is done.
      if (*pc == op::kIntegerToReal) {
        real(scalar::RealPower(i(), j()));
        ++pc;
      } else {
        integer(scalar::IntegerPower(i(), j()));
      }
      break;
    case op::kAddInteger: integer(scalar::Add(i(), j())); break;
    case op::kSubInteger: integer(scalar::Sub(i(), j())); break;
    case op::kMulInteger: integer(scalar::Mul(i(), j())); break;
    case op::kDivInteger: integer(scalar::DivideWithWarning(i(), j())); break;
    case op::kEqInteger: integer(i() == j()); break;
    case op::kNeInteger: integer(i() != j()); break;
    case op::kGeInteger: integer(i() >= j()); break;
    case op::kGtInteger: integer(i() > j()); break;
    case op::kLeInteger: integer(i() <= j()); break;
    case op::kLtInteger: integer(i() < j()); break;
    case op::kAndInteger: integer(i() != 0 && j() != 0); break;
    case op::kOrInteger: integer(i() != 0 || j() != 0); break;
    case op::kXorInteger: integer((i() != 0) != (j() != 0)); break;
    case op::kEqReal: real(scalar::Equal(x(), y())); break;
    case op::kNeReal: real(scalar::NotEqual(x(), y())); break;
    case op::kGeReal: real(scalar::GreaterEqual(x(), y())); break;
    case op::kGtReal: real(scalar::Greater(x(), y())); break;
    case op::kLeReal: real(scalar::LessEqual(x(), y())); break;
    case op::kLtReal: real(scalar::Less(x(), y())); break;
    case op::kAndReal: real(scalar::And(x(), y())); break;
    case op::kOrReal: real(scalar::Or(x(), y())); break;
    case op::kXorReal: real(scalar::Xor(x(), y())); break;
    default: return false;
  }
  --sp;
  return true;
}
