// The builder's buffer, its encodings, primitives, transforms and page
// cells.
#include "graphics/builder/graph_builder.h"

#include <algorithm>

#include "core/messages/errors.h"
#include "graphics/stream/graph_stream_writer.h"
#include "graphics/stream/graph_value_encoding.h"

namespace {

// Bytes reserved at construction, and also the slack Reserve adds beyond what a caller asks for.
constexpr std::size_t kInitialCapacity = 10000;

}  // namespace

GraphBuilder::GraphBuilder() { bytes_.reserve(kInitialCapacity); }

GraphBuilder::GraphBuilder(double width, double height) : GraphBuilder() {
  width_ = width;
  height_ = height;
}

// Changes only the capacity, never the contents. With 9,000 bytes held in a capacity of 10,000, a
// request for 5,000 needs 14,000 and reserves the larger of 24,000 and 20,000. The doubling keeps
// many small requests from copying the whole stream each time.
void GraphBuilder::Reserve(std::size_t extra) {
  const std::size_t needed = bytes_.size() + extra;
  // Room for the records that close the graph too: a long series is not
  // copied again for the last few bytes.
  if (needed > bytes_.capacity()) bytes_.reserve(std::max(needed + kInitialCapacity, 2 * bytes_.capacity()));
}

// Sizes go out in hundredths, so a width of 8.5 is passed on as 850. The builder's own width_ and
// height_ are neither read nor set here.
void GraphBuilder::WriteHeader(double width, double height) {
  GraphStreamWriter(bytes_).Header(graphstream::ClampToInt32(width * 100),
                                   graphstream::ClampToInt32(height * 100));
}

void GraphBuilder::AppendShort(int value) {
  // A count or code past 16 bits would wrap into a different value and
  // leave a stream that no reader can follow.
  if (value < INT16_MIN || value > INT16_MAX) RaiseError(1236, static_cast<long>(value));
  GraphStreamWriter(bytes_).Short(value);
}

void GraphBuilder::AppendInt32(std::int32_t value) { GraphStreamWriter(bytes_).Int32(value); }

void GraphBuilder::AppendFraction(double v) { GraphStreamWriter(bytes_).Fraction(v); }

void GraphBuilder::AppendFixed(double v) { GraphStreamWriter(bytes_).Fixed(v); }

// The source must not lie inside bytes_ itself, since the insertion may move the buffer while
// copying.
void GraphBuilder::AppendBytes(const void* data, std::size_t count) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  bytes_.insert(bytes_.end(), p, p + count);
}

void GraphBuilder::WriteString(std::string_view text) { GraphStreamWriter(bytes_).String(text); }

void GraphBuilder::MoveTo(double x, double y) {
  AppendOpcode(graphop::kMoveTo);
  AppendFraction(x);
  AppendFraction(y);
}

void GraphBuilder::LineTo(double x, double y) {
  AppendOpcode(graphop::kLineTo);
  AppendFraction(x);
  AppendFraction(y);
}

void GraphBuilder::Symbol(double x, double y) {
  AppendOpcode(graphop::kSymbol);
  AppendFraction(x);
  AppendFraction(y);
}

void GraphBuilder::SetThickLines() {
  AppendOpcode(graphop::kLineThickness);
  AppendShort(1);
}

void GraphBuilder::WriteSymbolSize() {
  AppendOpcode(graphop::kSymbolSize);
  AppendShort(0);
}

void GraphBuilder::WriteSegment(double x0, double y0, double x1, double y1) {
  MoveTo(x0, y0);
  LineTo(x1, y1);
  StrokePath();
}

// Traces the four corners and returns to the first, as the outline is closed by its fifth point.
void GraphBuilder::WriteBoxOutline(double x1, double y1, double x0, double y0) {
  MoveTo(x0, y1);
  LineTo(x1, y1);
  LineTo(x1, y0);
  LineTo(x0, y0);
  LineTo(x0, y1);
  StrokePath();
}

void GraphBuilder::WriteFrameRecord(int kind) {
  AppendOpcode(graphop::kFrame);
  AppendShort(kind);
}

void GraphBuilder::WriteTransform(const double* six) {
  static constexpr double kIdentity[6] = {1, 0, 0, 0, 1, 0};
  if (!six) six = kIdentity;
  AppendOpcode(graphop::kTransform);
  // Fixed values rather than fractions: a coefficient may be negative or above 1, which 16 bits of
  // a fraction cannot hold.
  for (int i = 0; i < 6; ++i) AppendFixed(six[i]);
}

void GraphBuilder::WriteDefaultMargins() {
  // Maps 0..1 to 0.025..0.975 across and to 0.05..0.95 upwards.
  static constexpr double kMargins[6] = {0.95, 0, 0.025, 0, 0.9, 0.05};
  WriteTransform(kMargins);
}

void GraphBuilder::OpenGridLevel() {
  // level_ is -1 with no page open, so levels 0 to 3 pass; the test comes before the increment to
  // keep the index inside levels_.
  if (level_ + 1 >= kGridLevels) RaiseError(1226, static_cast<long>(kGridLevels));
  // A fresh 1 x 1 level, so nothing remains from an earlier page at this depth.
  levels_[++level_] = GridLevel{};
}

void GraphBuilder::SetPageGrid(int rows, int columns, int sameScale, int fillOrder) {
  if (level_ < 0) return;
  GridLevel& g = levels_[level_];
  // At least one column and one row, because BeginPanel divides by both.
  g.columns = columns < 1 ? 1 : columns;
  g.rows = rows < 1 ? 1 : rows;
  g.column = 1;
  g.row = 1;
  g.sameScale = sameScale;
  g.fillOrder = fillOrder;
}

void GraphBuilder::BeginPanel(int row, int column) {
  double cell[6] = {1, 0, 0, 0, 1, 0};
  if (level_ >= 0 && (levels_[level_].rows > 1 || levels_[level_].columns > 1)) {
    GridLevel& g = levels_[level_];
    // A row or column below 1 keeps the position the previous panel left; one past the grid is
    // pulled back to its edge.
    if (row > 0) g.row = row;
    if (column > 0) g.column = column;
    if (g.row > g.rows) g.row = g.rows;
    if (g.column > g.columns) g.column = g.columns;
    cell[0] = 1.0 / g.columns;
    cell[2] = static_cast<double>(g.column - 1) / g.columns;
    cell[4] = 1.0 / g.rows;
    // Rows count from the top while y grows upwards: row 1 of 2 gets offset 0.5, the upper half.
    cell[5] = static_cast<double>(g.rows - g.row) / g.rows;
    // The cell is already computed, so this only moves the position for the next panel: down the
    // column for fill order 1, otherwise along the row.
    if (g.fillOrder == 1) {
      if (++g.row > g.rows) {
        g.row = 1;
        ++g.column;
      }
    } else if (++g.column > g.columns) {
      g.column = 1;
      ++g.row;
    }
  }
  // Pushed before the cell's transform is written, so that the pop in EndPanel takes the cell off
  // again.
  PushTransform();
  WriteTransform(cell);
}

void GraphBuilder::EndPanel() {
  if (level_ < 0) return;
  --level_;
  PopTransform();
}
