/*
 * Builds the tagged value cells that tests pass to built-in functions: a helper zeroes a cell,
 * sets its type and fills the matching member of the value. Text hands over the pointer itself, so
 * the characters must outlive the cell.
 */
#pragma once
// Value cells of scalar arguments for calls of built-in bodies.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "language/expressions/value_cell.h"
#include "language/values/type_key.h"

struct ScalarCells {
  static ValueCell Int(std::int32_t v) {
    ValueCell c{};
    c.typeId = typeid_::kInteger;
    c.value.integer = v;
    return c;
  }
  static ValueCell Real(double v) {
    ValueCell c{};
    c.typeId = typeid_::kReal;
    c.value.real = v;
    return c;
  }
  static ValueCell Cx(double re, double im) {
    ValueCell c{};
    c.typeId = typeid_::kComplex;
    c.value.complex[0] = re;
    c.value.complex[1] = im;
    return c;
  }
  static ValueCell Text(const char* s) {
    ValueCell c{};
    c.typeId = typeid_::kString;
    c.value.string = s;
    return c;
  }
  static ValueCell Label(const char* s) {
    ValueCell c{};
    c.typeId = typeid_::kLabel;
    // Blanks go in first, so short names stay padded; longer ones are cut at the field's size.
    std::memset(c.value.label, ' ', sizeof c.value.label);
    std::memcpy(c.value.label, s, std::min<std::size_t>(std::strlen(s), sizeof c.value.label));
    return c;
  }

};
