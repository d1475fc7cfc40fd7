#pragma once
// Signatures of functions and how argument types are matched against them.
#include <vector>

struct Signature {
  int type;  // a FUNCTION type: result and argument list
  int code;  // the function code of a built-in (0 for a function value)
};

// The signatures of a built-in name, in the order they are tried: the
// name's type is a signature, or alternatives of signatures that carry
// their own codes; `code` is the code of the plain signature.
std::vector<Signature> SignaturesOf(int typeId, int code);

// The argument types of a FUNCTION type, in order.
std::vector<int> SignatureArguments(int functionType);

struct ArgumentInfo {
  int type;
  int kind;  // operand kind of the compiler
};

// Whether the arguments fit the signature; wanted receives the argument
// types with the type variable bound to the common type of what it met.
bool MatchArguments(int functionType, const std::vector<ArgumentInfo>& given, std::vector<int>& wanted);
