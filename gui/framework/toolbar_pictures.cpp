/*
 * Draws the bar's pictures in code and finds them, with their tooltips, by id. A request looks its
 * id up in one constant table, makes a blank canvas of the wanted size and lets the row's function
 * paint on it. Those functions work in grid coordinates; the canvas scales them, flips them if
 * asked and clips them. Later strokes overwrite earlier ones, so the order of calls within a
 * picture decides what lies in front.
 */
#include "gui/framework/toolbar_pictures.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>

namespace {

using Colour = std::uint32_t;  // ARGB
// The top byte is alpha. These colours are all opaque, while a pixel never drawn stays 0 and
// transparent, so kPaper gives a white area and not a hole.
constexpr Colour kInk = 0xFF202020, kPaper = 0xFFFFFFFF, kGrey = 0xFF909090, kBlue = 0xFF1F4FBF,
                 kRed = 0xFFC02020, kGreen = 0xFF208A20, kYellow = 0xFFE8C040, kBrown = 0xFFA0703C;

// Pictures are drawn on a 27 by 21 grid and scaled to the size asked; a
// mirrored canvas flips them left to right (Redo is Undo mirrored).
class Canvas {
 public:
  static constexpr int kGridWidth = 27, kGridHeight = 21;
  // A negative size counts as 0 when the pixels are allocated; Put then rejects every point, so
  // drawing on such a canvas does nothing.
  Canvas(int width, int height, bool mirrored) : image_{width, height, {}}, mirrored_(mirrored) {
    image_.pixels.assign(static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0), 0);
  }
  // Scales both edges, not the width, so rectangles that touch on the grid still touch after
  // scaling. The right and bottom edges are exclusive. The max keeps thin shapes visible: at width
  // 25, columns 13 and 14 both scale to 12, and x1 becomes 13, which leaves one pixel.
  void Fill(int x, int y, int w, int h, Colour c) {
    const int x0 = X(x), y0 = Y(y);
    const int x1 = std::max(X(x + w), x0 + 1), y1 = std::max(Y(y + h), y0 + 1);
    for (int py = y0; py < y1; ++py)
      for (int px = x0; px < x1; ++px) Put(px, py, c);
  }
  // Unlike Fill, this includes the far edges: a width of 5 from x 6 draws columns 6 and 11 and
  // covers six in all.
  void Box(int x, int y, int w, int h, Colour c) {
    Line(x, y, x + w, y, c);
    Line(x + w, y, x + w, y + h, c);
    Line(x + w, y + h, x, y + h, c);
    Line(x, y + h, x, y, c);
  }
  // The fill comes first, or it would wipe out the left and top edges of the frame.
  void Page(int x, int y, int w, int h) {
    Fill(x, y, w, h, kPaper);
    Box(x, y, w, h, kInk);
  }
  // Bresenham's line for any direction, with both ends drawn. The ends are scaled before stepping,
  // so the line has no gaps at any size. From (0,0) to (2,1) in pixels it puts (0,0), (1,1) and
  // (2,1).
  void Line(int x0, int y0, int x1, int y1, Colour c) {
    int ax = X(x0), ay = Y(y0);
    const int bx = X(x1), by = Y(y1);
    const int dx = std::abs(bx - ax), dy = -std::abs(by - ay), sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
    for (int err = dx + dy;;) {
      Put(ax, ay, c);
      if (ax == bx && ay == by) return;
      // Both tests use this one value, taken before err changes, so a single turn can step in x
      // and y together.
      const int e2 = 2 * err;
      if (e2 >= dy) err += dy, ax += sx;
      if (e2 <= dx) err += dx, ay += sy;
    }
  }
  // Takes x, y pairs and joins each point to the next. Fewer than two points draw nothing; a
  // closed shape has to repeat its first point.
  void Polyline(std::initializer_list<int> xy, Colour c) {
    const int* p = xy.begin();
    for (std::size_t i = 2; i + 1 < xy.size(); i += 2) Line(p[i - 2], p[i - 1], p[i], p[i + 1], c);
  }
  void Axes() {
    Line(4, 2, 4, 18, kInk);
    Line(4, 18, 23, 18, kInk);
  }
  // Call this last: it moves the pixels out, and Put checks against width and height, not against
  // how many pixels are left.
  platform::ToolbarImage Take() { return std::move(image_); }

 private:
  // Multiplying first keeps the precision of the integer division. At width 27 the result is x
  // itself; grid column 27 gives the width, a valid exclusive edge for Fill.
  int X(int x) const { return x * image_.width / kGridWidth; }
  int Y(int y) const { return y * image_.height / kGridHeight; }
  // Flipping happens after scaling, on single pixels: at width 27, column 7 becomes 19. The bounds
  // check follows the flip and guards the index into pixels.
  void Put(int x, int y, Colour c) {
    if (mirrored_) x = image_.width - 1 - x;
    if (x >= 0 && y >= 0 && x < image_.width && y < image_.height) image_.pixels[y * image_.width + x] = c;
  }
  platform::ToolbarImage image_;
  bool mirrored_;
};

// The second stroke runs one row lower to thicken the shaft.
void Arrow(Canvas& c) {  // a turning arrow pointing left
  c.Polyline({7, 9, 18, 9, 21, 12, 21, 14, 18, 17}, kBlue);
  c.Polyline({7, 10, 18, 10, 20, 12}, kBlue);
  c.Polyline({11, 5, 7, 9, 11, 13}, kBlue);
}
void Rows(Canvas& c) {
  c.Page(4, 3, 14, 15);
  c.Line(4, 8, 18, 8, kInk);
  c.Line(4, 13, 18, 13, kInk);
}
// x and y are the middle of the sign: its strokes run from 4 before that point to 3 after it.
void Plus(Canvas& c, int x, int y) {
  c.Fill(x - 4, y - 1, 8, 2, kGreen);
  c.Fill(x - 1, y - 4, 2, 8, kGreen);
}
void Tray(Canvas& c) { c.Polyline({4, 12, 4, 18, 22, 18, 22, 12}, kInk); }
void Pencil(Canvas& c) {
  c.Line(12, 17, 22, 7, kBrown);
  c.Line(13, 18, 23, 8, kBrown);
  c.Line(11, 19, 12, 17, kInk);
}
// Row i is 2i + 1 wide around column 13, from 1 up to 13 over seven rows; top is the row of the
// tip, even when step is -1.
void Triangle(Canvas& c, int top, int step, Colour colour) {  // step 1 widens downwards, -1 upwards
  for (int i = 0; i <= 6; ++i) c.Fill(13 - i, top + step * i, 2 * i + 1, 1, colour);
}

// draw is a plain function pointer, so the lambdas in the table cannot capture anything.
struct PictureRow {
  int id;
  const char* tooltip;
  void (*draw)(Canvas&);
  bool mirrored;
};

// The pictures of both programs; 3008 and 3009 are the two forms of the
// split, side by side and one above the other.
const PictureRow kPictures[] = {
    {101, "Undo", Arrow, false},
    {102, "Find",
     [](Canvas& c) {
       c.Polyline({8, 3, 12, 3, 15, 6, 15, 10, 12, 13, 8, 13, 5, 10, 5, 6, 8, 3}, kInk);
       c.Line(14, 12, 20, 18, kInk);
       c.Line(15, 12, 21, 18, kInk);
     },
     false},
    {103, "Cut",
     [](Canvas& c) {
       c.Line(9, 2, 16, 13, kInk);
       c.Line(17, 2, 10, 13, kInk);
       c.Box(6, 13, 5, 5, kRed);
       c.Box(15, 13, 5, 5, kRed);
     },
     false},
    {104, "Copy",
     [](Canvas& c) {
       c.Page(5, 2, 10, 12);
       // Drawn second, so its paper hides the corner of the page behind.
       c.Page(11, 7, 10, 12);
     },
     false},
    {105, "Paste",
     [](Canvas& c) {
       c.Fill(5, 3, 12, 16, kBrown);
       c.Fill(8, 2, 6, 3, kGrey);
       c.Page(11, 8, 10, 11);
     },
     false},
    {106, "Redo", Arrow, true},
    {111, "Open",
     [](Canvas& c) {
       c.Fill(4, 4, 7, 2, kYellow);
       c.Fill(4, 6, 18, 12, kYellow);
       c.Box(4, 6, 18, 12, kInk);
     },
     false},
    {121, "Save",
     [](Canvas& c) {
       c.Fill(5, 2, 17, 17, kBlue);
       c.Fill(8, 2, 11, 6, kPaper);
       c.Fill(8, 12, 11, 7, kGrey);
     },
     false},
    {131, "Print",
     [](Canvas& c) {
       c.Page(8, 2, 11, 7);
       // Covers the lower edge of the sheet above, which then seems to enter the body; the last
       // sheet is drawn over the body instead.
       c.Fill(4, 9, 19, 7, kGrey);
       c.Box(4, 9, 19, 7, kInk);
       c.Page(8, 14, 11, 5);
     },
     false},
    {151, "Select All",
     [](Canvas& c) {
       // Marks 2 long at steps of 3 leave gaps of 1, which makes the dashed frame.
       for (int x = 4; x < 23; x += 3) c.Fill(x, 3, 2, 1, kInk), c.Fill(x, 17, 2, 1, kInk);
       for (int y = 3; y < 18; y += 3) c.Fill(4, y, 1, 2, kInk), c.Fill(22, y, 1, 2, kInk);
       c.Fill(7, 6, 13, 9, kBlue);
     },
     false},
    {161, "Stop",
     [](Canvas& c) {
       c.Fill(8, 3, 11, 15, kRed);
       // With the fill above, this leaves a 3 by 3 notch at each corner, close to an octagon.
       c.Fill(5, 6, 17, 9, kRed);
       c.Fill(8, 10, 11, 2, kPaper);
     },
     false},
    {171, "Change Layout",
     [](Canvas& c) {
       c.Box(4, 3, 19, 15, kInk);
       c.Line(10, 3, 10, 18, kInk);
       c.Line(4, 10, 23, 10, kInk);
       c.Fill(11, 4, 12, 6, kBlue);
     },
     false},
    {201, "Time Series Graph",
     [](Canvas& c) {
       c.Axes();
       c.Polyline({5, 14, 8, 9, 11, 12, 14, 6, 17, 10, 20, 4, 23, 7}, kBlue);
     },
     false},
    {202, "Histogram",
     [](Canvas& c) {
       c.Axes();
       // Top and height add up to 18 in each bar, so all of them stand on the axis.
       c.Fill(6, 12, 3, 6, kBlue);
       c.Fill(10, 6, 3, 12, kBlue);
       c.Fill(14, 9, 3, 9, kBlue);
       c.Fill(18, 14, 3, 4, kBlue);
     },
     false},
    {203, "Box Plots",
     [](Canvas& c) {
       for (int x : {6, 15}) {
         c.Fill(x, 6, 5, 8, kBlue);
         c.Line(x + 2, 2, x + 2, 6, kInk);
         c.Line(x + 2, 14, x + 2, 18, kInk);
         c.Line(x, 10, x + 5, 10, kPaper);
       }
     },
     false},
    {204, "Basic Statistics",
     [](Canvas& c) { c.Polyline({19, 5, 19, 3, 7, 3, 13, 10, 7, 17, 19, 17, 19, 15}, kInk); }, false},
    {205, "Autocorrelations",
     [](Canvas& c) {
       c.Line(4, 10, 23, 10, kInk);
       const int tops[] = {3, 5, 7, 13, 9, 11};
       // Each bar includes the zero line in row 10. A top of 3 fills rows 3 to 10, height 8; 13
       // lies below the line and fills rows 10 to 13, height 4.
       for (int i = 0; i < 6; ++i) c.Fill(6 + 3 * i, std::min(10, tops[i]), 1, std::abs(10 - tops[i]) + 1, kBlue);
     },
     false},
    {206, "View Data",
     [](Canvas& c) {
       c.Page(4, 3, 19, 15);
       c.Fill(5, 4, 18, 3, kBlue);
       // The grid lines come after the header fill, which would otherwise cover them.
       c.Line(10, 3, 10, 18, kInk);
       c.Line(16, 3, 16, 18, kInk);
       c.Line(4, 10, 23, 10, kInk);
       c.Line(4, 14, 23, 14, kInk);
     },
     false},
    {207, "Covariance/Correlation Matrix",
     [](Canvas& c) {
       c.Page(5, 3, 18, 15);
       // Steps of 6 and 5 match the spacing of the lines below, so the blocks fill the three
       // diagonal cells without touching the lines.
       for (int i = 0; i < 3; ++i) c.Fill(6 + 6 * i, 4 + 5 * i, 5, 4, kBlue);
       c.Line(11, 3, 11, 18, kInk);
       c.Line(17, 3, 17, 18, kInk);
       c.Line(5, 8, 23, 8, kInk);
       c.Line(5, 13, 23, 13, kInk);
     },
     false},
    {208, "Graph Transformations",
     [](Canvas& c) {
       c.Axes();
       c.Line(5, 16, 23, 4, kRed);
       c.Polyline({5, 10, 9, 6, 14, 12, 18, 8, 23, 14}, kBlue);
     },
     false},
    {211, "New Series",
     [](Canvas& c) {
       c.Page(4, 3, 12, 15);
       Plus(c, 19, 11);
     },
     false},
    {212, "Rename/Change Comments",
     [](Canvas& c) {
       c.Page(4, 3, 13, 15);
       c.Line(6, 7, 14, 7, kGrey);
       c.Line(6, 10, 14, 10, kGrey);
       Pencil(c);
     },
     false},
    {213, "Import",
     [](Canvas& c) {
       Tray(c);
       c.Fill(12, 2, 3, 10, kGreen);
       c.Polyline({9, 9, 13, 14, 17, 9}, kGreen);
     },
     false},
    {214, "Export",
     [](Canvas& c) {
       Tray(c);
       c.Fill(12, 6, 3, 10, kBlue);
       c.Polyline({9, 7, 13, 2, 17, 7}, kBlue);
     },
     false},
    {215, "Copy as TeX table",
     [](Canvas& c) {
       c.Page(4, 3, 19, 15);
       c.Fill(8, 6, 11, 2, kInk);
       c.Fill(12, 6, 3, 10, kInk);
     },
     false},
    {1001, "Insert Observation",
     [](Canvas& c) {
       Rows(c);
       Plus(c, 21, 10);
     },
     false},
    {1002, "Remove Observation",
     [](Canvas& c) {
       Rows(c);
       // The same place as the horizontal stroke of the plus in Insert Observation.
       c.Fill(17, 9, 8, 2, kRed);
     },
     false},
    {1003, "Missing Value",
     [](Canvas& c) {
       c.Page(5, 3, 17, 15);
       c.Line(8, 6, 19, 15, kRed);
       c.Line(19, 6, 8, 15, kRed);
     },
     false},
    {1004, "Find Maximum",
     [](Canvas& c) {
       c.Line(6, 18, 20, 18, kInk);
       Triangle(c, 5, 1, kRed);
       c.Fill(6, 2, 15, 1, kInk);
     },
     false},
    {1005, "Find Minimum",
     [](Canvas& c) {
       c.Line(6, 2, 20, 2, kInk);
       // Starts at the tip in row 15 and widens upwards to row 9, so the triangle points down.
       Triangle(c, 15, -1, kBlue);
       c.Fill(6, 18, 15, 1, kInk);
     },
     false},
    {3001, "Switch to Local Edit Mode",
     [](Canvas& c) {
       c.Page(4, 3, 13, 15);
       Pencil(c);
     },
     false},
    {3002, "Switch to Ready Mode",
     [](Canvas& c) {
       c.Polyline({6, 11, 11, 16, 21, 4}, kGreen);
       c.Polyline({6, 12, 11, 17, 21, 5}, kGreen);
     },
     false},
    {3003, "Execute Instructions",
     [](Canvas& c) {
       // The width grows from 1 in row 0 to 11 in row 7 (1 + 7 * 3 / 2, rounded down) and shrinks
       // again, a triangle pointing right.
       for (int r = 0; r <= 14; ++r) c.Fill(8, 3 + r, 1 + (7 - std::abs(r - 7)) * 3 / 2, 1, kGreen);
     },
     false},
    {3004, "Use for Input",
     [](Canvas& c) {
       c.Page(12, 3, 11, 15);
       c.Fill(3, 10, 8, 2, kGreen);
       c.Polyline({8, 7, 11, 10, 8, 13}, kGreen);
     },
     false},
    {3005, "Use for Output",
     [](Canvas& c) {
       c.Page(4, 3, 11, 15);
       c.Fill(16, 10, 7, 2, kBlue);
       c.Polyline({20, 7, 23, 10, 20, 13}, kBlue);
     },
     false},
    {3006, "Clear Memory",
     [](Canvas& c) {
       c.Fill(6, 5, 15, 11, kGrey);
       for (int x = 7; x < 21; x += 3) c.Fill(x, 3, 1, 2, kInk), c.Fill(x, 16, 1, 2, kInk);
       c.Line(5, 3, 22, 18, kRed);
       c.Line(22, 3, 5, 18, kRed);
     },
     false},
    {3007, "Paste Function",
     [](Canvas& c) {
       c.Polyline({13, 3, 10, 4, 8, 17}, kInk);
       c.Line(7, 9, 12, 9, kInk);
       c.Line(14, 10, 20, 17, kBlue);
       c.Line(20, 10, 14, 17, kBlue);
     },
     false},
    {3008, "Split I/O Windows",
     [](Canvas& c) {
       c.Page(3, 3, 10, 15);
       c.Page(14, 3, 10, 15);
       c.Fill(4, 4, 9, 2, kBlue);
       c.Fill(15, 4, 9, 2, kBlue);
     },
     false},
    {3009, "Split I/O Windows",
     [](Canvas& c) {
       c.Page(4, 2, 19, 8);
       c.Page(4, 11, 19, 8);
       c.Fill(5, 3, 18, 2, kBlue);
       c.Fill(5, 12, 18, 2, kBlue);
     },
     false},
    {4001, "Free Proportions",
     [](Canvas& c) {
       c.Box(4, 4, 19, 13, kGrey);
       c.Line(6, 15, 21, 6, kBlue);
       c.Polyline({17, 6, 21, 6, 21, 9}, kBlue);
       c.Polyline({6, 12, 6, 15, 10, 15}, kBlue);
     },
     false},
    {4002, "Freeze Proportions",
     [](Canvas& c) {
       c.Box(4, 4, 19, 13, kGrey);
       c.Box(11, 6, 5, 5, kInk);
       // Hides the lower part of the box, so that only its upper part shows above the yellow
       // block.
       c.Fill(10, 10, 8, 6, kYellow);
     },
     false},
    {4003, "Use Black+White(Patterns)",
     [](Canvas& c) {
       c.Page(4, 3, 19, 15);
       // Each line rises as far as it runs. From x 4 it reaches (19, 3), the top edge; from x 12
       // it is cut at the right edge, at (23, 7).
       for (int x = 4; x < 23; x += 4) c.Line(x, 18, std::min(x + 15, 23), 18 - (std::min(x + 15, 23) - x), kInk);
     },
     false},
    {4004, "Use Color",
     [](Canvas& c) {
       c.Fill(4, 4, 6, 13, kRed);
       c.Fill(11, 4, 6, 13, kGreen);
       c.Fill(18, 4, 6, 13, kBlue);
     },
     false},
};

// The result points into the constant table and stays valid for the whole run; null means an
// unknown id.
const PictureRow* Find(int id) {
  for (const PictureRow& row : kPictures)
    if (row.id == id) return &row;
  return nullptr;
}

}  // namespace

platform::ToolbarImage DrawToolbarPicture(int pictureId, int width, int height) {
  const PictureRow* row = Find(pictureId);
  // The canvas is made even without a row, so an unknown id still gives an image of the right
  // size, with all pixels transparent.
  Canvas canvas(width, height, row && row->mirrored);
  if (row) row->draw(canvas);
  return canvas.Take();
}

std::string ToolbarTooltip(int pictureId) {
  const PictureRow* row = Find(pictureId);
  return row ? row->tooltip : "";
}
