#pragma once
// The dispatcher: runs the handler of the current instruction code.
#include <cstdint>
#include <vector>

using InstructionHandler = void (*)();
// Handlers that libraries above the language register for their codes;
// the dispatcher runs them in place of the not-available error.
void SetInstructionHandler(int code, InstructionHandler handler);

// A handler that reads the rest of its statement may compile it once, when
// its statement is compiled into a block: the compiler appends the words
// to `words`, and when the block runs the handler finds them in
// Interpreter().compiledRest instead of the text.
using RestCompiler = void (*)(std::vector<std::int32_t>& words);
void SetRestCompiler(int code, RestCompiler compiler);
// Null when the instruction's handler reads the text of the rest itself.
RestCompiler RestCompilerOf(int code);

// Yields to the user interface, then calls the handler of codes 23 to 232;
// other codes do nothing.
void Dispatch();
// True when the code runs a handler of this build or has none to run.
bool HandlerAvailable(int code);
// Error 1030 naming the instruction of the code: its handler is not part
// of this build yet.
[[noreturn]] void RaiseInstructionNotAvailable(int code);
