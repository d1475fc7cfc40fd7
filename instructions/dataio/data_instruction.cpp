// DATA: reads series from a data file, a database or an online source
// into the workspace, through the reader of the format and the workspace
// target.

#include <array>
#include <cstring>
#include <memory>
#include <optional>

#include "core/io/unit.h"
#include "core/messages/errors.h"
#include "core/messages/range_errors.h"
#include "core/text/string_helpers.h"
#include "dataio/base_read.h"
#include "dataio/data_factories.h"
#include "dataio/format_registry.h"
#include "instructions/fields/series_fields.h"
#include "instructions/dataio/dataio_instructions.h"
#include "instructions/dataio/user_series_target.h"
#include "instructions/fields/data_units.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_lists.h"
#include "language/interpreter/field_text.h"
#include "language/interpreter/integer_parameter.h"
#include "language/interpreter/smpl_state.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/matrix_value.h"
#include "language/values/series_value.h"
#include "language/values/workspace_calendar.h"

namespace {

// Turns one DATA statement into a reader and a workspace target, then lets the reader fill the
// target. ExecuteDATA settles the format first, binds a unit where the format reads a file, and
// creates the reader with its format, series or query text. The target then receives the requested
// series, name pattern, range and own dates, and the reader its layout and conversion settings,
// before ReadSeries runs. The helpers take their input from the current option and parameter
// arrays, and SetRange also reads the SMPL state and can settle the default length.
#define DATA_OPTIONS(X) \
  X(kDataOrganization, "ORG", kChoiceOption, 2, "OBS VAR COL ROW MUL") \
  X(kDataUnit, "UNI", typeid_::kLabelWord, 0) \
  X(kDataFormat, "FOR", typeid_::kStringWord, 0) \
  X(kDataCompact, "COM", kChoiceOption, 1, "AVE GEO SUM MAX MIN FIR LAS") \
  X(kDataSelect, "SEL", typeid_::kInteger, 0) \
  X(kDataLabels, "LAB", kSwitchOption, 1) \
  X(kDataMissing, "MIS", typeid_::kReal, 0) \
  X(kDataVerbose, "VER", kSwitchOption, 0) \
  X(kDataBlanks, "BLA", kChoiceOption, 1, "ZER MIS") \
  X(kDataCalendar, "CAL", typeid_::kVectorInteger, 0) \
  X(kDataSql, "SQL", typeid_::kString, 0) \
  X(kDataSheet, "SHE", typeid_::kString, 0) \
  X(kDataQuery, "QUE", typeid_::kLabelWord, 0) \
  X(kDataDateForm, "DAT", typeid_::kString, 0) \
  X(kDataSkip, "SKI", typeid_::kInteger, 0) \
  X(kDataTop, "TOP", typeid_::kInteger, 0) \
  X(kDataLeft, "LEF", typeid_::kInteger, 0) \
  X(kDataBottom, "BOT", typeid_::kInteger, 0) \
  X(kDataRight, "RIG", typeid_::kInteger, 0) \
  X(kDataSeries, "SER", typeid_::kString, 0) \
  X(kDataLike, "LIK", typeid_::kString, 0) \
  X(kDataMap, "MAP", typeid_::kHashString, 0) \
  X(kDataReverse, "REV", kSwitchOption, 0) \
  X(kDataIndex, "IND", typeid_::kString, 0)
ZOLT_OPTION_ENUM(DataOption, DATA_OPTIONS);

// Choice numbers of ORG and BLA.
constexpr int kDataOrgObservations = 1, kDataOrgColumns = 3, kOrgMultipleRows = 5;
// Like the ORG numbers above, this is the 1-based place of a word in its choice list: MIS is
// second in "ZER MIS", as MUL is fifth in ORG. Reordering a list means changing these constants
// too.
constexpr int kBlanksMissing = 2;
// The entry range in the declaration takes parameters 1 and 2, so the series list starts here.
constexpr int kDataFirstListParameter = 3;

// An option left out and one written as 0 look the same to the callers, which treat 0 as not
// given.
std::int32_t IntegerOr0(int index) { return OptionWritten(index) ? OptionInteger(index) : 0; }

// CDF and TSD are read as PRN before this list is consulted.
constexpr std::array<int, 20> kReadable{
    kFormatZOLT, kFormatPortable, kFormatFAME, kFormatCRSP, kFormatCitibase, kFormatHaver,  kFormatFRED,
    kFormatPRN,  kFormatDIF,      kFormatXLS,  kFormatXLSX, kFormatWKS,      kFormatDBF,    kFormatWF1,
    kFormatDTA,  kFormatODBC,     kFormatFree, kFormatBinary, kFormatFortran, kFormatMatlab};

bool Readable(int code) {
  for (int c : kReadable)
    if (c == code) return true;
  return false;
}

// The range of parameters 1 and 2, completed from SMPL and the default
// length; an end still open is taken from the data.
void SetRange(UserSeriesTarget& target) {
  SmplState& smpl = Smpl();
  // The written start is kept apart from the completed one, so that the reversal check below looks
  // only at what the statement itself says.
  const std::int32_t writtenStart = IntegerParameter(1, kEntryNotGiven);
  std::int32_t start = writtenStart;
  if (start == kEntryNotGiven) {
    // With no start written or set by SMPL, entry 1 is used only if a default length exists;
    // otherwise the start stays kEntryNotGiven.
    if (smpl.start != kEntryNotGiven) start = smpl.start;
    else if (smpl.defaultLength != kEntryNotGiven) start = 1;
  }
  std::int32_t end = IntegerParameter(2, kEntryNotGiven);
  // Both ends written and reversed would read nothing without a word.
  if (writtenStart != kEntryNotGiven && end != kEntryNotGiven && end < writtenStart)
    RaiseReversedRange(writtenStart, end);
  // The default length may itself be kEntryNotGiven, in which case the end stays open and endOpen
  // becomes 1 below.
  if (end == kEntryNotGiven) end = smpl.end != kEntryNotGiven ? smpl.end : smpl.defaultLength;
  // When no default length exists yet, the first known end supplies it: a range of 1 to 100 passes
  // 100 on. This has to follow the completion of the end, and an open end fixes nothing.
  if (smpl.defaultLength == kEntryNotGiven && end != kEntryNotGiven) FixDefaultLength(end);
  target.range.first = start;
  target.range.last = end;
  // The mask is cleared first and set again only through the exclusion list, which needs both ends
  // known; with an open end no exclusions are applied here.
  target.range.mask = nullptr;
  if (smpl.exclusions && start != kEntryNotGiven && end != kEntryNotGiven) target.range.ApplyExclusionList(smpl.exclusions);
  target.endOpen = end == kEntryNotGiven ? 1 : 0;
}

// Builds the requested list from parameter 3 onward and adds one entry to names for each request,
// in the same order, so both lists share an index. Without a list the target keeps no requests and
// the function returns at once.
void SetRequests(UserSeriesTarget& target) {
  if (Interpreter().parameterCount < kDataFirstListParameter) return;
  target.requested = BuildRequestedSeriesList(kDataFirstListParameter);
  target.requestedCount = static_cast<int>(target.requested.size());
  for (const RequestedSeries& r : target.requested) {
    // A listed I, T or CONSTANT is series 0, which nothing may overwrite;
    // a column of that name is read under another with NAME<<"I".
    if (r.series->IsConstantSeries())
      RaiseError(507, "DATA", r.parameter >= 0 ? ParameterText(kDataFirstListParameter + r.parameter) : "CONSTANT");
    UserSeriesTarget::RequestedName name;
    // r.parameter counts from the first list parameter, so 2 means parameter 5; a negative value
    // means that the series has no parameter text to look at.
    const std::string attached = r.parameter >= 0 ? AttachedParameterText(kDataFirstListParameter + r.parameter) : "";
    if (!attached.empty()) {
      // Text attached to the parameter replaces the series' own name as the name to look for. It
      // is cut to 255 characters, put in upper case and flagged whole; the series' own name is not
      // flagged.
      name.text = UpperCaseCopy(attached.substr(0, 255).c_str());
      name.whole = 1;
    } else {
      char own[17] = {};
      r.series->GetName(own);
      name.text = UpperCaseCopy(own);
    }
    target.names.push_back(std::move(name));
  }
}

void SetOwnDates(UserSeriesTarget& target) {
  if (OptionWritten(kDataCalendar)) {
    MATRIX& v = RequireMatrix(OptionArray(kDataCalendar));
    std::int32_t rows = 0, cols = 0;
    const void* data = v.GetData(&rows, &cols);
    // The shape must be checked before the copy below, because memcpy takes sizeof saved bytes
    // whatever the size of the vector.
    if (rows != 9 || cols > 1) RaiseError(605, 9, 1, rows, cols);
    SavedCalendar saved{};
    std::memcpy(saved.data(), data, sizeof saved);
    if (!target.ownDates.LoadSaved(saved)) RaiseError(608, "DATA(CAL)");
    target.ownDatesFlag = 1;
  }
}

void SetReaderOptions(EBaseRead& reader, UNIT* unit) {
  reader.messages = OptionSwitch(kDataVerbose);
  reader.missingAnswer = OptionAt(kDataBlanks).value == kBlanksMissing ? 1 : 0;
  // The date order of an earlier DATA does not carry over.
  reader.SetDateOrderText(OptionWritten(kDataDateForm) ? OptionText(kDataDateForm).c_str() : "");
  const std::int32_t top = IntegerOr0(kDataTop), skip = IntegerOr0(kDataSkip);
  // TOP is a 1-based row and SKIP a count of rows, while topRow counts from 0: TOP=5 and SKIP=4
  // both give 4. TOP wins when both are positive.
  reader.topRow = top > 0 ? top - 1 : skip > 0 ? skip : 0;
  const std::int32_t left = IntegerOr0(kDataLeft), bottom = IntegerOr0(kDataBottom), right = IntegerOr0(kDataRight);
  reader.leftColumn = left > 0 ? left - 1 : 0;
  // The lower and right limits also count from 0, so BOTTOM=20 becomes 19; without a positive
  // value the limit is kLastRowOrColumn.
  reader.bottomRow = bottom > 0 ? bottom - 1 : kLastRowOrColumn;
  reader.rightColumn = right > 0 ? right - 1 : kLastRowOrColumn;
  reader.targetDates = WorkspaceCalendar();
  const std::int32_t select = IntegerOr0(kDataSelect);
  // Data a person may not know were cut, compacted or expanded are
  // reported once (a conversion VERBOSE's mode line names already is not).
  reader.warnBeforeCalendar = true;
  reader.warnUnreadDates = true;
  // Choosing SELECT or COMPACT shows that the user expects a conversion, so either one silences
  // this warning, as VERBOSE does.
  reader.warnCompaction = select == 0 && !OptionWritten(kDataCompact) && !OptionSwitch(kDataVerbose);
  reader.warnExpansion = !OptionSwitch(kDataVerbose);
  // SELECT takes precedence over COMPACT, whose choice is not read in this case.
  if (select != 0) {
    reader.conversionMode = reader.compactMethod = kConvertSelect;
    reader.selectEntry = select;
  } else {
    // The choice number is used directly as the conversion code, so the order of the words in COM
    // has to agree with the reader's codes.
    reader.conversionMode = reader.compactMethod = static_cast<int>(OptionAt(kDataCompact).value);
  }
  const int choice = static_cast<int>(OptionAt(kDataOrganization).value);
  // OBS and COL both mean series in columns, MUL means series spread over lines, and the remaining
  // choices, VAR and ROW, mean rows.
  int organization = choice == kDataOrgObservations || choice == kDataOrgColumns ? kOrganizeColumns
                     : choice == kOrgMultipleRows                        ? kOrganizeSeriesOnLines
                                                                         : kOrganizeRows;
  // A reader that cannot work by rows gets columns whatever ORG says, MUL included.
  if (!reader.CanOrganizeByRows()) organization = kOrganizeColumns;
  reader.organization = organization;
  reader.SetUnit(unit);
  if (OptionWritten(kDataSheet)) reader.SetSheetName(OptionText(kDataSheet).c_str());
  else reader.ClearSheetName();
}

}  // namespace

constexpr InstructionDeclaration kDataDeclaration{kCodeData,
                                                  "DATA",
                                                  {typeid_::kEntryRange, typeid_::kListWithModifiers,
                                                   typeid_::kElementArraySeriesRealByAddress, typeid_::kStringWord},
                                                  ZOLT_OPTION_ROWS(DATA_OPTIONS),
                                                  {},
                                                  {},
                                                  {"MAP", "REV", "IND"}};

// The early returns all come before SetRange, so a statement that ends for want of a unit or a
// query leaves the default length as it was.
void ExecuteDATA() {
  const std::string formatText = OptionWritten(kDataFormat) ? OptionWord(kDataFormat) : "FREE";
  int code = OptionWritten(kDataFormat) ? ParseFormatKeyword(formatText.c_str()) : kFormatFree;
  // Comma- and tab-separated files are read by the delimited-text reader,
  // which is told which of them it reads (it splits such files at their
  // separator alone).
  const int readerCode = code;
  if (code == kFormatCDF || code == kFormatTSD) code = kFormatPRN;
  if (!Readable(code)) ReportUnknownFormat(formatText.c_str());

  UNIT* unit = nullptr;
  if (!FormatIsNotFile(code)) {
    unit = BindDataUnit(code, OptionWritten(kDataUnit) ? OptionWord(kDataUnit) : "DATA");
    if (!unit) return;
  }

  // The reader is chosen by readerCode, not by code, which has already become PRN for CDF and TSD.
  // The unique_ptr owns it, so the returns below free it too.
  std::unique_ptr<EBaseRead> reader(RequireDataReader(readerCode, formatText.c_str()));
  // For a Fortran format the text of FORMAT is itself the specification, so it goes to the reader
  // unchanged.
  if (code == kFormatFortran) reader->SetSpecification(formatText.c_str());
  else if (code == kFormatFAME && OptionWritten(kDataSeries)) reader->SetSpecification(OptionText(kDataSeries).c_str());
  else if (code == kFormatODBC) {
    const std::optional<std::string> query = ODBCQueryText("DATA(FORMAT=ODBC)", kDataSql, kDataQuery);
    if (!query) return;
    reader->SetSpecification(query->c_str());
  }

  double missingCode = 0;
  if (OptionWritten(kDataMissing)) missingCode = OptionReal(kDataMissing);
  // The target gets a pointer to the local missingCode, which therefore has to outlive the read. A
  // null pointer marks MISSING as not written, so that 0 remains usable as a missing code.
  UserSeriesTarget target(OptionWritten(kDataMissing) ? &missingCode : nullptr);
  SetRequests(target);
  if (OptionWritten(kDataLike)) std::snprintf(target.pattern, sizeof target.pattern, "%s", OptionText(kDataLike).c_str());
  SetRange(target);
  SetOwnDates(target);
  SetReaderOptions(*reader, unit);
  target.labels = OptionSwitch(kDataLabels);
  reader->ReadSeries(target);
}
