#pragma once
// The dispatcher: runs the handler of the current instruction code.

// Yields to the user interface, then calls the handler of codes 23 to 232;
// other codes do nothing.
void Dispatch();
// Error 1030 naming the instruction of the code: its handler is not part
// of this build yet.
[[noreturn]] void RaiseInstructionNotAvailable(int code);
