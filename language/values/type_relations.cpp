/*
 * Types are compared, classified and derived here by reading the (kind, sub, sub2) keys of the
 * current type table. Look-ups go through KeyOf, which turns an invalid id into a key of kind -1
 * that matches no kind. The functions that derive types may add keys, so they can change the
 * table, and an id has meaning only for the table it came from. Containers are walked through sub,
 * argument lists through sub2.
 */
#include "language/values/type_relations.h"

#include <vector>

#include "language/values/type_table.h"

namespace {

const TypeKey kNoKey{-1, -1, -1};

const TypeKey& KeyOf(int t) {
  const TypeTable& table = CurrentTypeTable();
  return table.IsValid(t) ? table.Key(t) : kNoKey;
}

int KindOf(int t) { return KeyOf(t).kind; }

bool IsMatrixKind(int kind) { return kind >= typekind::kVector && kind <= typekind::kMatrix; }
bool IsElementContainer(int kind) { return kind >= typekind::kVector && kind <= typekind::kHash; }

// The element type of a container, CONSTANT or POINTER; other types are
// their own element.
int ElementOf(int t) {
  const TypeKey& k = KeyOf(t);
  if (IsElementContainer(k.kind) || k.kind == typekind::kConstant || k.kind == typekind::kPointer)
    return k.sub;
  return t;
}

}  // namespace

// The relation is one-way: ANY as b accepts every a, but ANY as a is not accepted for REAL.
// INTEGER is not accepted for REAL either, while VECTOR[REAL] is accepted for VECTOR[ANY] because
// the elements are compared in turn.
bool IsCompatible(int a, int b) {
  if (a == b) return true;
  if (b == typeid_::kAny) return true;
  const TypeKey& ka = KeyOf(a);
  const TypeKey& kb = KeyOf(b);
  if (ka.kind < 0 || kb.kind < 0) return false;
  // Keys refer only to older types, so each step below goes to lower ids.
  if (ka.kind == kb.kind && ka.kind != typekind::kBasic && ka.kind != typekind::kFunction &&
      IsCompatible(ka.sub, kb.sub))
    return true;
  if (kb.kind == typekind::kAlternative && (IsCompatible(a, kb.sub) || IsCompatible(a, kb.sub2)))
    return true;
  // The kinds from VECTOR to MATRIX stand in for one another when their elements are compatible,
  // so RECTANGULAR[REAL] passes for VECTOR[REAL].
  if (IsMatrixKind(ka.kind) && IsMatrixKind(kb.kind) && IsCompatible(ka.sub, kb.sub)) return true;
  if (ka.kind == typekind::kList && kb.kind == typekind::kList && IsCompatible(ka.sub, kb.sub))
    return true;
  return ka.kind == typekind::kFunction && kb.kind == typekind::kFunction &&
         IsCompatible(ka.sub, kb.sub);
}

bool IsSeriesOrFrml(int t) {
  const int kind = KindOf(t);
  return kind == typekind::kSeries || kind == typekind::kFrml;
}

bool IsContainer(int t) {
  const int kind = KindOf(t);
  return kind >= typekind::kVector && kind <= typekind::kFunction;
}

namespace {
bool IsNamedBasic(int code, bool withRegression) {
  return code == basictype::kEquation || code == basictype::kModel ||
         code == basictype::kParmset || code == basictype::kReport ||
         (withRegression && code == basictype::kRegression);
}
}  // namespace

bool IsObjectType(int t) {
  const TypeKey& k = KeyOf(t);
  if (k.kind == typekind::kBasic) return IsNamedBasic(k.sub, true);
  return IsElementContainer(k.kind);
}

bool CarriesName(int t) {
  const TypeKey& k = KeyOf(t);
  switch (k.kind) {
    // Needed because the default is true: an invalid id would otherwise be said to carry a name.
    case -1: return false;
    case typekind::kBasic: return IsNamedBasic(k.sub, false);
    case typekind::kFunction:
    case typekind::kConstant:
    case typekind::kPointer: return false;
    default: return true;
  }
}

int BuildNestedType(const int* list) {
  int n = 0;
  while (list[n] != -1) ++n;
  if (n == 0) return -1;
  TypeTable& table = CurrentTypeTable();
  int inner = list[n - 1];
  // Built from the inside out: 1, 6, 2, -1 first gives SERIES[REAL], then the VECTOR over it. A
  // list of just one id returns that id.
  for (int i = n - 2; i >= 0; --i) inner = table.FindOrAdd(list[i], inner);
  return inner;
}

int BuildFunctionType(int result, const int* arguments) {
  int n = 0;
  while (arguments[n] != -1) ++n;
  TypeTable& table = CurrentTypeTable();
  int list = n == 0 ? 0 : arguments[n - 1];
  for (int i = n - 2; i >= 0; --i) list = table.FindOrAddKey(typekind::kArgumentPair, arguments[i], list);
  return table.FindOrAddKey(typekind::kFunction, result, list);
}

int GetFormulaType(int t) { return CurrentTypeTable().FindOrAddKey(typekind::kReference, 4, t); }

int ElementReferenceType(int t) {
  return CurrentTypeTable().FindOrAddKey(typekind::kReference, 2, ElementOf(DereferenceType(t)));
}

int ElementPointerType(int t) {
  return CurrentTypeTable().FindOrAdd(typekind::kPointer, ElementOf(DereferenceType(t)));
}

int DereferenceType(int t) {
  const TypeKey& k = KeyOf(t);
  return k.kind == typekind::kReference ? k.sub2 : t;
}

int ReferenceForm(int t) {
  const TypeKey& k = KeyOf(t);
  return k.kind == typekind::kReference ? k.sub : 0;
}

// For a list (a, (b, c)), n = 1 gives b, and n = 2 or more gives c. Parsed arguments are wrapped
// in references, so results are dereferenced.
int ArgumentType(int list, int n) {
  int t = DereferenceType(list);
  for (;;) {
    const TypeKey& k = KeyOf(t);
    if (k.kind != typekind::kArgumentPair) return t;
    if (n == 0) return DereferenceType(k.sub);
    t = DereferenceType(k.sub2);
    --n;
  }
}

int MatchElementType(int a, int b) {
  // The depth of a alone sets the number of steps: VECTOR[ANY] against VECTOR[REAL] steps once and
  // gives 2, the basic code of REAL.
  while (IsElementContainer(KindOf(a))) {
    if (!IsElementContainer(KindOf(b))) return -1;
    a = KeyOf(a).sub;
    b = KeyOf(b).sub;
  }
  return KeyOf(b).sub;
}

int SubstituteAny(int t, int replacement) {
  std::vector<int> nest;
  int x = t;
  while (IsElementContainer(KindOf(x))) {
    nest.push_back(KindOf(x));
    x = KeyOf(x).sub;
  }
  const int sub = KeyOf(x).sub;
  // These are basic codes, not type ids: ANY is code 12 but id 33. VECTOR[ANY] with replacement 2
  // collects 1, 2, -1 and becomes VECTOR[REAL]; a type with another centre is returned unchanged.
  if (sub != basictype::kAny && sub != basictype::kSecondAny) return t;
  nest.push_back(replacement);
  nest.push_back(-1);
  return BuildNestedType(nest.data());
}
