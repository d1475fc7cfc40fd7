#pragma once
// Questions about types and the types derived from them, all on the
// current type table.

// May a value of type a be used where type b is expected?
bool IsCompatible(int a, int b);

// Error 122 with the texts of `got` and `wanted`; as an input error (with
// the marker line) when asInputError is set.
// Error 122; a variable's name, when given, says what needed the type.
[[noreturn]] void RaiseTypeMismatch(int wanted, int got, bool asInputError, const char* variable = nullptr);

bool IsSeriesOrFrml(int t);  // kind 6 or 7
bool IsContainer(int t);     // kinds 1 to 10
// Kinds 1 to 9 and the basic EQUATION, MODEL, PARMSET, REGRESSION, REPORT.
bool IsObjectType(int t);
// Values of these types take the name of the variable they are bound to:
// basic EQUATION, MODEL, PARMSET, REPORT and every kind but 0, 10, 11, 12.
bool CarriesName(int t);

// list: kinds from the outermost in, then the innermost type id, then -1.
int BuildNestedType(const int* list);
// FUNCTION[result](arguments); the argument ids end with -1.
int BuildFunctionType(int result, const int* arguments);
int GetFormulaType(int t);         // a formula reference to t
int ElementReferenceType(int t);   // a reference to an element of t
int ElementPointerType(int t);     // POINTER to the element type of t
int DereferenceType(int t);        // the referenced type of a reference, else t
int ReferenceForm(int t);          // the form code of a reference, else 0
// The n-th (from 0) type of an argument list; past its end the last one.
int ArgumentType(int list, int n);
// Steps into a and b together while a is a container; -1 when b is not a
// container as deep; else the sub of what b reached.
int MatchElementType(int a, int b);
// t with ANY at the centre of its containers replaced by `replacement`.
int SubstituteAny(int t, int replacement);
