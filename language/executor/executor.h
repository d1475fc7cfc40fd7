#pragma once
// The executor: runs the compiled unit on top of the source stack word by
// word, freeing the temporary memory of each word before the next.
#include <cstdint>

// Runs until the mode is no longer executing. With returnAtEnd it returns
// after the unit's end opcode; else it goes on with a compiled source
// below.
void ExecuteCompiledCode(int returnAtEnd);

// The loop opcodes; each takes the code pointer at the word after its
// opcode and returns the next one (the DO loop's step is in
// loop_records.h).
std::int32_t DoLoopStart(std::int32_t* code, std::int32_t at);
std::int32_t DoForStart(std::int32_t* code, std::int32_t at);
std::int32_t DoForNext(std::int32_t* code, std::int32_t record);
std::int32_t DoForEnd(std::int32_t* code, std::int32_t record);
// An error ends every DOFOR that was running: what they hold goes.
void DropActiveLoops();
// Before a full reset frees permanent memory: the running DOFORs are
// forgotten without touching what they held, which goes with that memory.
void AbandonActiveLoops();

// MENU at the word after its opcode: shows the choices and returns where
// the chosen one begins, or the MENU's exit jump.
std::int32_t RunMenu(std::int32_t* code, std::int32_t at);

// Evaluates the compiled option words at p into the current option array
// after setting its defaults; returns the word after them.
const std::int32_t* EvaluateCompiledOptions(const std::int32_t* p);
// Evaluates the compiled parameter words at p into parameter records.
const std::int32_t* EvaluateCompiledParameters(const std::int32_t* p);
