// A report as fixed-width text lines, and its export through a table writer.
#include <cstring>
#include <memory>
#include <vector>

#include "core/report/report_storage.h"
#include "core/report/report_tab_copy.h"
#include "core/report/report_table_writer.h"

namespace {

// Longest rule line, in characters: Add stops there, so the rule under a wider table is cut short.
constexpr std::size_t kRuleLimit = 1024;

// "%x*s " with x the justification: '-' left, '+' right, '^' centred.
void PrintField(OutputSink* unit, char justification, std::int32_t width, const char* text) {
  // The justification is part of the format itself, so the format is put together here, while the
  // width goes in through the '*'. The blank at the end is the one that the rule segments count
  // per column.
  const char format[] = {'%', justification, '*', 's', ' ', '\0'};
  PrintToUnit(unit, format, width, text);
}

// A rule line of asterisks (where asked) in segments of the columns' widths.
class RuleLine {
 public:
  // Blanks are added for columns without a rule so that later segments stay under their own
  // columns: lengths 4 and 6 with only the second asked give four blanks and six asterisks.
  void Add(std::size_t length, bool stars) {
    if (stars) any_ = true;
    for (std::size_t i = 0; i < length && text_.size() < kRuleLimit; ++i) text_ += stars ? '*' : ' ';
  }
  bool Any() const { return any_; }
  void Print(OutputSink* unit) const { PrintToUnit(unit, "%s\n", text_); }

 private:
  std::string text_;
  bool any_ = false;
};

}  // namespace

void SPREADREPORT::PrintToUnit(OutputSink* unit) {
  // Fitting comes first because the records below are copies and would not follow a later change
  // of width.
  FitColumn(kAllColumns);
  std::vector<ReportAttribute> records(static_cast<std::size_t>(columns_));
  for (std::int32_t c = 0; c < columns_; ++c) GetAttributeRecord(c, records[static_cast<std::size_t>(c)]);
  // Rule segments: each column's width and its blank, one more in front
  // when the first column is marked.
  const auto segment = [&](std::int32_t c) {
    const ReportAttribute& a = records[static_cast<std::size_t>(c)];
    std::size_t n = static_cast<std::size_t>(std::max(a.width, 0)) + 1;
    if (c == 0 && (a.flags & ReportAttribute::kColumnMarked)) ++n;
    return n;
  };

  RuleLine headerRule;
  for (std::int32_t c = 0; c < columns_; ++c) {
    const ReportAttribute& a = records[static_cast<std::size_t>(c)];
    // Centred is tested first, so it wins when both bits are set; with neither, the header goes
    // left.
    const char justification = (a.headerAlignment & ReportAttribute::kHeaderCentred) ? '^'
                               : (a.headerAlignment & ReportAttribute::kHeaderRight) ? '+'
                                                                                       : '-';
    PrintField(unit, justification, std::max(a.width, 0), a.header);
    headerRule.Add(segment(c), (a.headerAlignment & ReportAttribute::kHeaderRule) != 0);
  }
  ::PrintToUnit(unit, "\n");
  // Tells the next row whether a rule stands directly above it; if so, that row's own rule above
  // is left out and the two never double up.
  bool rulePrinted = headerRule.Any();
  if (rulePrinted) headerRule.Print(unit);

  for (std::int32_t r = 0; r < rows_; ++r) {
    // The row's flags are gathered in a pass of their own, since the rule above must be out before
    // any of the row's text.
    RuleLine under, over;
    for (std::int32_t c = 0; c < columns_; ++c) {
      ReportCell cell;
      GetCell(r, c, cell);
      under.Add(segment(c), (cell.flags & kCellRuleUnder) != 0);
      over.Add(segment(c), (cell.flags & kCellRuleOver) != 0);
    }
    if (over.Any() && !rulePrinted) over.Print(unit);

    // The step depends on the span: a cell that covers several columns moves c past them, and
    // cells stored in the covered columns are not printed.
    for (std::int32_t c = 0; c < columns_;) {
      char text[kDisplayBytes];
      double value;
      CellDisplay display;
      std::int32_t kind;
      // A hidden cell still prints as an empty field, which keeps the columns after it in place.
      if (!FormatCell(r, c, text, value, display, kind)) text[0] = '\0';
      std::int32_t width = std::max(records[static_cast<std::size_t>(c)].width, 0);
      std::int32_t last = c;
      if (display.spanEnd == kReportLast) last = columns_ - 1;
      else if (display.spanEnd > c) last = std::min(display.spanEnd, columns_ - 1);
      // Each covered column brings its width and the blank it would have had. Widths 8, 6 and 6
      // make 8 + 7 + 7 = 22, and with PrintField's blank 23, as much as three separate fields.
      for (std::int32_t k = c + 1; k <= last; ++k) width += std::max(records[static_cast<std::size_t>(k)].width, 0) + 1;
      char justification = '+';
      if (display.alignment == CellDisplay::kLeft) justification = '-';
      else if (display.alignment == CellDisplay::kCentre) justification = '^';
      else if (display.alignment == CellDisplay::kDecimal) {
        // Pad after the number so that the decimal points line up.
        const char* point = std::strchr(text, '.');
        std::size_t tail = point ? std::strlen(point) : std::strlen(text);
        // The tail counts the point itself: "1.5" in a column of decimal width 4 has the tail
        // ".5", so two blanks follow. The second condition keeps room for the terminator.
        for (std::size_t used = std::strlen(text); tail < static_cast<std::size_t>(display.decimalWidth) &&
                                                   used + 1 < sizeof text;
             ++tail, ++used) {
          text[used] = ' ';
          text[used + 1] = '\0';
        }
      }
      PrintField(unit, justification, width, text);
      c = last + 1;
    }
    ::PrintToUnit(unit, "\n");
    rulePrinted = under.Any();
    if (rulePrinted) under.Print(unit);
  }
}

void SPREADREPORT::ExportTo(ReportTableWriter& writer) {
  FitColumn(kAllColumns);
  // The header texts take output row 0 and count in the size: five rows with headers are announced
  // as six, and the data rows go out as 1 to 5.
  const std::int32_t headerRows = hasHeaderTexts_ ? 1 : 0;
  writer.BeginFile(rows_ + headerRows, columns_);
  writer.BeginPlainColumns();
  std::vector<ReportAttribute> records(static_cast<std::size_t>(columns_));
  for (std::int32_t c = 0; c < columns_; ++c) {
    ReportAttribute& a = records[static_cast<std::size_t>(c)];
    GetAttributeRecord(c, a);
    writer.DefineColumn(c, a.width, a.decimalWidth);
  }
  writer.EndColumns();
  if (headerRows) {
    writer.BeginRow(0);
    for (std::int32_t c = 0; c < columns_; ++c) {
      const ReportAttribute& a = records[static_cast<std::size_t>(c)];
      writer.WriteSeriesName(c, a.header, 6, a.width, nullptr);
    }
    writer.EndRow(0);
  }
  for (std::int32_t r = 0; r < rows_; ++r) {
    const std::int32_t out = r + headerRows;
    writer.BeginRow(out);
    for (std::int32_t c = 0; c < columns_; ++c) {
      char text[kDisplayBytes];
      double value;
      CellDisplay display;
      std::int32_t kind;
      FormatCell(r, c, text, value, display, kind);
      // Unlike the printed form, covered columns are not skipped: each column of the row gets one
      // call, and a label hands its span end to the writer.
      switch (kind) {
        case CellDisplay::kText:
          writer.WriteAlignedLabel(out, c, text, display.alignment, display.spanEnd);
          break;
        case CellDisplay::kReal:
          writer.WriteRealFormatted(out, c, value, text, display.alignment);
          break;
        case CellDisplay::kInteger:
          // A double holds every 32-bit integer exactly, so casting back loses nothing.
          writer.WriteIntegerFormatted(out, c, static_cast<std::int32_t>(value), display.alignment);
          break;
        default:
          writer.WriteEmptyFormatted(out, c);
          break;
      }
    }
    writer.EndRow(out);
  }
  writer.EndFile();
  // Closing comes after EndFile, so whatever a writer puts out there still reaches the open unit.
  writer.CloseOutput();
}

int SPREADREPORT::Export(int formatCode, OutputSink* unit) {
  const ReportWriterMaker maker = GetReportWriterMaker();
  // The pointer owns the writer, so a maker must return one made with new. The built-in writers
  // are tried both when no maker is installed and when it returns null; if they don't know the
  // code either, nothing has been written.
  std::unique_ptr<ReportTableWriter> writer(maker ? maker(formatCode) : nullptr);
  if (!writer) writer.reset(MakeReportWriter(formatCode));
  if (!writer) return 0;
  writer->SetOutputUnit(unit);
  ExportTo(*writer);
  return 1;
}
