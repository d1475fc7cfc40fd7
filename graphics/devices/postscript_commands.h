#pragma once
// The PostScript text of a graph page in the procedures of prolog.pst:
// paths stroked in pieces, boxes, polygons, symbols and texts with their
// fonts and colours. Points are in PostScript points of the page. Without
// a sink (the measuring pass) nothing is written but the state moves on.
#include <string>

#include "graphics/devices/text_turn.h"

class PostScriptCommands {
 public:
  static constexpr int kMaxSegments = 1500;

  void SetSink(std::string* out) { out_ = out; }
  std::string* Sink() const { return out_; }

  // A new page: no path, no font chosen, black.
  void ResetPage();
  void MoveTo(double x, double y) { Point(x, y, "moveto\n"); }
  // Long paths are stroked every kMaxSegments segments.
  void LineTo(double x, double y);
  void Dot(double x, double y);
  void StrokePending();
  // "1.0 THICK" or "THIN" after a pending stroke.
  void LineThickness(bool thick);
  // A line style: THIN for width 0, else the width; a solid line or the
  // dash lengths; the colour operators.
  void LineStyle(double width, const double* dashes, int dashCount, const std::string& colour);
  // Colour operators: RGB in colour mode 1, else the gray level.
  std::string Colour(int colourMode, int red, int green, int blue, double gray);
  // The fill of later rectangles and polygons: the colour, then "fill" or
  // the hatch procedure of pattern 1 to 6.
  void FillStyle(const std::string& colour, int pattern);
  void Rectangle(double x0, double y0, double x1, double y1, int outline);
  void Polygon(const double (&x)[4], const double (&y)[4]);
  // A white box, outlined when outline is set.
  void Box(double x0, double y0, double x1, double y1, int outline);
  // The symbol procedure; the shape's commands on the unit circle come
  // between Begin and End.
  void BeginSymbol(const std::string& colour);
  void SymbolMove(double c, double s);
  void SymbolLine(double c, double s);
  // The ellipse filling the box with corners (c0, s0) and (c1, s1).
  void SymbolCircle(double c0, double s0, double c1, double s1);
  void EndSymbol(bool filled);
  void Symbol(int angle, double size, double x, double y);
  // The font of the next text (written with it, once), re-encoded by the
  // prolog's ZFONT.
  void Font(const std::string& face, int style, double size);
  void Text(const std::string& text, int horizontal, int vertical, TextTurn turn, double x, double y);

  bool ColourSet() const { return colourSet_; }
  const std::string& FillCommand() const { return fill_; }

 private:
  void Write(const char* text) {
    if (out_) *out_ += text;
  }
  void Write(const std::string& text) {
    if (out_) *out_ += text;
  }
  void Point(double x, double y, const char* command);

  std::string* out_ = nullptr;
  int segments_ = 0;
  bool pathOpen_ = false;
  bool colourSet_ = false;
  bool fontPending_ = false;
  std::string face_;
  int style_ = 0;
  double size_ = 10;
  std::string fill_ = "fill";
};

// The PostScript name of a face in a style (2 bold + italic): blanks
// become '-'; Helvetica and Courier slant as Oblique, others as Italic.
std::string PostScriptFontName(const std::string& face, int style);
// A text (UTF-8) as a PostScript string in the prolog's encoding, code
// page 1252: in parentheses, with a backslash before each parenthesis and
// backslash, bytes above 127 as octal escapes, characters the code page
// lacks and control codes as '?'.
std::string PostScriptString(const std::string& text);
