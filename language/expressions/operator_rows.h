#pragma once
// The operator table: for each operator token, the rows of operand types
// it takes, tried in order, with the opcode and the result type.

struct OperatorRow {
  int token;
  int opcode;
  int left;   // the only operand of a prefix operator
  int right;  // -1 for a prefix operator
  int third;  // the day of a year:period:day date, else -1
  int result;
};

// The first row of the token whose operand types fit: first taking only
// operands related to the row's types, then (except for =) any operand
// that converts to them. Null when none fits.
const OperatorRow* FindOperator(int token, const int* operandTypes, int count);

// The operand type a row wants at a position, with its type variable bound
// to the element type of a LIST first operand (LIST + element, LIST -
// VECTOR): the element must be of the list's own element type.
int BoundOperandType(const OperatorRow& row, const int* operandTypes, int count, int wanted);

// The text of the token for "Can't Apply" and "Can't Interpret"; null
// when the token has none. infix tells which of the two messages it takes.
const char* OperatorMessageText(int token, bool& infix);
