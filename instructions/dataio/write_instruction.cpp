// WRITE: the values of its parameters through the table writer of a
// format, a scalar a row and an array a row per matrix row.
#include <memory>
#include <string>

#include "core/io/unit.h"
#include "core/messages/errors.h"
#include "dataio/data_factories.h"
#include "dataio/format_registry.h"
#include "dataio/table_copy.h"
#include "instructions/dataio/dataio_instructions.h"
#include "instructions/dataio/display_matrix.h"
#include "instructions/dataio/write_matrix.h"
#include "instructions/fields/data_units.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/field_values.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/parameter_field.h"
#include "language/values/matrix_value.h"

namespace {

#define WRITE_OPTIONS(X) \
  X(kWriteUnit, "UNI", typeid_::kLabelWord, 0) \
  X(kWriteFormat, "FOR", typeid_::kStringWord, 0) \
  X(kWriteSkip, "SKI", kSwitchOption, 1)
ZOLT_OPTION_ENUM(WriteOption, WRITE_OPTIONS);

bool Writable(int code) {
  switch (code) {
    case kFormatPRN: case kFormatCDF: case kFormatTSD: case kFormatXLS: case kFormatXLSX: case kFormatWKS:
    case kFormatHTML: case kFormatFree: case kFormatBinary: case kFormatFortran:
      return true;
    default:
      return false;
  }
}

// A worksheet is one whole file: each WRITE makes it anew.
bool IsWorksheet(int code) { return code == kFormatXLS || code == kFormatXLSX || code == kFormatWKS; }

void WriteParameters(ETableCopy& writer, bool binary, bool skip) {
  WriteProcessor cells(writer, binary, skip);
  writer.BeginFile(0, 0);
  for (int k = 1; k <= Interpreter().parameterCount; ++k) {
    const ParameterRecord& record = Parameter(k);
    if (record.type == 0) break;
    const int type = EvaluateFieldText(record.type, record.value.pointer);
    // Values that are neither scalars nor arrays (series, lists, hashes,
    // formulas) have no cells; nothing is written for them.
    if (IsBasicValueType(type)) cells.WriteScalar(EvaluationResult());
    else if (IsArrayType(type)) cells.WriteArray(static_cast<MATRIX*>(EvaluationResult().value.object));
  }
  writer.EndFile();
}

}  // namespace

constexpr InstructionDeclaration kWriteDeclaration{
    kCodeWrite, "WRITE", {typeid_::kListOf, typeid_::kAny}, ZOLT_OPTION_ROWS(WRITE_OPTIONS), {}};

void ExecuteWRITE() {
  if (Interpreter().parameterCount < 1) return;
  const bool given = Interpreter().optionValues[kWriteFormat].given != 0;
  const std::string formatText = given ? OptionWord(kWriteFormat) : std::string("FREE");
  const int code = given ? ParseFormatKeyword(formatText.c_str()) : kFormatFree;
  if (!Writable(code)) ReportUnknownFormat(formatText.c_str());
  std::unique_ptr<EBaseCopy> made(RequireDataWriter(code, formatText.c_str()));
  auto* writer = dynamic_cast<ETableCopy*>(made.get());
  if (!writer) RaiseError(1551, "Writing", formatText);
  if (code == kFormatFortran) writer->SetSpecification(formatText.c_str());
  const std::string unitName =
      Interpreter().optionValues[kWriteUnit].given ? OptionWord(kWriteUnit) : std::string("OUTPUT");
  const bool binary = FormatIsBinary(code) != 0;
  const bool skip = OptionSwitch(kWriteSkip);
  if (IsWorksheet(code)) {
    // Written beside the old file, which it replaces only once whole.
    constexpr int kMode = unitmode::kWrite | unitmode::kCreate | unitmode::kReplace | unitmode::kBinary;
    UNIT* unit = OpenDataUnit(unitName, kMode, code);
    if (!unit) return;
    writer->unit = unit;
    WriteInPlace(unit, [&] {
      WriteParameters(*writer, false, skip);
      writer->CloseOutput();
    });
    return;
  }
  // A unit whose file does not exist yet creates it, as DISPLAY does; what
  // WRITE writes follows what the unit holds. A binary file this WRITE
  // opens is written beside the one it replaces and takes its place once
  // whole; later WRITEs to the open unit add to it.
  const int mode = unitmode::kWrite | unitmode::kCreate | (binary ? unitmode::kBinary | unitmode::kReplace : 0);
  UNIT* unit = OpenOutputUnit(unitName, mode, code);
  if (!unit) return;
  writer->unit = unit;
  if (binary) WriteInPlace(unit, [&] { WriteParameters(*writer, binary, skip); });
  else WriteParameters(*writer, binary, skip);
}
