/*
 * Builds HP-GL commands by appending to the caller's string. Most go through Point, which puts a
 * command before a coordinate pair, while Text adds direction and placement before the label
 * itself.
 */
#include "graphics/devices/hpgl_commands.h"

#include "core/text/format.h"

void HpglCommands::Point(const char* command, DevicePoint p) {
  out_ += command;
  out_ += std::to_string(static_cast<unsigned>(p.x));
  out_ += ',';
  out_ += std::to_string(static_cast<unsigned>(p.y));
}

void HpglCommands::Dot(DevicePoint p) {
  Point("PU", p);
  out_ += "PD";
}

void HpglCommands::Rectangle(DevicePoint a, DevicePoint b, int outline) {
  Point("PU", a);
  Point("RA", b);
  if (outline == 1) Point("EA", b);
}

void HpglCommands::Polygon(const DevicePoint (&p)[4]) {
  out_ += "PM";
  Point("PU", p[0]);
  for (int i = 1; i < 4; ++i) Point("PD", p[i]);
  // Returns to the first corner to close the outline before it is filled.
  Point("PD", p[0]);
  out_ += "PM2FP";
}

// Pen 7 becomes 1 and pen 0 becomes 6; the remainder of a negative number is negative, hence the
// added kPens.
void HpglCommands::SelectPen(int n) {
  // Pens are numbered from 1; a number past the last wraps round.
  int pen = (n - 1) % kPens;
  if (pen < 0) pen += kPens;
  out_ += "SP" + std::to_string(pen + 1);
}

void HpglCommands::Slant(int italic) { out_ += "SL" + std::to_string(italic); }

void HpglCommands::Text(const std::string& text, int horizontal, int vertical, TextTurn turn, DevicePoint p) {
  out_ += "SP1";
  switch (turn) {
    case TextTurn::kNone: out_ += "DI"; break;
    case TextTurn::kRightAxis: out_ += "DI0,-1"; break;
    case TextTurn::kLeftAxis: out_ += "DI0,1"; break;
    case TextTurn::kUpsideDown: out_ += "DI-1,0"; break;
  }
  Point("PAPU", p);
  if (labelVariant_ == 1) {
    const int h = horizontal == 1 ? 3 : horizontal == 2 ? 6 : 0;
    const int v = vertical == 1 ? 2 : vertical == 2 ? 3 : 1;
    // Horizontal 1 with vertical 2 gives 3 + 3, so LO6.
    out_ += "LO" + std::to_string(h + v);
  } else {
    double across = 0;
    // Five centred characters move back by (5 - 0.3333) / 2, printed as -2.3.
    if (horizontal == 1) across = (static_cast<double>(text.size()) - 0.3333) / 2;
    else if (horizontal == 2) across = static_cast<double>(text.size()) - 0.3333;
    const double up = vertical == 1 ? -0.25 : vertical == 2 ? -0.5 : 0;
    char buffer[64];
    FormatToBuffer(buffer, sizeof buffer, "CP%4.1lf,%4.1lf;", -across, up);
    out_ += buffer;
  }
  out_ += "LB";
  out_ += text;
  // This character ends the label; without it the commands that follow would be drawn as text.
  out_ += '\x03';
  out_ += ';';
}
