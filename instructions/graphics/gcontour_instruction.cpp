// GCONTOUR: contour lines of a function tabulated on an x-y grid, in the
// frame of an x-y graph.
#include <algorithm>
#include <string>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "estimation/statistics/moments.h"
#include "graphics/builder/graph_builder.h"
#include "graphics/builder/graph_series_set.h"
#include "graphics/window/graph_content.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/graphics/graph_frame.h"
#include "instructions/graphics/graph_option_rows.h"
#include "instructions/graphics/graph_settings_access.h"
#include "instructions/graphics/graphics_instructions.h"
#include "language/interpreter/entry_range.h"
#include "language/interpreter/integer_parameter.h"
#include "language/statements/instruction_declaration.h"
#include "language/values/matrix_value.h"

namespace {

// GCONTOUR: contour graphs.
#define GCONTOUR_OPTIONS(X) \
  ZOLT_GRAPH_HEADING_OPTIONS(X, kGcontourWindow, kGcontourSamescale, kGcontourHeader, kGcontourSubheader, kGcontourFooter, kGcontourHlabel, \
      kGcontourVlabel) \
  X(kGcontourX, "X", typeid_::kVectorReal, 0) \
  X(kGcontourY, "Y", typeid_::kVectorReal, 0) \
  X(kGcontourF, "F", typeid_::kRectangularReal, 0) \
  X(kGcontourNum, "NUM", typeid_::kInteger, 30) \
  X(kGcontourCon, "CON", typeid_::kVectorReal, 0) \
  GRAPH_XY_AXES_OPTIONS(X, kGcontour) \
  GRAPH_XY_SCALE_OPTIONS(X, kGcontour) \
  GRAPH_XY_GRID_OPTIONS(X, kGcontour) \
  GRAPH_PLACE_OPTIONS(X, kGcontour)
// Draws contour lines of a function given as a matrix over two grid vectors. The grid and function
// values are copied out of the options first, then the levels are chosen, the axes are laid over
// the ends of the grid, and the frame, bands and lines are written before the contours. Both axes
// end up with linear scales, which place the marks and contours and are also left in the shared
// graph series set.
ZOLT_OPTION_ENUM(GcontourOption, GCONTOUR_OPTIONS);

// These values are compared with the results of OptionChoice for EXT and AXI, so the start at 1
// and the order carry meaning.
enum Sides { kNoAxis = 1, kVerticalOnly, kHorizontalOnly, kBothAxes };

// A required REAL vector option: error 615 when missing, 601 without data.
std::vector<double> GridValues(int index, const char* name) {
  auto* array = static_cast<MATRIX*>(OptionField(index));
  if (!array) RaiseError(615, name);
  std::int32_t rows, cols;
  // Called for its check that the array has data; the shape itself is not used, as all elements
  // are taken in storage order.
  ArrayShape(array, rows, cols);
  const auto* data = static_cast<const double*>(array->Data());
  return std::vector<double>(data, data + array->ElementCount());
}

}  // namespace

constexpr InstructionDeclaration kGcontourDeclaration{kCodeGcontour,
                                                      "GCONTOUR",
                                                      {typeid_::kInteger, typeid_::kInteger},
                                                      ZOLT_OPTION_ROWS(GCONTOUR_OPTIONS),
                                                      {},
                                                      {},
                                                      {"SAM", "VMA", "VMI", "HMA", "HMI"}};

void ExecuteGCO() {
  GraphBuilderTrace() = GraphDebugSwitch();
  // 1. The grid and the function values on it, nx x ny.
  const std::vector<double> xs = GridValues(kGcontourX, "VECTOR of REAL for X");
  const std::vector<double> ys = GridValues(kGcontourY, "VECTOR of REAL for Y");
  const auto nx = static_cast<std::int32_t>(xs.size()), ny = static_cast<std::int32_t>(ys.size());
  auto* values = static_cast<MATRIX*>(OptionField(kGcontourF));
  if (!values) RaiseError(615, "RECTANGULAR of REAL for F");
  // Asks for the matrix as nx by ny, so rows go with X and columns with Y.
  const auto* f = static_cast<const double*>(values->GetDataChecked(nx, ny));
  const std::vector<double> z(f, f + static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny));

  // 2. The levels: CON ascending, or NUM levels strictly inside the range.
  // A constant function has no contours.
  EntryRange all;
  all.Init();
  all.first = 0;
  // The values are scanned as one series numbered from 0: a 3 x 4 grid gives entries 0..11.
  all.last = nx * ny - 1;
  double fmin = 0, fmax = 0;
  // An empty grid stops at the first test and is never scanned. Without a spread between fmin and
  // fmax, step 9 writes no contours.
  const bool varies = nx * ny > 0 && SeriesMinMax(z.data(), all, &fmin, &fmax) && fmax > fmin;
  std::vector<double> levels = RealValues(kGcontourCon);
  if (OptionField(kGcontourCon)) {
    // RealValues returns the elements in storage order, so the user's levels are sorted here.
    std::sort(levels.begin(), levels.end());
  } else {
    const std::int32_t count = std::max(OptionInteger(kGcontourNum), 0);
    // The range is cut into count + 1 equal steps and both ends are left out: 0 to 10 with NUM = 4
    // gives 2, 4, 6, 8. A NUM below 1 gives no levels.
    for (std::int32_t i = 1; i <= count; ++i) levels.push_back(fmin + i * (fmax - fmin) / (count + 1));
  }

  // 3. Array options.
  const XYMarks marks = ReadXYMarks({kGcontourXla, kGcontourHgr, kGcontourVgr, kGcontourHsh, kGcontourVsh, kGcontourLin});

  // 4. Window, cell, plot area, titles.
  const TextOption window(kGcontourWindow), header(kGcontourHeader), subheader(kGcontourSubheader), footer(kGcontourFooter);
  const char* title = GraphTitle(window, header, footer);
  // The column is the first parameter and the row the second, the reverse of the order BeginGraph
  // takes them in.
  GraphContent* doc = BeginGraph(title, kGcontourWid, kGcontourHei, IntegerParameter(2, OptionInteger(kGcontourRow)),
                              IntegerParameter(1, OptionInteger(kGcontourCol)));
  GraphBuilder& b = *doc->Builder();
  b.WriteTitles(header.Get(), subheader.Get(), footer.Get());
  const TextOption hlabel(kGcontourHlabel), vlabel(kGcontourVlabel);
  b.WriteAxisTitles(hlabel.Get(), vlabel.Get(), nullptr, 1);

  // 5-6. The axes span the grid; the log bases only label them.
  const int extensions = OptionChoice(kGcontourExt);
  // The directions cross: ticks on the vertical axis extend into horizontal lines, so the
  // horizontal choice sets the vertical axis's extension, and the vertical choice the horizontal
  // axis's.
  const int verticalExtension = extensions == kHorizontalOnly || extensions == kBothAxes ? 3 : 1;
  const int horizontalExtension = extensions == kVerticalOnly || extensions == kBothAxes ? 3 : 1;
  const std::string verticalFormat = PictureOption(kGcontourVpi), horizontalFormat = PictureOption(kGcontourHpi);
  // Both pictures point into the strings above, which must live until the axis records are written
  // in step 7.
  const char* vpic = verticalFormat.empty() ? nullptr : verticalFormat.c_str();
  const char* hpic = horizontalFormat.empty() ? nullptr : horizontalFormat.c_str();
  const Ticks verticalTicks = ReadTickOption(kGcontourVti), horizontalTicks = ReadTickOption(kGcontourHti);
  const int verticalSides = OptionChoice(kGcontourVsc), horizontalSides = OptionChoice(kGcontourHsc);
  const int extra = b.IsPanelGridActive() ? 1 : 0;
  ValueAxis vertical, horizontal;
  // The ends are the first and last grid values, not the smallest and largest, so the grid vectors
  // have to ascend for low to lie below high. An empty vector gives 0 to 0.
  vertical.low = ny > 0 ? ys.front() : 0;
  vertical.high = ny > 0 ? ys.back() : 0;
  horizontal.low = nx > 0 ? xs.front() : 0;
  horizontal.high = nx > 0 ? xs.back() : 0;
  RoundAxis(b, vertical, verticalTicks, 0, verticalSides, verticalExtension, extra, vpic, LogBaseOption(kGcontourVlo), 0,
            1);
  // With category labels the horizontal range is not rounded and stays exactly on the grid's ends.
  if (!marks.categories)
    RoundAxis(b, horizontal, horizontalTicks, 1, horizontalSides, horizontalExtension, extra, hpic,
              LogBaseOption(kGcontourHlo), 0, 1);
  // Replaces the scale RoundAxis set, which is logarithmic for a base above 1 and a positive low
  // end. The rounded ends are kept, and only the mapping becomes linear. For a category axis this
  // is the first time the scale is set.
  vertical.scale.Set(0, 1, vertical.low, vertical.high, false);
  horizontal.scale.Set(0, 1, horizontal.low, horizontal.high, false);

  // 7. Axis records, the plot box and the frame.
  const int zeroLines = OptionChoice(kGcontourAxi);
  // A vertical zero line stands at zero of the horizontal axis, so this flag goes into the
  // horizontal axis's record and the other into the vertical one's.
  const int verticalZero = zeroLines == kVerticalOnly || zeroLines == kBothAxes ? 1 : 0;
  const int horizontalZero = zeroLines == kHorizontalOnly || zeroLines == kBothAxes ? 1 : 0;
  if (marks.categories) {
    // The header carries the number of labels, and the loop writes that many strings right after
    // it.
    b.WriteCategoryLabelsHeader(horizontalSides, 1, horizontalExtension, 0, marks.categoryCount, marks.categoryCount);
    for (std::int32_t i = 0; i < marks.categoryCount; ++i) b.WriteString(StringElement(marks.categories, i));
  } else {
    WriteValueAxis(b, horizontal, horizontalTicks, 1, horizontalSides, horizontalExtension, verticalZero, hpic);
  }
  WriteValueAxis(b, vertical, verticalTicks, 0, verticalSides, verticalExtension, horizontalZero, vpic);
  b.AppendOpcode(graphop::kEnterPlotBox);
  // With BOX off the frame code is 2 whatever FRA says.
  b.WriteFrameRecord(OptionSwitch(kGcontourBox) ? OptionChoice(kGcontourFra) : 2);

  // 8. The scales go to the graph series set (GRTEXT places by them), then
  // bands and lines.
  GraphSeriesSet& set = CurrentGraphSeriesSet();
  // Clears what an earlier graph left in the shared set, such as its series pointers, before the
  // new scales are stored.
  set = GraphSeriesSet{};
  set.count = 0;
  set.scatter = 1;
  set.vertical = vertical.scale;
  set.horizontal = horizontal.scale;
  WriteXYMarks(b, marks, horizontal.scale, vertical.scale);

  // 9. The contours.
  if (varies)
    b.WriteContours(xs.data(), ys.data(), z.data(), nx, ny, levels.data(), static_cast<int>(levels.size()),
                    horizontal.scale, vertical.scale);
  EndGraph(*doc);
}
