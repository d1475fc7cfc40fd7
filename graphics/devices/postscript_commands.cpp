/*
 * Turns drawing calls into PostScript text and appends it to the sink string. Lines collect in an
 * open path that is stroked when it grows too long or when a shape, a text or a new line style
 * needs it finished. Colours and fills are built as strings first: the caller passes them back in,
 * and the fill is repeated with each filled shape. A font is only remembered until the next text
 * writes it. The sink may be null, so methods that touch it directly test it first.
 */
#include "graphics/devices/postscript_commands.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/text/text_encodings.h"

namespace {

std::string Formatted(const char* format, double a) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, a);
  return buffer;
}

}  // namespace

std::string PostScriptFontName(const std::string& face, int style) {
  std::string name = face;
  for (char& c : name)
    if (c == ' ') c = '-';
  // The face is compared as given, ignoring case, before any suffix is added. "Times New Roman" in
  // style 3 becomes "Times-New-Roman-BoldItalic", "Courier" in style 1 "Courier-Oblique".
  const bool oblique = strcasecmp(face.c_str(), "Helvetica") == 0 || strcasecmp(face.c_str(), "Courier") == 0;
  switch (style & 3) {
    case 1: name += oblique ? "-Oblique" : "-Italic"; break;
    case 2: name += "-Bold"; break;
    case 3: name += oblique ? "-BoldOblique" : "-BoldItalic"; break;
    default: break;
  }
  return name;
}

std::string PostScriptString(const std::string& text) {
  // The prolog's fonts are encoded in code page 1252; control codes show
  // as '?'. Bytes above 127 go as octal escapes so that the file stays
  // 7-bit text, which no reader can take for binary tokens.
  std::string s = "(";
  for (const char c : Utf8ToWindows1252(text)) {
    // Without the unsigned cast a byte such as 0xE9 could be negative and fall into the control
    // code branch; here it becomes \351.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      s += '?';
    } else if (byte >= 0x80) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\%03o", byte);
      s += escape;
    } else {
      if (c == '(' || c == ')' || c == '\\') s += '\\';
      s += c;
    }
  }
  return s + ')';
}

void PostScriptCommands::ResetPage() {
  // fill_ is left alone, since it is written out in full with every shape that uses it.
  segments_ = 0;
  pathOpen_ = false;
  colourSet_ = false;
  fontPending_ = false;
}

void PostScriptCommands::Point(double x, double y, const char* command) {
  if (!out_) return;
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%.2f %.2f %s", x, y, command);
  *out_ += buffer;
}

void PostScriptCommands::StrokePending() {
  // Stroke clears the path together with its current point. Currentpoint saves that point on the
  // stack first and moveto restores it, so a following lineto continues the line.
  if (pathOpen_) Write("currentpoint stroke moveto\n");
  pathOpen_ = false;
  segments_ = 0;
}

void PostScriptCommands::LineTo(double x, double y) {
  pathOpen_ = true;
  Point(x, y, "lineto\n");
  if (++segments_ >= kMaxSegments) StrokePending();
}

void PostScriptCommands::Dot(double x, double y) {
  Point(x, y, "moveto\n");
  Point(x, y, "DOT\n");
}

void PostScriptCommands::LineThickness(bool thick) {
  StrokePending();
  Write(thick ? "1.0 THICK\n" : "THIN\n");
}

void PostScriptCommands::LineStyle(double width, const double* dashes, int dashCount, const std::string& colour) {
  if (!out_) return;
  // Width 0 is a marker for the thinnest line, not a measure. Width 1.5 with dashes 3 and 2 starts
  // "1.5 THICK [" and lists 3.00 and 2.00.
  std::string line = width == 0 ? std::string("THIN") : Formatted("%g THICK", width);
  if (dashCount > 0) {
    line += " [";
    for (int i = 0; i < dashCount; ++i) line += Formatted("%6.2f ", dashes[i]);
    line += "] 0 setdash " + colour + "\n";
  } else {
    line += " LINESOLID " + colour + "\n";
  }
  Write(line);
}

// Writes nothing itself but has a side effect: colourSet_ notes whether the latest colour may
// differ from black, and Text reads it.
std::string PostScriptCommands::Colour(int colourMode, int red, int green, int blue, double gray) {
  char buffer[96];
  if (colourMode == 1) {
    std::snprintf(buffer, sizeof buffer, "%6.4f %6.4f %6.4f setrgbcolor", red / 255.0, green / 255.0, blue / 255.0);
    colourSet_ = true;
  } else {
    // The gray is cut to a whole step of 255: 0.5 gives 127 / 255, written 0.4980, and 0.003 gives
    // 0, which counts as black.
    const double level = static_cast<int>(gray * 255) / 255.0;
    std::snprintf(buffer, sizeof buffer, "%6.4f setgray", level);
    colourSet_ = level != 0;
  }
  return buffer;
}

void PostScriptCommands::FillStyle(const std::string& colour, int pattern) {
  static const char* const kPatterns[] = {"fill",      "HATCHCROSS", "HATCHUP",   "HATCHDOWN",
                                          "HATCHCHECK", "HATCHVERT",  "HATCHHORIZ"};
  // A pattern outside 0 to 6 falls back to a plain fill, which keeps the index inside the table.
  fill_ = colour + " " + kPatterns[pattern >= 0 && pattern <= 6 ? pattern : 0];
}

void PostScriptCommands::Rectangle(double x0, double y0, double x1, double y1, int outline) {
  // The pending path must be stroked first, because the newpath that ends the box would throw it
  // away.
  StrokePending();
  Point(x0, y0, " ");
  Point(x1, y1, "BOX");
  Write(" " + fill_ + (outline == 1 ? " THIN OUTLINE" : "") + " newpath\n");
}

void PostScriptCommands::Polygon(const double (&x)[4], const double (&y)[4]) {
  StrokePending();
  // The four points stay on the operand stack as eight numbers for POLYGON to take.
  for (int i = 0; i < 4; ++i) Point(x[i], y[i], " ");
  Write("POLYGON " + fill_ + " newpath\n");
}

void PostScriptCommands::Box(double x0, double y0, double x1, double y1, int outline) {
  StrokePending();
  Point(x0, y0, " ");
  Point(x1, y1, "BOX ");
  Write(outline ? " WHITEOUT THIN OUTLINE\n" : " WHITEOUT newpath\n");
}

// Opens a procedure body that EndSymbol closes with "} def"; what is written in between becomes
// part of that body and runs only when the symbol is drawn.
void PostScriptCommands::BeginSymbol(const std::string& colour) { Write("/SYMBOL {SYMBOLIN " + colour + "\n"); }

void PostScriptCommands::SymbolMove(double c, double s) {
  if (!out_) return;
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%g %g moveto\n", c, s);
  *out_ += buffer;
}

void PostScriptCommands::SymbolLine(double c, double s) {
  if (!out_) return;
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%g %g lineto\n", c, s);
  *out_ += buffer;
}

void PostScriptCommands::SymbolCircle(double c0, double s0, double c1, double s1) {
  if (!out_) return;
  // Drawn on the unit circle scaled to the box, then the scale undone: the
  // path stays. The move to its start replaces the figure's first point,
  // so no line joins them.
  const double rx = std::max(std::fabs(c1 - c0) / 2, 1e-3), ry = std::max(std::fabs(s1 - s0) / 2, 1e-3);
  char buffer[160];
  std::snprintf(buffer, sizeof buffer,
                "matrix currentmatrix %g %g translate %g %g scale 1 0 moveto 0 0 1 0 360 arc closepath setmatrix\n",
                (c0 + c1) / 2, (s0 + s1) / 2, rx, ry);
  *out_ += buffer;
}

void PostScriptCommands::EndSymbol(bool filled) { Write(filled ? "fill\nSYMBOLOUT } def\n" : "stroke\nSYMBOLOUT } def\n"); }

void PostScriptCommands::Symbol(int angle, double size, double x, double y) {
  if (!out_) return;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%2d %.2f ", angle, size);
  *out_ += buffer;
  Point(x, y, "SYMBOL\n");
}

void PostScriptCommands::Font(const std::string& face, int style, double size) {
  // Only stored, so several font changes in a row cost one font selection in the output.
  face_ = face;
  style_ = style;
  size_ = size;
  fontPending_ = true;
}

void PostScriptCommands::Text(const std::string& text, int horizontal, int vertical, TextTurn turn, double x,
                              double y) {
  StrokePending();
  if (fontPending_ && out_) {
    char size[64];
    std::snprintf(size, sizeof size, "%f", size_);
    *out_ += PostScriptString(PostScriptFontName(face_, style_)) + " ZFONT " + size + " scalefont setfont\n";
  }
  // Without a sink the font stays pending, because it has not been written yet.
  if (out_) fontPending_ = false;
  // Texts are drawn in black, so a colour left by an earlier style is reset once.
  if (colourSet_) {
    Write("0 0 0 setrgbcolor 0 setgray\n");
    colourSet_ = false;
  }
  if (!out_) return;
  *out_ += PostScriptString(text);
  Point(x, y, "BEGTEXT ");
  switch (turn) {
    case TextTurn::kNone: break;
    case TextTurn::kLeftAxis: *out_ += "LEFTAXIS "; break;
    case TextTurn::kRightAxis: *out_ += "RIGHTAXIS "; break;
    case TextTurn::kUpsideDown: *out_ += "UPSIDEDOWN "; break;
  }
  *out_ += horizontal == 1 ? "HCENTER " : horizontal == 2 ? "HRIGHT " : "HLEFT ";
  *out_ += vertical == 1 ? "VCENTER " : vertical == 2 ? "VTOP " : "VBOTTOM ";
  *out_ += "ENDTEXT\n";
}
