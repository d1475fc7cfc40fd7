/*
 * Unrolls the signatures behind a built-in name and tests whether given arguments fit one of them.
 * MatchArguments goes over the arguments twice: first to bind the type variable kSecondAny to one
 * common type, then to check each conversion against the types with that binding put in. The
 * substitution can add new types to the current type table.
 */
#include "language/expressions/signature_match.h"

#include "language/expressions/expression_compiler.h"
#include "language/expressions/type_conversion.h"
#include "language/values/type_key.h"
#include "language/values/type_relations.h"
#include "language/values/type_table.h"

namespace {

constexpr int kAlternatives = 17;        // (17, one, others)
constexpr int kSignatureWithCode = 18;   // (18, signature, code)

// The element found under the container kinds that the argument type
// wraps around the type variable; -1 when the argument has none.
int VariableBinding(int argument, int operand) {
  TypeTable& types = CurrentTypeTable();
  argument = DereferenceType(argument);
  while (argument != typeid_::kSecondAny) {
    const int kind = TypeKind(argument);
    if (kind < typekind::kVector || kind > typekind::kHash) return -1;
    // Array kinds stand for one another, so a VECTOR of the variable also binds against a
    // RECTANGULAR operand; other containers need the same kind. A mismatch only leaves the
    // variable unbound here, and ConversionCode decides later.
    if (IsArrayKind(kind) ? !IsArrayKind(TypeKind(operand)) : TypeKind(operand) != kind) return -1;
    argument = types.Key(argument).sub;
    operand = types.Key(operand).sub;
  }
  return operand;
}

int Substitute(int t, int bound) {
  if (t == typeid_::kSecondAny) return bound;
  TypeTable& types = CurrentTypeTable();
  // A copy, since the recursive call may add types to the table while the key is still in use.
  const TypeKey key = types.Key(t);
  if (key.kind >= typekind::kVector && key.kind <= typekind::kHash) {
    const int inner = Substitute(key.sub, bound);
    return inner == key.sub ? t : types.FindOrAdd(key.kind, inner);
  }
  if (key.kind == typekind::kReference) {
    const int inner = Substitute(key.sub2, bound);
    return inner == key.sub2 ? t : types.FindOrAddKey(typekind::kReference, key.sub, inner);
  }
  return t;
}

}  // namespace

std::vector<Signature> SignaturesOf(int typeId, int code) {
  std::vector<Signature> newestFirst;
  TypeTable& types = CurrentTypeTable();
  int t = typeId;
  while (types.Key(t).kind == kAlternatives) {
    const TypeKey& alternative = types.Key(t);
    const TypeKey& one = types.Key(alternative.sub);
    if (one.kind == kSignatureWithCode) newestFirst.push_back({one.sub, one.sub2});
    t = alternative.sub2;
  }
  // The chain ends in the plain signature, which takes the caller's code. Reversing puts it first:
  // a chain A, B, plain is tried as plain, B, A.
  newestFirst.push_back({t, code});
  return {newestFirst.rbegin(), newestFirst.rend()};
}

std::vector<int> SignatureArguments(int functionType) {
  std::vector<int> arguments;
  TypeTable& types = CurrentTypeTable();
  int list = types.Key(functionType).sub2;
  while (list != typeid_::kVoid && types.Key(list).kind == typekind::kArgumentPair) {
    arguments.push_back(types.Key(list).sub);
    list = types.Key(list).sub2;
  }
  // The last argument may stand bare at the end of the list instead of in a pair closed by kVoid.
  if (list != typeid_::kVoid) arguments.push_back(list);
  return arguments;
}

bool MatchArguments(int functionType, const std::vector<ArgumentInfo>& given, std::vector<int>& wanted) {
  wanted = SignatureArguments(functionType);
  if (wanted.size() != given.size()) return false;
  int bound = -1;
  for (std::size_t i = 0; i < given.size(); ++i) {
    if (given[i].kind == kOperandUndefined) continue;
    const int found = VariableBinding(wanted[i], given[i].type);
    if (found < 0) continue;
    // For two arguments of the variable's type, INTEGER and REAL bind it to REAL, and the INTEGER
    // is then converted. Without a common type the signature fails.
    bound = bound < 0 ? found : CommonType(bound, found);
    if (bound < 0) return false;
  }
  for (std::size_t i = 0; i < given.size(); ++i) {
    if (bound >= 0) wanted[i] = Substitute(wanted[i], bound);
    if (given[i].kind == kOperandUndefined) continue;
    const int code = ConversionCode(given[i].type, wanted[i]);
    if (code == kConvertImpossible) return false;
    // Passing by address needs an operand of one of these four kinds; a constant, for example, is
    // refused.
    if (code == kConvertByAddress && given[i].kind != kOperandAddress &&
        given[i].kind != kOperandLoaded && given[i].kind != kOperandObjectThrough &&
        given[i].kind != kOperandScalarThrough)
      return false;
  }
  return true;
}
