// Titles around the plot (records 32 to 35, 45) and the row and column
// labels of a multi-graph page (43); each carves its room from the frame.
#include <algorithm>
#include <string>

#include "graphics/player/graph_player.h"
#include "graphics/stream/graph_opcodes.h"

void GraphPlayer::DrawHeader() {
  ReadFont(0);
  const std::string text = ReadString();
  if (suppressTitles_) return;
  double across, along, lh;
  MeasureTextBlock(text, across, along, lh);
  DrawTextBlock(text, 1, 2, 2, 0.5, 1, across, along, lh);
  SetPlotBox(1 - 1.25 * across, 0, 0, 1);
}

void GraphPlayer::DrawHorizontalAxisTitle() {
  ReadFont(0);
  const std::string text = ReadString();
  if (suppressTitles_) return;
  double across, along, lh;
  MeasureTextBlock(text, across, along, lh);
  DrawTextBlock(text, 1, 3, 2, 0.5, 0, across, along, lh);
  SetPlotBox(1, 0, 1.25 * across, 1);
}

// Obeys suppressFooter_, not suppressTitles_, so the two can be hidden independently. The text is
// anchored at x 0 and at a height equal to its own extent.
void GraphPlayer::DrawFooter() {
  ReadFont(0);
  const std::string text = ReadString();
  if (suppressFooter_) return;
  double across, along, lh;
  MeasureTextBlock(text, across, along, lh);
  DrawTextBlock(text, 3, 2, 2, 0, across, across, along, lh);
  SetPlotBox(1, 0, 1.25 * across, 1);
}

void GraphPlayer::DrawVerticalAxisTitles() {
  ReadFont(12);
  // The low 12 bits choose the side: 1 left, 2 right, 3 both, or one of the overlay codes. Both
  // strings are read whatever the side.
  const int sides = ReadShort() & 0xFFF;
  const std::string left = ReadString();
  std::string right = ReadString();
  if (right.empty()) right = left;
  double across, along, lh;
  if (sides == 1 || sides == 3 || sides == graphop::kOverlayLeft) {
    // The direction is set before measuring, so that measuring and drawing work under the same
    // one; it goes back to 0 after both sides for the text that follows.
    SetDirection(12);
    MeasureTextBlock(left, across, along, lh);
    DrawTextBlock(left, 1, 2, 2, 0, 0.5, across, along, lh);
    boxLeft_ = 1.25 * across;
  }
  if (sides == 2 || sides == 3 || sides == graphop::kOverlayRight) {
    SetDirection(13);
    MeasureTextBlock(right, across, along, lh);
    DrawTextBlock(right, 1, 2, 2, 1, 0.5, across, along, lh);
    boxRight_ = 1 - 1.25 * across;
  }
  SetDirection(0);
  boxTop_ = 1;
  boxBottom_ = 0;
}

void GraphPlayer::DrawPageGridLabels() {
  ReadFont(0);
  const int rowCount = ReadShort();
  // At least 1, because the cell counts are divisors further down.
  const int rowCells = std::max<int>(ReadShort(), 1);
  const int rowFlags = ReadShort();
  const int columnCount = ReadShort();
  const int columnCells = std::max<int>(ReadShort(), 1);
  const int columnSides = ReadShort() & 0xFFF;
  const int rowSides = rowFlags & 0xFFF;
  // This bit lies just above the side mask: 0x1003 means rotated labels on both sides.
  const bool rotated = (rowFlags & 0x1000) != 0;
  auto leftSide = [](int s) { return s == 1 || s == 3 || s == graphop::kOverlayLeft; };
  auto rightSide = [](int s) { return s == 2 || s == 3 || s == graphop::kOverlayRight; };
  // The labels are read twice. The first pass finds the largest extents, which fix the box; the
  // second starts again from here and draws against that box.
  const long rowsAt = ReadPosition();
  double across, along, lh, d = 0, l = 0;
  SetDirection(rotated ? 12 : 0);
  for (int k = 0; k < rowCount && !Ended(); ++k) {
    MeasureTextBlock(ReadString(), across, along, lh);
    d = std::max(d, rotated ? across : along);
  }
  SetDirection(0);
  for (int k = 0; k < columnCount && !Ended(); ++k) {
    MeasureTextBlock(ReadString(), across, along, lh);
    l = std::max(l, across);
  }
  boxLeft_ = leftSide(rowSides) ? d : 0;
  boxRight_ = rightSide(rowSides) ? 1 - d : 1;
  boxBottom_ = (columnSides == 1 || columnSides == 3) ? l : 0;
  boxTop_ = (columnSides == 2 || columnSides == 3) ? 1 - l : 1;
  SetReadPosition(rowsAt);
  // Each row label is read even when neither side draws it, since the column labels follow in the
  // stream.
  for (int k = 1; k <= rowCount && !Ended(); ++k) {
    const std::string label = ReadString();
    // The middle of cell k, counted from the top: with a box from 0.1 to 0.9 and 2 cells, the rows
    // sit at 0.7 and 0.3.
    const double y = boxTop_ - (2 * k - 1) * (boxTop_ - boxBottom_) / (2 * rowCells);
    if (leftSide(rowSides)) {
      SetDirection(rotated ? 12 : 0);
      MeasureTextBlock(label, across, along, lh);
      if (rotated) DrawTextBlock(label, 1, 2, 2, 0, y, across, along, lh);
      else DrawTextBlock(label, 2, 1, 2, boxLeft_, y, across, along, lh);
    }
    if (rightSide(rowSides)) {
      SetDirection(rotated ? 13 : 0);
      MeasureTextBlock(label, across, along, lh);
      if (rotated) DrawTextBlock(label, 1, 2, 2, 1, y, across, along, lh);
      else DrawTextBlock(label, 3, 1, 2, boxRight_, y, across, along, lh);
    }
  }
  SetDirection(0);
  for (int k = 1; k <= columnCount && !Ended(); ++k) {
    const std::string label = ReadString();
    const double x = boxLeft_ + (2 * k - 1) * (boxRight_ - boxLeft_) / (2 * columnCells);
    MeasureTextBlock(label, across, along, lh);
    if (columnSides == 1 || columnSides == 3) DrawTextBlock(label, 1, 2, 2, x, boxBottom_, across, along, lh);
    if (columnSides == 2 || columnSides == 3) DrawTextBlock(label, 1, 3, 2, x, boxTop_, across, along, lh);
  }
  // Comes last because the labels above are placed with the box edges as they were set here.
  ConcatenatePlotBox();
}
