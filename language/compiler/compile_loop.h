#pragma once
// The compile loop: statements read in compile mode are translated into
// the words of the open compilation until its outermost block closes.

class TextSource;

// Called by the interactive step with the statement's code read: starts a
// compilation for the block statements (1 when one started); ELSE, CHOICE,
// BRANCH, __NEXT, __BREAK and RETURN outside one are input error 1003.
int StartCompilation();
// The statement loop while the mode is compiling.
void CompileLoop();
// Drops every open compilation (after an error) and its local table.
void DiscardCompilations();

// Ends the blocks whose body the statement about to be compiled completes.
void CloseFinishedBlocks(int code);
// Ends the innermost block; the outermost one completes the unit.
void CloseBlock();

// Labels and jumps to them.
void DefineLabel(const char* name, int position);
void CompileJumpToLabel(const char* name);
int FindLabel(const char* name);

// __NEXT and __BREAK are written with two underscores before the
// instruction word: skips them and returns the word's first character
// (input error 302 when no letter follows).
int SkipJumpUnderscores(TextSource& source);

// Names the unit being compiled and the line of its statement being read
// (nothing when no compilation is open).
void PrintCompilationPlace();

// The prefix of an echoed line while compiling; returns whether the
// character is echoed.
bool CompilerListingPrefix(int ch, int atLineStart);
