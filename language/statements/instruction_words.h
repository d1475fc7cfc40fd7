#pragma once
// The instructions' words as programs write them (LINREG, END(SYSTEM)).

// The word of an instruction code, null outside 1..InstructionWordCount().
const char* InstructionWord(int code);
int InstructionWordCount();
