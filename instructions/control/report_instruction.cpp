// REPORT: a table built cell by cell in a report grid (the process-wide
// default report, or a REPORT variable given with USE), formatted by
// blocks, sorted, and shown, printed or exported.
#include <algorithm>
#include <cstring>
#include <string>

#include "core/io/unit_table.h"
#include "core/messages/errors.h"
#include "core/report/output_report.h"
#include "core/report/spread_report.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "dataio/format_registry.h"
#include "estimation/output/last_regression.h"
#include "instructions/fields/series_fields.h"
#include "instructions/control/control_instructions.h"
#include "instructions/fields/data_units.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/field_values_text.h"
#include "instructions/fields/option_reading.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/field_values.h"
#include "language/expressions/type_conversion.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/parameter_field.h"
#include "language/values/list_value.h"
#include "language/values/matrix_value.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"

namespace {

// Choice options list their keywords in one string, and the number before it is the value that
// stands when the option is not given: ACT starts at 2, which is MOD. The order of the words
// matters, because the code below compares positions, not words.
#define REP_OPTIONS(X) \
  X(kReportAction, "ACT", kChoiceOption, 2, "DEF MOD FOR SHO SOR") \
  X(kReportHeaders, "HLA", typeid_::kVectorString, 0) \
  X(kReportRowLabels, "VLA", typeid_::kVectorString, 0) \
  X(kReportPicture, "PIC", typeid_::kString, 0) \
  X(kReportWidth, "WID", typeid_::kInteger, 0) \
  X(kReportRow, "ROW", kChoiceOption, 1, "INP NEW CUR FIN") \
  X(kReportColumn, "COL", kChoiceOption, 1, "INP NEW CUR FIN") \
  X(kReportString, "STR", typeid_::kString, 0) \
  X(kReportAtRow, "ATR", typeid_::kInteger, 0) \
  X(kReportAtColumn, "ATC", typeid_::kInteger, 0) \
  X(kReportToRow, "TOR", typeid_::kInteger, 0) \
  X(kReportToColumn, "TOC", typeid_::kInteger, 0) \
  X(kReportWindow, "WIN", typeid_::kString, 0) \
  X(kReportUnit, "UNI", typeid_::kLabelWord, 0) \
  X(kReportRegression, "REG", kSwitchOption, 0) \
  X(kReportExtra, "EXT", kChoiceOption, 1, "STD TST BOT NEI") \
  X(kReportArrange, "ARR", kChoiceOption, 1, "NAM POS") \
  X(kReportSpecial, "SPE", kChoiceOption, 1, "NON ONE TWO THR PAR BRA") \
  X(kReportPart, "PAR", kChoiceOption, 1, "HEA BOD FOO") \
  X(kReportFill, "FIL", kChoiceOption, 1, "ROW COL") \
  X(kReportSpan, "SPA", kSwitchOption, 0) \
  X(kReportAlign, "ALI", kChoiceOption, 0, "LEF CEN RIG DEC") \
  X(kReportTag, "TAG", kChoiceOption, 0, "MAX MIN") \
  X(kReportHline, "HLI", kSwitchOption, 0) \
  X(kReportFormat, "FOR", typeid_::kStringWord, 0) \
  X(kReportByColumn, "BYC", typeid_::kInteger, 1) \
  X(kReportUse, "USE", typeid_::kVarReport, 0) \
  X(kReportTitle, "TIT", typeid_::kString, 0) \
  X(kReportSuffix, "SUF", typeid_::kString, 0) \
  X(kReportPrefix, "PRE", typeid_::kString, 0)
ZOLT_OPTION_ENUM(ReportOption, REP_OPTIONS);
// These values are the keyword positions in the choice lists above, counted from 1: ACT=SOR is the
// fifth word and gives kSort, 5. Reordering a list without its enum would run the wrong action.
enum Action : int { kDefine = 1, kModify = 2, kFormatBlock = 3, kShow = 4, kSort = 5 };
enum Place : int { kInput = 1, kNew = 2, kCurrent = 3, kFind = 4 };
enum Extra : int { kStdErrors = 1, kTStats = 2, kBoth = 3, kNeither = 4 };
constexpr int kArrangeByPosition = 2;  // ARR=POS; NAM (1) finds rows by label

constexpr const char* kDefaultTitle = "User Report";

// Reads the stored position without checking that the option was written, so an absent option
// gives its starting value from the table. Callers for which absence means something else test
// OptionWritten first.
int Choice(int index) { return static_cast<int>(OptionAt(index).value); }
std::int32_t ReportIntegerOr(int index, std::int32_t absent) { return OptionWritten(index) ? OptionInteger(index) : absent; }

// Returns a reference to the pointer itself, so that ChosenReport can create the report on first
// use and later calls find the same one.
SPREADREPORT*& DefaultReport() {
  static SPREADREPORT* report = nullptr;
  return report;
}

// USE wins when written; its field is evaluated anew for each instruction, so the report is the
// one the variable holds now. Without USE, the default report is created the first time any action
// needs it.
SPREADREPORT& ChosenReport() {
  if (OptionWritten(kReportUse)) {
    EvaluateFieldText(OptionAt(kReportUse).type, reinterpret_cast<const void*>(OptionAt(kReportUse).value));
    if (auto* report = static_cast<SPREADREPORT*>(EvaluationResult().value.object)) return *report;
    RaiseError(403, "REPORT", "report");
  }
  // Locked: the default report lives on after END.
  if (!DefaultReport()) DefaultReport() = CreateReport(-2, 1);
  return *DefaultReport();
}

void Publish(const char* name, std::int32_t value) { SetReservedScalar(name, &value); }

// Turns the SPE position into a cell flag. NON is the first word, so the cases start at 2: SPE=TWO
// is position 3 and gives two stars.
std::int32_t Decoration() {
  switch (Choice(kReportSpecial)) {
    case 2: return kCellStar1;
    case 3: return kCellStar2;
    case 4: return kCellStar3;
    case 5: return kCellParentheses;
    case 6: return kCellBrackets;
    default: return 0;
  }
}

// The alignment ALI asks for; 0 when not given.
std::int32_t AlignmentFlags() {
  // The result 0 means no request, and callers rely on it: Modify then lets numbers go right and
  // text left, and FormatCells leaves the alignment alone.
  if (!OptionWritten(kReportAlign)) return 0;
  switch (Choice(kReportAlign)) {
    case 1: return kCellLeft;
    case 2: return 0x8;
    case 3: return kCellRight;
    case 4: return kCellDecimal;
    default: return 0;
  }
}

// The used rows of a report: where a new row goes.
std::int32_t UsedRows(const SPREADREPORT& report) {
  std::int32_t rows = 0, columns = 0;
  report.GetExtent(rows, columns);
  return rows;
}

std::int32_t UsedColumns(const SPREADREPORT& report) {
  std::int32_t rows = 0, columns = 0;
  report.GetExtent(rows, columns);
  return columns;
}

// Starts the table afresh. Clear comes first because the title, headers and labels set after it
// would otherwise be lost.
void Define(SPREADREPORT& report) {
  report.Clear();
  report.SetTitle(OptionWritten(kReportTitle) ? OptionString(kReportTitle).c_str() : kDefaultTitle);
  const std::vector<std::string> headers = OptionStrings(kReportHeaders);
  for (std::size_t k = 0; k < headers.size(); ++k) {
    // Headers are trimmed and cut to 255 characters, and the column is defined with the length
    // that is left.
    const std::string text = TrimItemText(headers[k]).substr(0, 255);
    report.DefineColumn(static_cast<std::int32_t>(k), static_cast<std::int32_t>(text.size()), 'N', text.c_str(), 8);
  }
  const std::vector<std::string> labels = OptionStrings(kReportRowLabels);
  // Row labels go into column 0, the place where FindRowByFirstCell looks when ROW=FIND or a
  // regression searches for a row by its label.
  for (std::size_t h = 0; h < labels.size(); ++h)
    report.AddText(static_cast<std::int32_t>(h), 0, kCellLeft, TrimItemText(labels[h]).substr(0, 255).c_str(),
                   kReportNoSpan);
  report.SetCurrentRow(0);
  report.SetCounter(labels.empty() ? 0 : 1);
  Publish("%REPORTCOL", 0);
  Publish("%REPORTROW", 0);
}

// Places items from a start cell along the fill direction.
class ItemPlacer {
 public:
  ItemPlacer(SPREADREPORT& report, std::int32_t row, std::int32_t column, bool down, std::int32_t flags,
             std::int32_t align, std::int32_t spanEnd)
      : report_(report), row_(row), column_(column), down_(down), flags_(flags), align_(align), spanEnd_(spanEnd) {}

  // Sorts a value by its type: basic types fill one cell, or two for a complex number, while
  // arrays, lists and reports are spread over several. Types that fit no branch are ignored and do
  // not move the position.
  void Put(int type, const ValueCell& cell) {
    // A field that produced no value takes up no cell.
    if (type <= 0) return;
    if (type <= typeid_::kString) {
      PutElement(type, &cell.value, row_, column_);
      // A complex number uses two cells, real part and then imaginary part, so the next item must
      // start two further on.
      Step(type == typeid_::kComplex ? 2 : 1);
      return;
    }
    if (!cell.value.object) return;
    const TypeKey& key = CurrentTypeTable().Key(type);
    if (key.kind >= typekind::kVector && key.kind <= typekind::kMatrix) {
      PutArray(*static_cast<MATRIX*>(cell.value.object));
    } else if (key.kind == typekind::kList) {
      auto* list = static_cast<LIST*>(cell.value.object);
      for (std::int32_t i = 1; i <= list->Count(); ++i) {
        PutElementAddress(list->ElementType(), list->ElementAt(i), row_, column_);
        Step(1);
      }
    } else if (type == typeid_::kReport) {
      auto* other = static_cast<SPREADREPORT*>(cell.value.object);
      std::int32_t rows = 0, columns = 0;
      // The size of the inserted report decides the step: a report of 4 rows and 3 columns moves
      // the position 4 down or 3 across, according to the fill direction.
      other->GetExtent(rows, columns);
      report_.Merge(*other, row_, column_);
      Step(down_ ? rows : columns);
    }
  }

  std::int32_t Row() const { return row_; }
  std::int32_t Column() const { return column_; }

 private:
  void Step(std::int32_t n) { (down_ ? row_ : column_) += n; }

  // An alignment asked for with ALI replaces the usual one; otherwise numbers are set right and,
  // in TextFlags, text is set left.
  std::int32_t NumberFlags() const { return flags_ | (align_ ? align_ : kCellRight); }
  std::int32_t TextFlags() const { return flags_ | (align_ ? align_ : kCellLeft); }

  // One element of a basic type held at `at` (the cell's value union or an
  // array element).
  void PutElementAddress(int elementType, const void* at, std::int32_t r, std::int32_t c) {
    switch (elementType) {
      case typeid_::kInteger: {
        std::int32_t v;
        // Values are copied out with memcpy because `at` is an untyped address, either in a value
        // cell or inside an array.
        std::memcpy(&v, at, sizeof v);
        report_.AddInteger(r, c, NumberFlags(), v);
        break;
      }
      case typeid_::kReal: {
        double v;
        std::memcpy(&v, at, sizeof v);
        report_.AddNumber(r, c, NumberFlags(), v);
        break;
      }
      case typeid_::kComplex: {
        double v[2];
        std::memcpy(v, at, sizeof v);
        report_.AddNumber(r, c, NumberFlags(), v[0]);
        // The imaginary part follows in the fill direction, which matches the step of 2 that Put
        // makes after a complex value.
        if (down_)
          report_.AddNumber(r + 1, c, NumberFlags(), v[1]);
        else
          report_.AddNumber(r, c + 1, NumberFlags(), v[1]);
        break;
      }
      case typeid_::kLabel: {
        // A label is 16 characters that need not end in a zero; the seventeenth byte supplies the
        // end before the text is trimmed.
        char text[17] = {};
        std::memcpy(text, at, 16);
        const std::string label = TrimItemText(text);
        report_.AddText(r, c, TextFlags(), label.c_str(), spanEnd_);
        break;
      }
      case typeid_::kString:
        report_.AddText(r, c, TextFlags(), static_cast<const char*>(at), spanEnd_);
        break;
      default:
        break;
    }
  }

  // Strings need their own path: a value cell holds a pointer to the text, while PutElementAddress
  // takes the address of the text itself. A null pointer is put as an empty text, so the cell is
  // still made.
  void PutElement(int type, const void* value, std::int32_t r, std::int32_t c) {
    if (type == typeid_::kString) {
      const char* text = *static_cast<const char* const*>(value);
      report_.AddText(r, c, TextFlags(), text ? text : "", spanEnd_);
      return;
    }
    PutElementAddress(type, value, r, c);
  }

  void PutArray(MATRIX& m) {
    // An array that has no data yet puts nothing and leaves the position where it was.
    if (!m.Data()) return;
    const int element = m.ElementType();
    // A vector follows the fill direction, one element at a time, so FIL=COL sets it down a column
    // and FIL=ROW along a row.
    if (m.StorageMode() == storagemode::kVector) {
      for (std::int32_t i = 1; i <= m.Rows(); ++i) {
        PutElementAddress(element, m.VectorElement(i), row_, column_);
        Step(1);
      }
      return;
    }
    const std::int32_t rows = m.Rows(), cols = m.Cols();
    const bool packed = m.StorageMode() != storagemode::kRectangular;
    // A matrix keeps its shape whatever the fill direction; the direction matters only for the
    // step afterwards. A 2 by 3 matrix put at row 0, column 1 fills rows 0 to 1 and columns 1 to
    // 3, and with FIL=ROW the next item starts at column 4. Packed storage holds the lower
    // triangle, so j stops at i and the cells above the diagonal are left untouched.
    for (std::int32_t i = 1; i <= rows; ++i)
      for (std::int32_t j = 1; j <= (packed ? i : cols); ++j)
        PutElementAddress(element, packed ? m.PackedElement(i, j) : m.RectElement(i, j), row_ + i - 1,
                          column_ + j - 1);
    Step(down_ ? rows : (packed ? rows : cols));
  }

  SPREADREPORT& report_;
  std::int32_t row_, column_;
  bool down_;
  std::int32_t flags_, align_, spanEnd_;
};

// The last regression's coefficients in a new column, each in the row of
// its label (found or appended), with standard errors and/or t-statistics
// in parentheses below it.
void ModifyWithRegression(SPREADREPORT& report) {
  // Fetched before NextCounter, so that a missing regression is reported before a column is taken
  // for it.
  const RegWork& last = UsableLastRegression(0);
  const std::int32_t column = report.NextCounter();
  const int extra = OptionWritten(kReportExtra) ? Choice(kReportExtra) : kStdErrors;
  const bool withErrors = extra == kStdErrors || extra == kBoth;
  const bool withT = extra == kTStats || extra == kBoth;
  // Rows per regressor: the coefficient plus one row for each statistic shown, hence 3 with both,
  // 2 with one and 1 with none.
  const std::int32_t rowsEach = extra == kBoth ? 3 : extra == kNeither ? 1 : 2;
  const bool byPosition = OptionWritten(kReportArrange) && Choice(kReportArrange) == kArrangeByPosition;
  const std::int32_t firstRow = ReportIntegerOr(kReportAtRow, 1) - 1;
  std::int32_t row = 0;
  for (std::int32_t i = 0; i < last.regressorCount; ++i) {
    const std::string label = TrimItemText(LabelAt(last, i));
    if (byPosition) {
      // With ATR=2 and standard errors, firstRow is 1, so the second coefficient (i = 1) goes to 1
      // + 1 * 2 = 3, the report's fourth row.
      row = firstRow + i * rowsEach;
      // A position outside the grid is turned into -1, the same sign as a label not found, so both
      // cases share the appending step below. A row inside the grid is used without comparing its
      // label.
      if (row < 0 || row >= report.RowCount()) row = -1;
    } else {
      row = report.FindRowByFirstCell(label.c_str());
    }
    if (row < 0) {
      // The count is read before the rows are added, which makes it the index of the first new
      // row. All rows of the regressor are added at once, but only the first gets the label.
      row = report.RowCount();
      report.AddRows(rowsEach);
      report.AddText(row, 0, kCellLeft, label.c_str(), kReportNoSpan);
    }
    report.AddNumber(row, column, kCellDecimal, last.coefficients[i]);
    // `below` starts at the coefficient and is raised before each use, so with both statistics the
    // standard error is one row down and the t-statistic two.
    std::int32_t below = row;
    if (withErrors) report.AddNumber(++below, column, kCellDecimal | kCellParentheses, last.stdErrors[i]);
    if (withT) report.AddNumber(++below, column, kCellDecimal | kCellParentheses, last.tStats[i]);
  }
  Publish("%REPORTCOL", column + 1);
  Publish("%REPORTROW", row + 1 + (withErrors ? 1 : 0));
}

// Works out one start cell, records it as the current position, and lets an ItemPlacer put the
// fields from there. REGRESS takes a separate path that finds its own rows and column.
void Modify(SPREADREPORT& report) {
  if (OptionWritten(kReportRegression) && OptionSwitch(kReportRegression)) {
    ModifyWithRegression(report);
    return;
  }
  std::int32_t flags = Decoration();
  std::int32_t spanEnd = kReportNoSpan;
  if (OptionWritten(kReportSpan) && OptionSwitch(kReportSpan)) {
    flags |= kCellSpans;
    // Columns count from 0 here and from 1 in a program, so TOC=4 ends the span at index 3.
    // Without TOC it runs to the last used column, or to column 0 in an empty report.
    spanEnd = OptionWritten(kReportToColumn) ? OptionInteger(kReportToColumn) - 1 : std::max(UsedColumns(report) - 1, 0);
  }
  std::int32_t row = 0;
  const int rowChoice = Choice(kReportRow);
  // ROW=INPUT is also the starting value of the option; without ATR it falls through to the last
  // branch and takes a new row.
  if (rowChoice == kInput && OptionWritten(kReportAtRow)) {
    row = OptionInteger(kReportAtRow) - 1;
  } else if (rowChoice == kCurrent) {
    row = report.GetCurrentRow();
  } else if (rowChoice == kFind) {
    const std::string label = OptionString(kReportString);
    row = report.FindRowByFirstCell(label.c_str());
    // A label that is not found gets a row of its own below the used ones, with the label in
    // column 0 so that the next search finds it.
    if (row < 0) {
      row = UsedRows(report);
      report.AddText(row, 0, kCellLeft, label.c_str(), kReportNoSpan);
    }
  } else {
    row = UsedRows(report);
  }
  std::int32_t column = 0;
  const int columnChoice = Choice(kReportColumn);
  if (columnChoice == kInput && OptionWritten(kReportAtColumn))
    column = OptionInteger(kReportAtColumn) - 1;
  else if (columnChoice == kCurrent)
    column = report.GetCounter();
  else
    column = report.GetCounter() + 1;
  // Positions are checked after the change to a base of 0, and the message turns them back: ATR=0
  // gives row -1 and is reported as 0, against a least value of 1.
  if (row < 0 || column < 0) RaiseError(1501, "report position", static_cast<long>(std::min(row, column) + 1), 1L, 2147483647L);
  // The recorded position is the start cell, set before the items are placed; a later ROW=CURRENT
  // or COL=CURRENT therefore comes back to the start and not to the end.
  report.SetCurrentRow(row);
  report.SetCounter(column);
  const std::int32_t align = AlignmentFlags();
  const int count = Interpreter().parameterCount;
  // Without fields the instruction restyles the one cell chosen, and only if that cell exists; no
  // empty cell is made just to carry a style.
  if (count < 1 || Parameter(1).type == 0) {
    ReportCell cell;
    if (report.GetCell(row, column, cell)) {
      if (flags) report.SetDecorations(row, row, column, column, flags);
      if (align) report.SetAlignment(row, row, column, column, align);
    }
  }
  ItemPlacer placer(report, row, column, Choice(kReportFill) == 2, flags, align, spanEnd);
  for (int k = 1; k <= count; ++k) {
    const ParameterRecord& record = Parameter(k);
    if (record.type == 0) break;
    const int type = EvaluateFieldText(record.type, record.value.pointer);
    // The result is used before the next field is evaluated, because each evaluation reports
    // through the same place.
    placer.Put(type, EvaluationResult());
  }
  Publish("%REPORTCOL", placer.Column() + 1);
  Publish("%REPORTROW", placer.Row() + 1);
}

void FormatCells(SPREADREPORT& report) {
  // Bounds left out become kReportFirst or kReportLast, so options not given widen the block. Both
  // ends are inclusive: ATR=2 and TOR=4 give the indexes 1 to 3.
  const std::int32_t startRow = OptionWritten(kReportAtRow) ? OptionInteger(kReportAtRow) - 1 : kReportFirst;
  const std::int32_t endRow = OptionWritten(kReportToRow) ? OptionInteger(kReportToRow) - 1 : kReportLast;
  const std::int32_t firstColumn = OptionWritten(kReportAtColumn) ? OptionInteger(kReportAtColumn) - 1 : kReportFirst;
  const std::int32_t lastColumn = OptionWritten(kReportToColumn) ? OptionInteger(kReportToColumn) - 1 : kReportLast;
  std::int32_t flags = Decoration();
  // Prefix and suffix are cut to 9 characters each.
  const std::string prefix = OptionWritten(kReportPrefix) ? OptionString(kReportPrefix).substr(0, 9) : "";
  const std::string suffix = OptionWritten(kReportSuffix) ? OptionString(kReportSuffix).substr(0, 9) : "";
  if (OptionWritten(kReportPrefix)) flags |= kCellPrefix;
  if (OptionWritten(kReportSuffix)) flags |= kCellSuffix;
  const std::int32_t align = AlignmentFlags();
  if (OptionWritten(kReportTag)) {
    std::int32_t row = -1, column = -1;
    // MAX is the first word of TAG, so position 1 asks for the largest value and MIN for the
    // smallest.
    report.FindExtremeCell(startRow, endRow, firstColumn, lastColumn, Choice(kReportTag) == 1, row, column);
    // A block without a number has nothing to mark: 0 for both.
    if (row >= 0) {
      if (flags) report.SetDecorations(row, row, column, column, flags);
      if (align) report.SetAlignment(row, row, column, column, align);
    }
    Publish("%REPORTTAGCOL", column + 1);
    Publish("%REPORTTAGROW", row + 1);
  }
  std::string picture = OptionWritten(kReportPicture) ? OptionString(kReportPicture) : "";
  int width = 0, decimals = 0;
  // A picture that cannot be read is ignored, and WIDTH then acts as if no picture had been given.
  // With a usable picture, WIDTH becomes a minimum for the columns instead of a format of its own.
  if (!picture.empty() && PictureToFormat(picture, width, decimals)) {
    report.SetFormat(startRow, endRow, firstColumn, lastColumn, picture.c_str());
    if (OptionWritten(kReportWidth)) report.SetMinimumWidth(firstColumn, lastColumn, OptionInteger(kReportWidth));
  } else if (OptionWritten(kReportWidth)) {
    report.FormatBlock(startRow, endRow, firstColumn, lastColumn, OptionInteger(kReportWidth));
  }
  if (OptionWritten(kReportPrefix) || OptionWritten(kReportSuffix))
    report.SetPrefixSuffix(startRow, endRow, firstColumn, lastColumn, prefix.c_str(), suffix.c_str());
  if (align) report.SetAlignment(startRow, endRow, firstColumn, lastColumn, align);
  // With TAG the decorations went to the single cell found above, so they must not be spread over
  // the whole block here.
  if (!OptionWritten(kReportTag) && flags) report.SetDecorations(startRow, endRow, firstColumn, lastColumn, flags);
}

void Show(SPREADREPORT& report) {
  // Columns are fitted before any output, whichever way the report leaves. The max keeps the last
  // index at 0 when the report has no columns.
  report.FitColumns(0, std::max(report.ColumnCount() - 1, 0));
  // WINDOW takes precedence, then FORMAT, then UNIT alone. FORMAT without UNIT writes to COPY.
  if (!OptionWritten(kReportWindow) && OptionWritten(kReportFormat)) {
    const std::string keyword = OptionWord(kReportFormat);
    const int code = ParseFormatKeyword(keyword.c_str());
    const std::string unitName = OptionWritten(kReportUnit) ? OptionWord(kReportUnit) : "COPY";
    // A text format may go to the output as well as to a file.
    const int mode = unitmode::kWrite | unitmode::kCreate | (FormatIsBinary(code) ? unitmode::kBinary : 0);
    UNIT* unit = OpenOutputUnit(unitName, mode, code);
    if (!unit) return;
    if (!report.Export(code, unit)) RaiseError(1551, "Writing", keyword);
    return;
  }
  if (!OptionWritten(kReportWindow) && OptionWritten(kReportUnit)) {
    const std::string unitName = OptionWord(kReportUnit);
    if (UNIT* unit = OpenOutputUnit(unitName, unitmode::kWrite, 0)) report.PrintToUnit(unit);
    return;
  }
  // Into the report history; with a title into a report window (printed
  // where no window can open, as in a batch run).
  OutputReport(&report, OptionWritten(kReportWindow) ? OptionString(kReportWindow).c_str() : nullptr);
}

void Sort(SPREADREPORT& report) {
  const std::int32_t first = OptionWritten(kReportAtRow) ? OptionInteger(kReportAtRow) - 1 : 0;
  // Rows first to TOR - 1: the grid's end is exclusive.
  const std::int32_t end = OptionWritten(kReportToRow) ? OptionInteger(kReportToRow) : kReportLast;
  // The sort column counts from 0, so the usual BYC of 1 means column 0. With ATR=2 and TOR=5 the
  // call gets 1 and 5, which sorts the program's rows 2 to 5.
  report.SortRows(ReportIntegerOr(kReportByColumn, 1) - 1, first, end);
}

}  // namespace

constexpr InstructionDeclaration kRepDeclaration{
    kCodeReport, "REPORT", {typeid_::kListOf, typeid_::kAny}, ZOLT_OPTION_ROWS(REP_OPTIONS), {}, {}, {"PAR", "HLI"}};

// The report is chosen before the action is looked at, so even a SHOW with nothing defined creates
// the default report. MODIFY has no case of its own and runs through the default branch.
void ExecuteREP() {
  SPREADREPORT& report = ChosenReport();
  switch (Choice(kReportAction)) {
    case kDefine: Define(report); break;
    case kFormatBlock: FormatCells(report); break;
    case kShow: Show(report); break;
    case kSort: Sort(report); break;
    default: Modify(report); break;
  }
}
