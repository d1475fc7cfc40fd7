#pragma once
// The PostScript device: a graph stream as EPS text in the procedures of
// prolog.pst. It plays twice: the measuring pass writes nothing and finds
// the drawing's extent, the writing pass puts that extent in the header.
// Text is measured with the raster fonts' metrics.
#include <cstdio>
#include <string>
#include <utility>

#include "graphics/devices/postscript_commands.h"
#include "graphics/devices/postscript_document.h"
#include "graphics/player/graph_player.h"

class TextMeasurer;

class PostScript : public GraphPlayer {
 public:
  // Portrait pages are 576 by 384 points, landscape 720 by 480 turned.
  // The prolog and epilog are looked up beside the program folder.
  PostScript(bool portrait, TextMeasurer& measurer, std::string programFolder);

  // 1 measures, 2 writes.
  void SetPass(int pass);
  // The text written since the last TakeOutput.
  std::string TakeOutput();
  const std::string& Output() const { return out_; }
  const PostScriptBox& Extent() const { return box_; }
  double PageFactor() const { return factor_; }

  int BeginDocument() override;
  int EndDocument() override;
  int BeginPage() override;
  int EndPage() override;
  void MoveTo(double x, double y) override;
  void LineTo(double x, double y) override;
  void Dot(double x, double y) override;
  void Rectangle(double x0, double y0, double x1, double y1, int outline) override;
  void Polygon(const double (&points)[4][2]) override;
  void Text(const std::string& text, int horizontal, int vertical, int mode, double x, double y) override;
  void SetLineThickness(int thick) override;
  void Symbol(double x, double y) override;
  void SetSymbolSize(double size) override;
  void SetLineStyle(int style, int colorMode, int variant) override;
  void SetFillStyle(int style, int colorMode) override;
  void SetGradedFillStyle(int style, int colorMode, int level, int levels) override;
  void DefineSymbol(int style, int colorMode, int variant) override;
  void SelectPen(int pen) override;
  void MeasureText(const std::string& text, double& width, double& height) override;
  void StrokePath() override;
  void SetTextAngle(int direction) override;
  void SetFontSize(int points, int flag) override;
  void SetFontStyle(int bold, int italic) override;
  void SetFontFace(const char* name) override;
  void Box(const double (&rect)[4], int outline) override;

 protected:
  // Called whenever output has grown; the file device empties it.
  virtual void Flush() {}
  std::string out_;

 private:
  struct Point {
    double x, y;
  };
  // A frame point in points of the page; a changed transform first
  // widens the extent by the frame's corners.
  Point Map(double x, double y);
  std::string StyleColour(int colorMode, int rgb, double gray);
  void SelectFont();

  bool portrait_;
  TextMeasurer& measurer_;
  std::string programFolder_;
  int pass_ = 2;
  int pages_ = 0;
  double factor_;
  PostScriptBox box_;
  PostScriptCommands ps_;
  std::string face_ = "Helvetica";
  int style_ = 0;
  double points_ = 10;
  double symbolPoints_ = 0.5;
};

// The PostScript device writing to an open file.
class PostScriptFile : public PostScript {
 public:
  PostScriptFile(std::FILE* file, bool portrait, TextMeasurer& measurer, std::string programFolder)
      : PostScript(portrait, measurer, std::move(programFolder)), file_(file) {}
  // False once a write failed.
  bool Written() const { return ok_; }

 protected:
  void Flush() override;

 private:
  std::FILE* file_;
  bool ok_ = true;
};
