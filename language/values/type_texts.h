#pragma once
// The words of types: basic type texts by code and container kind texts.

// "VOID", "INTEGER", ... "ANY" for basic codes 0 to 13; "" otherwise.
const char* BasicTypeText(int code);
// "VECTOR" ... "POINTER" for kinds 1 to 12; "" otherwise.
const char* KindText(int kind);
