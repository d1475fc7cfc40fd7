// COPY: writes workspace series to a file in one of the writable formats,
// through the writer of the format and the workspace series source.
#include <array>
#include <memory>

#include "core/io/unit.h"
#include "core/io/unit_table.h"
#include "core/messages/errors.h"
#include "core/text/format.h"
#include "dataio/base_copy.h"
#include "dataio/data_factories.h"
#include "dataio/format_registry.h"
#include "instructions/fields/series_fields.h"
#include "instructions/dataio/dataio_instructions.h"
#include "instructions/dataio/series_copy.h"
#include "instructions/fields/data_units.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_lists.h"
#include "language/interpreter/smpl_state.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/series_value.h"
#include "language/values/workspace_calendar.h"

namespace {

#define COPY_OPTIONS(X) \
  X(kOptOrganization, "ORG", kChoiceOption, 2, "OBS VAR COL ROW") \
  X(kOptUnit, "UNI", typeid_::kLabelWord, 0) \
  X(kOptFormat, "FOR", typeid_::kStringWord, 0) \
  X(kOptDates, "DAT", kSwitchOption, 0) \
  X(kOptAcross, "ACR", typeid_::kInteger, 4) \
  X(kOptHeader, "HEA", kSwitchOption, 0) \
  X(kOptVerbose, "VER", kSwitchOption, 0) \
  X(kOptPicture, "PIC", typeid_::kString, 0) \
  X(kOptSmpl, "SMP", typeid_::kFormulaReal, 0) \
  X(kOptSeries, "SER", typeid_::kString, 0)
ZOLT_OPTION_ENUM(CopyOption, COPY_OPTIONS);

constexpr int kOrgObservations = 1, kOrgColumns = 3;
constexpr int kFirstListParameter = 3;

constexpr std::array<int, 17> kWritable{
    kFormatZOLT, kFormatPortable, kFormatFAME, kFormatPRN,  kFormatCDF, kFormatTSD,  kFormatDIF,  kFormatXLS,  kFormatXLSX,
    kFormatWKS,  kFormatDBF,      kFormatHTML, kFormatTEX, kFormatRTF, kFormatFree, kFormatBinary, kFormatFortran};

bool Writable(int code) {
  for (int c : kWritable)
    if (c == code) return true;
  return false;
}

// Dated for the writers: a calendar with dates, or panel data.
bool CalendarIsDated(const CalendarScheme& c) { return !c.IsUndated() || c.panelKind != kPanelNone; }

// Ends given, then those of an explicit SMPL; with SMP the default sample
// and the mask over it. Ends still open come from each series.
void SetRange(SeriesCopy& source) {
  EntryRange& range = source.range;
  range = RangeFromParameters(1);
  const SmplState& smpl = Smpl();
  if (smpl.smplGiven) {
    if (range.first == kEntryNotGiven) range.first = smpl.start;
    if (range.last == kEntryNotGiven) range.last = smpl.end;
  }
  if (OptionWritten(kOptSmpl)) {
    if (range.first == kEntryNotGiven) range.first = 1;
    if (range.last == kEntryNotGiven) range.last = smpl.defaultLength;
    if (range.last == kEntryNotGiven) RaiseError(513);
    range.defaultsPending = 0;
    range.SetSmplMask(OptionAt(kOptSmpl));
  } else {
    range.mask = nullptr;
  }
}

// A native file keeps each series' start date in 16 bits: a start it cannot
// keep is refused (error 2000) before the unit opens the file for writing.
void CheckNativeStarts(const SeriesCopy& source) {
  for (SERIES* s : source.series) {
    EntrySpan defined{kEntryEmpty, kEntryEmpty};
    s->DefinedRange(defined);
    const int first = source.range.first != kEntryNotGiven ? source.range.first : defined.first;
    if (first == kEntryEmpty) continue;
    CalendarScheme moved = source.calendar;
    moved.MoveStart(first);
  }
}

}  // namespace

constexpr InstructionDeclaration kCopyDeclaration{
    kCodeCopy,
    "COPY",
    {typeid_::kEntryRange, typeid_::kListOf, typeid_::kElementArraySeriesReal},
    ZOLT_OPTION_ROWS(COPY_OPTIONS),
    {},
    {},
    {"VER", "SER"}};

void ExecuteCOPY() {
  SeriesCopy source;
  source.calendar = WorkspaceCalendar();
  source.dated = OptionSwitch(kOptDates) && CalendarIsDated(source.calendar) ? 1 : 0;
  const int choice = static_cast<int>(OptionAt(kOptOrganization).value);
  source.organization = choice == kOrgObservations || choice == kOrgColumns ? kCopyColumns : kCopyRows;

  const std::string formatText = OptionWritten(kOptFormat) ? OptionWord(kOptFormat) : "FREE";
  const int code = OptionWritten(kOptFormat) ? ParseFormatKeyword(formatText.c_str()) : kFormatFree;
  if (!Writable(code)) ReportUnknownFormat(formatText.c_str());
  // The writer, the series and the mask come before the unit: a COPY that
  // cannot write must leave the file as it was.
  std::unique_ptr<EBaseCopy> writer(RequireDataWriter(code, formatText.c_str()));
  source.series = ResolveSeriesList(kFirstListParameter);
  SetRange(source);
  if (code == kFormatZOLT) CheckNativeStarts(source);

  const std::string unitName = OptionWritten(kOptUnit) ? OptionWord(kOptUnit) : "COPY";
  // A database opened by name is never opened (so never truncated) as a
  // file of the unit: its writer reaches it through the unit's file name.
  // A file is written beside the one it replaces and takes its place only
  // when whole: a COPY that fails leaves the old file as it was.
  UNIT* unit = FormatNeedsOpenUnit(code) ? UnitTable::FindUnit(unitName.c_str(), UnitTable::kMustExist)
                                         : OpenDataUnitToCopy(unitName, code);
  if (!unit) return;
  writer->unit = unit;

  if (OptionWritten(kOptPicture)) {
    std::string picture = OptionText(kOptPicture);
    int width = 0, decimals = 0;
    if (PictureToFormat(picture, width, decimals)) writer->numberFormat = picture;
  }
  if (code == kFormatFortran) {
    writer->SetSpecification(formatText.c_str());
    writer->blockSize = source.organization == kCopyRows && source.dated ? OptionInteger(kOptAcross) : -1;
  } else if (code == kFormatFree) {
    writer->blockSize = source.dated ? 4 : 5;
  } else {
    writer->blockSize = 0;
  }
  writer->titleLines = OptionSwitch(kOptHeader) ? 1 : 0;
  // The unit stays open for more, with everything written on disk and in
  // place: a DATA of the same file right after sees all of it.
  WriteInPlace(unit, [&] { writer->Copy(source); });
}
