#pragma once
// Running a PROCEDURE or FUNCTION unit: its arguments and options go into
// the data cells of a copy of its words, which then runs as a compiled
// source with its own option and parameter arrays.
#include <cstdint>
#include <string>
#include <vector>

#include "language/expressions/value_cell.h"

class EntryPins;
class ProcedureUnit;
struct SymbolEntry;

// Stores a value into a data cell by the cell's declared type. type 0 is
// an omitted argument. By address the cell points at the caller's object;
// by value INTEGER, REAL, COMPLEX, LABEL and STRING values are copied into
// the cell's own storage, and so is an array that is a temporary result;
// a named array and every other object is shared. A series entry, array
// element or list element taken by address pins its owner in `pins`, which
// the caller keeps for the call.
void StoreCellValue(std::int32_t* cell, const ValueCell& value, int type, EntryPins& pins);

// Pushes the words as the running unit, sets the options not given to
// their defaults (pinning into `pins` as above) and runs the unit to its end.
void RunProcedureUnit(const ProcedureUnit& unit, std::vector<std::int32_t> code, EntryPins& pins);

// The storage of a procedure's own variable `name` (LOCAL, parameter or
// option, as its symbol entry names it) in the frame of the running unit,
// and the type of the value it holds; error 2001 when no unit runs or the
// cell holds no value (an option not given, an argument left out).
void* RunningFrameStorage(const SymbolEntry& entry, const std::string& name, int& typeId);
