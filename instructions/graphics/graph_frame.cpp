// The option readers, value axes and window opening shared by the graph
// instructions.
#include "instructions/graphics/graph_frame.h"

#include <algorithm>

#include "core/messages/errors.h"
#include "core/messages/range_errors.h"
#include "core/text/na_value.h"
#include "graphics/builder/graph_builder.h"
#include "graphics/window/graph_content.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/graphics/graph_settings_access.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/field_values.h"
#include "language/interpreter/entry_range.h"
#include "language/statements/interpreter_state.h"
#include "language/values/matrix_value.h"
#include "language/values/series_value.h"
#include "language/values/type_key.h"

// Gives the graph instructions their common steps: reading options into plain values, merging
// ranges, rounding and writing a value axis, and opening and closing the graph. An axis passes
// through two calls: RoundAxis adjusts its ends and sets its scale, and WriteValueAxis later
// writes the record from that result, so both need the same ticks. BeginGraph and EndGraph bracket
// the drawing and decide from the builder's panel state whether a window is reused or finished.
// Options that were not written come back as null, empty or neutral values, so callers need few
// tests of their own.
TextOption::TextOption(int index) : given(OptionWritten(index)) {
  if (given) text = OptionText(index);
}

// The choice goes by null, not by length, so a written but empty WINDOW text still wins over
// HEADER. The result points into one of the three arguments, which must outlive its use.
const char* GraphTitle(const TextOption& window, const TextOption& header, const TextOption& footer) {
  return window.Get() ? window.Get() : header.Get() ? header.Get() : footer.Get();
}

// Testing `first` is enough, because WidenGraphRange sets both ends together. The ends are in
// place before the SMPL mask is set, and Check runs last, on the complete range.
void SetGraphRange(EntryRange& range, std::int32_t first, std::int32_t last, int smplOption) {
  range.Init();
  if (first == kEntryNotGiven) RaiseEmptyRange();
  range.first = first;
  range.last = last;
  range.SetSmplMask(Interpreter().optionValues[smplOption]);
  range.Check();
}

std::int32_t OverlayCount(std::int32_t n, int overlayStyle, int countOption) {
  // At least one series stays outside the overlay: n = 3 with a count of 5 gives 2, and n = 1
  // gives 0. For n = 0 the minimum is -1 or lower, which the next line lifts to 0.
  const std::int32_t u = overlayStyle ? std::min(OptionInteger(countOption), n - 1) : 0;
  return std::max(u, 0);
}

// Starting from nothing, 5..20 gives 5..20, and a following 1..10 widens it to 1..20.
void WidenGraphRange(std::int32_t& first, std::int32_t& last, std::int32_t from, std::int32_t to) {
  first = first == kEntryNotGiven ? from : std::min(first, from);
  last = last == kEntryNotGiven ? to : std::max(last, to);
}

std::vector<std::int32_t> GraphRangeMask(EntryRange& range) {
  std::vector<std::int32_t> mask;
  // Element 0 is the flag of range.first, and the length is last - first + 1.
  if (range.mask) mask.assign(&range.Flag(range.first), &range.Flag(range.first) + (range.last - range.first + 1));
  return mask;
}

// The sizes are zeroed before the call. Several callers want only the error for an array without
// data and ignore the shape.
void ArrayShape(MATRIX* array, std::int32_t& rows, std::int32_t& cols) {
  rows = cols = 0;
  array->GetData(&rows, &cols);
}

void RequireRows(MATRIX* array, std::int32_t wanted) {
  std::int32_t rows, cols;
  ArrayShape(array, rows, cols);
  if (rows < wanted) RaiseError(605, static_cast<long>(wanted), 1L, static_cast<long>(rows), static_cast<long>(cols));
}

// Takes a zero-based number and reads row i + 1 of column 1. A missing text becomes an empty
// string, so callers never get null.
const char* StringElement(MATRIX* array, std::int32_t i) {
  const auto* text = static_cast<const char*>(array->ElementAddress(i + 1, 1));
  return text ? text : "";
}

// Where there is no element, the element's own number counted from 1 stands in: i = 2 gives 3.
std::int32_t IntegerElement(MATRIX* array, std::int32_t i) {
  const auto* v = static_cast<const std::int32_t*>(array->ElementAddress(i + 1, 1));
  return v ? *v : i + 1;
}

std::vector<double> RealValues(int index) {
  std::vector<double> values;
  auto* array = static_cast<MATRIX*>(OptionField(index));
  if (!array) return values;
  std::int32_t rows, cols;
  ArrayShape(array, rows, cols);
  // Runs over all elements in storage order, so a matrix is flattened rather than refused.
  for (std::int32_t i = 0; i < array->ElementCount(); ++i)
    values.push_back(static_cast<const double*>(array->Data())[i]);
  return values;
}

std::vector<double> PairRows(int index, const char* name, bool columnPair) {
  std::vector<double> pairs;
  auto* array = static_cast<MATRIX*>(OptionField(index));
  if (!array) return pairs;
  std::int32_t rows, cols;
  ArrayShape(array, rows, cols);
  const auto* data = static_cast<const double*>(array->Data());
  // Must come before the column test, which would refuse a 2 x 1 array.
  if (columnPair && rows == 2 && cols == 1) return {data[0], data[1]};
  if (cols != 2) RaiseError(603, static_cast<long>(rows), static_cast<long>(cols), name, "Nx2");
  // Addressing by row and column puts the two values of a row side by side whatever the storage
  // order: rows (1, 2) and (3, 4) give 1, 2, 3, 4.
  for (std::int32_t r = 1; r <= rows; ++r)
    for (std::int32_t c = 1; c <= 2; ++c) pairs.push_back(*static_cast<const double*>(array->ElementAddress(r, c)));
  return pairs;
}

XYMarks ReadXYMarks(const XYMarkOptions& options) {
  XYMarks marks;
  // Keeps a pointer to the option's own array, not a copy, so the labels are read from it when
  // they are written.
  marks.categories = static_cast<MATRIX*>(OptionField(options.labels));
  if (marks.categories) {
    std::int32_t rows, cols;
    ArrayShape(marks.categories, rows, cols);
    marks.categoryCount = marks.categories->ElementCount();
  }
  marks.xLines = RealValues(options.xLines);
  marks.yLines = RealValues(options.yLines);
  marks.xBands = PairRows(options.xBands, "HSHADE", false);
  marks.yBands = PairRows(options.yBands, "VSHADE", false);
  marks.lines = PairRows(options.lines, "LINES", true);
  return marks;
}

void WriteXYMarks(GraphBuilder& b, const XYMarks& marks, const GraphAxisScale& horizontal,
                  const GraphAxisScale& vertical) {
  // Bands and straight lines are stored as pairs, hence the halved count: 6 values are 3 bands.
  // Single grid lines are counted as they are.
  b.WriteShadeBands(true, marks.xBands.data(), static_cast<int>(marks.xBands.size() / 2), horizontal);
  b.WriteShadeBands(false, marks.yBands.data(), static_cast<int>(marks.yBands.size() / 2), vertical);
  b.WriteReferenceLines(true, marks.xLines.data(), static_cast<int>(marks.xLines.size()), horizontal);
  b.WriteReferenceLines(false, marks.yLines.data(), static_cast<int>(marks.yLines.size()), vertical);
  b.WriteClippedLines(marks.lines.data(), static_cast<int>(marks.lines.size() / 2), horizontal, vertical);
}

// The scale chooser tries every count up to the limit, and no axis shows
// more ticks than this usefully.
constexpr int kMostTicks = 1000;

Ticks ReadTickOption(int index) {
  Ticks ticks;
  const OptionValue& o = Interpreter().optionValues[index];
  // An option not written, or one with a non-negative type, holds the number itself. Only a
  // written option with a negative type is evaluated below.
  if (!o.given || o.type >= 0) {
    // Limits outside 3..1000 are pulled in: 1 becomes 3 and 5000 becomes 1000.
    ticks.limit = std::clamp(static_cast<int>(o.value), 3, kMostTicks);
    return ticks;
  }
  // In this case the value field holds a pointer to the field's text rather than a number.
  const int type = EvaluateFieldText(o.type, reinterpret_cast<const void*>(o.value));
  const ValueCell& result = EvaluationResult();
  if (type == typeid_::kInteger) {
    ticks.limit = std::clamp(result.value.integer, 3, kMostTicks);
    return ticks;
  }
  auto* array = static_cast<MATRIX*>(result.value.object);
  if (!array) RaiseError(615, "VECTOR of REAL for VTI");
  std::int32_t rows, cols;
  ArrayShape(array, rows, cols);
  const auto* data = static_cast<const double*>(array->Data());
  // The values are copied out of the evaluation result. An empty array leaves the list empty, so
  // Explicit() is false and the default limit applies.
  ticks.values.assign(data, data + array->ElementCount());
  return ticks;
}

void ReplaceEnd(int index, double& end) {
  // NA serves as the default, so an option not written and one set to NA take the same path and
  // leave `end` alone.
  const double v = OptionRealValue(index, NAValue);
  if (!IsNA(v)) end = v;
}

double LogBaseOption(int index) {
  const double v = OptionRealValue(index, NAValue);
  // NA is tested first; a base of 10 is kept, while 1, 0.5 or a negative value gives 1.
  return !IsNA(v) && v > 1 ? v : 1;
}

std::string PictureOption(int index) {
  if (!OptionWritten(index)) return {};
  AxisLabelSpec spec;
  spec.SetFormat(OptionText(index).c_str());
  return spec.format;
}

// The ends go in by reference and may come back rounded or widened, so the scale is set last, from
// the new ends. Explicit ticks leave axis.result unfilled.
void RoundAxis(GraphBuilder& b, ValueAxis& axis, const Ticks& ticks, int labelMode, int sides, int extension,
               int extra, const char* format, double logBase, double start, double end) {
  if (ticks.Explicit()) {
    b.WriteSeriesRangeLabels(ticks.values.data(), static_cast<int>(ticks.values.size()), axis.low, axis.high,
                             labelMode, sides, extension, extra, format);
  } else {
    // The base has to be in the result before the call that works out the scale.
    axis.result.base = logBase;
    b.WriteScaledRangeLabels(axis.low, axis.high, axis.result, 3, ticks.limit, labelMode, sides, extension, extra,
                             format);
  }
  // A log scale needs a positive low end: base 10 over 0 to 100 stays linear, over 1 to 100 it is
  // logarithmic.
  axis.scale.Set(start, end, axis.low, axis.high, logBase > 1 && axis.low > 0);
}

void WriteValueAxis(GraphBuilder& b, const ValueAxis& axis, const Ticks& ticks, int labelMode, int sides,
                    int extension, int zeroLine, const char* format) {
  // Makes the same choice as RoundAxis, since axis.result holds a computed scale only when the
  // ticks were not explicit.
  if (ticks.Explicit())
    b.WriteValueLabels(ticks.values.data(), static_cast<int>(ticks.values.size()), sides, labelMode, extension,
                       &axis.scale, format);
  else
    b.WriteNumericAxis(axis.result, sides, labelMode, extension, zeroLine, &axis.scale, format);
}

GraphContent* BeginGraph(const char* title, int widthOption, int heightOption, std::int32_t row, std::int32_t column) {
  GraphContent* doc = CurrentGraphWindow();
  // Only a result of exactly 0 reuses the current window; without a window or builder, or with
  // another result, a new one is opened.
  const bool inPage = doc && doc->Builder() && doc->Builder()->HasOpenPanel() == 0;
  if (inPage) {
    doc->Builder()->PopTransform();
  } else {
    double width, height;
    int portrait;
    DefaultGraphSize(width, height, portrait);
    // The default width and height apply where the options are not written.
    doc = OpenGraphWindow(portrait, title, OptionRealValue(widthOption, width), OptionRealValue(heightOption, height));
  }
  GraphBuilder& b = *doc->Builder();
  b.BeginPanel(row, column);
  b.WriteDefaultMargins();
  return doc;
}

void EndGraph(GraphContent& doc) {
  // A negative result is the one case in which the window is finished here; otherwise it stays
  // open for further graphs.
  if (doc.Builder()->HasOpenPanel() < 0) doc.FinishGraph();
}
