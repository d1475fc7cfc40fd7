#pragma once
// The PIC file device: the first page of a graph as a Lotus 1-2-3 PIC
// picture on a 3200 by 2311 unit page; moves, draws, polygons and texts.
#include <cstdio>
#include <string>

#include "graphics/devices/pic_records.h"
#include "graphics/player/graph_player.h"

class PicFile : public GraphPlayer {
 public:
  // With a file the records go to it in pieces as they are made (Flush
  // writes the rest); without one they stay in Output().
  explicit PicFile(std::FILE* file = nullptr) : records_(out_), file_(file) {}
  const std::string& Output() const { return out_; }
  void Flush();
  // False once a write to the file failed.
  bool Written() const { return written_; }
  DevicePoint MapToDevice(double x, double y) override;

  int BeginPage() override;
  int EndPage() override;
  void MoveTo(double x, double y) override { records_.MoveTo(MapToDevice(x, y)); }
  void LineTo(double x, double y) override { records_.LineTo(MapToDevice(x, y)); }
  void Dot(double x, double y) override;
  void Rectangle(double x0, double y0, double x1, double y1, int outline) override;
  void Polygon(const double (&points)[4][2]) override;
  void Text(const std::string& text, int horizontal, int vertical, int mode, double x, double y) override;
  void Symbol(double x, double y) override;
  // Only the shape is kept: symbols are drawn in the pen.
  void DefineSymbol(int style, int colorMode, int variant) override;
  void SelectPen(int pen) override { records_.Pen(pen); }
  void SetTextAngle(int direction) override { direction_ = direction; }
  void SetFontStyle(int bold, int italic) override { records_.Font(italic); }

 private:
  std::string out_;
  PicRecords records_;
  std::FILE* file_;
  bool written_ = true;
  int pages_ = 0;
  int shape_ = 0;
};
