// INPUT and READ: values into variables, item by item, from the
// instruction input or a unit, through a reader's item interface.
#include <strings.h>

#include <memory>
#include <string>
#include <vector>

#include "core/io/unit.h"
#include "core/io/unit_table.h"
#include "core/messages/errors.h"
#include "dataio/base_read.h"
#include "dataio/data_factories.h"
#include "dataio/format_registry.h"
#include "dataio/formats/free_format.h"
#include "dataio/table_read.h"
#include "instructions/fields/series_fields.h"
#include "instructions/dataio/dataio_instructions.h"
#include "instructions/dataio/general_input.h"
#include "instructions/fields/data_units.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/input_lines.h"
#include "instructions/fields/option_reading.h"
#include "language/interpreter/field_text.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"

namespace {

// The unit is the instruction input itself (the program, a SOURCE file).
bool IsInstructionInput(const std::string& name, UNIT*& unit) {
  // The unit is looked up first, and created if need be, so that unit is set whatever the answer.
  // The name INPUT counts in any mix of capitals, as does another name whose unit is an input
  // source.
  unit = UnitTable::FindUnit(name.c_str(), UnitTable::kCreate)->IoUnit();
  return strcasecmp(name.c_str(), "INPUT") == 0 || UnitIsInputSource(unit);
}

// Reads with the free-format reader from the named unit or the
// instruction input.
int ReadFree(const std::string& unitName, const std::vector<InputVariable>& variables, bool quiet, int varying,
             const char* instruction) {
  // The window covers the whole text: first row and column 0, last ones kLastRowOrColumn.
  DataFree reader;
  reader.topRow = reader.leftColumn = 0;
  reader.bottomRow = reader.rightColumn = kLastRowOrColumn;
  UNIT* unit = nullptr;
  if (IsInstructionInput(unitName, unit)) {
    InstructionInputText input;
    // The reader is given the address of input, so the whole read has to be done inside this
    // block, while input still exists.
    reader.ReadItemsFrom(&input);
    return GeneralInput(reader, GeneralInput::kFreeText, instruction).ReadAll(variables, quiet, varying);
  }
  unit = OpenDataUnit(unitName, 0, kFormatFree);
  // No unit means 0 with no variable read and no error raised here. The caller then leaves STATUS
  // at 0.
  if (!unit) return 0;
  reader.SetUnit(unit);
  return GeneralInput(reader, GeneralInput::kFreeText, instruction).ReadAll(variables, quiet, varying);
}

// Relies on the order of the format codes: a format is accepted if it falls in one of two ranges,
// so a code inserted inside either range is accepted as well.
bool ReadableItemByItem(int code) {
  return (code >= kFormatPRN && code <= kFormatWKS) || (code >= kFormatFree && code <= kFormatMatlab);
}

}  // namespace

#define INPUT_OPTIONS(X) \
  X(kInputReadUnit, "UNI", typeid_::kLabelWord, 0) \
  X(kInputReadVarying, "VAR", kSwitchOption, 0) \
  X(kInputReadStatus, "STA", typeid_::kVarInteger, 0) \
  X(kInputReadSingle, "SIN", kSwitchOption, 1)

constexpr InstructionDeclaration kInputDeclaration{
    kCodeInput, "INPUT", {typeid_::kListOf, typeid_::kVariableAny}, ZOLT_OPTION_ROWS(INPUT_OPTIONS), {}, {}, {"SIN"}};

void ExecuteINPUT() {
  // The enum is local because INPUT and READ use the same names for different positions:
  // kInputReadStatus is third in INPUT's list and fourth in READ's. Moving either enum to file
  // scope would clash.
  ZOLT_OPTION_ENUM(InputReadInputOption, INPUT_OPTIONS);
  const bool quiet = OptionWritten(kInputReadStatus);
  // STATUS is cleared before the parameters are resolved and the data read, so whatever stops the
  // statement early leaves it at 0.
  if (quiet) StoreIntegerOption(kInputReadStatus, 0);
  const std::vector<InputVariable> variables = ParameterVariables();
  const std::string unitName = OptionWritten(kInputReadUnit) ? OptionWord(kInputReadUnit) : std::string("INPUT");
  // With VARYING, INPUT takes the values of one line only; READ does so only when SINGLE is on
  // too.
  const int varying = OptionSwitch(kInputReadVarying) ? GeneralInput::kOneLine : GeneralInput::kFixed;
  const int done = ReadFree(unitName, variables, quiet, varying, "INPUT");
  if (quiet && done) StoreIntegerOption(kInputReadStatus, 1);
}

#define READ_OPTIONS(X) \
  X(kInputReadUnit, "UNI", typeid_::kLabelWord, 0) \
  X(kInputReadVarying, "VAR", kSwitchOption, 0) \
  X(kInputReadFormat, "FOR", typeid_::kStringWord, 0) \
  X(kInputReadStatus, "STA", typeid_::kVarInteger, 0) \
  X(kInputReadReadSingle, "SIN", kSwitchOption, 0) \
  X(kInputReadSheet, "SHE", typeid_::kString, 0) \
  X(kInputReadTop, "TOP", typeid_::kInteger, 0) \
  X(kInputReadLeft, "LEF", typeid_::kInteger, 0) \
  X(kInputReadBottom, "BOT", typeid_::kInteger, 0) \
  X(kInputReadRight, "RIG", typeid_::kInteger, 0)

constexpr InstructionDeclaration kReadDeclaration{
    kCodeRead, "READ", {typeid_::kListOf, typeid_::kVariableAny}, ZOLT_OPTION_ROWS(READ_OPTIONS), {}};

// Free format goes through ReadFree, as for INPUT. Other formats get a reader made for the code,
// then its sheet and window, then the unit, and GeneralInput reads through it in a mode that fits
// the format.
void ExecuteREAD() {
  ZOLT_OPTION_ENUM(InputReadReadOption, READ_OPTIONS);
  const bool quiet = OptionWritten(kInputReadStatus);
  if (quiet) StoreIntegerOption(kInputReadStatus, 0);
  // The text is kept beside the code because it is needed again below, in error messages and as
  // the Fortran specification.
  const std::string formatText = OptionWritten(kInputReadFormat) ? OptionWord(kInputReadFormat) : std::string("FREE");
  const int code = OptionWritten(kInputReadFormat) ? ParseFormatKeyword(formatText.c_str()) : kFormatFree;
  if (!ReadableItemByItem(code)) ReportUnknownFormat(formatText.c_str());
  const std::vector<InputVariable> variables = ParameterVariables();
  const bool varyingOn = OptionSwitch(kInputReadVarying);
  // SINGLE matters only together with VARYING: both give one line, VARYING alone every value left,
  // and SINGLE alone a fixed read.
  const int varying = !varyingOn ? GeneralInput::kFixed
                      : OptionSwitch(kInputReadReadSingle) ? GeneralInput::kOneLine
                                                 : GeneralInput::kAllValues;
  const std::string unitName = OptionWritten(kInputReadUnit) ? OptionWord(kInputReadUnit) : std::string("DATA");
  int done = 0;
  UNIT* unit = nullptr;
  if (code == kFormatFree) {
    done = ReadFree(unitName, variables, quiet, varying, "READ");
  } else {
    // Only free format can read from the instruction input; any other stops here with 1837. The
    // unit this call sets is replaced by OpenDataUnit below.
    if (IsInstructionInput(unitName, unit)) RaiseError(1837);
    std::unique_ptr<EBaseRead> base(RequireDataReader(code, formatText.c_str()));
    // base owns the reader and must outlive the read; reader is only a view of it. The cast gives
    // null for a reader without the item interface, which is refused with 1551.
    auto* reader = dynamic_cast<ETableRead*>(base.get());
    if (!reader) RaiseError(1551, "Reading", formatText);
    unit = OpenDataUnit(unitName, FormatIsBinary(code) ? unitmode::kBinary : 0, code);
    // Returns with STATUS, if given, still at 0 and no variable read.
    if (!unit) return;
    if (code == kFormatFortran) reader->SetSpecification(formatText.c_str());
    if (OptionWritten(kInputReadSheet)) reader->SetSheetName(OptionText(kInputReadSheet).c_str());
    const auto position = [](int index) { return OptionWritten(index) ? OptionInteger(index) : 0; };
    // The options count from 1 and the reader from 0: TOP=2 and BOTTOM=10 give topRow 1 and
    // bottomRow 9. An omitted, zero or negative option leaves that side of the window open.
    reader->topRow = position(kInputReadTop) > 0 ? position(kInputReadTop) - 1 : 0;
    reader->leftColumn = position(kInputReadLeft) > 0 ? position(kInputReadLeft) - 1 : 0;
    reader->bottomRow = position(kInputReadBottom) > 0 ? position(kInputReadBottom) - 1 : kLastRowOrColumn;
    reader->rightColumn = position(kInputReadRight) > 0 ? position(kInputReadRight) - 1 : kLastRowOrColumn;
    reader->SetUnit(unit);
    // Binary data fills arrays in storage order and Matlab files are read by matrix name. Fortran
    // and the formats from kFormatXLS to kFormatWKS start each matrix row on a new line; the
    // remaining ones run on across lines. The range test depends on the order of the format codes.
    const int mode = code == kFormatBinary                                               ? GeneralInput::kBinary
                     : code == kFormatMatlab                                              ? GeneralInput::kNamedMatrices
                     : code == kFormatFortran || (code >= kFormatXLS && code <= kFormatWKS) ? GeneralInput::kLines
                                                                                         : GeneralInput::kFreeText;
    done = GeneralInput(*reader, mode, "READ").ReadAll(variables, quiet, varying);
  }
  // Set to 1 only after a complete read.
  if (quiet && done) StoreIntegerOption(kInputReadStatus, 1);
}
