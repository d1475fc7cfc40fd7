// CPR: complex series printed side by side, one row per entry, in blocks
// of as many series as the output width holds.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "core/messages/errors.h"
#include "core/report/number_formatter.h"
#include "core/text/format.h"
#include "core/text/output_width.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/field_values_text.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/spectral/complex_forms.h"
#include "instructions/spectral/spectral_instructions.h"
#include "language/statements/instruction_declaration.h"

namespace {

#define CPR_OPTIONS(X) \
  X(kComplexPrintLabels, "LC", kChoiceOption, 2, "PER ENT FRE") \
  X(kComplexPrintLength, "LEN", typeid_::kInteger, 0) \
  X(kComplexPrintNumber, "NUM", typeid_::kInteger, -32766) \
  X(kComplexPrintInterval, "INT", typeid_::kInteger, 0) \
  X(kComplexPrintPicture, "PIC", typeid_::kString, 0)
ZOLT_OPTION_ENUM(ComplexPrintCprOption, CPR_OPTIONS);
// Choices are numbered from 1 in the order of the option row; 2, the default, is entry numbers and
// is handled by the final else in PrintBlock.
constexpr int kLabelPeriods = 1, kLabelFrequencies = 3;
constexpr int kColumnWidth = 25;

struct Column {
  SERIES* series;
  EntrySpan range;  // empty (last < first) when the series has no data
  std::string format;
};

// A fixed real format turned into the complex one: both parts printed
// with its width and decimals.
std::string ComplexFormat(std::string format) {
  // Turns "%11.4lf" into "%11.4Zf": the length letters before the conversion letter are dropped
  // and Z goes in front of it. A format without a conversion letter is returned unchanged.
  const std::size_t at = format.find_last_of("fFeEgG");
  if (at == std::string::npos) return format;
  std::size_t size = at;
  while (size > 0 && (format[size - 1] == 'l' || format[size - 1] == 'L' || format[size - 1] == 'h')) --size;
  return format.substr(0, size) + "Z" + format.substr(at);
}

Column MakeColumn(SERIES* s, const std::string& picture) {
  if (!s) RaiseError(506);
  EntryRange range = RangeFromParameters(1);
  const bool hasData = s->definedFirst >= 1 && s->definedLast >= s->definedFirst;
  // Starts out empty, so a series without data keeps last < first and prints as NA in each row.
  EntrySpan span{1, 0};
  if (hasData) {
    // The requested range is cut to the defined data. A request for 50 to 60 on data 1 to 40 gives
    // 50 to 40, which is empty and skips the scan below.
    span.first = range.first == kEntryNotGiven ? s->definedFirst : std::max(range.first, s->definedFirst);
    span.last = range.last == kEntryNotGiven ? s->definedLast : std::min(range.last, s->definedLast);
  }
  double largest = 0.0;
  if (span.first <= span.last) {
    s->MakeRangeAvailable(span, "Using");
    // The scan covers the whole span, including entries that INTERVAL will skip, so the column
    // format does not depend on the interval.
    for (std::int32_t t = span.first; t <= span.last; ++t) {
      const Complex v = *ComplexAt(s, t);
      largest = std::max(largest, ComplexAbs(v.re, v.im));
    }
  }
  // Either part may be as large as the modulus, of either sign.
  char fitted[16];
  ChooseFixedFormatV(11, fitted, largest, -largest);
  std::string format = fitted;
  if (!picture.empty()) CombineNumberFormats(format, picture);
  return {s, span, ComplexFormat(format)};
}

void PrintBlock(const std::vector<Column>& block, int width) {
  const std::int32_t given = IntegerParameter(1, kEntryNotGiven), givenEnd = IntegerParameter(2, kEntryNotGiven);
  std::int32_t first = given, last = givenEnd;
  // Ends left out come from the columns of this block, running from the earliest to the latest
  // data among them, so blocks of one CPRINT may show different rows.
  if (first == kEntryNotGiven || last == kEntryNotGiven) {
    std::int32_t low = INT32_MAX, high = INT32_MIN;
    for (const Column& c : block)
      if (c.range.first <= c.range.last) low = std::min(low, c.range.first), high = std::max(high, c.range.last);
    // No column has data: 1 to 0 makes the row loop print nothing.
    if (low > high) low = 1, high = 0;
    if (first == kEntryNotGiven) first = low;
    if (last == kEntryNotGiven) last = high;
  }
  PrintOutput("\n\n   ENTRY%14t");
  for (const Column& c : block) PrintOutput("%^*s ", width, c.series->Name());
  PrintOutput("\n");
  const int labels = OptionChoice(kComplexPrintLabels);
  const std::int32_t length = OptionInteger(kComplexPrintLength);
  // LENGTH replaces the number of printed entries as the base for periods and frequencies, which
  // matters when only part of the ordinates is shown.
  const double span = length >= 1 ? length : static_cast<double>(last) - first + 1;
  const std::int32_t number = OptionInteger(kComplexPrintNumber);
  const std::int32_t interval = std::max(OptionInteger(kComplexPrintInterval), 1);
  // The 64-bit counter cannot wrap when the interval carries it past the largest 32-bit entry.
  for (std::int64_t r = first; r <= last; r += interval) {
    const auto row = static_cast<std::int32_t>(r);
    if (labels == kLabelPeriods) {
      // Entry 1 is frequency zero, where the division would be by zero. With a span of 100, entry
      // 5 has period 100 / 4 = 25.
      if (row == 1) PrintOutput("  Infinite%14t");
      else PrintOutput("%11.4lf%14t", span / (row - 1));
    } else if (labels == kLabelFrequencies) {
      // With a span of 100, entry 26 shows 25 * 2 * pi / 100, about 1.570796.
      PrintOutput("%11.6lf%14t", (row - 1) * 2.0 * std::numbers::pi / span);
    } else {
      // NUMBER relabels the first row and counts on from there: with first 10 and NUMBER 0, entry
      // 12 is shown as 2.
      PrintOutput("%11d%14t", number == kEntryNotGiven ? row : row - first + number);
    }
    for (const Column& c : block) {
      // Columns may cover fewer entries than the block, and only entries inside a column's own
      // range were made available, so this test must precede the read.
      if (row < c.range.first || row > c.range.last) {
        PrintOutput("%^*s ", width, "NA");
        continue;
      }
      const Complex v = *ComplexAt(c.series, row);
      PrintOutput("%Y ", c.format, FormatArg::Complex(v.re, v.im));
    }
    PrintOutput("\n");
  }
}

}  // namespace

constexpr InstructionDeclaration kCprDeclaration{
    kCodeCprint,
    "CPRINT",
    {typeid_::kEntryRange, typeid_::kListOf, typeid_::kElementArraySeriesComplex},
    ZOLT_OPTION_ROWS(CPR_OPTIONS),
    {}};

void ExecuteCPR() {
  const std::vector<SERIES*> series = SeriesParameters(3);
  std::string picture;
  int width = kColumnWidth;
  if (OptionWritten(kComplexPrintPicture)) {
    picture = OptionText(kComplexPrintPicture);
    int w = 0, decimals = 0;
    PictureToFormat(picture, w, decimals);
    // Leaves room for two parts of width w and three more characters. A picture width of 8 gives
    // 19, while 5 gives 13, which is too small, and the default stays.
    if (2 * w + 3 >= 15) width = 2 * w + 3;
  }
  // The label takes 14 positions and a default column 25 plus a blank. An output width of 80 gives
  // 66 / 26 = 2 series per block; the clamp keeps at least one on narrow output.
  const auto perBlock = static_cast<std::size_t>(std::clamp((OutputWidth() - 14) / 26, 1, 5));
  for (std::size_t at = 0; at < series.size(); at += perBlock) {
    std::vector<Column> block;
    for (std::size_t i = at; i < series.size() && i < at + perBlock; ++i) block.push_back(MakeColumn(series[i], picture));
    PrintBlock(block, width);
  }
  PrintOutput("\n");
}
