// PARMSET as a value of the language: the value kind, the default set,
// %PARMSET, %PARMSPEEK, %PARMSPOKE, %PARMSLABELS, and the operators + and =.
#include <algorithm>
#include <cstring>

#include "core/app/start_up_code.h"
#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/string_helpers.h"
#include "estimation/optimization/parmset.h"
#include "language/builtins/builtin_calls.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/opcodes.h"
#include "language/interpreter/interpreter_loop.h"
#include "language/values/matrix_value.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"
#include "language/values/value_kinds.h"

namespace {

constexpr int kFunctionParmset = 233;
constexpr int kFunctionPeek = 234;
constexpr int kFunctionPoke = 235;
constexpr int kFunctionLabels = 236;

PARMSET* defaultSet = nullptr;

void ResetDefaultSet(bool forget) {
  // Forgotten when permanent memory is about to be released as a whole;
  // otherwise the old set is still ours to delete.
  if (!forget && defaultSet) delete defaultSet;
  // After a forgetting call no default set exists until a call with false creates one; meanwhile
  // DefaultParmset returns null and %PARMSET yields a set with nothing copied in.
  defaultSet = forget ? nullptr : PARMSET::Create(kPoolPermanent);
}

void SetArrayCell(ValueCell& c, MATRIX* m) {
  c.typeId = CurrentTypeTable().FindOrAdd(m->StorageMode(), m->ElementType());
  c.value.object = m;
}

// Turns an argument cell into its set, raising the error here for a null object so that Peek, Poke
// and Labels need no test of their own.
PARMSET* SetArgument(const ValueCell& c) {
  auto* set = static_cast<PARMSET*>(c.value.object);
  if (!set) RaiseMissingObject();
  return set;
}

// The targets are collected first because their count sizes the vector that GatherParameters then
// fills. The result overwrites the argument in a[0].
void Peek(ValueCell* a) {
  ParmsetTargets t;
  CollectParmsetTargets(SetArgument(a[0]), &t);
  MATRIX* m = NewTemporaryMatrix(typeid_::kReal, storagemode::kVector);
  auto* out = static_cast<double*>(m->Dimension(static_cast<std::int32_t>(t.targets.size()), 1));
  GatherParameters(t, out);
  SetArrayCell(a[0], m);
}

// Every check comes before ScatterParameters, so a missing, undimensioned or wrongly shaped vector
// raises its error before any parameter is written. The call's own value is the vector passed in.
void Poke(ValueCell* a) {
  PARMSET* set = SetArgument(a[0]);
  auto* v = static_cast<MATRIX*>(a[1].value.object);
  if (!v) RaiseMissingObject();
  if (!v->Data()) RaiseError(601, v->Name());
  ParmsetTargets t;
  CollectParmsetTargets(set, &t);
  const auto n = static_cast<std::int32_t>(t.targets.size());
  // With three targets a 3x1 vector passes, while 4x1 or 3x2 raises error 605 with the expected
  // and actual shapes.
  if (v->Rows() != n || v->Cols() > 1) RaiseError(605, n, 1, v->Rows(), v->Cols());
  ScatterParameters(set, t, static_cast<const double*>(v->Data()));
  a[0] = a[1];
}

void Labels(ValueCell* a) {
  ParmsetTargets t;
  CollectParmsetTargets(SetArgument(a[0]), &t);
  MATRIX* m = NewTemporaryMatrix(typeid_::kString, storagemode::kVector);
  m->Dimension(static_cast<std::int32_t>(t.labels.size()), 1);
  for (std::size_t i = 0; i < t.labels.size(); ++i) {
    // VectorElement counts from 1, so label 0 goes to element 1.
    auto* text = static_cast<char*>(m->VectorElement(static_cast<std::int32_t>(i) + 1));
    CopyAtMost(text, 255, t.labels[i].c_str());
  }
  SetArrayCell(a[0], m);
}

bool ParmsetBuiltin(int code, ValueCell* a, int) {
  switch (code) {
    case kFunctionParmset: {
      // The caller receives a separate temporary set filled from the default, not the default
      // object itself.
      PARMSET* copy = PARMSET::Create(MemCurrentTempLevel());
      if (defaultSet) copy->CopyFrom(*defaultSet);
      a[0].typeId = typeid_::kParmset;
      a[0].value.object = copy;
      return true;
    }
    case kFunctionPeek: Peek(a); return true;
    case kFunctionPoke: Poke(a); return true;
    case kFunctionLabels: Labels(a); return true;
    default: return false;
  }
}

// Works on the top two stack cells and leaves the result in the lower one: with sp at 5, left is
// cell 4, right is cell 5, and sp ends at 4. Returning false leaves the stack untouched for
// opcodes not handled here.
bool ParmsetOpcode(int code, ValueCell* cells, int& sp) {
  if (code != op::kAddParmset && code != op::kStoreParmset) return false;
  ValueCell& left = cells[sp - 1];
  const PARMSET* right = static_cast<const PARMSET*>(cells[sp].value.object);
  if (!right) RaiseMissingObject();
  if (code == op::kAddParmset) {
    const PARMSET* l = static_cast<const PARMSET*>(left.value.object);
    if (!l) RaiseMissingObject();
    // The sum is built in a new temporary set, so neither operand is modified.
    PARMSET* sum = PARMSET::Create(MemCurrentTempLevel());
    sum->CopyFrom(*l);
    sum->Append(*right);
    left.typeId = typeid_::kParmset;
    left.value.object = sum;
  } else {
    auto* target = static_cast<PARMSET*>(left.value.object);
    if (!target) RaiseError(613, left.outOfRange.name ? left.outOfRange.name : "PARMSET");
    target->CopyFrom(*right);
  }
  --sp;
  return true;
}

}  // namespace

// The set stays owned by this code: ResetDefaultSet(false) deletes it, so a pointer obtained here
// must not be kept across a reset.
PARMSET* DefaultParmset() { return defaultSet; }

ZOLT_START_UP_CODE void InstallParmsetValues() {
  ValueKindHooks hooks;
  // A value may be constructed in either pool, so its memory must hold the larger of the two
  // classes.
  hooks.size = std::max(sizeof(PARMSET_TEMP), sizeof(PARMSET_PERM));
  hooks.create = [](int pool) -> void* { return PARMSET::Create(pool); };
  hooks.construct = [](void* memory, int pool) { PARMSET::Construct(memory, pool); };
  hooks.initialize = [](void* value, int, int) { static_cast<PARMSET*>(value)->Clear(); };
  hooks.object = [](void* value) -> EObject* { return static_cast<PARMSET*>(value); };
  hooks.copy = [](void* target, const void* source) {
    static_cast<PARMSET*>(target)->CopyFrom(*static_cast<const PARMSET*>(source));
  };
  InstallValueKind(ValueKind::Parmset, hooks);
  SetLateBuiltins(ParmsetBuiltin);
  SetLateOpcodes(ParmsetOpcode);
  SetLanguageResetHook(ResetDefaultSet);
  // At start-up defaultSet is still null, so this deletes nothing and just creates the first
  // default set.
  ResetDefaultSet(false);
}
