// Display texts of cells, column measuring and block formats.
#include <gtest/gtest.h>

#include <string>

#include "core/memory/ememory.h"
#include "core/precision/relative_precision.h"
#include "core/report/spread_report.h"
#include "core/text/na_value.h"

namespace {

// Gives each test an empty report of its own, deleted afterwards. The relative precision is
// measured first, because the choice of formats depends on it. Shown is how the tests see a cell:
// the text from FormatCell, with its other results on request.
class Layout : public ::testing::Test {
 protected:
  void SetUp() override {
    MeasureRelativePrecision();
    report = CreateReport(kPoolPermanent, 1);
  }
  void TearDown() override { delete report; }
  std::string Shown(std::int32_t row, std::int32_t column, CellDisplay* display = nullptr,
                    std::int32_t* kind = nullptr, int* shown = nullptr) {
    char text[SPREADREPORT::kDisplayBytes];
    double value;
    CellDisplay d;
    std::int32_t k;
    const int s = report->FormatCell(row, column, text, value, d, k);
    if (display) *display = d;
    if (kind) *kind = k;
    if (shown) *shown = s;
    return text;
  }
  SPREADREPORT* report = nullptr;
};

TEST_F(Layout, Decorations) {
  // The value 1.5 through %5.2lf is " 1.50", so the blank ends up inside the brackets. Parentheses
  // win over brackets when both flags are set, star flags add up (2 + 3 = 5), a prefix goes before
  // the bracket, and stars go between the number and a suffix.
  struct Case {
    std::int32_t flags;
    const char* prefix;
    const char* suffix;
    const char* shown;
  } cases[] = {
      {kCellParentheses | kCellStar1, nullptr, nullptr, "( 1.50)*"},
      {kCellBrackets, nullptr, nullptr, "[ 1.50]"},
      {kCellBrackets | kCellParentheses, nullptr, nullptr, "( 1.50)"},
      {kCellStar2 | kCellStar3, nullptr, nullptr, " 1.50*****"},
      {kCellPrefix | kCellBrackets | kCellStar2, "b=", nullptr, "b=[ 1.50]**"},
      {kCellSuffix | kCellStar1, nullptr, "%", " 1.50*%"},
      {0, nullptr, nullptr, " 1.50"},
  };
  for (const auto& c : cases) {
    report->AddNumber(0, 0, c.flags, 1.5);
    report->SetCellFormat(0, 0, "%5.2lf");
    if (c.prefix || c.suffix) report->SetPrefixSuffix(0, 0, 0, 0, c.prefix, c.suffix);
    report->SetCellFlags(0, 0, c.flags);
    EXPECT_EQ(Shown(0, 0), c.shown) << std::hex << c.flags;
  }
  // Only non-empty texts are decorated.
  report->AddText(1, 0, kCellParentheses | kCellStar1, "", 0);
  EXPECT_EQ(Shown(1, 0), "");
  report->AddText(1, 0, kCellParentheses | kCellStar1, "t", 0);
  EXPECT_EQ(Shown(1, 0), "(t)*");
}

TEST_F(Layout, KindsAlignmentsAndTexts) {
  report->AddText(0, 0, kCellDecimal, "text", 0);
  report->AddInteger(0, 1, kCellLeft | kCellRight, -12);
  report->AddNumber(0, 2, 0, 2.5);
  report->AddNumber(0, 3, kCellDecimal | kCellHidden, NAValue);
  report->AddIntegerWithText(0, 4, kCellInteger | kCellWithText, 3, "three");
  report->AddCellWithText(0, 5, kCellLeft, kCellEmpty | kCellWithText, "note");
  report->DefineColumn(3, 0, 0, nullptr, 8);
  report->FitColumn(3);
  // A cell with a text shows it in place of its value but keeps its kind: column 4 stays an
  // integer and column 5 stays empty. The hidden cell in column 3 is still formatted, and only its
  // visible result is 0. Column 6 was never filled and reads as an empty, centred cell.
  struct Case {
    std::int32_t column;
    const char* shown;
    std::int32_t kind, alignment;
    int visible;
  } cases[] = {
      {0, "text", CellDisplay::kText, CellDisplay::kLeft, 1},  // decimal alignment of a text: left
      {1, "-12", CellDisplay::kInteger, CellDisplay::kRight, 1},
      {2, "2.500000", CellDisplay::kReal, CellDisplay::kCentre, 1},  // no format: "%lf"
      {3, "NA", CellDisplay::kReal, CellDisplay::kDecimal, 0},
      {4, "three", CellDisplay::kInteger, CellDisplay::kRight, 1},
      {5, "note", CellDisplay::kEmpty, CellDisplay::kLeft, 1},
      {6, "", CellDisplay::kEmpty, CellDisplay::kCentre, 1},
  };
  for (const auto& c : cases) {
    CellDisplay display;
    std::int32_t kind;
    int visible;
    EXPECT_EQ(Shown(0, c.column, &display, &kind, &visible), c.shown) << c.column;
    EXPECT_EQ(kind, c.kind) << c.column;
    EXPECT_EQ(display.alignment, c.alignment) << c.column;
    EXPECT_EQ(visible, c.visible) << c.column;
  }
}

TEST_F(Layout, MeasuringColumns) {
  report->AddInteger(0, 0, 0, -120);
  report->AddInteger(1, 0, 0, 0);
  report->AddText(2, 0, kCellSpans, "a spanning text", 2);
  report->AddNumber(0, 1, kCellDecimal, 1.5);
  report->AddNumber(1, 1, kCellDecimal, 123.25);
  report->AddNumber(2, 1, kCellDecimal, 7);
  report->SetColumnsFormat(1, 1, "%.2lf");
  // The format of a cell beats that of its column, so this 7 is not shown as 7.00.
  report->SetCellFormat(2, 1, "%.0lf");  // "7": no point, no decimal part
  report->AddText(0, 2, 0, "abc", 2);
  report->DefineColumn(3, 6, 'N', nullptr, 8);
  report->FitColumns(0, kReportLast);
  // Column 1 is aligned on the point: the widest integer part is 123, with 3 characters, and the
  // widest decimal part is .25, 3 with its point, so the width is 3 + 3 = 6.
  struct Case {
    std::int32_t column, width, spanWidth, decimals, integers, kindCharacter;
  } cases[] = {
      {0, 4, 15, 0, 0, 0},   // "-120"; the spanning text counts only in the span width
      {1, 6, 6, 3, 3, 0},    // "1.50", "123.25", "7"
      {2, 3, 3, 0, 0, 'N'},
      {3, 6, 6, 0, 0, 'N'},  // the defined width is a minimum
  };
  for (const auto& c : cases) {
    ReportAttribute a;
    ASSERT_EQ(report->GetAttributeRecord(c.column, a), 1);
    EXPECT_EQ(a.width, c.width) << c.column;
    EXPECT_EQ(a.spanWidth, c.spanWidth) << c.column;
    EXPECT_EQ(a.decimalWidth, c.decimals) << c.column;
    EXPECT_EQ(a.integerWidth, c.integers) << c.column;
    EXPECT_EQ(a.kindCharacter, c.kindCharacter) << c.column;
    EXPECT_EQ(a.displayWidth, -1);
  }
  // Raises columns 0 to 1 to at least 5: column 0 goes from 4 to 5, and column 1 keeps its 6.
  report->SetMinimumWidth(kReportFirst, 1, 5);
  std::int32_t width, alignment, display;
  report->GetColumnWidths(0, width, alignment, display);
  EXPECT_EQ(width, 5);
  report->GetColumnWidths(1, width, alignment, display);
  EXPECT_EQ(width, 6);
}

TEST_F(Layout, BlockAndColumnFormats) {
  const double a[] = {1.5, -2.25, 10};
  const double b[] = {1.0 / 3.0, 0.5, NAValue};
  for (int r = 0; r < 3; ++r) {
    report->AddNumber(r, 0, 0, a[r]);
    report->AddNumber(r, 1, 0, b[r]);
  }
  report->AddText(3, 0, 0, "text keeps no format", 0);
  report->FormatColumns(kReportFirst, kReportLast, 10);
  std::string format;
  report->GetCellFormat(1, 0, format);
  // The value -2.25 needs a sign, one digit, the point and two decimals, which makes 5; 10.00 has
  // 5 characters as well.
  EXPECT_EQ(format, "%5.2lf");
  report->GetCellFormat(0, 1, format);
  // 1/3 has no finite decimal form, so the limit of 10 decides: "0." leaves room for 8 decimals.
  // NA has no say in the format.
  EXPECT_EQ(format, "%10.8lf");
  EXPECT_EQ(Shown(1, 0), "-2.25");
  EXPECT_EQ(Shown(0, 1), "0.33333333");
  EXPECT_EQ(Shown(3, 0), "text keeps no format");
  std::int32_t width, alignment, display;
  // No FitColumns call is made in this test, yet the width is already that of 0.33333333, 10
  // characters.
  report->GetColumnWidths(1, width, alignment, display);
  EXPECT_EQ(width, 10);

  // One format for both columns: 2 integer places with the sign leave 7
  // of the 8 decimals 1/3 asks for.
  report->FormatBlock(0, 2, 0, 1, 10);
  report->GetCellFormat(2, 0, format);
  // For -2.25 the sign, one digit, the point and 7 decimals fill the 10 places; 10.0000000 fits as
  // well, having no sign.
  EXPECT_EQ(format, "%10.7lf");
  EXPECT_EQ(Shown(2, 0), "10.0000000");
}

}  // namespace
