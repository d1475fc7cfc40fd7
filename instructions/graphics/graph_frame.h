#pragma once
// What GRAPH, SCATTER, GCONTOUR and GBOX share: reading their array, tick
// and scale options, rounding and writing value axes, and opening the
// graph (a new window, or the next cell of an open page).
#include <cstdint>
#include <string>
#include <vector>

#include "core/report/axis_scale.h"
#include "graphics/transforms/graph_axis_scale.h"

class GraphContent;
class GraphBuilder;
class MATRIX;
struct EntryRange;

// A text option's text, or null when it was not written.
struct TextOption {
  std::string text;
  bool given = false;
  explicit TextOption(int index);
  const char* Get() const { return given ? text.c_str() : nullptr; }
};

// The window's title: the first given of WINDOW, HEADER and FOOTER; null
// when none is.
const char* GraphTitle(const TextOption& window, const TextOption& header, const TextOption& footer);

// The graph's entries first..last under the SMPL option `smplOption`;
// error 510 when the series gave no range.
void SetGraphRange(EntryRange& range, std::int32_t first, std::int32_t last, int smplOption);

// How many of the n series (the last ones) the overlay takes: the count
// option under an overlay style, never all of them nor fewer than none.
std::int32_t OverlayCount(std::int32_t n, int overlayStyle, int countOption);

// Widens the graph range first..last (kEntryNotGiven while nothing is in
// it) to take in one series' entries from..to.
void WidenGraphRange(std::int32_t& first, std::int32_t& last, std::int32_t from, std::int32_t to);
// The SMPL flags over the graph range; none when every entry is in.
std::vector<std::int32_t> GraphRangeMask(EntryRange& range);

// The rows and columns of an array option, error 601 without data.
void ArrayShape(MATRIX* array, std::int32_t& rows, std::int32_t& cols);
// An array option needs at least `wanted` rows: error 605 otherwise.
void RequireRows(MATRIX* array, std::int32_t wanted);
const char* StringElement(MATRIX* array, std::int32_t i);
std::int32_t IntegerElement(MATRIX* array, std::int32_t i);
// The values of a REAL array option, none when not written.
std::vector<double> RealValues(int index);

// The rows of an N x 2 REAL array option, two values each; none when not
// written. Error 601 without data, 603 with `name` for another shape; a
// 2 x 1 array is one row where `columnPair` allows it.
std::vector<double> PairRows(int index, const char* name, bool columnPair);

// The x labels, grid lines, shaded bands and straight lines of an x-y
// graph, read from its options in that order so the first faulty option is
// the one reported.
struct XYMarks {
  MATRIX* categories = nullptr;
  std::int32_t categoryCount = 0;
  std::vector<double> xLines, yLines, xBands, yBands, lines;
};
struct XYMarkOptions {
  int labels, xLines, yLines, xBands, yBands, lines;
};
XYMarks ReadXYMarks(const XYMarkOptions& options);
// The bands, then the grid lines, then the straight lines, on those scales.
void WriteXYMarks(GraphBuilder& b, const XYMarks& marks, const GraphAxisScale& horizontal,
                  const GraphAxisScale& vertical);

// Ticks: an INTEGER limit of at least 3, or explicit values (an empty
// vector falls back to 9 ticks).
struct Ticks {
  int limit = 9;
  std::vector<double> values;
  bool Explicit() const { return !values.empty(); }
};
Ticks ReadTickOption(int index);

// A REAL option as a scale end, ignored when not written or NA.
void ReplaceEnd(int index, double& end);
// A log-base option: its value when above 1, else 1 (linear).
double LogBaseOption(int index);
// The printf format of a picture option; empty when not given or invalid.
std::string PictureOption(int index);

// One value axis: its range rounded (or widened to explicit ticks), and
// the scale that maps values to positions.
struct ValueAxis {
  double low = 0, high = 0;
  AxisScale result;
  GraphAxisScale scale;
};
// Label mode 0 writes the range labels; another (a horizontal axis) only
// computes the range.
void RoundAxis(GraphBuilder& b, ValueAxis& axis, const Ticks& ticks, int labelMode, int sides, int extension,
               int extra, const char* format, double logBase, double start, double end);
void WriteValueAxis(GraphBuilder& b, const ValueAxis& axis, const Ticks& ticks, int labelMode, int sides,
                    int extension, int zeroLine, const char* format);

// The window for a graph: the current one with record 3 inside an open
// page, else a new one titled by the first given text, sized by the
// width and height options; then the cell and the plot area.
GraphContent* BeginGraph(const char* title, int widthOption, int heightOption, std::int32_t row, std::int32_t column);
// Finishes the window unless a page of graphs is open.
void EndGraph(GraphContent& doc);
