// REL: gives back storage: the work areas the options name, then the data
// of each variable listed (the variable itself stays defined).
#include <cstring>

#include "core/messages/errors.h"
#include "core/report/spread_report.h"
#include "core/text/name16.h"
#include "estimation/output/last_regression.h"
#include "instructions/control/control_instructions.h"
#include "instructions/fields/entry_fields.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/field_values.h"
#include "language/expressions/type_conversion.h"
#include "language/interpreter/field_text.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/parameter_field.h"
#include "language/values/hash_value.h"
#include "language/values/list_value.h"
#include "language/values/matrix_value.h"
#include "language/values/series_table.h"
#include "language/values/series_value.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "language/values/type_relations.h"

namespace {

#define REL_OPTIONS(X) \
  X(kOptCrossProducts, "CMO", kSwitchOption, 0) \
  X(kOptRegression, "REG", kSwitchOption, 0) \
  X(kOptFrequency, "FRE", kSwitchOption, 0)
ZOLT_OPTION_ENUM(ReleaseOption, REL_OPTIONS);

// Frees the data of the reserved array of that name.
void ReleaseReservedArray(const char* name) {
  SymbolEntry entry{};
  // A name that is not defined, or has no object yet, is passed over silently, so the options can
  // be used before any regression or spectral work has been done.
  if (!LookupSymbol(name, &entry, symbolscope::kGlobal) || !entry.object) return;
  const int kind = TypeKind(entry.typeId);
  if (kind >= typekind::kVector && kind <= typekind::kMatrix) static_cast<MATRIX*>(entry.object)->ReleaseData();
}

}  // namespace

constexpr InstructionDeclaration kRelDeclaration{
    kCodeRelease, "RELEASE", {typeid_::kListOf, typeid_::kVariableAny}, ZOLT_OPTION_ROWS(REL_OPTIONS), {}};

// The options are handled first, then the listed variables from left to right. An error on a later
// name does not bring back what was already released.
void ExecuteREL() {
  if (OptionSwitchWritten(kOptRegression)) {
    ReleaseLastRegression();
    for (const char* name : {"%BETA", "%XX", "%BETASYS", "%XXSYS"}) ReleaseReservedArray(name);
  }
  if (OptionSwitchWritten(kOptCrossProducts)) ReleaseReservedArray("%CMOM");
  if (OptionSwitchWritten(kOptFrequency)) {
    ResetComplexSeriesTable();
    // The length is zeroed together with the table, so it does not go on describing series that
    // are gone.
    FrequencyLength() = 0;
    ReleaseReservedArray("%Z");
  }
  const int count = Interpreter().parameterCount;
  for (int k = 1; k <= count; ++k) {
    const ParameterRecord& record = Parameter(k);
    if (record.type == 0) break;
    // Variables are named: their values are released, not read.
    char name[kNameLength + 1] = {};
    // The buffer is one longer than kNameLength and starts as zeros, so a name that fills it, or
    // is cut to fit, still ends in a zero.
    std::strncpy(name, ParameterText(k).c_str(), kNameLength);
    SymbolEntry entry{};
    if (!LookupSymbol(name, &entry, symbolscope::kNormal) || !IsVariableCode(entry.code)) RaiseError(111, name, "");
    int type = entry.typeId;
    void* object = entry.object;
    // A procedure's local lives in the running call, not in its entry:
    // the compiled field gives that call's object.
    if (LookupSymbol(name, nullptr, symbolscope::kLocal)) {
      // A field that yields no type is skipped, and the loop goes on with the next variable.
      if (EvaluateFieldText(record.type, record.value.pointer) <= 0) continue;
      const ValueCell& result = EvaluationResult();
      // The type is reduced to the one behind the reference, so that the kind tests below see the
      // object's own type.
      type = DereferenceType(result.typeId);
      object = result.value.object;
    }
    // A variable that was declared but never given storage has nothing to release.
    if (!object) continue;
    const int kind = TypeKind(type);
    // Reports are recognised by their exact type, the other variables by kind. A type that matches
    // no branch, such as a plain number, is left as it is.
    if (type == typeid_::kReport) {
      static_cast<SPREADREPORT*>(object)->Clear();
    } else if (kind >= typekind::kVector && kind <= typekind::kMatrix) {
      static_cast<MATRIX*>(object)->ReleaseData();
    } else if (kind == typekind::kSeries) {
      static_cast<SERIES*>(object)->Release();
    } else if (kind == typekind::kList) {
      static_cast<LIST*>(object)->Clear();
    } else if (kind == typekind::kHash) {
      auto* hash = static_cast<HASH*>(object);
      // The hash is set up again with its own element type, so the variable keeps the type it had.
      hash->Init(hash->ElementType());
    }
  }
}
