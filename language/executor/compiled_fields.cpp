// The option and parameter words of a compiled instruction. Each
// expression is a text record with the block compiled with the statement:
// the entry points at it, as at a statement run at once, and the field
// calls evaluate that block when the handler asks.
#include <cstdint>

#include "language/compiler/unit_layout.h"
#include "language/executor/executor.h"
#include "language/statements/instruction_def.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/option_field.h"
#include "language/statements/option_vocabulary.h"
#include "language/statements/parameter_field.h"
#include "language/values/type_relations.h"

namespace {

constexpr std::int32_t kWordListItem = -1;
constexpr std::int32_t kWordModifiedItem = -2;
constexpr std::int32_t kWordModifier = -3;

// An expression's record in the code: the entry points at it.
const std::int32_t* TextEntry(const std::int32_t* p, std::int32_t& type, void*& pointer) {
  type = -DereferenceType(p[0]);
  pointer = const_cast<std::int32_t*>(p);
  return p + ExpressionTextWords(p);
}

}  // namespace

// No yield here: the executor yields before each word, and the handler's
// dispatch right after these fields yields again.
const std::int32_t* EvaluateCompiledOptions(const std::int32_t* p) {
  InterpreterState& state = Interpreter();
  const InstructionDef& def = InstructionTable()[state.currentInstructionIndex];
  SetOptionDefaults(def.optionCount, OptionDescriptorStream() + def.firstOption);
  const std::int32_t n = *p++;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t index = *p++;
    state.currentOptionIndex = index;
    OptionValue& entry = state.optionValues[index];
    entry.given = kOptionWritten;
    if (*p >= 0) {
      entry.value = *p++;
      entry.type = 0;
      continue;
    }
    ++p;  // the negated base type; the record holds the required type
    void* pointer = nullptr;
    std::int32_t type = 0;
    p = TextEntry(p, type, pointer);
    entry.value = reinterpret_cast<std::intptr_t>(pointer);
    entry.type = type;
  }
  return p;
}

const std::int32_t* EvaluateCompiledParameters(const std::int32_t* p) {
  const std::int32_t m = *p++;
  ParameterRecord* const records = ResetParametersTo(m);
  for (std::int32_t k = 0; k < m; ++k) {
    ParameterRecord& record = records[k];
    if (*p == 0) {
      ++p;
    } else {
      if (*p == kWordListItem || *p == kWordModifiedItem) ++p;
      void* pointer = nullptr;
      p = TextEntry(p, record.type, pointer);
      record.value.pointer = pointer;
    }
    if (*p == kWordModifier) {
      ++p;
      if (*p == 0) {
        ++p;
      } else {
        void* pointer = nullptr;
        p = TextEntry(p, record.modifierType, pointer);
        record.modifier.pointer = pointer;
      }
    }
  }
  return p;
}
