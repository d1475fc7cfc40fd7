#include <cstdint>
#include <cstring>

#include "core/app/start_up_code.h"
#include "core/text/na_value.h"
#include "core/text/name16.h"
#include "language/builtins/builtin_table.h"
#include "language/builtins/reserved_variable_list.h"
#include "language/expressions/evaluator.h"
#include "language/values/series_table.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"
#include "language/values/value_factory.h"
#include "language/values/value_kinds.h"

namespace {

constexpr int kAlternatives = 17;       // (17, one, others)
constexpr int kSignatureWithCode = 18;  // (18, signature, code)
constexpr int kPoolPermanent = -1;

constexpr std::intptr_t kConstantSeries = 0;
constexpr std::intptr_t kMovingAverageSeries = -32762;
constexpr std::intptr_t kGarchVarianceSeries = -32760;
constexpr std::intptr_t kNotGiven = -32766;

void* AsObject(std::intptr_t v) { return reinterpret_cast<void*>(v); }

// Whether values of the type can be made in this build: matrix and
// series kinds need their modules installed.
bool CanMakeValue(int typeId) {
  const int kind = CurrentTypeTable().Key(typeId).kind;
  if (kind >= typekind::kVector && kind <= typekind::kMatrix) return InstalledValueKind(ValueKind::Matrix);
  if (kind == typekind::kSeries) return InstalledValueKind(ValueKind::Series);
  return true;
}

// The value a reserved name is bound to.
ZOLT_START_UP_CODE void* ReservedValue(const ReservedVariableDef& row) {
  const char* n = row.name;
  if (!std::strcmp(n, "CONSTANT") || !std::strcmp(n, "%NULL")) return AsObject(kConstantSeries);
  if (!std::strcmp(n, "%MVGAVGE")) return AsObject(kMovingAverageSeries);
  if (!std::strcmp(n, "%GARCHV")) return AsObject(kGarchVarianceSeries);
  if (!std::strcmp(n, "TO")) return AsObject(kNotGiven);
  // T reads and writes the entry the evaluator works at.
  if (!std::strcmp(n, "T")) return &Evaluator().entry;
  // Kinds whose modules are not in this build are bound without a value.
  if (!CanMakeValue(row.type)) return nullptr;
  // The residuals series is kept by the series table outside the numbering.
  if (!std::strcmp(n, "%RESIDS")) return ResidualsSeries();
  void* value = CreateValueOfType(kPoolPermanent, row.type);
  // The factory leaves a new INTEGER as its memory held it; a reserved
  // counter starts at 0.
  if (row.type == typeid_::kInteger) *static_cast<std::int32_t*>(value) = 0;
  return value;
}

// The names of both tables as the symbol table keeps them: their first
// 16 characters.
constexpr bool SameSymbolName(const char* a, const char* b) {
  for (int i = 0; i < kNameLength; ++i) {
    if (a[i] != b[i]) return false;
    if (a[i] == '\0') return true;
  }
  return true;
}

#define ZOLT_RESERVED_VARIABLE_NAME(name, type) name,
constexpr const char* kReservedNames[] = {ZOLT_RESERVED_VARIABLES(ZOLT_RESERVED_VARIABLE_NAME)};
#undef ZOLT_RESERVED_VARIABLE_NAME

// The entries RegisterBuiltinNames makes: a name several rows share, or a
// reserved variable shares with a function, is one entry.
constexpr long CountBuiltinNames() {
  long count = 0;
  for (int i = 0; i < kBuiltinFunctionCount; ++i) {
    bool earlier = false;
    for (int k = 0; k < i && !earlier; ++k) earlier = SameSymbolName(kBuiltinFunctions[k].name, kBuiltinFunctions[i].name);
    if (!earlier) ++count;
  }
  for (int i = 0; i < kReservedVariableCount; ++i) {
    bool earlier = false;
    for (int k = 0; k < kBuiltinFunctionCount && !earlier; ++k)
      earlier = SameSymbolName(kBuiltinFunctions[k].name, kReservedNames[i]);
    for (int k = 0; k < i && !earlier; ++k) earlier = SameSymbolName(kReservedNames[k], kReservedNames[i]);
    if (!earlier) ++count;
  }
  return count;
}

// By row: whether a later row has the same name. Rows go in from the
// last, so only such a row finds its name defined already.
struct LaterRowsOfName {
  bool shared[kBuiltinFunctionCount] = {};
};
constexpr LaterRowsOfName FindLaterRowsOfName() {
  LaterRowsOfName later;
  for (int i = 0; i < kBuiltinFunctionCount; ++i)
    for (int k = i + 1; k < kBuiltinFunctionCount && !later.shared[i]; ++k)
      later.shared[i] = SameSymbolName(kBuiltinFunctions[k].name, kBuiltinFunctions[i].name);
  return later;
}
constexpr LaterRowsOfName kLaterRowsOfName = FindLaterRowsOfName();

}  // namespace

const BuiltinFunctionDef* BuiltinRowOfCode(int code) {
  const int row = code - kFirstBuiltinCode;
  return row >= 0 && row < kBuiltinFunctionCount ? &kBuiltinFunctions[row] : nullptr;
}

int BuiltinSignature(const BuiltinFunctionDef& row) {
  if (row.signature != kSignatureMadeAtReset) return row.signature;
  TypeTable& types = CurrentTypeTable();
  const int matrixAny = types.FindOrAdd(typekind::kMatrix, typeid_::kAny);
  const int rectangularAny = types.FindOrAdd(typekind::kRectangular, typeid_::kAny);
  return types.FindOrAddKey(typekind::kFunction, rectangularAny, matrixAny);
}

long BuiltinNameCount() {
  static constexpr long kCount = CountBuiltinNames();
  return kCount;
}

ZOLT_START_UP_CODE void RegisterBuiltinNames() {
  TypeTable& types = CurrentTypeTable();
  // Rows go in from the last: a name's later row (the scalar form) is
  // then the plain signature, which the compiler tries first, and each
  // earlier row an alternative carrying its own code.
  for (int i = kBuiltinFunctionCount - 1; i >= 0; --i) {
    const BuiltinFunctionDef& row = kBuiltinFunctions[i];
    char name[17] = {};
    std::memcpy(name, row.name, 16);
    const int signature = BuiltinSignature(row);
    SymbolEntry found;
    // The table holds the rows after this one only: the look-up can find
    // the name only when one of them has it.
    if (!kLaterRowsOfName.shared[i] || !LookupSymbol(name, &found, symbolscope::kGlobal)) {
      DefineSymbol(name, AsObject(row.code), symbolcode::kFunction, signature, symbolscope::kBuiltIn);
      continue;
    }
    const int withCode = types.FindOrAddKey(kSignatureWithCode, signature, row.code);
    const int chain = types.FindOrAddKey(kAlternatives, withCode, found.typeId);
    DefineSymbol(name, found.object, symbolcode::kFunction, chain, symbolscope::kBuiltIn);
  }
  for (const ReservedVariableDef& row : kReservedVariables)
    DefineSymbol(row.name, ReservedValue(row), symbolcode::kVariable, row.type, symbolscope::kBuiltIn);
  const double pi = 3.141592653589793;
  SetReservedScalar("%PI", &pi);
  SetReservedScalar("%NA", &NAValue);
}
