#pragma once
// GraphBuilder writes the graph stream of one graph: the instructions call
// its operations in the order the graph is laid out, each appending one
// record or a short fixed run of records. It never reads back what it
// wrote.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "core/report/axis_scale.h"
#include "graphics/stream/graph_opcodes.h"

struct CalendarScheme;
struct GraphAxisScale;
struct GraphSeriesSet;

// What the instructions tell the builder about one value axis.
struct AxisLabelSpec {
  AxisScale result;
  const GraphAxisScale* scale = nullptr;
  const double* values = nullptr;  // value labels; null for a numeric axis
  int minimumIntervals = 3;
  int maximumIntervals = 9;  // also the number of values when values are given
  int sides = 1;
  int tickMode = 0;
  int labelMode = 0;
  char format[32] = {};  // a printf format from a picture, or empty
  int zeroLineStyle = 1;

  void Init() { *this = AxisLabelSpec{}; }
  void SetModes(int label, int side, int tick) {
    labelMode = label;
    sides = side;
    tickMode = tick;
  }
  // Takes a picture code; a malformed one leaves no format.
  void SetFormat(const char* picture);
  void SetZeroLineStyle(int style) { zeroLineStyle = style; }
  void SetScale(const GraphAxisScale* s) { scale = s; }
  void SetAxisScale(const AxisScale& r) { result = r; }
};

// What the key record is made of.
struct GraphKeyArgs {
  const char* const* labels = nullptr;  // one per series; null or blank: not in the key
  const std::int32_t* styles = nullptr;  // null: series i has style i + 1
  int colour = 1;
  int placement = 1;  // 1 none, 2-5 corners, 6 above, 7 below, 8 left, 9 right
  int count = 0;
  int overlayCount = 0;  // the last labels are the overlay's
  int sampleKind = 1;
  int overlaySampleKind = 1;
  const double* heightLimit = nullptr;
  const double* widthLimit = nullptr;
  int box = 1;
};

class GraphBuilder {
 public:
  // Text records carry the font of their role.
  enum FontRole { kHeader, kSubheader, kHorizontalTitle, kVerticalTitle, kAxis, kMonth, kKey, kMatrix, kFooter };
  static constexpr int kGridLevels = 4;

  GraphBuilder();
  GraphBuilder(double width, double height);

  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  std::vector<std::uint8_t> TakeBytes() { return std::move(bytes_); }
  double Width() const { return width_; }
  double Height() const { return height_; }

  void WriteHeader(double width, double height);

  // Encodings.
  void AppendOpcode(int opcode) { AppendByte(opcode); }
  void AppendByte(int value) { bytes_.push_back(static_cast<std::uint8_t>(value)); }
  // Error 1236 for a value outside -32768..32767.
  void AppendShort(int value);
  void AppendInt32(std::int32_t value);
  // The low 16 bits of int(v x 65535).
  void AppendFraction(double v);
  // int(v x 65535) as int32.
  void AppendFixed(double v);
  void AppendBytes(const void* data, std::size_t count);
  // Without leading and trailing blanks, at most 255 characters, then NUL.
  void WriteString(std::string_view text);
  void WriteFont(std::uint16_t spec);
  void WriteRoleFont(FontRole role) { WriteFont(RoleFontSpec(role)); }
  // The role's font in the graph settings.
  static std::uint16_t RoleFontSpec(FontRole role);

  // Primitives.
  void MoveTo(double x, double y);
  void LineTo(double x, double y);
  void Symbol(double x, double y);
  void StrokePath() { AppendOpcode(graphop::kStrokePath); }
  void SetThickLines();
  void WriteSymbolSize();
  void WriteSegment(double x0, double y0, double x1, double y1);
  void WriteBoxOutline(double x1, double y1, double x0, double y0);
  void WriteFrameRecord(int kind);
  // The frame kind of quick graphs: a box round the whole plot area.
  static constexpr int kFullFrame = 1;

  // Transforms and page cells.
  void PushTransform() { AppendOpcode(graphop::kPushTransform); }
  void PopTransform() { AppendOpcode(graphop::kPopTransform); }
  // a, b, c, d, e, f of x' = a x + b y + c, y' = d x + e y + f; null: identity.
  void WriteTransform(const double* six = nullptr);
  void WriteDefaultMargins();
  // Opens a nested page; a fifth level is refused with error 1226.
  void OpenGridLevel();
  void SetPageGrid(int rows, int columns, int sameScale, int fillOrder);
  void BeginPanel(int row, int column);
  void EndPanel();
  int HasOpenPanel() const { return level_ < 0 ? -1 : 0; }
  bool IsPanelGridActive() const { return level_ >= 0 && levels_[level_].sameScale != 0; }
  int CurrentGridLevel() const { return level_; }

  // Titles and axes; a null text is not given.
  void WriteTitles(const char* header, const char* subheader, const char* footer);
  void WriteAxisTitles(const char* horizontal, const char* left, const char* right, int sides);
  void WriteValueLabels(const double* values, int count, int sides, int labelMode, int tickMode,
                        const GraphAxisScale* scale, const char* format);
  void WriteNumericAxis(const AxisScale& result, int sides, int labelMode, int tickMode, int zeroLineStyle,
                        const GraphAxisScale* scale, const char* format);
  void WriteSeriesRangeLabels(const double* values, int count, double& minimum, double& maximum, int labelMode,
                              int sides, int tickMode, int extra, const char* format);
  void WriteScaledRangeLabels(double& low, double& high, AxisScale& result, int minimumIntervals,
                              int maximumIntervals, int labelMode, int sides, int tickMode, int extra,
                              const char* format);
  void WriteCategoryLabelsHeader(int mode, int sides, int tickMode, int centred, int cells, int count);
  void WritePageLabelsHeader(int rowLabels, int rowCells, int rowFlags, int columnLabels, int columnCells,
                             int columnSides);
  void WriteDateAxis(const CalendarScheme& calendar, int mode, std::int32_t first, std::int32_t last);

  // Lines, bands and shading. Pairs come as rows of two values.
  void WriteReferenceLines(bool vertical, const double* values, int count, const GraphAxisScale& scale);
  void WriteShadeBands(bool vertical, const double* pairs, int count, const GraphAxisScale& scale);
  void WriteClippedLines(const double* lines, int count, const GraphAxisScale& x, const GraphAxisScale& y);
  void WriteClippedLine(double intercept, double slope, const GraphAxisScale& x, const GraphAxisScale& y);
  // Record 44 over first..last: shading runs, then grid entries; values
  // indexed from first, null for none.
  void WriteEntryShading(const double* shading, const double* grid, std::int32_t first, std::int32_t last);
  void WriteShadingRuns(const double* shading, std::int32_t first, std::int32_t last);
  void WriteGridEntries(const double* grid, std::int32_t first, std::int32_t last);
  void WritePlacedText(std::string_view text, std::uint16_t spec, int placement, double x, double y);

  // Series, key and special graphs.
  void WriteLineSeries(const GraphSeriesSet& set);
  void WriteBarSeries(const GraphSeriesSet& set);
  void WriteScatterSeries(const GraphSeriesSet& set);
  void WriteKey(const GraphKeyArgs& key);
  void WriteAttachedLabels(const GraphSeriesSet& set, const char* const* labels);
  // z(i, j) = z[i + nx j]; levels ascending.
  void WriteContours(const double* x, const double* y, const double* z, int nx, int ny, const double* levels,
                     int levelCount, const GraphAxisScale& horizontal, const GraphAxisScale& vertical);
  // values sorted ascending; the box spans x0..x1.
  void WriteBoxPlot(const double* values, int count, double x0, double x1, const GraphAxisScale& scale);
  // Widens the value range of box plots before its ends are rounded, so
  // that a cap (or a constant series' box) at either end stands inside
  // the frame, not on its line. A positive low end stays positive.
  static void WidenForBoxCaps(double& low, double& high);

  static int TimeSeriesSampleKind(int style);
  static int ScatterSampleKind(int style);

 private:
  struct GridLevel {
    int columns = 1, rows = 1, column = 1, row = 1, sameScale = 0, fillOrder = 1;
  };
  void WriteSeriesHeader(int opcode, const GraphSeriesSet& set);
  void WriteOverlaySpan(int sides, const GraphAxisScale* scale);
  // Room for `extra` more bytes, growing at least twofold.
  void Reserve(std::size_t extra);

  std::vector<std::uint8_t> bytes_;
  GridLevel levels_[kGridLevels];
  int level_ = -1;
  double width_ = 0, height_ = 0;
};

// Turned on by the debugging instruction: attached labels print how they
// chose their places.
bool& GraphBuilderTrace();

// A label of an axis or a value printed in the format: a general format
// (g without a precision) gives the shortest text that shows the value,
// the fraction's trailing zeros dropped (1.250000e+08 reads 1.25e+08,
// 2.500000 reads 2.5); other formats print as they are.
std::string AxisLabelText(const std::string& format, double value);
