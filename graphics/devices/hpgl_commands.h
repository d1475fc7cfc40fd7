#pragma once
// HP-GL plotter commands for a graph page, appended to a text: every
// point is in plotter units, every line and text drawn with pen 1.
#include <string>

#include "graphics/devices/text_turn.h"
#include "graphics/transforms/map_info.h"

class HpglCommands {
 public:
  static constexpr int kPens = 6;

  // Variant 1 places labels by label origin (LO), 0 by character offsets (CP).
  HpglCommands(std::string& out, int labelVariant) : out_(out), labelVariant_(labelVariant) {}

  void Begin() { out_ += "INSP1;"; }
  void End() { out_ += "SP0"; }
  void MoveTo(DevicePoint p) { Point("PAPU", p); }
  void LineTo(DevicePoint p) { Point("PAPD", p); }
  void Dot(DevicePoint p);
  // Filled, and with its edge when outline is 1.
  void Rectangle(DevicePoint a, DevicePoint b, int outline);
  void Polygon(const DevicePoint (&p)[4]);
  // A symbol's points: drawn from the last one, or moved to.
  void SymbolPoint(DevicePoint p, bool draw) { Point(draw ? "PD" : "PU", p); }
  // Pen n of the kPens pens, counted round.
  void SelectPen(int n);
  void Slant(int italic);
  void Text(const std::string& text, int horizontal, int vertical, TextTurn turn, DevicePoint p);

 private:
  void Point(const char* command, DevicePoint p);

  std::string& out_;
  int labelVariant_;
};
