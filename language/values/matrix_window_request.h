#pragma once
// What a matrix window shows of a REAL array of the language: its shape
// by kind, a copy of its storage and the cell format chosen for the
// values. MED and the variables window build their requests on it.
#include <string>

#include "core/app/matrix_window.h"

class MATRIX;

// A display window's request over the array (kind as the type table gives
// it, 1 to 5), its cell format the one chosen for the values with the
// decimals and width of `format`. Error 601 for an array never
// dimensioned or whose data was released.
MatrixWindowRequest MatrixWindowRequestFor(MATRIX& m, int kind, const std::string& format);
