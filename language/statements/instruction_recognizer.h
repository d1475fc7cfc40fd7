#pragma once
// The recognizer: reads the instruction word at the start of a statement
// from the current source and finds its row of the instruction table.
#include "language/statements/instruction_def.h"

// Reads the instruction word, sets the current instruction code, index
// and word in the interpreter state and returns a copy of the row.
InstructionDef ReadInstructionName();

// The debug listing of DEB..: one line "KEY,count" per row, the count of
// statements the recognizer has read with that row.
void DumpInstructionCounts();
// The statement just read is put back to be read again (the first
// statement of a block, by the compile loop): it counts once.
void CountStatementReadAgain();
