#pragma once
// The HP-GL plotter device: the first page of a graph in pen 1, without
// the styles' colours, patterns and widths, on a 10365 by 7962 unit page.
#include <cstdio>
#include <string>

#include "graphics/devices/hpgl_commands.h"
#include "graphics/player/graph_player.h"

class HPGL : public GraphPlayer {
 public:
  // Variant 1 places labels by label origin, 0 by character offsets.
  // With a file the commands go to it in pieces as they are made (Flush
  // writes the rest); without one they stay in Output().
  explicit HPGL(int labelVariant, std::FILE* file = nullptr) : commands_(out_, labelVariant), file_(file) {}
  const std::string& Output() const { return out_; }
  void Flush();
  // False once a write to the file failed.
  bool Written() const { return written_; }
  DevicePoint MapToDevice(double x, double y) override;

  int BeginPage() override;
  int EndPage() override;
  void MoveTo(double x, double y) override { commands_.MoveTo(MapToDevice(x, y)); }
  void LineTo(double x, double y) override { commands_.LineTo(MapToDevice(x, y)); }
  void Dot(double x, double y) override { commands_.Dot(MapToDevice(x, y)); }
  void Rectangle(double x0, double y0, double x1, double y1, int outline) override {
    commands_.Rectangle(MapToDevice(x0, y0), MapToDevice(x1, y1), outline);
  }
  void Polygon(const double (&points)[4][2]) override;
  void Text(const std::string& text, int horizontal, int vertical, int mode, double x, double y) override;
  void Symbol(double x, double y) override;
  // Only the shape is kept: the plotter draws every symbol in pen 1.
  void DefineSymbol(int style, int colorMode, int variant) override;
  void SelectPen(int pen) override { commands_.SelectPen(pen); }
  void SetTextAngle(int direction) override { direction_ = direction; }
  void SetFontStyle(int bold, int italic) override { commands_.Slant(italic); }

 private:
  std::string out_;
  HpglCommands commands_;
  std::FILE* file_;
  bool written_ = true;
  int pages_ = 0;
  int shape_ = 0;
};
