#pragma once
// The statement compilers of the control statements (codes 1 to 22):
// each reads the rest of its statement and appends control words and
// expression blocks to the open compilation, opening or closing blocks.
#include <cstdint>
#include <vector>

struct BlockRecord;

// Names of the jumps that __NEXT and __BREAK leave for the enclosing loop
// (16 characters, blank-padded).
inline constexpr char kNextLabel[] = "__NEXT          ";
inline constexpr char kBreakLabel[] = "__BREAK         ";

// Adds the control statements to the instruction table.
void DeclareControlStatements();

// Runs the statement compiler of the code; brace: the statement is an
// opening or closing brace, which leaves the rest of its line unread.
void CompileControlStatement(int code, bool brace);

// The body of a block that needs no END is complete: its closing words.
void FinishBlockBody(BlockRecord& b);

// [opcode][length][count] and the items up to the end of the line: a
// slash two omitted items, an asterisk one, else an expression of the type.
void CompileItemLine(int opcode, int typeId);

// FIND's body, opened after FIND's own words: normal execution jumps over
// it; a run started after the skip executes the body, and its END jumps
// back to the stop word that ends the run.
void OpenFindBody();

// The loop statements and the menu statements.
void CompileDo();
void CompileDoFor();
void CompileMenu();
void CompileChoice();

// PROCEDURE, FUNCTION and OPTION; the words that complete a PROCEDURE or
// FUNCTION unit at its END.
void CompileProcedureHeader();
void CompileFunctionHeader();
void CompileOptionStatement();
void FinishProcedureUnit();
// FIX type name(dimensions) and the values on the lines that follow.
void CompileFix();

// Helpers shared by the statement compilers.
// Input error 303 with the syntax text when the statement ends here.
void RequireOperands(const char* syntax);
// Compiles an expression of the type in the mode from the current source
// (texts inside it keep their case); the compiler's words hold the block.
const std::vector<std::int32_t>& CompileExpressionHere(int typeId, int mode);
// Compiles an expression of the type in the mode and appends its block.
void CompileBlock(int typeId, int mode);
// Consumes the character, else raises input error 303 with the syntax.
void ExpectChar(int ch, const char* syntax);
