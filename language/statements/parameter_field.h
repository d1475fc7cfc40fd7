#pragma once
// The parameter field of a statement, read by the instruction's list of
// parameter type ids into ParameterRecords numbered from 1 (interactive)
// or appended to the open compilation as words (compile mode).
#include <cstdint>

#include "core/memory/ehandle.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/option_value.h"

// A record array of a level or a compiled source, with `records`
// records ready (record 0 is never used). kind: -2 locked, -1
// permanent, else temporary.
EMemoryHandle* NewParameterList(int kind, int records);

// Record k (from 1) of the current parameter list.
inline ParameterRecord& Parameter(int k) {
  return *reinterpret_cast<ParameterRecord*>(Interpreter().parameterList->ItemAddress(k));
}

// Parameter count 0; records 1 to 10 omitted.
void ResetParameters();
// Parameter count `count`, records 1 to max(count, 10) omitted; the
// address of record 1, the others following it. For the executor, which
// fills the records of a compiled instruction in order.
ParameterRecord* ResetParametersTo(int count);
// The records a reset leaves omitted: at least the first ten, which
// handlers read without looking at the count.
constexpr int kResetRecords = 10;
constexpr int ClearedParameterRecords(int count) { return count > kResetRecords ? count : kResetRecords; }
// Parameter count `count`, records 1 to ClearedParameterRecords(count)
// copied from `from` (those past the count omitted there).
void SetParameterRecords(const ParameterRecord* from, int count);
// Appends an omitted record; in compile mode also the word 0.
void AddParameterRecord();

// Reads one parameter of type id t in the given expression mode; list
// flag 1 or 2 marks an item of a list (2: with a modifier). 0 when the
// line ends before it, else 1.
int ParseOneParameter(int typeId, int mode, int listFlag);

// Reads the field by its type ids; handlerReadsRest is set when the
// handler reads or compiles the rest of the statement itself.
void ParseParameterField(int count, const std::int32_t* types, int& handlerReadsRest);

// The type id of the reference form (16, 5, t), found or added.
int OptionListType(int typeId);
