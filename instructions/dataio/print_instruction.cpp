// PRINT: series side by side, one row per entry labelled with its date or
// number, in blocks that fit the output width, or in one report.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <cstdint>
#include <string>
#include <vector>

#include "core/calendar/calendar_scheme.h"
#include "core/io/unit_table.h"
#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/messages/range_errors.h"
#include "core/report/number_formatter.h"
#include "core/report/output_report.h"
#include "core/report/spread_report.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "core/text/output_width.h"
#include "instructions/dataio/dataio_instructions.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/fields/series_lists.h"
#include "language/interpreter/smpl_state.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/option_value.h"
#include "language/values/series_value.h"
#include "language/values/workspace_calendar.h"

namespace {

// The value of NUM is read only when the option was given, so the number in its row never becomes
// a label by itself.
#define PRINT_OPTIONS(X) \
  X(kPrintDates, "DAT", kSwitchOption, 1) \
  X(kPrintNumber, "NUM", typeid_::kInteger, -32766) \
  X(kPrintPicture, "PIC", typeid_::kString, 0) \
  X(kPrintWidth, "WID", typeid_::kInteger, 0) \
  X(kPrintWindow, "WIN", typeid_::kString, 0) \
  X(kPrintSmpl, "SMP", typeid_::kFormulaReal, 0) \
  X(kPrintDayNumbers, "JUL", typeid_::kSeriesReal, 0)
ZOLT_OPTION_ENUM(PrintOption, PRINT_OPTIONS);

// Width of a column unless WIDTH gives a positive one. It is also the threshold a number's field
// must exceed before its column is widened.
constexpr int kBaseWidth = 15;
// Used only to count how many columns share a block. The padding in a row comes from each column's
// own width.
constexpr int kColumnSpacing = 17;
constexpr int kMostColumns = 7;

// A series as it is printed. The pointers refer to the series' own storage, and data is indexed by
// entry number, so it may be read only from defined.first to defined.last. When laid out, left,
// the number's field and right add up to width.
struct Column {
  SERIES* series = nullptr;
  const double* data = nullptr;
  EntrySpan defined{kEntryEmpty, kEntryEmpty};
  bool hasData = false;
  std::string format;
  int width = kBaseWidth;
  int left = 0, right = 0;

  // Series 0 holds no storage: it reads 1.0 at every entry.
  bool constant = false;

  // False means the cell has to show NA, either because the entry lies outside the data or because
  // the stored value is itself missing. The value argument may be left untouched then, so callers
  // must not use it.
  bool ValueAt(std::int32_t t, double& value) const {
    if (constant) {
      value = 1.0;
      return true;
    }
    if (!hasData || t < defined.first || t > defined.last) return false;
    value = data[t];
    return !IsNA(value);
  }
};

// The field width of a printf number format ("%12.4lf" gives 12).
int FieldWidth(const std::string& format) {
  // Skips to the first percent sign, then past the flags, and reads digits up to the precision or
  // type letter. "%-8.3f" gives 8; "%.3f", or text without a percent sign, gives 0.
  std::size_t i = format.find('%');
  if (i == std::string::npos) return 0;
  ++i;
  while (i < format.size() && std::strchr("+- #0", format[i])) ++i;
  int width = 0;
  while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i]))) width = width * 10 + (format[i++] - '0');
  return width;
}

std::vector<Column> MakeColumns(const std::vector<SERIES*>& series) {
  std::vector<Column> columns;
  for (SERIES* s : series) {
    // A series with no defined entries still gets a column, so it keeps its place and heading and
    // shows NA throughout.
    Column c;
    c.series = s;
    c.constant = s->IsConstantSeries();
    s->DefinedRange(c.defined);
    c.hasData = c.defined.first != kEntryEmpty;
    c.data = c.hasData ? s->RealData() : nullptr;
    columns.push_back(c);
  }
  return columns;
}

// Formats from each column's values; a wide column widens the ones after
// it until another one changes the width again.
void ChooseFormats(std::vector<Column>& columns) {
  // A zero or negative WIDTH counts as not given.
  const std::int32_t given = OptionAt(kPrintWidth).given ? OptionInteger(kPrintWidth) : 0;
  const int base = given > 0 ? given : kBaseWidth;
  std::string picture;
  if (OptionAt(kPrintPicture).given) {
    picture = OptionText(kPrintPicture);
    int pictureWidth = 0, decimals = 0;
    // The error quotes the option again instead of picture, which the conversion may have altered
    // by then.
    if (!PictureToFormat(picture, pictureWidth, decimals)) RaiseError(1204, OptionText(kPrintPicture));
  }
  // Carried from column to column. With a base of 15, a field of 20 makes the width 21, and a
  // following field of 12 keeps 21. A later field of 17 would bring it to 18.
  int width = base;
  for (Column& c : columns) {
    if (c.hasData || c.constant) {
      NumberFormatter formatter;
      formatter.Init(width);
      if (c.constant) formatter.AddValue(1.0);
      // Every defined value counts, including entries outside the printed range or masked out, so
      // a column's format does not depend on which entries are shown. Testing hasData in the
      // condition keeps the constant, which has no data, out of the loop.
      for (std::int32_t t = c.defined.first; c.hasData && t <= c.defined.last; ++t) formatter.AddValue(c.data[t]);
      c.format = formatter.BuildFormat(nullptr);
      if (!picture.empty()) CombineNumberFormats(c.format, picture);
      const int fw = FieldWidth(c.format);
      if (fw > base) width = fw + 1;
      c.width = width;
      // Centres the field, with an odd space going to the right: width 15 and field 12 give 1 and
      // 2.
      c.left = std::max(0, (width - fw) / 2);
      c.right = std::max(0, (width - fw + 1) / 2);
    } else {
      // No format is built for a column without data; its cells print NA centred in this width.
      c.width = width;
    }
  }
}

// The calendar the labels come from, and whether entries get labels.
struct Labels {
  // Held by value, so the changes MakeLabels makes for NUMBER or JULIAN do not reach the workspace
  // calendar.
  CalendarScheme calendar;
  bool used = false;
  int width = 7;
  std::string Text(std::int32_t t) const { return used ? calendar.EntryToText(t, true) : std::to_string(t); }
};

Labels MakeLabels(const EntryRange& range) {
  Labels l;
  l.calendar = WorkspaceCalendar();
  const CalendarScheme& c = l.calendar;
  // Judged on the workspace's own scheme, before the options below replace it. A panel keeps its
  // labels even when its scheme is undated.
  const bool undated = c.scheme == kSchemeUndated || c.scheme == kSchemeUndatedAlt ||
                       (c.scheme == kSchemeIrregular && !c.IsDatedIrregular());
  l.used = OptionSwitch(kPrintDates) && !(undated && c.panelKind == kPanelNone);
  // Turns labels on even if DATES is off, and drops any panel structure so that entries are
  // numbered straight on from the given base.
  if (OptionAt(kPrintNumber).given) {
    l.calendar.base = OptionInteger(kPrintNumber);
    l.calendar.scheme = kSchemeUndated;
    l.calendar.panelKind = kPanelNone;
    l.calendar.periods = 1;
    l.used = true;
  }
  // Comes after NUM, so when both are given and the day series has data, its dates decide the
  // scheme.
  if (SERIES* days = OptionSeries(kPrintDayNumbers)) {
    days->MakeRangeAvailable({1, std::max(range.last, 1)}, "Using");
    EntrySpan defined;
    // A day series with no defined entries leaves the labels as they were.
    if (days->DefinedRange(defined) != kEntryEmpty) {
      l.calendar.scheme = kSchemeIrregular;
      // Points into the day series' storage, which must stay in place until the last label is
      // written.
      l.calendar.dayTable = days->RealData();
      l.calendar.dayTableEntries = days->storedLast;
      l.used = true;
    }
  }
  // Leaves room for at least six characters, so the heading ENTRY, of five, always fits.
  l.width = l.used ? std::max(l.calendar.DateLabelWidth(true), 6) : 7;
  return l;
}

// Parameters 1 and 2, else the SMPL, else the hull of the series' data.
EntryRange PrintRange(const std::vector<Column>& columns) {
  // Each end is settled separately: a given start can be combined with the end of the SMPL or of
  // the data.
  EntryRange range = RangeFromParameters(1);
  const SmplState& smpl = Smpl();
  if (smpl.smplGiven) {
    if (range.first == kEntryNotGiven) range.first = smpl.start;
    if (range.last == kEntryNotGiven) range.last = smpl.end;
  }
  // The widest span over the columns with data: series defined over 3 to 10 and 5 to 20 give 3 to
  // 20. If no column has data, both ends stay not given and the check below raises the empty range
  // error.
  std::int32_t low = kEntryNotGiven, high = kEntryNotGiven;
  for (const Column& c : columns) {
    if (!c.hasData) continue;
    low = low == kEntryNotGiven ? c.defined.first : std::min(low, c.defined.first);
    high = high == kEntryNotGiven ? c.defined.last : std::max(high, c.defined.last);
  }
  if (range.first == kEntryNotGiven) range.first = low;
  if (range.last == kEntryNotGiven) range.last = high;
  // Both ends are now filled in as far as they can be, so nothing is left to default later.
  range.defaultsPending = 0;
  if (range.first == kEntryNotGiven || range.last == kEntryNotGiven) RaiseEmptyRange();
  if (range.last < range.first) RaiseReversedRange(range.first, range.last);
  return range;
}

void PrintBlocks(const std::vector<Column>& columns, const EntryRange& range, const Labels& labels) {
  UNIT* output = UnitTable::FindUnit("Output", UnitTable::kMustExist);
  // An output width of 80 with labels of 7 leaves 73, which holds 4 columns. The lower limit of 1
  // also keeps the loop below advancing when the output is very narrow.
  const int perBlock = std::clamp((OutputWidth() - labels.width) / kColumnSpacing, 1, kMostColumns);
  for (std::size_t from = 0; from < columns.size(); from += static_cast<std::size_t>(perBlock)) {
    const std::size_t to = std::min(columns.size(), from + static_cast<std::size_t>(perBlock));
    PrintToUnit(output, "\n\n%^*s%*t", labels.width, "ENTRY", labels.width + 2);
    for (std::size_t i = from; i < to; ++i)
      PrintToUnit(output, "%^*s ", columns[i].width, columns[i].series->DisplayName());
    PrintToUnit(output, "\n");
    // The whole range is repeated for each block, so every block carries its own labels and skips
    // the same masked entries.
    for (std::int32_t t = range.first; t <= range.last; ++t) {
      if (range.mask && !range.Flag(t)) continue;
      PrintToUnit(output, "%*s ", labels.width, labels.Text(t));
      for (std::size_t i = from; i < to; ++i) {
        const Column& c = columns[i];
        double value = 0.0;
        // Matches the space that follows each name in the heading, which keeps numbers and names
        // aligned.
        PrintToUnit(output, " ");
        if (c.ValueAt(t, value))
          PrintToUnit(output, "%*T%Y%*T", c.left, c.format, value, c.right);
        else
          PrintToUnit(output, "%^*s", c.width, "NA");
      }
      PrintToUnit(output, "\n");
    }
  }
  PrintToUnit(output, "\n\n");
}

void BuildReport(const std::vector<Column>& columns, const EntryRange& range, const Labels& labels,
                 const std::string& window) {
  SPREADREPORT* report = CreateReport(MemCurrentTempLevel(), 1);
  report->SetTitle("Series Print");
  const auto n = static_cast<std::int32_t>(columns.size());
  // Column 0 holds the labels, so series i goes into report column i + 1 throughout.
  report->EnsureSize(1, n + 1);
  report->DefineColumn(0, labels.width, '0', "Entry", 0);
  for (std::int32_t i = 0; i < n; ++i) {
    const Column& c = columns[static_cast<std::size_t>(i)];
    report->DefineColumn(i + 1, c.width, 'O', c.series->DisplayName(), 0);
  }
  // Counts the rows written, not the entries, so masked entries leave no gaps in the report.
  std::int32_t row = 0;
  for (std::int32_t t = range.first; t <= range.last; ++t) {
    if (range.mask && !range.Flag(t)) continue;
    report->AddTextF(row, 0, kReportNoSpan, kCellLeft, "%s", labels.Text(t));
    for (std::int32_t i = 0; i < n; ++i) {
      double value = 0.0;
      // Replaces whatever ValueAt left behind, so a missing entry reaches the report as NA and not
      // as 0.
      if (!columns[static_cast<std::size_t>(i)].ValueAt(t, value)) value = NAValue;
      report->AddNumber(row, i + 1, kCellRight, value);
    }
    ++row;
  }
  for (std::int32_t i = 0; i < n; ++i) {
    const Column& c = columns[static_cast<std::size_t>(i)];
    // A column without data has an empty format, which must not be applied to its cells.
    if (c.hasData || c.constant) report->SetColumnsFormat(i + 1, i + 1, c.format.c_str());
  }
  OutputReport(report, window.c_str());
}

}  // namespace

// The range takes parameters 1 and 2, which is why the series list is read from parameter 3.
constexpr InstructionDeclaration kPrintDeclaration{
    kCodePrint,
    "PRINT",
    {typeid_::kEntryRange, typeid_::kListOf, typeid_::kElementArraySeriesReal},
    ZOLT_OPTION_ROWS(PRINT_OPTIONS),
    {}};

void ExecutePRINT() {
  // The order matters: the default range needs the columns' defined spans, the labels need the
  // last entry of the range, and the mask is set once both ends are known. Formats must be chosen
  // before either output routine reads the widths.
  std::vector<Column> columns = MakeColumns(ResolveSeriesList(3));
  EntryRange range = PrintRange(columns);
  const Labels labels = MakeLabels(range);
  ChooseFormats(columns);
  range.SetSmplMask(OptionAt(kPrintSmpl));
  if (OptionAt(kPrintWindow).given) BuildReport(columns, range, labels, OptionText(kPrintWindow));
  else PrintBlocks(columns, range, labels);
}
