// STORE and PRT: series into the edited data file (workspace series, or
// imported through a reader) and out of it through a writer.

#include <memory>
#include <optional>
#include <string>

#include "core/io/unit.h"
#include "core/messages/errors.h"
#include "dataio/base_copy.h"
#include "dataio/base_read.h"
#include "dataio/data_factories.h"
#include "dataio/dedit_file.h"
#include "dataio/format_registry.h"
#include "instructions/dataio/dataio_instructions.h"
#include "instructions/dataio/dedit_workspace_series.h"
#include "instructions/fields/data_units.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/field_values_text.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_lists.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/field_values.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/series_table.h"
#include "language/values/series_walk.h"
#include "language/values/workspace_calendar.h"

namespace {

#define STORE_OPTIONS(X) \
  X(kOptClass, "CLA", typeid_::kReal, 0) \
  X(kOptConvert, "CON", typeid_::kStringWord, 0) \
  X(kOptNumber, "NUM", typeid_::kInteger, 0) \
  X(kOptOrganization, "ORG", kChoiceOption, 2, "OBS VAR COL ROW MUL") \
  X(kOptAdd, "ADD", kSwitchOption, 1) \
  X(kOptMissing, "MIS", typeid_::kReal, 0) \
  X(kOptUnit, "UNI", typeid_::kLabelWord, 0) \
  X(kOptLike, "LIK", typeid_::kString, 0) \
  X(kOptSql, "SQL", typeid_::kString, 0) \
  X(kOptSheet, "SHE", typeid_::kString, 0) \
  X(kOptReference, "REF", kSwitchOption, 0) \
  X(kOptQuery, "QUE", typeid_::kLabelWord, 0) \
  X(kOptDateOrder, "DAT", typeid_::kString, 0) \
  X(kOptSkip, "SKI", typeid_::kInteger, 0) \
  X(kOptTop, "TOP", typeid_::kInteger, 0) \
  X(kOptLeft, "LEF", typeid_::kInteger, 0) \
  X(kOptBottom, "BOT", typeid_::kInteger, 0) \
  X(kOptRight, "RIG", typeid_::kInteger, 0) \
  X(kOptSeries, "SER", typeid_::kString, 0) \
  X(kOptRequest, "REQ", typeid_::kVectorString, 0)
ZOLT_OPTION_ENUM(StoreOption, STORE_OPTIONS);
#define PRTDATA_OPTIONS(X) \
  X(kOptPrintUnit, "UNI", typeid_::kLabelWord, 0) \
  X(kOptPrintFormat, "FOR", typeid_::kStringWord, 0) \
  X(kOptPrintOrganization, "ORG", kChoiceOption, 2, "OBS VAR COL ROW") \
  X(kOptAcross, "ACR", typeid_::kInteger, 4) \
  X(kOptVerbose, "VER", kSwitchOption, 0) \
  X(kOptPicture, "PIC", typeid_::kString, 0) \
  X(kOptPrintLike, "LIK", typeid_::kString, 0) \
  X(kOptPrintSeries, "SER", typeid_::kString, 0)
ZOLT_OPTION_ENUM(PrintOption, PRTDATA_OPTIONS);

// ORG choices VAR (2) and ROW (4) lay series out along rows.
constexpr int kChoiceVariables = 2;
constexpr int kChoiceRows = 4;

const OptionValue& Option(int index) { return Interpreter().optionValues[index]; }
bool Given(int index) { return Option(index).given != 0; }

int StoreFormat(const std::string& keyword) {
  int code = ParseFormatKeyword(keyword.c_str());
  if (code == kFormatCDF || code == kFormatTSD) code = kFormatPRN;
  switch (code) {
    case kFormatZOLT: case kFormatPortable: case kFormatFAME: case kFormatCitibase: case kFormatHaver:
    case kFormatFRED: case kFormatPRN: case kFormatDIF: case kFormatXLS: case kFormatXLSX: case kFormatWKS:
    case kFormatDBF: case kFormatWF1: case kFormatDTA: case kFormatODBC: case kFormatMatlab:
      return code;
    default:
      ReportUnknownFormat(keyword.c_str());
  }
}

int PrintFormat(const std::string& keyword) {
  const int code = ParseFormatKeyword(keyword.c_str());
  switch (code) {
    case kFormatZOLT: case kFormatPortable: case kFormatFAME: case kFormatCDF: case kFormatDIF: case kFormatXLS:
    case kFormatXLSX: case kFormatWKS: case kFormatDBF: case kFormatHTML: case kFormatTEX: case kFormatRTF:
    case kFormatFree: case kFormatBinary: case kFormatFortran:
      return code;
    default:
      ReportUnknownFormat(keyword.c_str());
  }
}

// Restores the import settings of the file however the import ends.
struct ImportSettings {
  explicit ImportSettings(Dedit& d) : dedit(d) {}
  ~ImportSettings() {
    dedit.reader = nullptr;
    dedit.missingCode = nullptr;
    dedit.existingOnly = false;
    dedit.requestedNames.clear();
    dedit.pattern = "*";
  }
  Dedit& dedit;
};

void StoreFromReader(Dedit& dedit) {
  const std::string keyword = OptionWord(kOptConvert);
  const int code = StoreFormat(keyword);
  UNIT* unit = nullptr;
  if (FormatNeedsOpenUnit(code) || !FormatIsNotFile(code)) {
    unit = BindDataUnit(code, Given(kOptUnit) ? OptionWord(kOptUnit) : "DATA");
    if (!unit) return;
  }
  std::unique_ptr<EBaseRead> reader(RequireDataReader(code, keyword.c_str()));
  // FAME's specification names its server, as DATA's does.
  if (code == kFormatFAME && Given(kOptSeries)) reader->SetSpecification(OptionText(kOptSeries).c_str());
  if (code == kFormatODBC) {
    const std::optional<std::string> query = ODBCQueryText("STORE(CONVERT=ODBC)", kOptSql, kOptQuery);
    if (!query) return;
    reader->SetSpecification(query->c_str());
  }
  ImportSettings restore(dedit);
  dedit.undatedDates = CalendarScheme();
  if (!Given(kOptAdd) || OptionSwitch(kOptAdd)) dedit.undatedDates = WorkspaceCalendar();
  double missing = 0;
  if (Given(kOptMissing)) {
    EvaluateFieldText(Option(kOptMissing).type, reinterpret_cast<const void*>(Option(kOptMissing).value));
    missing = EvaluationResult().value.real;
    dedit.missingCode = &missing;
  }
  dedit.existingOnly = Given(kOptReference) && OptionSwitch(kOptReference);
  dedit.pattern = Given(kOptLike) ? OptionString(kOptLike) : "*";
  if (Given(kOptRequest)) dedit.requestedNames = OptionStrings(kOptRequest);

  reader->conversionMode = kConvertWithDates;
  reader->compactMethod = 0;
  reader->topRow = Given(kOptTop) ? OptionInteger(kOptTop) - 1 : Given(kOptSkip) ? OptionInteger(kOptSkip) : 0;
  reader->leftColumn = Given(kOptLeft) ? OptionInteger(kOptLeft) - 1 : 0;
  reader->bottomRow = Given(kOptBottom) ? OptionInteger(kOptBottom) - 1 : kLastRowOrColumn;
  reader->rightColumn = Given(kOptRight) ? OptionInteger(kOptRight) - 1 : kLastRowOrColumn;
  const auto organization = Option(kOptOrganization).value;
  reader->organization = Given(kOptOrganization) && (organization == kChoiceVariables || organization == kChoiceRows)
                             ? kOrganizeRows
                             : kOrganizeColumns;
  if (Given(kOptDateOrder)) reader->SetDateOrderText(OptionString(kOptDateOrder).c_str());
  if (Given(kOptSheet)) reader->SetSheetName(OptionString(kOptSheet).c_str());
  reader->SetUnit(unit);
  reader->ReadSeries(dedit);
  if (unit && !unit->InUse()) unit->Close();
}

}  // namespace

constexpr InstructionDeclaration kStoreDeclaration{kCodeStore,
                                                   "STORE",
                                                   {typeid_::kListOf, typeid_::kElementArraySeriesReal},
                                                   ZOLT_OPTION_ROWS(STORE_OPTIONS),
                                                   {},
                                                   {},
                                                   {"CLA", "NUM"}};

void ExecuteSTORE() {
  Dedit& dedit = RequireDedit();
  if (Given(kOptConvert)) {
    StoreFromReader(dedit);
    return;
  }
  for (SERIES* s : ResolveSeriesList(1)) StoreWorkspaceSeries(dedit, "", s, kEntryNotGiven, kEntryNotGiven);
}

constexpr InstructionDeclaration kPrtdataDeclaration{kCodePrtser,
                                                     "PRTSER",
                                                     {typeid_::kListOf, typeid_::kLabelWord},
                                                     ZOLT_OPTION_ROWS(PRTDATA_OPTIONS),
                                                     {},
                                                     {},
                                                     {"ACR", "VER", "PIC", "SER"}};

void ExecutePRTDATA() {
  Dedit& dedit = RequireDedit();
  const std::string keyword = Given(kOptPrintFormat) ? OptionWord(kOptPrintFormat) : "PORTABLE";
  const int code = Given(kOptPrintFormat) ? PrintFormat(keyword) : kFormatPortable;
  const std::string unitName =
      Given(kOptPrintUnit) ? OptionWord(kOptPrintUnit) : code == kFormatPortable ? "OUTPUT" : "COPY";
  std::unique_ptr<EBaseCopy> writer(RequireDataWriter(code, keyword.c_str()));
  const int mode = FormatIsBinary(code) ? unitmode::kWrite | unitmode::kCreate | unitmode::kBinary : unitmode::kWrite;
  UNIT* unit = OpenDataUnit(unitName, mode, code);
  if (!unit) return;
  dedit.SelectSeries(WordParameters(1), Given(kOptPrintLike) ? OptionString(kOptPrintLike) : "");
  const auto organization = Option(kOptPrintOrganization).value;
  dedit.printOptions = CopyOptions();
  dedit.printOptions.withDates = 1;
  dedit.printOptions.organization = Given(kOptPrintOrganization) &&
                                            (organization == kChoiceVariables || organization == kChoiceRows)
                                        ? kCopyRows
                                        : kCopyColumns;
  writer->unit = unit;
  writer->Copy(dedit);
}
