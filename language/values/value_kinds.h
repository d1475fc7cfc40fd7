#pragma once
// The value kinds whose classes live in their own modules (matrices,
// series, formulas, lists, hashes, equations, models, parameter sets, the
// regression record, reports) install here how the value factory makes,
// sizes, empties and names their values. The program installs every kind
// at start-up; asking for one that is not installed is a program bug.
#include <cstddef>

class EObject;

// Report stays last: the count follows from it.
enum class ValueKind { Matrix, Series, Frml, List, Hash, Equation, Model, Parmset, Regression, Report };
inline constexpr int kValueKindCount = static_cast<int>(ValueKind::Report) + 1;

struct ValueKindHooks {
  std::size_t size = 0;  // bytes of one value: element strides, local slots
  // A new object in a pool (-1 permanent, -2 locked, else the current
  // temporary level); null for a kind made as a plain block of `size`.
  void* (*create)(int pool) = nullptr;
  // The object built in caller-supplied memory of `size` bytes.
  void (*construct)(void* memory, int pool) = nullptr;
  // Empties the value: kind and sub of its type key (a MATRIX takes its
  // storage mode from the kind, containers their element type from sub).
  void (*initialize)(void* value, int kind, int sub) = nullptr;
  // Enters a new value in its process-wide table (series, equations, models).
  void (*enter)(void* value) = nullptr;
  // The value as a managed object, to take its variable's name.
  EObject* (*object)(void* value) = nullptr;
  // Makes target (of the same type) a copy of source.
  void (*copy)(void* target, const void* source) = nullptr;
};

void InstallValueKind(ValueKind kind, const ValueKindHooks& hooks);
// Null when the kind is not installed (a zero size marks that).
const ValueKindHooks* InstalledValueKind(ValueKind kind);
// The hooks of an installed kind; otherwise a program bug (it stops).
const ValueKindHooks& RequireValueKind(ValueKind kind);
