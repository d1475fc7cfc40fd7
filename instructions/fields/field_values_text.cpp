/*
 * Turns instruction fields into C++ strings and lists of series. An option or parameter may be
 * plain text or an expression; expressions are evaluated first, and the evaluator's result cell is
 * then unpacked according to its type. StringsOfValue does that unpacking for both option readers,
 * while SeriesParameters does its own because it must also expand TO ranges.
 */
#include "instructions/fields/field_values_text.h"

#include <cstring>

#include "core/messages/errors.h"
#include "instructions/fields/series_fields.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/field_values.h"
#include "language/expressions/type_conversion.h"
#include "language/expressions/value_cell.h"
#include "language/interpreter/field_text.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/parameter_field.h"
#include "language/values/list_value.h"
#include "language/values/matrix_value.h"
#include "language/values/series_table.h"
#include "language/values/series_value.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"

namespace {

bool IsMatrixKindOf(int kind) { return kind >= typekind::kVector && kind <= typekind::kMatrix; }

}  // namespace

std::vector<std::string> StringsOfValue(int type, const ValueCell& cell) {
  std::vector<std::string> out;
  if (type == typeid_::kString) {
    // A null string still yields one empty element, so a STRING result never gives an empty list.
    out.emplace_back(cell.value.string ? cell.value.string : "");
    return out;
  }
  if (type <= 0 || !cell.value.object) return out;
  const TypeKey& key = CurrentTypeTable().Key(type);
  if (IsMatrixKindOf(key.kind) && key.sub == typeid_::kString) {
    auto* m = static_cast<MATRIX*>(cell.value.object);
    if (!m->Data()) return out;
    for (std::int32_t k = 0; k < m->ElementCount(); ++k) {
      const char* text = static_cast<const char*>(m->Data()) + static_cast<std::size_t>(k) * m->Stride();
      // Elements sit in slots of fixed size, and text that fills its slot has no terminating zero,
      // so the length is capped at the stride.
      out.emplace_back(text, strnlen(text, static_cast<std::size_t>(m->Stride())));
    }
  } else if (key.kind == typekind::kList && key.sub == typeid_::kString) {
    auto* list = static_cast<LIST*>(cell.value.object);
    for (std::int32_t i = 1; i <= list->Count(); ++i) {
      const char* text = static_cast<const char*>(list->ElementAt(i));
      out.emplace_back(text, strnlen(text, static_cast<std::size_t>(list->ElementSize())));
    }
  }
  return out;
}

std::string OptionString(int index) {
  const OptionValue& o = OptionAt(index);
  if (!o.given) return {};
  // With a type of zero or more the value is itself the pointer to the text; zero stands for no
  // text.
  if (o.type >= 0) return o.value ? reinterpret_cast<const char*>(o.value) : "";
  const int type = EvaluateFieldText(o.type, reinterpret_cast<const void*>(o.value));
  const std::vector<std::string> strings = StringsOfValue(type, EvaluationResult());
  // Only the first string of an array or list is used, and an empty one gives an empty string.
  return strings.empty() ? std::string() : strings.front();
}

std::vector<std::string> OptionStrings(int index) {
  const OptionValue& o = OptionAt(index);
  if (!o.given) return {};
  if (o.type >= 0) return {OptionString(index)};
  const int type = EvaluateFieldText(o.type, reinterpret_cast<const void*>(o.value));
  const ValueCell& cell = EvaluationResult();
  // StringsOfValue would return an empty list for an array without data, which looks like an
  // option with no strings. This raises error 601 instead, quoting the expression as it was
  // written.
  if (type > 0 && type != typeid_::kString && cell.value.object &&
      IsMatrixKindOf(CurrentTypeTable().Key(type).kind) && !static_cast<MATRIX*>(cell.value.object)->Data()) {
    const auto* record = static_cast<const ExpressionText*>(reinterpret_cast<const void*>(o.value));
    RaiseError(601, std::string(record->Text(), static_cast<std::size_t>(record->length)));
  }
  return StringsOfValue(type, cell);
}

std::vector<std::string> WordParameters(int first) {
  std::vector<std::string> words;
  for (int k = first; k <= Interpreter().parameterCount; ++k) {
    // The first omitted parameter ends the list, even if later ones are present.
    if (Parameter(k).type == 0) break;
    words.push_back(ParameterText(k));
  }
  return words;
}

std::vector<SERIES*> SeriesParameters(int first) {
  std::vector<SERIES*> out;
  // Set by the TO marker and kept until the next series arrives, which closes the range.
  bool pendingTo = false;
  for (int k = first; k <= Interpreter().parameterCount; ++k) {
    const ParameterRecord& record = Parameter(k);
    if (record.type == 0) break;
    const int type = EvaluateFieldText(record.type, record.value.pointer);
    const ValueCell& cell = EvaluationResult();
    if (type <= 0 || !cell.value.object) continue;
    if (TypeKind(type) == typekind::kSeries) {
      auto* s = static_cast<SERIES*>(cell.value.object);
      if (s == SeriesToMarker()) {
        pendingTo = true;
        continue;
      }
      // A TO with no series before it has no starting point and is ignored.
      if (pendingTo && !out.empty()) {
        // a TO b: every series numbered between the two.
        const std::int32_t from = SeriesNumber(out.back()), to = SeriesNumber(s);
        // Both ends are left out here: a is already in the list and b is added below. If a is
        // number 3 and b is 6, this adds 4 and 5; numbers without a series are skipped, and a
        // reversed pair adds nothing between.
        for (std::int32_t n = from + 1; n < to; ++n)
          if (SERIES* between = SeriesByNumber(n)) out.push_back(between);
      }
      pendingTo = false;
      out.push_back(s);
      continue;
    }
    const TypeKey& key = CurrentTypeTable().Key(type);
    if (IsMatrixKindOf(key.kind) && TypeKind(key.sub) == typekind::kSeries) {
      auto* m = static_cast<MATRIX*>(cell.value.object);
      // The pointers lead into the array's own storage, so they hold only as long as that storage
      // stays in place. An array without data adds nothing.
      for (std::int32_t i = 0; m->Data() && i < m->ElementCount(); ++i)
        out.push_back(reinterpret_cast<SERIES*>(static_cast<char*>(m->Data()) + static_cast<std::size_t>(i) * m->Stride()));
    }
  }
  return out;
}

std::string TrimItemText(std::string text) {
  while (!text.empty()) {
    // Unsigned, because where char is signed the bytes 0xA0 and 0xFE would be negative and never
    // match below. Only the end is trimmed, and text made up wholly of these characters becomes
    // empty.
    const unsigned char c = static_cast<unsigned char>(text.back());
    if (c != ' ' && c != '\t' && c != 0xA0 && c != 0xFE) break;
    text.pop_back();
  }
  return text;
}
