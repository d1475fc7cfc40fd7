// QUERY asks for values of variables; SEL lets the user pick items from a
// list. Both reach their dialogs through hooks; without a person at the
// screen the hooks cancel, and the variables stay as they were.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/app/framework_hooks.h"
#include "core/messages/errors.h"
#include "core/messages/message_mode.h"
#include "core/text/char_source.h"
#include "estimation/output/last_regression.h"
#include "instructions/control/control_instructions.h"
#include "instructions/control/query_reply.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/field_values_text.h"
#include "instructions/fields/option_reading.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/expression_compiler.h"
#include "language/expressions/field_values.h"
#include "language/expressions/type_conversion.h"
#include "language/interpreter/dialog_hooks.h"
#include "language/interpreter/field_text.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/parameter_field.h"
#include "language/values/matrix_value.h"
#include "language/values/series_table.h"
#include "language/values/series_value.h"
#include "language/values/series_walk.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"

namespace {

constexpr int kLabelTextForm = 6;
constexpr int kFrameVariableError = 1976;
constexpr std::size_t kStringBytes = 256;

const OptionValue& Option(int index) { return Interpreter().optionValues[index]; }
bool Given(int index) { return Option(index).given != 0; }

bool IsScalarArrayKind(int type) {
  const int kind = TypeKind(type);
  return kind >= typekind::kVector && kind <= typekind::kMatrix;
}

std::size_t ValueBytes(int type) {
  switch (type) {
    case typeid_::kInteger: return 4;
    case typeid_::kReal: return 8;
    case typeid_::kComplex:
    case typeid_::kLabel: return 16;
    case typeid_::kString: return kStringBytes;
    default: return 0;
  }
}

}  // namespace

void StoreReplyValue(const QueryTarget& target, const ValueCell& cell) {
  switch (target.typeId) {
    case typeid_::kString: {
      char* text = static_cast<char*>(target.value);
      std::snprintf(text, kStringBytes, "%s", cell.value.string ? cell.value.string : "");
      break;
    }
    default:
      std::memcpy(target.value, &cell.value, ValueBytes(target.typeId));
      break;
  }
}

std::string OptionExpressionText(int index) {
  const OptionValue& o = Option(index);
  if (!o.given || o.type >= 0 || !o.value) return {};
  const auto* record = reinterpret_cast<const ExpressionText*>(o.value);
  return std::string(record->Text(), static_cast<std::size_t>(record->length));
}

QueryTarget TargetOfParameter(int k, int defaultType) {
  QueryTarget target;
  target.name = ParameterText(k);
  char name[kNameLength + 1] = {};
  std::strncpy(name, target.name.c_str(), kNameLength);
  SymbolEntry entry{};
  if (LookupSymbol(name, &entry, symbolscope::kNormal) && IsVariableCode(entry.code)) {
    // A procedure's parameters, options and locals are bound to slots of
    // its frame, not to storage the dialogs could write.
    if (entry.code != symbolcode::kVariable) RaiseError(kFrameVariableError, target.name);
    target.typeId = entry.typeId;
    target.value = entry.object;
  } else if (defaultType) {
    target.typeId = defaultType;
    target.value = FindOrCreateVariable(name, defaultType);
  } else {
    RaiseError(111, target.name);
  }
  return target;
}

QueryRequest& CurrentQuery() {
  static QueryRequest request;
  return request;
}

int QueryRefType(int t) {
  if (t != typeid_::kLabel && t != typeid_::kString) return t;
  return CurrentTypeTable().FindOrAddKey(typekind::kReference, kLabelTextForm, t);
}

std::string QueryInitialText(const QueryRequest& request, bool offerCurrent) {
  if (!offerCurrent || request.targets.empty() || !request.targets.front().value) return {};
  const QueryTarget& first = request.targets.front();
  char text[kStringBytes] = {};
  switch (first.typeId) {
    case typeid_::kReal: {
      double v;
      std::memcpy(&v, first.value, sizeof v);
      std::snprintf(text, sizeof text, "%lf", v);
      break;
    }
    case typeid_::kInteger: {
      std::int32_t v;
      std::memcpy(&v, first.value, sizeof v);
      std::snprintf(text, sizeof text, "%ld", static_cast<long>(v));
      break;
    }
    case typeid_::kString:
      std::snprintf(text, sizeof text, "%s", static_cast<const char*>(first.value));
      break;
    default:
      break;
  }
  return text;
}

int ParseQueryReply(const char* reply) {
  const QueryRequest& request = CurrentQuery();
  // Old values, put back when the reply is refused.
  std::vector<std::vector<char>> saved;
  for (const QueryTarget& t : request.targets) {
    const std::size_t n = t.value ? ValueBytes(t.typeId) : 0;
    saved.emplace_back(static_cast<const char*>(t.value), static_cast<const char*>(t.value) + n);
  }
  const auto restore = [&] {
    for (std::size_t i = 0; i < request.targets.size(); ++i)
      if (!saved[i].empty()) std::memcpy(request.targets[i].value, saved[i].data(), saved[i].size());
  };
  MessageModeSaver mode;
  mode.UseAlertBox();
  try {
    StringSource source(std::string(reply ? reply : "") + "\n");
    for (const QueryTarget& target : request.targets) {
      if (IsScalarArrayKind(target.typeId) || !ValueBytes(target.typeId)) {
        ReportWarning(1214, target.name);
        continue;
      }
      int c = source.PeekNonBlank();
      if (c == ',') {
        source.GetChar();
        c = source.PeekNonBlank();
      }
      if (c == '\n' || c == TextSource::kEndOfInput || c == TextSource::kSourceEnd) RaiseError(1215, target.name);
      TheExpressionCompiler().CompileExpression(QueryRefType(target.typeId), kModeCommaOrBlank, &source);
      int type = 0;
      EvaluateExpression(type, TheExpressionCompiler().Block());
      StoreReplyValue(target, EvaluationResult());
    }
    if (!request.verify.empty()) {
      StringSource check(request.verify + "\n");
      TheExpressionCompiler().CompileExpression(typeid_::kReal, kModeLineEnds, &check);
      int type = 0;
      const int got = EvaluateExpression(type, TheExpressionCompiler().Block());
      if (got != 0 && EvaluationResult().value.real == 0.0) {
        AlertHook(request.verifyError.empty() ? "Illegal Value" : request.verifyError.c_str());
        restore();
        mode.Restore();
        return 0;
      }
    }
  } catch (const InterruptException&) {
    restore();
    mode.Restore();
    return 0;
  }
  mode.Restore();
  return 1;
}

#define QUERY_OPTIONS(X) \
  X(kOptPrompt, "PRO", typeid_::kString, 0) \
  X(kOptStatus, "STA", typeid_::kVarInteger, 0) \
  X(kOptVarying, "VAR", kSwitchOption, 0) \
  X(kOptVerify, "VER", typeid_::kFormulaReal, 0) \
  X(kOptError, "ERR", typeid_::kString, 0) \
  X(kOptInitial, "INI", kSwitchOption, 0)

constexpr InstructionDeclaration kQueryDeclaration{
    77, "QUERY", {423, 76}, ZOLT_OPTION_ROWS(QUERY_OPTIONS), {}, {}, {"VAR"}};

void ExecuteQUERY() {
  ZOLT_OPTION_ENUM(QueryOption, QUERY_OPTIONS);
  QueryRequest request;
  for (int k = 1; k <= Interpreter().parameterCount && Parameter(k).type != 0; ++k)
    request.targets.push_back(TargetOfParameter(k, 0));
  request.verify = OptionExpressionText(kOptVerify);
  request.verifyError = OptionString(kOptError);
  const bool offer = Given(kOptInitial) && OptionSwitch(kOptInitial);
  CurrentQuery() = request;
  const std::string initial = QueryInitialText(request, offer);
  const std::string prompt = OptionString(kOptPrompt);
  const int result = QueryBoxHook(prompt.c_str(), initial.c_str(), offer ? 1 : 0);
  StoreIntegerOption(kOptStatus, result);
}

int BuildSelectItems(const std::vector<std::string>* strings, const MATRIX* integers, bool series, bool regressors,
                     std::int32_t limit, std::vector<SelectItem>& items) {
  items.clear();
  std::size_t widest = 0;
  const auto add = [&](const std::string& text, std::int32_t value) {
    SelectItem item{};
    std::snprintf(item.text, sizeof item.text, "%s", text.c_str());
    item.value = value;
    widest = std::max(widest, std::strlen(item.text));
    items.push_back(item);
  };
  if (series) {
    if (SeriesTableCount() == 0) RaiseError(501);
    for (std::int32_t n = 1; n < SeriesTableCount(); ++n) {
      SERIES* s = SeriesByNumber(n);
      if (!s || s == SeriesToMarker() || s->builtIn) continue;
      add(TrimItemText(s->DisplayName()), n);
      if (limit > 0 && n >= limit) break;
    }
  } else if (strings) {
    for (std::size_t i = 0; i < strings->size() && (limit <= 0 || static_cast<std::int32_t>(i) < limit); ++i)
      add(TrimItemText((*strings)[i]), static_cast<std::int32_t>(i + 1));
  } else if (integers) {
    const auto* data = static_cast<const std::int32_t*>(integers->Data());
    for (std::int32_t i = 0; data && i < integers->ElementCount() && (limit <= 0 || i < limit); ++i) {
      char text[32];
      std::snprintf(text, sizeof text, "%16ld", static_cast<long>(data[i]));
      add(text, data[i]);
    }
  } else if (regressors) {
    const RegWork& last = UsableLastRegression(0);
    for (std::int32_t i = 0; i < last.regressorCount; ++i) add(LabelAt(last, i), i + 1);
  } else {
    RaiseError(1221);
  }
  return static_cast<int>(widest);
}

#define SEL_OPTIONS(X) \
  X(kOptSeries, "SER", kSwitchOption, 0) \
  X(kOptStrings, "STR", typeid_::kVectorStringByAddress, 0) \
  X(kOptList, "LIS", typeid_::kVectorInteger, 0) \
  X(kOptStatus, "STA", typeid_::kVarInteger, 0) \
  X(kOptLimit, "LIM", typeid_::kInteger, 0) \
  X(kOptPrompt, "PRO", typeid_::kString, 0) \
  X(kOptRegressors, "REG", kSwitchOption, 0)

constexpr InstructionDeclaration kSelDeclaration{95, "SELECT", {47, 421}, ZOLT_OPTION_ROWS(SEL_OPTIONS), {}};

void ExecuteSEL() {
  ZOLT_OPTION_ENUM(SelectOption, SEL_OPTIONS);
  std::vector<std::string> strings;
  const bool useStrings = Given(kOptStrings);
  if (useStrings) strings = OptionStrings(kOptStrings);
  MATRIX* integers = Given(kOptList) ? OptionArray(kOptList) : nullptr;
  std::vector<SelectItem> items;
  BuildSelectItems(useStrings ? &strings : nullptr, integers, Given(kOptSeries) && OptionSwitch(kOptSeries),
                   Given(kOptRegressors) && OptionSwitch(kOptRegressors),
                   Given(kOptLimit) ? OptionInteger(kOptLimit) : 0, items);
  if (items.empty()) {
    StoreIntegerOption(kOptStatus, 0);
    return;
  }
  const bool several = Interpreter().parameterCount >= 2 && Parameter(2).type != 0;
  QueryTarget choice = TargetOfParameter(1, typeid_::kInteger);
  MATRIX* chosen = nullptr;
  if (several) {
    const ParameterRecord& record = Parameter(2);
    EvaluateFieldText(record.type, record.value.pointer);
    chosen = static_cast<MATRIX*>(EvaluationResult().value.object);
  }
  std::int32_t value = 0;
  const int result = SelectListHook(OptionString(kOptPrompt).c_str(), items, &value, chosen, several ? 1 : 0);
  if (result == 1 && choice.typeId == typeid_::kInteger) std::memcpy(choice.value, &value, sizeof value);
  StoreIntegerOption(kOptStatus, result);
}
