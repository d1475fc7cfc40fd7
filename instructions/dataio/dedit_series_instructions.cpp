// The instructions on the series of the edited data file: INC and DRE add
// a workspace series, REN renames, DEL deletes, CAT lists, UPD replaces or
// appends values from the input. The file changes only at the next SAV.
#include <algorithm>
#include <cstring>

#include "core/calendar/calendar_conversion.h"
#include "core/io/unit_table.h"
#include "core/messages/errors.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "core/text/name16.h"
#include "dataio/dedit_file.h"
#include "instructions/fields/series_fields.h"
#include "instructions/dataio/dataio_instructions.h"
#include "instructions/dataio/dedit_workspace_series.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/field_values_text.h"
#include "instructions/fields/input_lines.h"
#include "instructions/fields/option_reading.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/field_values.h"
#include "language/expressions/type_conversion.h"
#include "language/interpreter/field_text.h"
#include "language/interpreter/integer_parameter.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/parameter_field.h"
#include "language/values/series_value.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"

namespace {

// Adds, renames, deletes, lists and updates series records of the data file open for editing. The
// handlers first obtain that file with RequireDedit, then look records up by name and work on them
// in memory. INC and DRE share one routine that differs only in whether an existing name is
// allowed, and RENAME uses the same comment handling as they do. RENAME and UPDATE mark both the
// record and the file as modified when they finish; CATALOG only marks records as selected and
// prints them.
constexpr std::int32_t kAbsent = -32766;

#define DRE_OPTIONS(X) \
  X(kDeditSeriesComments, "COM", typeid_::kElementArrayString, 0) \
  X(kDeditSeriesClass, "CLA", typeid_::kLabelWord, 0)
ZOLT_OPTION_ENUM(DeditSeriesIncludeOption, DRE_OPTIONS);
#define CATALOG_OPTIONS(X) \
  X(kDeditSeriesCatalogUnit, "UNI", typeid_::kLabelWord, 0) \
  X(kDeditSeriesFull, "FUL", kSwitchOption, 0) \
  X(kDeditSeriesCatalogLike, "LIK", typeid_::kString, 0)
ZOLT_OPTION_ENUM(DeditSeriesCatalogOption, CATALOG_OPTIONS);

// The workspace series a parameter names; null when left out.
SERIES* SeriesOfParameter(int k) {
  // Null covers a field left out as well as one that does not evaluate to a series; in both cases
  // the caller falls back on the name in parameter 1.
  if (!FieldGiven(k)) return nullptr;
  const ParameterRecord& record = Parameter(k);
  const int type = EvaluateFieldText(record.type, record.value.pointer);
  if (type <= 0 || TypeKind(type) != typekind::kSeries) return nullptr;
  return static_cast<SERIES*>(EvaluationResult().value.object);
}

// The global REAL series of that name; null when there is none.
SERIES* WorkspaceSeriesNamed(const std::string& name) {
  char text[kNameLength + 1] = {};
  // The buffer is zero-filled and one longer than kNameLength, so the copy stays terminated even
  // when a longer name is cut.
  std::strncpy(text, name.c_str(), kNameLength);
  SymbolEntry entry{};
  if (!ValidateName(text) || !LookupSymbol(text, &entry, symbolscope::kNormal)) return nullptr;
  if (!IsVariableCode(entry.code) || entry.typeId != typeid_::kSeriesReal) return nullptr;
  return static_cast<SERIES*>(entry.object);
}

// Replaces the record's comments: the strings given, else `lines` lines
// of the instruction input.
void ReplaceComments(DeditSeries& record, const std::vector<std::string>* given, int lines) {
  // The old comments go first, so a count of 0 or an empty list leaves the record with none.
  std::memset(record.comments, 0, sizeof record.comments);
  record.commentCount = 0;
  if (given) {
    for (const std::string& text : *given) {
      // A record holds two comments of up to 80 characters; further strings are ignored and longer
      // ones are cut.
      if (record.commentCount == 2) break;
      std::snprintf(record.comments[record.commentCount++], 81, "%s", text.c_str());
    }
    return;
  }
  if (lines > 2) ReportWarning(1832, static_cast<long>(lines));
  // Lines beyond the second are still read, though not kept, so that they do not remain in the
  // input to be taken for instructions. With a count of 3, three lines are consumed, two are
  // stored and the warning is given.
  for (int i = 0; i < lines; ++i) {
    std::string line;
    if (!ReadNextInputLine(line, 79)) break;
    if (i < 2) std::snprintf(record.comments[record.commentCount++], 81, "%s", line.c_str());
  }
}

// The comment lines of COM, or those read from the input.
void SetRecordComments(DeditSeries& record, int countParameter) {
  // COM takes precedence: when it is given, the count parameter is not looked at and no input line
  // is consumed.
  const bool given = Interpreter().optionValues[kDeditSeriesComments].given != 0;
  if (given) {
    const std::vector<std::string> strings = OptionStrings(kDeditSeriesComments);
    ReplaceComments(record, &strings, 0);
  } else {
    ReplaceComments(record, nullptr, IntegerParameter(countParameter, 0));
  }
}

void CheckNewName(Dedit& dedit, const std::string& name, const DeditSeries* except) {
  // The record being renamed is passed as except, so keeping its own name is not reported as a
  // duplicate.
  const DeditSeries* other = dedit.FindSeries(name);
  if (other && other != except) RaiseError(1831, DeditName(name));
  char text[64];
  std::snprintf(text, sizeof text, "%s", DeditName(name).c_str());
  if (name.empty()) RaiseError(113, "An empty name");
  // The length is tested on the full name, because text is a copy that may have been cut to fit
  // its buffer.
  if (name.size() > kNameLength || !CheckIdentifierText(text)) RaiseError(113, name);
}

}  // namespace

// Parameter 1 is the name on the file and parameter 2 the workspace series. Without a series the
// name is looked up in the workspace, and without a name the series' own display name is used.
void ExecuteSeriesToDeditFile(bool replace) {
  Dedit& dedit = RequireDedit();
  const std::string name = ParameterText(1);
  SERIES* series = SeriesOfParameter(2);
  if (!series) {
    series = WorkspaceSeriesNamed(name);
    if (!series) RaiseError(1841, name);
  }
  const std::string onFile = DeditName(name.empty() ? std::string(series->DisplayName()) : name);
  // This refusal is what separates INC from DRE. It comes before anything is stored or any comment
  // line is read.
  if (!replace && dedit.FindSeries(onFile)) RaiseError(1831, onFile);
  DeditSeries* record =
      StoreWorkspaceSeries(dedit, onFile, series, IntegerParameter(3, kAbsent), IntegerParameter(4, kAbsent));
  // Comments are handled only when a record was stored; with a null result, the comment lines are
  // not read from the input.
  if (record) SetRecordComments(*record, 5);
}

// The entry range fills parameters 3 and 4, which puts the number of comment lines at parameter 5,
// as it is in DREPLACE.
constexpr InstructionDeclaration kIncDeclaration{
    kCodeInclude,
    "INCLUDE",
    {typeid_::kLabelWord, typeid_::kSeriesRealByAddress, typeid_::kEntryRange, typeid_::kInteger},
    ZOLT_OPTION_ROWS(DRE_OPTIONS),
    {},
    {},
    {"CLA"}};

void ExecuteINC() { ExecuteSeriesToDeditFile(false); }
constexpr InstructionDeclaration kDreDeclaration{
    kCodeDreplace,
    "DREPLACE",
    {typeid_::kLabelWord, typeid_::kSeriesRealByAddress, typeid_::kEntryRange, typeid_::kInteger},
    ZOLT_OPTION_ROWS(DRE_OPTIONS),
    {},
    {},
    {"CLA"}};

void ExecuteDRE() { ExecuteSeriesToDeditFile(true); }

constexpr InstructionDeclaration kRenameDeclaration{kCodeRename,
                                                    "RENAME",
                                                    {typeid_::kLabelWord, typeid_::kLabelWord, typeid_::kInteger},
                                                    ZOLT_OPTION_ROWS(DRE_OPTIONS),
                                                    {},
                                                    {},
                                                    {"CLA"}};

void ExecuteRENAME() {
  Dedit& dedit = RequireDedit();
  const std::string oldName = ParameterText(1);
  DeditSeries* record = dedit.FindSeries(oldName);
  if (!record) RaiseError(1830, DeditName(oldName));
  // Leaving out the new name keeps the present one, which lets RENAME change the comments alone.
  const std::string newName = FieldGiven(2) ? ParameterText(2) : record->name;
  // The name is checked before the comments are replaced, so a rejected name leaves the record
  // unchanged and the comment lines unread.
  CheckNewName(dedit, newName, record);
  SetRecordComments(*record, 3);
  dedit.RenameSeries(*record, newName);
  record->modified = true;
  dedit.modified = true;
}

constexpr InstructionDeclaration kDeleteDeclaration{
    kCodeDelete, "DELETE", {typeid_::kListOf, typeid_::kLabelWord}, {}, {}};

void ExecuteDELETE() {
  Dedit& dedit = RequireDedit();
  // Names are handled one at a time, so those ahead of an unknown name have already been deleted
  // when the error is raised.
  for (const std::string& name : WordParameters(1)) {
    DeditSeries* record = dedit.FindSeries(name);
    if (!record) RaiseError(1830, DeditName(name));
    dedit.DeleteSeries(*record);
  }
}

constexpr InstructionDeclaration kCatalogDeclaration{
    kCodeCatalog, "CATALOG", {typeid_::kListOf, typeid_::kLabelWord}, ZOLT_OPTION_ROWS(CATALOG_OPTIONS), {}};

void ExecuteCATALOG() {
  Dedit& dedit = RequireDedit();
  const OptionValue* options = Interpreter().optionValues;
  const std::string unitName = options[kDeditSeriesCatalogUnit].given ? OptionWord(kDeditSeriesCatalogUnit) : "OUTPUT";
  UNIT* unit = UnitTable::OpenUnit(unitName.c_str(), unitmode::kWrite, 0);
  if (!unit) return;
  const std::vector<std::string> names = WordParameters(1);
  const std::string like = options[kDeditSeriesCatalogLike].given ? OptionString(kDeditSeriesCatalogLike) : "";
  dedit.SelectSeries(names, like);
  // Naming series in the statement asks for the full listing even without FULL; a LIKE pattern
  // alone does not.
  const bool full = !names.empty() || (options[kDeditSeriesFull].given && OptionSwitch(kDeditSeriesFull));
  int column = 0;
  for (DeditSeries& record : dedit.Records()) {
    if (!record.selected) continue;
    if (!full) {
      PrintToUnit(unit, "%-16.16s  ", record.name);
      // The short listing puts four names on a line, each in 18 columns. The newline after the
      // loop ends a last line with fewer names.
      if (++column % 4 == 0) PrintToUnit(unit, "\n");
      continue;
    }
    const std::string firstDate = record.dates.EntryToText(1, true);
    // An empty record has a count of 0; taking at least 1 keeps the request on a real entry, so
    // both dates are then the same.
    const std::string lastDate = record.dates.EntryToText(std::max(record.count, 1), true);
    PrintToUnit(unit, "%-16.16s  ", record.name);
    PrintToUnit(unit, "%-16.16s", firstDate);
    PrintToUnit(unit, " - %-16.16s", lastDate);
    PrintToUnit(unit, "  %s\n", record.dates.FrequencyText(false));
    for (int k = 0; k < record.commentCount; ++k) PrintToUnit(unit, "%s\n", record.comments[k]);
    PrintToUnit(unit, "\n");
  }
  PrintToUnit(unit, "\n");
}

constexpr InstructionDeclaration kUpdateDeclaration{
    kCodeUpdate,
    "UPDATE",
    {typeid_::kLabelWord, typeid_::kCalendarInteger, typeid_::kCalendarInteger, typeid_::kCalendarInteger,
     typeid_::kCalendarInteger, typeid_::kCalendarInteger, typeid_::kCalendarInteger},
    {},
    {}};

void ExecuteUPDATE() {
  Dedit& dedit = RequireDedit();
  const std::string name = ParameterText(1);
  DeditSeries* record = dedit.FindSeries(name);
  if (!record) RaiseError(1830, DeditName(name));
  const CalendarScheme& dates = record->dates;
  // Counts the date fields written without a gap from parameter 2 on, at most six; a field after a
  // gap is not counted.
  int given = 0;
  while (given < 6 && FieldGiven(2 + given)) ++given;
  const auto p = [](int k) { return IntegerParameter(k, kAbsent); };
  // Without dates the values are appended: a series of 40 entries starts at 41.
  std::int32_t start = record->count + 1;
  std::int32_t end = kAbsent;
  const bool undated = dates.IsUndated();
  if (given >= 1 && dates.panelKind == kPanelNone) {
    if (undated) {
      start = p(2);
      if (given >= 2) end = p(3);
    } else if (dates.scheme == kSchemePeriodsPerYear) {
      // Dates come in groups of two here and of three in the next branch, and the end is set only
      // by a complete second group. For a quarterly series beginning in 1990:1, the fields 1991 2
      // give entry 6.
      if (given < 2) RaiseError(1846, "a year and a period");
      start = dates.EntryOfYearPeriod(p(2), p(3));
      if (given >= 4) end = dates.EntryOfYearPeriod(p(4), p(5));
    } else {
      if (given < 3) RaiseError(1846, "a year, a month and a day");
      start = dates.EntryOfYMD(p(2), p(3), p(4));
      if (given >= 6) end = dates.EntryOfYMD(p(5), p(6), p(7));
    }
  }
  // The values: up to the end of the next line, or over lines until the
  // range is full.
  std::vector<double> fresh;
  std::string line;
  if (end == kAbsent) {
    if (ReadNextInputLine(line, 4096)) fresh = FreeFormatNumbers(line);
    // The end follows from the numbers found: three values from entry 41 end at 43.
    end = start + static_cast<std::int32_t>(fresh.size()) - 1;
  } else {
    // Computed in 64 bits so that far-apart entries cannot overflow. An end before the start gives
    // zero or less, so no line is read and the record stays as it is.
    const std::int64_t wanted = std::int64_t{end} - start + 1;
    while (static_cast<std::int64_t>(fresh.size()) < wanted && ReadNextInputLine(line, 4096)) {
      for (double v : FreeFormatNumbers(line)) {
        if (static_cast<std::int64_t>(fresh.size()) < wanted) fresh.push_back(v);
      }
    }
    // If the input stops early, the end shrinks to the values actually read, so the rest of the
    // range is not touched.
    end = start + static_cast<std::int32_t>(fresh.size()) - 1;
  }
  if (fresh.empty()) return;
  // The new span covers both old and new entries. With 10 old entries and two values from entry
  // -1, it runs from -1 to 10: 12 slots, the new values at offset 0 and the old ones at offset 2.
  const std::int32_t first = std::min<std::int32_t>(start, 1);
  const std::int32_t last = std::max(end, record->count);
  // Slots that neither copy fills stay missing: values starting at 13 after 10 old entries leave
  // 11 and 12 as NA.
  std::vector<double> values(static_cast<std::size_t>(std::int64_t{last} - first + 1), NAValue);
  const std::vector<double> old = dedit.LoadValues(*record);
  std::copy(old.begin(), old.end(), values.begin() + (1 - first));
  // The new values are copied after the old ones so that they win where the two overlap.
  std::copy(fresh.begin(), fresh.end(), values.begin() + (start - first));
  CalendarScheme moved;
  MakeCalendarStartingAt(first, dates, moved);
  if (dates.IsUndated()) {
    moved = dates;
    // Undated series are renumbered through the base instead: with first at 1 it is unchanged, and
    // with first at -1 it drops by 2.
    moved.base = dates.base + first - 1;
  }
  // dates refers to this same member, so the moved calendar had to be completed in its own object
  // before being assigned.
  record->dates = moved;
  record->values = std::move(values);
  // The count is taken from record->values because the local vector has just been moved from.
  record->count = static_cast<std::int32_t>(record->values.size());
  record->inMemory = true;
  record->modified = true;
  dedit.modified = true;
}
