// Titles, axes, range and value labels, category, page-label and date-axis
// records.
#include <cmath>
#include <cstring>
#include <string>

#include "core/calendar/calendar_scheme.h"
#include "core/report/number_formatter.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "graphics/builder/graph_builder.h"
#include "graphics/transforms/graph_axis_scale.h"

namespace {

// Used for value labels when the caller gives no format or an empty one.
constexpr const char* kValueLabelFormat = "%6.2lf";

// The format merged with a picture's width and precision when one is given.
std::string MergedFormat(const char* format, const char* picture) {
  // A null or empty picture leaves the format as it is.
  std::string merged = format;
  if (picture && *picture) CombineNumberFormats(merged, picture);
  return merged;
}

bool Given(const char* text) { return text != nullptr; }

// The range record: the two ends of an axis as the labels will print them.
void WriteRangeRecord(GraphBuilder& b, int sides, int tickMode, int extra, const std::string& format, double low,
                      double high) {
  b.AppendOpcode(graphop::kValueAxisSpace);
  b.WriteRoleFont(GraphBuilder::kAxis);
  b.AppendShort(sides);
  b.AppendShort(tickMode);
  b.AppendShort(extra);
  b.WriteString(AxisLabelText(format, low));
  b.WriteString(AxisLabelText(format, high));
}

}  // namespace

// Prints the value, trims blanks at both ends and, for a general format only, drops zeros that end
// the fraction. With %6.2lf the value 2.5 stays "2.50", so labels of a fixed format keep equal
// decimals.
std::string AxisLabelText(const std::string& format, double value) {
  char text[256];
  FormatToBuffer(text, sizeof text, format.c_str(), value);
  std::string label = text;
  const std::size_t first = label.find_first_not_of(' ');
  // A label of blanks only has no first character to keep and is erased whole.
  label.erase(0, first == std::string::npos ? label.size() : first);
  while (!label.empty() && label.back() == ' ') label.pop_back();
  // A general format: %, a width, size letters, g.
  const std::size_t g = format.find_first_of("gG");
  // The g must be the last character and no precision may be given: %12lg passes, %8.3g and %6.2lf
  // do not.
  const bool general = !format.empty() && format[0] == '%' && g == format.size() - 1 &&
                       format.find('.') == std::string::npos;
  if (!general) return label;
  const std::size_t point = label.find('.');
  if (point == std::string::npos) return label;
  // The zeros to drop stand before the exponent, not at the end of the text: "2.500e+10" becomes
  // "2.5e+10".
  const std::size_t exponent = label.find_first_of("eE", point);
  const std::size_t end = exponent == std::string::npos ? label.size() : exponent;
  std::size_t keep = end;
  while (keep > point + 1 && label[keep - 1] == '0') --keep;
  // Here keep stands just after the point, so one step back takes the point too: "3.000" becomes
  // "3".
  if (keep == point + 1) --keep;  // no fraction left: no point either
  return label.erase(keep, end - keep);
}

// An overlay scale's sides announce its span: where it starts and how far
// it reaches.
void GraphBuilder::WriteOverlaySpan(int sides, const GraphAxisScale* scale) {
  // Only the low twelve bits name the side. For sides other than these two nothing is added, so
  // the record is shorter and its reader must make the same test.
  const int side = sides & 0xFFF;
  if (side != 257 && side != 258) return;
  // Start and length, not start and end: positions 0.25 to 0.75 are written as 0.25 and 0.5.
  // Without a scale the span is the whole axis.
  AppendFixed(scale ? scale->lowPosition : 0.0);
  AppendFixed(scale ? scale->highPosition - scale->lowPosition : 1.0);
}

// The format is emptied first, so a picture that cannot be converted, or whose format does not fit
// with its closing zero, leaves it empty rather than cut short.
void AxisLabelSpec::SetFormat(const char* picture) {
  format[0] = 0;
  if (!picture || !*picture) return;
  std::string text = picture;
  int width = 0, decimals = 0;
  if (PictureToFormat(text, width, decimals) && text.size() < sizeof format)
    std::memcpy(format, text.c_str(), text.size() + 1);
}

// A null text is skipped, but an empty string that is not null still gets its record. The closing
// opcode is written even when no title is given.
void GraphBuilder::WriteTitles(const char* header, const char* subheader, const char* footer) {
  const struct {
    const char* text;
    int opcode;
    FontRole role;
  } titles[] = {{header, 32, kHeader}, {subheader, 33, kSubheader}, {footer, 45, kFooter}};
  for (const auto& t : titles) {
    if (!Given(t.text)) continue;
    AppendOpcode(t.opcode);
    WriteRoleFont(t.role);
    WriteString(t.text);
    AppendOpcode(graphop::kEnterPlotBoxScaled);
  }
  AppendOpcode(graphop::kClearTitleFlags);
}

// The two vertical titles share one record, so when just one is given the other goes out as an
// empty string to keep the count of strings fixed.
void GraphBuilder::WriteAxisTitles(const char* horizontal, const char* left, const char* right, int sides) {
  if (Given(horizontal)) {
    AppendOpcode(graphop::kHorizontalTitle);
    WriteRoleFont(kHorizontalTitle);
    WriteString(horizontal);
    AppendOpcode(graphop::kEnterPlotBoxScaled);
  }
  if (Given(left) || Given(right)) {
    AppendOpcode(graphop::kVerticalTitles);
    WriteRoleFont(kVerticalTitle);
    AppendShort(sides);
    WriteString(left ? left : "");
    WriteString(right ? right : "");
    AppendOpcode(graphop::kEnterPlotBoxScaled);
  }
}
// Writes labels at given values rather than at computed ticks. Mode 0 is the vertical axis;
// another mode is the horizontal one and is itself written as an extra field. Each label is led by
// 1 and the list ends with -1, so missing values can be skipped without a count being wrong.
void GraphBuilder::WriteValueLabels(const double* values, int count, int sides, int labelMode, int tickMode,
                                    const GraphAxisScale* scale, const char* format) {
  if (labelMode == 0) {
    AppendOpcode(graphop::kVerticalValueLabels);
    WriteRoleFont(kAxis);
  } else {
    AppendOpcode(graphop::kHorizontalValueLabels);
    WriteRoleFont(kAxis);
    AppendShort(labelMode);
  }
  AppendShort(sides);
  AppendShort(tickMode);
  WriteOverlaySpan(sides, scale);
  const std::string labelFormat = format && *format ? format : kValueLabelFormat;
  for (int i = 0; i < count; ++i) {
    if (IsNA(values[i])) continue;
    AppendShort(1);
    // Without a scale the values are taken as positions themselves, while the text still prints
    // the value.
    AppendFraction(scale ? scale->Map(values[i]) : values[i]);
    WriteString(AxisLabelText(labelFormat, values[i]));
  }
  AppendShort(-1);
}

// Ticks are computed from the scale's whole numbers of units: start 2, unit 10, 2 units a tick and
// 4 intervals give first 20, step 20, last 100. The two ends are written ahead of the tick labels
// and so appear twice.
void GraphBuilder::WriteNumericAxis(const AxisScale& r, int sides, int labelMode, int tickMode, int zeroLineStyle,
                                    const GraphAxisScale* scale, const char* format) {
  char chosen[32];
  AxisScale::LabelFormat(r, chosen);
  const std::string labelFormat = MergedFormat(chosen, format);
  const double first = r.start * r.unit;
  const double step = r.unitsPerTick * r.unit;
  const double last = first + r.intervals * step;
  const bool logarithmic = r.base > 1.0;
  // On a logarithmic axis the ticks are exponents: with base 10, tick 3 prints as 1000.
  const auto printed = [&](double v) { return AxisLabelText(labelFormat, logarithmic ? std::pow(r.base, v) : v); };
  if (labelMode == 0) {
    AppendOpcode(graphop::kVerticalAxis);
    WriteRoleFont(kAxis);
  } else {
    AppendOpcode(graphop::kHorizontalAxis);
    WriteRoleFont(kAxis);
    AppendShort(labelMode);
  }
  AppendShort(r.intervals);
  AppendShort(sides);
  AppendShort(tickMode);
  WriteString(printed(first));
  WriteString(printed(last));
  WriteOverlaySpan(sides, scale);
  // There is one label more than intervals. Each tick is computed from the first, not from the one
  // before, so rounding errors do not add up.
  for (int i = 0; i <= r.intervals; ++i) WriteString(printed(first + i * step));
  // A zero line is written only when 0 lies strictly inside a linear axis; at an end it would fall
  // on the frame. Otherwise -1 fills the place of the style and no position follows.
  if (scale && first < 0 && last > 0 && !logarithmic) {
    AppendShort(zeroLineStyle);
    AppendFraction(scale->Map(0.0));
  } else {
    AppendShort(-1);
  }
}

// Only ever widens minimum and maximum, so the caller must set them before the first call and can
// pass several series in turn. A label mode other than 0 updates the range and writes nothing.
void GraphBuilder::WriteSeriesRangeLabels(const double* values, int count, double& minimum, double& maximum,
                                          int labelMode, int sides, int tickMode, int extra, const char* format) {
  for (int i = 0; i < count; ++i) {
    if (IsNA(values[i])) continue;
    if (values[i] < minimum) minimum = values[i];
    if (values[i] > maximum) maximum = values[i];
  }
  if (labelMode != 0) return;
  // The format is built from this call's values alone, though the range printed with it may also
  // come from earlier calls.
  NumberFormatter formatter;
  formatter.Init(15);
  for (int i = 0; i < count; ++i) formatter.AddValue(values[i]);
  char built[32];
  formatter.BuildFormat(built);
  WriteRangeRecord(*this, sides, tickMode, extra, MergedFormat(built, format), minimum, maximum);
}

void GraphBuilder::WriteScaledRangeLabels(double& low, double& high, AxisScale& r, int minimumIntervals,
                                          int maximumIntervals, int labelMode, int sides, int tickMode, int extra,
                                          const char* format) {
  // The scale comes first, as the range and the label format below are both taken from r. With a
  // step of 0.1, a high end of 1e-13 or less in size then counts as 0.
  AxisScale::Choose(r, minimumIntervals, maximumIntervals, 0, low, high);
  AxisScale::Range(r, low, high);
  // A high end that is rounding noise of a step is 0 (a logarithmic
  // axis has whole units and no such noise).
  if (r.base <= 1.0 && std::fabs(r.unitsPerTick * r.unit) * 1e-12 >= std::fabs(high)) high = 0;
  // The range work above is done in every mode; the record is for mode 0 alone.
  if (labelMode != 0) return;
  char chosen[32];
  AxisScale::LabelFormat(r, chosen);
  WriteRangeRecord(*this, sides, tickMode, extra, MergedFormat(chosen, format), low, high);
}

void GraphBuilder::WriteCategoryLabelsHeader(int mode, int sides, int tickMode, int centred, int cells, int count) {
  AppendOpcode(graphop::kCategoryLabels);
  WriteRoleFont(kAxis);
  // The fields go out in parameter order, so the order of this list is the layout of the record.
  for (const int v : {mode, sides, tickMode, centred, cells, count}) AppendShort(v);
}

void GraphBuilder::WritePageLabelsHeader(int rowLabels, int rowCells, int rowFlags, int columnLabels,
                                         int columnCells, int columnSides) {
  AppendOpcode(graphop::kPageGridLabels);
  WriteRoleFont(kMatrix);
  for (const int v : {rowLabels, rowCells, rowFlags, columnLabels, columnCells, columnSides}) AppendShort(v);
}

// Writes no label texts: the record holds the entry range and the calendar's fields, from which
// dates can be worked out. The mix of 16-bit and 32-bit fields is part of the layout.
void GraphBuilder::WriteDateAxis(const CalendarScheme& calendar, int mode, std::int32_t first, std::int32_t last) {
  AppendOpcode(graphop::kDateAxis);
  WriteRoleFont(kAxis);
  AppendShort(mode);
  AppendInt32(first);
  AppendInt32(last);
  AppendInt32(calendar.base);
  AppendShort(calendar.panelKind);
  AppendInt32(calendar.panelSize);
  AppendShort(calendar.scheme);
  AppendInt32(calendar.periods);
  AppendShort(calendar.panelDigits);
  AppendShort(calendar.startYear);
  AppendShort(calendar.startPeriod);
  AppendShort(calendar.startDay);
}
