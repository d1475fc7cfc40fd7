// Numeric and category axes and value labels (records 26, 27, 28, 42,
// 53, 54): labels, tick marks or grid lines, and the room they take from
// the plot box.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "graphics/player/graph_player.h"
#include "graphics/stream/graph_opcodes.h"

namespace {

// Codes 1, 2 and 3 mean left, right and both. The horizontal axes use the same codes with left for
// below the box and right for above it.
bool LeftSide(int sides) { return sides == 1 || sides == 3 || sides == graphop::kOverlayLeft; }
bool RightSide(int sides) { return sides == 2 || sides == 3 || sides == graphop::kOverlayRight; }
// floor(ratio) + 1, at most one past the last tick.
int LabelStep(double ratio, int intervals) {
  // The cap is applied before the conversion to int, because a tiny spacing can give a ratio no
  // int holds. With 10 intervals a ratio of 2.5 gives step 3, so 0, 3, 6 and 9 are labelled; a
  // huge ratio gives 11, which leaves only label 0.
  const double limit = std::max(intervals, 0) + 1.0;
  return static_cast<int>(std::min(std::floor(ratio) + 1, limit));
}

bool Overlay(int sides) { return sides == graphop::kOverlayLeft || sides == graphop::kOverlayRight; }

}  // namespace

// Returns the wider of the two range ends and passes back the greater height. With wide set, the
// width is at least that of the sample text, while the height still comes from the two labels
// alone.
double GraphPlayer::MeasureRangeLabels(const std::string& low, const std::string& high, bool wide, double& height) {
  double w1, h1, w2, h2;
  MeasureText(low, w1, h1);
  MeasureText(high, w2, h2);
  height = std::max(h1, h2);
  double widest = std::max(w1, w2);
  if (wide) {
    double w, h;
    MeasureText("-10000.0", w, h);
    widest = std::max(widest, w);
  }
  return widest;
}

// Sets the left and right edges of the plot box from the widest label, and also digitWidth_ and
// halfLabelHeight_, from which the axis methods below take their tick lengths and label gaps.
void GraphPlayer::ReserveValueAxisSpace() {
  ReadFont(0);
  const int sides = ReadShort() & 0xFFF;
  const int tickMode = ReadShort();
  const int wide = ReadShort();
  const std::string low = ReadString(), high = ReadString();
  double height;
  const double widest = MeasureRangeLabels(low, high, wide != 0, height);
  double w, h;
  MeasureText("000", w, h);
  digitWidth_ = w / 3;
  halfLabelHeight_ = h / 2;
  // Outward ticks are one digit long, so mode 1 needs a second digit width to keep the labels
  // clear of them.
  const double c = tickMode == 1 ? 2 * digitWidth_ : digitWidth_;
  // An overlay moves only the edge on its own side and keeps the other as it was. A plain axis
  // sets both, and a side without labels goes to the edge of the picture, 0 or 1.
  if (sides != graphop::kOverlayRight) boxLeft_ = LeftSide(sides) ? widest + c : 0;
  if (sides != graphop::kOverlayLeft) boxRight_ = RightSide(sides) ? 1 - widest - c : 1;
}

// A numeric axis record ends with its zero line: a flag (-1 when absent) and
// the line's place as a fraction of the box; flag 1 asks for it to be drawn.
void GraphPlayer::DrawZeroLine(bool vertical) {
  const int z = ReadShort();
  if (z == -1 || Ended()) return;
  const double f = ReadFraction();
  // The test comes after the fraction is read, so a line that is present but not wanted is still
  // consumed from the stream.
  if (z != 1) return;
  SetLineStyle(0, 0, 0);
  if (vertical) {
    const double y = boxBottom_ + f * (boxTop_ - boxBottom_);
    Segment(boxLeft_, y, boxRight_, y);
  } else {
    const double x = boxLeft_ + f * (boxRight_ - boxLeft_);
    Segment(x, boxTop_, x, boxBottom_);
  }
}

// Draws n + 1 evenly spaced labels from the bottom up. The low and high strings serve only to
// measure the column; the labels themselves follow one by one in the stream.
void GraphPlayer::DrawVerticalNumericAxis() {
  ReadFont(0);
  const int n = ReadShort();
  const int sides = ReadShort() & 0xFFF;
  const int tickMode = ReadShort();
  const std::string low = ReadString(), high = ReadString();
  double labelHeight;
  const double widest = MeasureRangeLabels(low, high, false, labelHeight);
  double start = boxBottom_, extent = boxTop_ - boxBottom_;
  // An overlay's span is a share of the plot box, as its values' places are.
  if (Overlay(sides)) {
    const double height = extent;
    start = boxBottom_ + ReadFixed() * height;
    extent = ReadFixed() * height;
  }
  const double c = tickMode == 1 ? 2 * digitWidth_ : digitWidth_;
  // With no intervals the single label sits at the start of the span, and dividing by n is avoided
  // here and in the loop.
  const double spacing = n > 0 ? extent / n : extent;
  int k = 1;
  // Labels need more than 1.25 label heights between them. At height 0.04 and spacing 0.02 the
  // ratio is 2.5, so every third label is written. A zero or negative spacing keeps step 1.
  if (!(spacing > 1.25 * labelHeight) && spacing > 0) k = LabelStep(1.25 * labelHeight / spacing, n);
  for (int o = 0; o <= n && !Ended(); ++o) {
    // The label is read before the step is tested, since a skipped label still occupies the
    // stream.
    const std::string label = ReadString();
    const double y = start + (n > 0 ? o * extent / n : 0);
    if (o % k == 0) {
      if (LeftSide(sides)) Text(label, 2, 1, 2, boxLeft_ - c, y);
      // The alignment is the same as on the left side, so the anchor lies further out by the
      // widest label's width.
      if (RightSide(sides)) Text(label, 2, 1, 2, boxRight_ + c + widest, y);
    }
    // Inward ticks and grid lines at the two ends would fall on the box's own border, so modes 2
    // and 3 leave them out. Thinned labels keep their ticks here.
    const bool interior = o > 0 && o < n;
    if (tickMode == 1 || ((tickMode == 2) && interior)) {
      SetLineStyle(0, 0, 0);
      const double d = tickMode == 1 ? digitWidth_ : -digitWidth_;
      if (LeftSide(sides)) Segment(boxLeft_, y, boxLeft_ - d, y);
      if (RightSide(sides)) Segment(boxRight_, y, boxRight_ + d, y);
    } else if (tickMode == 3 && interior) {
      SetLineStyle(-1, GetColorMode(1), 0);
      Segment(boxLeft_, y, boxRight_, y);
    }
  }
  DrawZeroLine(true);
}

// Sets the top and bottom of the box from the label height before drawing, so the ticks and grid
// lines below meet the final edges.
void GraphPlayer::DrawHorizontalNumericAxis() {
  ReadFont(0);
  const int inset = ReadShort();
  const int n = ReadShort();
  const int sides = ReadShort() & 0xFFF;
  const int tickMode = ReadShort();
  const std::string low = ReadString(), high = ReadString();
  double w0, h0;
  MeasureText(low, w0, h0);
  double labelHeight;
  const double widest = MeasureRangeLabels(low, high, false, labelHeight);
  // Inset 2 leaves 5 percent of the box free at each side, so the values span the middle 90
  // percent.
  const double i = inset == 2 ? 0.05 * (boxRight_ - boxLeft_) : 0;
  const double width = boxRight_ - boxLeft_ - 2 * i;
  const double a = tickMode == 1 ? halfLabelHeight_ : halfLabelHeight_ / 2;
  // With h0 0.02 and halfLabelHeight_ 0.01, outward ticks give a band of 0.03 with the inset and
  // 0.04 without it.
  const double band = a + (inset == 2 ? 4 : 6) * h0 / 4;
  boxTop_ = RightSide(sides) ? 1 - band : 1;
  boxBottom_ = LeftSide(sides) ? band : 0;
  const double spacing = n > 0 ? width / n : width;
  int k = 1;
  // Labels side by side need more than twice the widest width. At width 0.06 and spacing 0.05 the
  // ratio is 2.4, so every third is kept.
  if (!(spacing > 2 * widest) && spacing > 0) k = LabelStep(2 * widest / spacing, n);
  for (int w = 0; w <= n && !Ended(); ++w) {
    const std::string label = ReadString();
    // Unlike on the vertical axis, a label skipped here loses its tick or grid line too.
    if (w % k != 0) continue;
    const double x = boxLeft_ + i + (n > 0 ? w * width / n : 0);
    if (LeftSide(sides)) Text(label, 1, 3, 2, x, 0);
    if (RightSide(sides)) Text(label, 1, 2, 2, x, 1);
    // Without the inset the first and last places lie on the sides of the box, where an inward
    // tick or grid line would only repeat the border.
    const bool end = inset != 2 && (w == 0 || w == n);
    if (tickMode == 3) {
      if (!end) {
        SetLineStyle(-1, GetColorMode(1), 0);
        Segment(x, boxTop_, x, boxBottom_);
      }
    } else if (tickMode == 1 || (tickMode == 2 && !end)) {
      SetLineStyle(0, 0, 0);
      const double d = tickMode == 1 ? halfLabelHeight_ : -halfLabelHeight_;
      if (LeftSide(sides)) Segment(x, boxBottom_, x, boxBottom_ - d);
      if (RightSide(sides)) Segment(x, boxTop_, x, boxTop_ + d);
    }
  }
  DrawZeroLine(false);
}

// Goes through the labels twice: the first pass measures them and finds how many staggered rows
// keep neighbours apart, the second rereads and draws them in those rows.
void GraphPlayer::DrawCategoryLabels() {
  ReadFont(0);
  const int mode = ReadShort();
  const int sides = ReadShort() & 0xFFF;
  const int tickMode = ReadShort();
  const int centred = ReadShort();
  const int cellCount = ReadShort();
  const int n = ReadShort();
  const double inset = mode == 2 ? 0.05 * (boxRight_ - boxLeft_) : 0;
  const double width = boxRight_ - boxLeft_ - 2 * inset;
  double cells, offset;
  // Mode 3 spaces the labels by the given cell count and centred labels get a cell each; otherwise
  // the first and last stand at the two ends. For width 0.8 and 4 labels without inset, centring
  // starts at 0.1 in steps of 0.2, while the last form starts at 0 in steps of 0.8 / 3.
  if (mode == 3) {
    cells = cellCount > 0 ? cellCount : 1;
    offset = width / (2 * cells) + inset;
  } else if (centred) {
    cells = n > 0 ? n : 1;
    offset = width / (2 * cells) + inset;
  } else {
    cells = n > 1 ? n - 1 : 1;
    offset = inset;
  }
  auto xOf = [&](int j) { return boxLeft_ + offset + j * width / cells; };
  const long labelsAt = ReadPosition();
  double tallest = 0;
  double rightEdges[4] = {0, 0, 0, 0};
  int seen = 0, deepest = -1;
  for (int j = 0; j < n && !Ended(); ++j) {
    const std::string label = ReadString();
    double across, along, lh;
    MeasureTextBlock(label, across, along, lh);
    // A label without extent cannot collide, so it stays out of the edge history and the row
    // height.
    if (along <= 0) continue;
    tallest = std::max(tallest, across);
    const double x = xOf(j);
    const double leftEdge = x - along / 2;
    // rightEdges[d] is the right edge of the measured label d + 1 places back. The edges are
    // shifted only after the test, so a label is not compared with itself.
    for (int d = 0; d < 4 && d < seen; ++d)
      if (leftEdge < rightEdges[d]) deepest = std::max(deepest, d);
    for (int d = 3; d > 0; --d) rightEdges[d] = rightEdges[d - 1];
    rightEdges[0] = x + along / 2;
    ++seen;
  }
  // An overlap with the label two back gives deepest 1 and so 3 rows, which puts any three
  // successive labels in different rows.
  const int rows = deepest >= 0 ? std::min(2 + deepest, 5) : 1;
  SetReadPosition(labelsAt);
  const double a = tickMode == 1 ? halfLabelHeight_ : halfLabelHeight_ / 2;
  boxTop_ = 1;
  boxBottom_ = a + rows * tallest;
  for (int j = 0; j < n && !Ended(); ++j) {
    const std::string label = ReadString();
    const double x = xOf(j);
    const int row = j % rows + 1;
    // Row 1 lies nearest the box and the last row at 0: with 3 rows of 0.03 the places are 0.06,
    // 0.03 and 0.
    const double y = boxBottom_ - a - row * tallest;
    double across, along, lh;
    MeasureTextBlock(label, across, along, lh);
    DrawTextBlock(label, 1, 3, 2, x, y, across, along, lh);
    const bool end = mode != 2 && (j == 0 || j == n - 1);
    if (tickMode == 3) {
      if (!end) {
        SetLineStyle(-1, GetColorMode(1), 0);
        Segment(x, boxTop_, x, boxBottom_);
      }
    } else if (tickMode == 1 || (tickMode == 2 && !end)) {
      SetLineStyle(0, 0, 0);
      const double d = tickMode == 1 ? halfLabelHeight_ : -halfLabelHeight_;
      if (sides == 1 || sides == 3) Segment(x, boxBottom_, x, boxBottom_ - d);
      if (sides == 2 || sides == 3) Segment(x, boxTop_, x, boxTop_ + d);
    }
  }
}

// The places come from the stream as fractions of the span, so labels are neither thinned nor
// checked for overlap.
void GraphPlayer::DrawVerticalValueLabels() {
  ReadFont(0);
  const int sides = ReadShort() & 0xFFF;
  const int tickMode = ReadShort();
  double start = boxBottom_, extent = boxTop_ - boxBottom_;
  // An overlay's span is a share of the plot box, as its values' places are.
  if (Overlay(sides)) {
    const double height = extent;
    start = boxBottom_ + ReadFixed() * height;
    extent = ReadFixed() * height;
  }
  SetLineStyle(0, 0, 0);
  const double c = tickMode == 1 ? 2 * digitWidth_ : digitWidth_;
  // Each entry is preceded by a 1; any other number ends the list.
  while (!Ended() && ReadShort() == 1) {
    const double y = start + ReadFraction() * extent;
    const std::string label = ReadString();
    // Side code 4 draws nothing, but its entries are still read up to the end mark.
    if (sides == 4) continue;
    // Right-hand labels start just outside the box.
    if (LeftSide(sides)) Text(label, 2, 1, 2, boxLeft_ - c, y);
    if (RightSide(sides)) Text(label, 3, 1, 2, boxRight_ + c, y);
    if (tickMode == 1 || tickMode == 2) {
      SetLineStyle(0, 0, 0);
      const double d = tickMode == 1 ? digitWidth_ : -digitWidth_;
      if (LeftSide(sides)) Segment(boxLeft_, y, boxLeft_ - d, y);
      if (RightSide(sides)) Segment(boxRight_, y, boxRight_ + d, y);
    } else if (tickMode == 3) {
      SetLineStyle(-1, GetColorMode(1), 0);
      Segment(boxLeft_, y, boxRight_, y);
    }
  }
}

void GraphPlayer::DrawHorizontalValueLabels() {
  ReadFont(0);
  const int inset = ReadShort();
  const int sides = ReadShort() & 0xFFF;
  const int tickMode = ReadShort();
  double w0, h0;
  // The record has no range strings, so a single digit supplies the height for the label band.
  MeasureText("0", w0, h0);
  const double i = inset == 2 ? 0.05 * (boxRight_ - boxLeft_) : 0;
  const double width = boxRight_ - boxLeft_ - 2 * i;
  const double a = tickMode == 1 ? halfLabelHeight_ : halfLabelHeight_ / 2;
  const double band = a + (inset == 2 ? 4 : 6) * h0 / 4;
  boxTop_ = (sides == 2 || sides == 3) ? 1 - band : 1;
  boxBottom_ = (sides == 1 || sides == 3) ? band : 0;
  SetLineStyle(0, 0, 0);
  while (!Ended() && ReadShort() == 1) {
    // The fraction counts within the inset span: in a box from 0.1 to 0.9 with inset, 0.25 lands
    // at 0.1 + 0.04 + 0.18 = 0.32.
    const double x = boxLeft_ + i + ReadFraction() * width;
    const std::string label = ReadString();
    if (sides == 4) continue;
    if (sides == 1 || sides == 3) Text(label, 1, 3, 2, x, 0);
    if (sides == 2 || sides == 3) Text(label, 1, 2, 2, x, 1);
    if (tickMode == 1 || tickMode == 2) {
      SetLineStyle(0, 0, 0);
      const double d = tickMode == 1 ? halfLabelHeight_ : -halfLabelHeight_;
      if (sides == 1 || sides == 3) Segment(x, boxBottom_, x, boxBottom_ - d);
      if (sides == 2 || sides == 3) Segment(x, boxTop_, x, boxTop_ + d);
    } else if (tickMode == 3) {
      SetLineStyle(-1, GetColorMode(1), 0);
      Segment(x, boxTop_, x, boxBottom_);
    }
  }
}
