#pragma once
// How a value of one type is made a value of another: the conversion
// opcodes between types and the common type of two values.

// Results besides conversion opcodes.
inline constexpr int kConvertNothing = 1;
inline constexpr int kConvertImpossible = 15;
inline constexpr int kConvertByAddress = 26;

// The opcode that turns a value of type `from` into the required type
// `to` (which may be a reference type).
int ConversionCode(int from, int to);

// The type values of both types share; -1 when there is none.
int CommonType(int a, int b);

// Equal, an instance of the other, or linked by a compatibility relation.
bool TypesRelated(int a, int b);

// Kind and element type of a type id on the current type table.
int TypeKind(int t);
int TypeElement(int t);
bool IsArrayKind(int kind);  // VECTOR, RECTANGULAR, SYMMETRIC, PACKED, MATRIX
