#pragma once
// A procedure call met while compiling: the called procedure must be
// known now, so an undefined one is loaded from its file first.

class CompilerStatus;

// After the EXECUTE or @ word: true when the call can be compiled now.
// Otherwise the procedure's file has been pushed, the statement is taken
// back and will be read again when the file has ended.
bool ResolveCompiledCall(CompilerStatus& status);
