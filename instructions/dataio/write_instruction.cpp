// WRITE: the values of its parameters in free format, a scalar a row and
// an array a row per matrix row.
#include <string>

#include "core/io/unit_table.h"
#include "core/messages/errors.h"
#include "dataio/format_registry.h"
#include "dataio/formats/binary_format.h"
#include "dataio/formats/free_format.h"
#include "instructions/dataio/dataio_instructions.h"
#include "instructions/dataio/display_matrix.h"
#include "instructions/dataio/write_matrix.h"
#include "instructions/fields/data_units.h"
#include "instructions/fields/option_reading.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/field_values.h"
#include "language/expressions/text_values.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/parameter_field.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"

namespace {

#define WRITE_OPTIONS(X) \
  X(kOptUnit, "UNI", typeid_::kLabelWord, 0) \
  X(kOptFormat, "FOR", typeid_::kStringWord, 0) \
  X(kOptSkip, "SKI", kSwitchOption, 1)
ZOLT_OPTION_ENUM(WriteOption, WRITE_OPTIONS);

// Free format (any word starting FRE) or native binary (BIN).
bool HasKey(const std::string& word, const char* key) {
  if (word.size() < 3) return false;
  for (int i = 0; i < 3; ++i)
    if ((word[i] & ~0x20) != key[i]) return false;
  return true;
}

}  // namespace

constexpr InstructionDeclaration kWriteDeclaration{
    kCodeWrite, "WRITE", {typeid_::kListOf, typeid_::kAny}, ZOLT_OPTION_ROWS(WRITE_OPTIONS), {}};

void ExecuteWRITE() {
  const int count = Interpreter().parameterCount;
  if (count < 1) return;
  const OptionValue* options = Interpreter().optionValues;
  bool binary = false;
  if (options[kOptFormat].given) {
    const std::string format = OptionWord(kOptFormat);
    binary = HasKey(format, "BIN");
    if (!binary && !HasKey(format, "FRE")) RaiseError(1843, format);
  }
  const std::string unitName = options[kOptUnit].given ? OptionWord(kOptUnit) : std::string("OUTPUT");
  if (binary) {
    CopyBinary writer;
    writer.unit = OpenOutputUnit(unitName, unitmode::kWrite | unitmode::kCreate | unitmode::kBinary, kFormatBinary);
    for (int k = 1; k <= count; ++k) {
      const ParameterRecord& record = Parameter(k);
      if (record.type == 0) break;
      const int type = EvaluateFieldText(record.type, record.value.pointer);
      if (IsBasicValueType(type)) WriteBinaryCells(writer, EvaluationResult());
      else if (IsArrayType(type)) WriteBinaryArray(writer, static_cast<MATRIX*>(EvaluationResult().value.object));
    }
    writer.EndFile();
    return;
  }
  CopyFree writer;
  // A unit whose file does not exist yet creates it, as DISPLAY does.
  writer.unit = OpenOutputUnit(unitName, unitmode::kWrite | unitmode::kCreate, 0);
  for (int k = 1; k <= count; ++k) {
    const ParameterRecord& record = Parameter(k);
    if (record.type == 0) break;
    const int type = EvaluateFieldText(record.type, record.value.pointer);
    // Values that are neither scalars nor arrays (series, lists, hashes,
    // formulas) have no cells; nothing is written for them.
    if (IsBasicValueType(type)) {
      writer.BeginRow(0);
      WriteValueCells(writer, EvaluationResult());
      writer.EndRow(0);
    } else if (IsArrayType(type)) {
      WriteArray(writer, static_cast<MATRIX*>(EvaluationResult().value.object), options[kOptSkip].value != 0);
    }
  }
}
