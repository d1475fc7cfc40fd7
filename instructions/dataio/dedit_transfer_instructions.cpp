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
#include "instructions/fields/series_fields.h"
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

// The list expands twice, into the option enum and into the rows of kStoreDeclaration, so
// enumerators and rows keep one order. The words of a choice option count from 1: in "OBS VAR COL
// ROW MUL" VAR is 2 and ROW is 4, which kChoiceVariables and kChoiceRows must match.
#define STORE_OPTIONS(X) \
  X(kDeditTransferClass, "CLA", typeid_::kReal, 0) \
  X(kDeditTransferConvert, "CON", typeid_::kStringWord, 0) \
  X(kDeditTransferNumber, "NUM", typeid_::kInteger, 0) \
  X(kDeditTransferOrganization, "ORG", kChoiceOption, 2, "OBS VAR COL ROW MUL") \
  X(kDeditTransferAdd, "ADD", kSwitchOption, 1) \
  X(kDeditTransferMissing, "MIS", typeid_::kReal, 0) \
  X(kDeditTransferUnit, "UNI", typeid_::kLabelWord, 0) \
  X(kDeditTransferLike, "LIK", typeid_::kString, 0) \
  X(kDeditTransferSql, "SQL", typeid_::kString, 0) \
  X(kDeditTransferSheet, "SHE", typeid_::kString, 0) \
  X(kDeditTransferReference, "REF", kSwitchOption, 0) \
  X(kDeditTransferQuery, "QUE", typeid_::kLabelWord, 0) \
  X(kDeditTransferDateOrder, "DAT", typeid_::kString, 0) \
  X(kDeditTransferSkip, "SKI", typeid_::kInteger, 0) \
  X(kDeditTransferTop, "TOP", typeid_::kInteger, 0) \
  X(kDeditTransferLeft, "LEF", typeid_::kInteger, 0) \
  X(kDeditTransferBottom, "BOT", typeid_::kInteger, 0) \
  X(kDeditTransferRight, "RIG", typeid_::kInteger, 0) \
  X(kDeditTransferSeries, "SER", typeid_::kString, 0) \
  X(kDeditTransferRequest, "REQ", typeid_::kVectorString, 0)
ZOLT_OPTION_ENUM(DeditTransferStoreOption, STORE_OPTIONS);
// ORG keeps the word order of STORE's list, without MUL, because both instructions compare the
// choice with the same two constants.
#define PRTDATA_OPTIONS(X) \
  X(kDeditTransferPrintUnit, "UNI", typeid_::kLabelWord, 0) \
  X(kDeditTransferPrintFormat, "FOR", typeid_::kStringWord, 0) \
  X(kDeditTransferPrintOrganization, "ORG", kChoiceOption, 2, "OBS VAR COL ROW") \
  X(kDeditTransferAcross, "ACR", typeid_::kInteger, 4) \
  X(kDeditTransferVerbose, "VER", kSwitchOption, 0) \
  X(kDeditTransferPicture, "PIC", typeid_::kString, 0) \
  X(kDeditTransferPrintLike, "LIK", typeid_::kString, 0) \
  X(kDeditTransferPrintSeries, "SER", typeid_::kString, 0)
ZOLT_OPTION_ENUM(DeditTransferPrintOption, PRTDATA_OPTIONS);

// ORG choices VAR (2) and ROW (4) lay series out along rows.
constexpr int kChoiceVariables = 2;
constexpr int kChoiceRows = 4;

// Turns the CONVERT keyword into the code of a reader. CDF and TSD become PRN, so one reader
// serves all three. No value follows ReportUnknownFormat, so the function depends on that call not
// coming back.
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

// The writers have a list of their own: CDF stays CDF here, and HTML, TEX and RTF can be written
// although StoreFormat does not accept them.
int PrintFormat(const std::string& keyword) {
  const int code = ParseFormatKeyword(keyword.c_str());
  switch (code) {
    case kFormatZOLT: case kFormatPortable: case kFormatFAME: case kFormatPRN: case kFormatCDF: case kFormatDIF: case kFormatXLS:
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
  // missingCode points at a local variable of StoreFromReader and must not outlive it. The name
  // filters go back to taking every series, so one import's LIKE or REQUEST does not narrow the
  // next. undatedDates is not reset here, since each import assigns it again.
  ~ImportSettings() {
    dedit.reader = nullptr;
    dedit.missingCode = nullptr;
    dedit.existingOnly = false;
    dedit.requestedNames.clear();
    dedit.pattern = "*";
  }
  Dedit& dedit;
};

// Chooses the format, binds its unit, creates the reader, moves the options into the reader and
// the Dedit, then lets ReadSeries do the import. The early returns, for a missing unit or query,
// come before any setting of the Dedit is changed.
void StoreFromReader(Dedit& dedit) {
  const std::string keyword = OptionWord(kDeditTransferConvert);
  const int code = StoreFormat(keyword);
  UNIT* unit = nullptr;
  // A unit is bound when the format needs an open one or is a file. For other formats unit stays
  // null, and SetUnit receives that null.
  if (FormatNeedsOpenUnit(code) || !FormatIsNotFile(code)) {
    unit = BindDataUnit(code, OptionWritten(kDeditTransferUnit) ? OptionWord(kDeditTransferUnit) : "DATA");
    if (!unit) return;
  }
  std::unique_ptr<EBaseRead> reader(RequireDataReader(code, keyword.c_str()));
  // FAME's specification names its server, as DATA's does.
  if (code == kFormatFAME && OptionWritten(kDeditTransferSeries)) reader->SetSpecification(OptionText(kDeditTransferSeries).c_str());
  if (code == kFormatODBC) {
    const std::optional<std::string> query = ODBCQueryText("STORE(CONVERT=ODBC)", kDeditTransferSql, kDeditTransferQuery);
    if (!query) return;
    reader->SetSpecification(query->c_str());
  }
  // Declared after reader, so it is destroyed first: dedit.reader is cleared before the reader
  // itself is deleted. Every change to the import settings belongs below this line.
  ImportSettings restore(dedit);
  dedit.undatedDates = CalendarScheme();
  // ADD counts as on unless it is written and switched off. Only then does undatedDates stay the
  // default CalendarScheme instead of the workspace calendar.
  if (!OptionWritten(kDeditTransferAdd) || OptionSwitch(kDeditTransferAdd)) dedit.undatedDates = WorkspaceCalendar();
  double missing = 0;
  // MISSING is an expression, so it is evaluated now and its real result copied out of the shared
  // evaluation result. The Dedit receives the address of the local, which therefore has to live
  // until ReadSeries is done.
  if (OptionWritten(kDeditTransferMissing)) {
    EvaluateFieldText(OptionAt(kDeditTransferMissing).type, reinterpret_cast<const void*>(OptionAt(kDeditTransferMissing).value));
    missing = EvaluationResult().value.real;
    dedit.missingCode = &missing;
  }
  dedit.existingOnly = OptionWritten(kDeditTransferReference) && OptionSwitch(kDeditTransferReference);
  dedit.pattern = OptionWritten(kDeditTransferLike) ? OptionString(kDeditTransferLike) : "*";
  if (OptionWritten(kDeditTransferRequest)) dedit.requestedNames = OptionStrings(kDeditTransferRequest);

  reader->conversionMode = kConvertWithDates;
  reader->compactMethod = 0;
  // The options count rows and columns from 1, the reader from 0. TOP=3 gives topRow 2, and so
  // does SKIP=2, which is already a number of rows to pass over. TOP wins when both are written.
  reader->topRow = OptionWritten(kDeditTransferTop) ? OptionInteger(kDeditTransferTop) - 1 : OptionWritten(kDeditTransferSkip) ? OptionInteger(kDeditTransferSkip) : 0;
  reader->leftColumn = OptionWritten(kDeditTransferLeft) ? OptionInteger(kDeditTransferLeft) - 1 : 0;
  // BOTTOM=10 gives bottomRow 9. Without BOTTOM or RIGHT the limit is kLastRowOrColumn.
  reader->bottomRow = OptionWritten(kDeditTransferBottom) ? OptionInteger(kDeditTransferBottom) - 1 : kLastRowOrColumn;
  reader->rightColumn = OptionWritten(kDeditTransferRight) ? OptionInteger(kDeditTransferRight) - 1 : kLastRowOrColumn;
  const auto organization = OptionAt(kDeditTransferOrganization).value;
  // The value alone is not enough: ORG's row in the option list carries 2, the same number as VAR.
  // Testing OptionWritten as well makes an absent ORG mean columns.
  reader->organization = OptionWritten(kDeditTransferOrganization) && (organization == kChoiceVariables || organization == kChoiceRows)
                             ? kOrganizeRows
                             : kOrganizeColumns;
  if (OptionWritten(kDeditTransferDateOrder)) reader->SetDateOrderText(OptionString(kDeditTransferDateOrder).c_str());
  if (OptionWritten(kDeditTransferSheet)) reader->SetSheetName(OptionString(kDeditTransferSheet).c_str());
  reader->SetUnit(unit);
  // ReadSeries comes after all the settings above, because it works from the reader's window and
  // from the filters held in the Dedit.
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

// With CONVERT the series come from the reader and the list in parameter 1 is not consulted.
// Otherwise each listed series is stored under its own display name, which the empty name stands
// for, and over its default range. One whose range is empty is passed over, as the null result is
// not examined.
void ExecuteSTORE() {
  Dedit& dedit = RequireDedit();
  if (OptionWritten(kDeditTransferConvert)) {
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

// Settles format and unit, selects the series in the Dedit, fills its print options and hands it
// to the writer. If no unit can be opened it returns with the selection and print options
// untouched.
void ExecutePRTDATA() {
  Dedit& dedit = RequireDedit();
  const std::string keyword = OptionWritten(kDeditTransferPrintFormat) ? OptionWord(kDeditTransferPrintFormat) : "PORTABLE";
  const int code = OptionWritten(kDeditTransferPrintFormat) ? PrintFormat(keyword) : kFormatPortable;
  // The default unit depends on the format: PORTABLE goes to OUTPUT, whether written or assumed,
  // and any other format goes to COPY.
  const std::string unitName =
      OptionWritten(kDeditTransferPrintUnit) ? OptionWord(kDeditTransferPrintUnit) : code == kFormatPortable ? "OUTPUT" : "COPY";
  // The writer is obtained before the unit is opened, so a failure here leaves the output unit
  // alone.
  std::unique_ptr<EBaseCopy> writer(RequireDataWriter(code, keyword.c_str()));
  UNIT* unit = OpenDataUnitToCopy(unitName, code);
  if (!unit) return;
  dedit.SelectSeries(WordParameters(1), OptionWritten(kDeditTransferPrintLike) ? OptionString(kDeditTransferPrintLike) : "");
  // Series along rows unless ORG asks for observations or columns.
  const auto organization = OptionAt(kDeditTransferPrintOrganization).value;
  // Starting from a fresh CopyOptions keeps settings of an earlier PRTDATA from carrying over.
  dedit.printOptions = CopyOptions();
  dedit.printOptions.withDates = 1;
  // An absent ORG means rows here, whereas in StoreFromReader it means columns.
  dedit.printOptions.organization =
      !OptionWritten(kDeditTransferPrintOrganization) || organization == kChoiceVariables || organization == kChoiceRows
          ? kCopyRows
          : kCopyColumns;
  writer->unit = unit;
  // The lambda holds writer and dedit by reference, so it has to run before this function returns.
  WriteInPlace(unit, [&] { writer->Copy(dedit); });
}
