#pragma once
// The partial derivatives of the built-in functions that the derivative
// evaluator takes: how the result's partials follow from the arguments'.
#include <cstdint>

struct BuiltinChain {
  enum Form {
    kZero,      // no smooth dependence on REAL arguments
    kScale,     // d[0] times the first argument's partials
    kCombine2,  // d[0], d[1] over the first two arguments
    kCombine3,  // d[0], d[1], d[2] over three
    kSecond,    // the second argument's partials, unchanged
  };
  Form form;
  double d[3];
};

// True for the codes the derivative evaluator accepts.
bool HasPartials(int code);
// The chain rule of the built-in `code` at REAL arguments x (INTEGER ones
// in n, at their own positions) whose value was `value`.
BuiltinChain BuiltinPartials(int code, const double* x, const std::int32_t* n, double value);
