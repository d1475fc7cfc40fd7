/*
 * Plays a graph as PostScript: a drawing call maps its frame point to page points and hands it to
 * ps_, which appends text to out_ when a sink is set. The caller runs the stream once with pass 1
 * to find the extent and again with pass 2 to write. Styles come from the shared style tables and
 * are turned into widths, dashes and colour strings here. Sizes of fonts and symbols are fixed
 * when they are set, using the transform of that moment. Flush lets a derived class move out_ to a
 * file.
 */
#include "graphics/devices/postscript_device.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <numbers>
#include <vector>

#include "graphics/devices/symbol_offsets.h"
#include "graphics/devices/text_turn.h"
#include "graphics/styles/graph_style_tables.h"
#include "platform/painter/painter.h"

namespace {

// Device units, not points: 3600 by 2400 times 0.16 is 576 by 384, times 0.2 it is 720 by 480.
constexpr int kPageWidth = 3600, kPageHeight = 2400;
constexpr int kReferenceWidth = 720, kReferenceHeight = 576;
// Output is handed to the file in pieces of about this size.
constexpr std::size_t kPostscriptDeviceFlushSize = 1 << 16;

// Blends a channel towards 255 and drops the fraction: 100 with r 0.5 gives 177.
int Lighten(int channel, double r) { return static_cast<int>(channel * (1 - r) + 255 * r); }

}  // namespace

PostScript::PostScript(bool portrait, TextMeasurer& measurer, std::string programFolder)
    : portrait_(portrait), measurer_(measurer), programFolder_(std::move(programFolder)),
      factor_(portrait ? 0.16 : 0.2) {}

// Needed before a writing pass too: pass_ starts as 2, but ps_ has no sink until this call.
void PostScript::SetPass(int pass) {
  pass_ = pass;
  ps_.SetSink(pass == 2 ? &out_ : nullptr);
}

std::string PostScript::TakeOutput() {
  std::string taken;
  taken.swap(out_);
  return taken;
}

PostScript::Point PostScript::Map(double x, double y) {
  // Every drawing maps a point first: the file gets the text in pieces.
  if (out_.size() >= kPostscriptDeviceFlushSize) Flush();
  // The extent grows by the whole frame once per transform change, not by the points drawn, so a
  // frame with a single dot counts in full.
  if (changed) {
    changed = 0;
    for (const DevicePoint corner : {MapToDevice(0, 1), MapToDevice(1, 0)}) box_.Widen(corner.x, corner.y);
  }
  const DevicePoint p = MapToDevice(x, y);
  return {p.x * factor_, p.y * factor_};
}

int PostScript::BeginDocument() {
  pages_ = 0;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // box_ must still hold the extent of the measuring pass here, since BeginPage clears it.
  std::string text = PostScriptHeader(pass_ == 2, box_, factor_, portrait_, local);
  // The prolog is looked for in the measuring pass too, so that a missing
  // one stops the export before anything is written.
  const bool ok = CopyResourceFile(programFolder_, "prolog.pst", text);
  if (pass_ == 2) out_ += text;
  Flush();
  return ok ? 1 : 0;
}

int PostScript::EndDocument() {
  std::string text;
  if (pass_ == 2) {
    if (!CopyResourceFile(programFolder_, "postlog.pst", text)) return 0;
    char pages[48];
    // The number of pages is known only now, so it goes at the end of the document.
    std::snprintf(pages, sizeof pages, "%%%%Pages: %d\n", pages_);
    out_ += text + pages;
  }
  Flush();
  return 1;
}

int PostScript::BeginPage() {
  ++pages_;
  ps_.ResetPage();
  direction_ = 0;
  deviceWidth = kPageWidth;
  deviceHeight = kPageHeight;
  referenceWidth = kReferenceWidth;
  referenceHeight = kReferenceHeight;
  flipped = 0;
  rotated = 0;
  FitAspect(1, 1);
  box_ = PostScriptBox();
  // Makes the first Map of the page widen the fresh, empty extent by this page's frame.
  changed = 1;
  if (pass_ == 2) {
    char text[64];
    // The save is matched by the restore in EndPage, so graphics state set on one page does not
    // reach the next.
    std::snprintf(text, sizeof text, "%%%%Page: ? %d\nsave\nnewpath\n", pages_);
    out_ += text;
  }
  factor_ = portrait_ ? 0.16 : 0.2;
  return 1;
}

int PostScript::EndPage() {
  // An open path must be stroked before showpage, or its lines would be missing from the page.
  ps_.StrokePending();
  if (pass_ == 2) out_ += "showpage\nrestore\n";
  Flush();
  return 1;
}

void PostScript::MoveTo(double x, double y) {
  const Point p = Map(x, y);
  ps_.MoveTo(p.x, p.y);
}

void PostScript::LineTo(double x, double y) {
  const Point p = Map(x, y);
  ps_.LineTo(p.x, p.y);
}

void PostScript::Dot(double x, double y) {
  const Point p = Map(x, y);
  ps_.Dot(p.x, p.y);
}

void PostScript::StrokePath() { ps_.StrokePending(); }

// The pen number is ignored; the call only ends the open path.
void PostScript::SelectPen(int) { ps_.StrokePending(); }

void PostScript::SetLineThickness(int thick) { ps_.LineThickness(thick != 0); }

std::string PostScript::StyleColour(int colorMode, int rgb, double gray) {
  // The red byte is the highest: 0x336699 gives 51, 102, 153.
  return ps_.Colour(colorMode, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, gray);
}

void PostScript::SetLineStyle(int style, int colorMode, int variant) {
  const GraphLineStyle s = TheGraphStyleTables().GetLineStyle(style);
  const bool colour = colorMode == 1;
  double t = colour ? s.colorThickness : s.bwThickness;
  int pattern = colour ? s.colorPattern : s.bwPattern;
  // Variant 1 sets a least thickness of 1.5 and variant 2 replaces the dash pattern; both override
  // the table.
  if (variant == 1 && t < 1.5) t = 1.5;
  if (variant == 2) pattern = 7;
  const double g = factor_ * scale_;
  // Thickness 0 stays 0 and selects THIN; others come out at 1 point or more. With factor_ 0.2 and
  // scale_ 1, thickness 6 gives 1.6 points, while 3 gives 0.8 and is raised to 1.
  const double width = t == 0 ? 0 : std::max(1.0, g * t * 4 / 3);
  const std::string colourText = StyleColour(colorMode, s.colorRGB, s.gray);
  const int* lengths = nullptr;
  const int count = DashPattern(pattern, &lengths);
  // Dashes grow with the line so that thick lines keep visible gaps: at width 1.6 the unit is 1.6,
  // and a length of 3 becomes 4.8 points. A count of 0 leaves the list empty, which is written as
  // a solid line.
  const double unit = std::max(2 * g, width);
  std::vector<double> dashes;
  for (int i = 0; i < count; ++i) dashes.push_back(lengths[i] * unit);
  // A new style applies to what follows, not to a path still open.
  ps_.StrokePending();
  ps_.LineStyle(width, dashes.data(), static_cast<int>(dashes.size()), colourText);
}

void PostScript::SetFillStyle(int style, int colorMode) { SetGradedFillStyle(style, colorMode, -1, 0); }

void PostScript::SetGradedFillStyle(int style, int colorMode, int level, int levels) {
  const GraphFillStyle s = TheGraphStyleTables().GetFillStyle(style);
  const bool colour = colorMode == 1;
  // Level -1 of 0 leaves the colour as it is.
  const double r = static_cast<double>(level + 1) / (levels + 1);
  int red = (s.colorRGB >> 16) & 0xFF, green = (s.colorRGB >> 8) & 0xFF, blue = s.colorRGB & 0xFF;
  double gray = s.gray;
  if (r > 0) {
    red = Lighten(red, r), green = Lighten(green, r), blue = Lighten(blue, r);
    // The gray goes through the same 0 to 255 blend: 0.2 becomes 51, then 153 at r 0.5, and so
    // 0.6.
    gray = Lighten(static_cast<int>(gray * 255), r) / 255.0;
  }
  ps_.FillStyle(ps_.Colour(colorMode, red, green, blue, gray), colour ? s.colorPattern : s.bwPattern);
}

void PostScript::Rectangle(double x0, double y0, double x1, double y1, int outline) {
  const Point a = Map(x0, y0), b = Map(x1, y1);
  ps_.Rectangle(a.x, a.y, b.x, b.y, outline);
}

void PostScript::Polygon(const double (&points)[4][2]) {
  double x[4], y[4];
  for (int i = 0; i < 4; ++i) {
    const Point p = Map(points[i][0], points[i][1]);
    x[i] = p.x, y[i] = p.y;
  }
  ps_.Polygon(x, y);
}

void PostScript::Box(const double (&rect)[4], int outline) {
  double r[4] = {rect[0], rect[1], rect[2], rect[3]};
  // A white box on the frame's edge would cover the frame line.
  if (!outline) {
    // Only edges exactly on the frame move; a box that starts at 0.001 keeps its place.
    if (r[0] == 0) r[0] = 0.002;
    if (r[1] == 0) r[1] = 0.002;
    if (r[2] == 1) r[2] = 0.998;
    if (r[3] == 1) r[3] = 0.998;
  }
  const Point a = Map(r[0], r[1]), b = Map(r[2], r[3]);
  ps_.Box(a.x, a.y, b.x, b.y, outline);
}

void PostScript::DefineSymbol(int style, int colorMode, int variant) {
  const bool colour = colorMode == 1;
  std::string colourText;
  int shape = 0;
  bool filled = true;
  // Variant 1 takes its colour from the fill style with the same number and is a filled shape 0;
  // otherwise the symbol table decides.
  if (variant == 1) {
    const GraphFillStyle f = TheGraphStyleTables().GetFillStyle(style);
    colourText = StyleColour(colorMode, f.colorRGB, f.gray);
  } else {
    const GraphSymbolStyle s = TheGraphStyleTables().GetSymbolStyle(style);
    colourText = StyleColour(colorMode, s.colorRGB, s.gray);
    shape = colour ? s.colorShape : s.bwShape;
    filled = (colour ? s.colorFilled : s.bwFilled) != 0;
  }
  ps_.BeginSymbol(colourText);
  // A circle fills the box from the figure's start to its own point, as
  // on the screen and in PNG files, not the whole unit circle.
  double startC = 0, startS = 0;
  for (const SymbolPoint& p : SymbolShapePoints(shape)) {
    // Angles count 64 steps to a full turn, so 16 is a quarter turn and gives the point (0, 1).
    const double theta = p.angle * std::numbers::pi / 32;
    const double c = std::cos(theta), s = std::sin(theta);
    switch (p.code) {
      // One outline move makes the whole symbol stroked, because filled is read only once, at
      // EndSymbol.
      case kSymbolOutlineMove: filled = false; [[fallthrough]];
      case kSymbolMove:
        ps_.SymbolMove(c, s);
        startC = c, startS = s;
        break;
      case kSymbolVertex: startC = c, startS = s; break;  // drawn by nothing
      case kSymbolLine: ps_.SymbolLine(c, s); break;
      case kSymbolCircle: ps_.SymbolCircle(startC, startS, c, s); break;
      default: break;
    }
  }
  ps_.EndSymbol(filled);
}

void PostScript::SetSymbolSize(double size) {
  GraphPlayer::SetSymbolSize(size);
  GraphTransform v;
  DeviceVectorForSymbol(v, composite, 0, size, size);
  // The shorter of the two mapped axes is used, so a frame stretched one way does not blow the
  // symbol up.
  const double length = std::min(std::hypot(v.a, v.d), std::hypot(v.b, v.e)) * factor_;
  // A length of 0 would make the symbol vanish, so it gets half a point.
  symbolPoints_ = length == 0 ? 0.5 : length;
}

void PostScript::Symbol(double x, double y) {
  const Point p = Map(x, y);
  ps_.Symbol(rotated ? 90 : 0, symbolPoints_, p.x, p.y);
}

void PostScript::SetTextAngle(int direction) { direction_ = direction; }

void PostScript::SetFontSize(int points, int) {
  GraphTransform v;
  DeviceVectorForSymbol(v, composite, 1, points, points);
  // Cut to whole points and at least 1: a mapped height of 9.8 gives 9. A later transform change
  // does not alter it until the size is set again.
  points_ = std::max(1, static_cast<int>(std::hypot(v.a, v.d) * factor_));
  SelectFont();
}

void PostScript::SetFontStyle(int bold, int italic) {
  style_ = 2 * (bold ? 1 : 0) + (italic ? 1 : 0);
  SelectFont();
}

void PostScript::SetFontFace(const char* name) {
  // A null name becomes an empty face, as a string must not be built from a null pointer.
  face_ = name ? name : "";
  SelectFont();
}

void PostScript::SelectFont() { ps_.Font(face_, style_, points_); }

void PostScript::MeasureText(const std::string& text, double& width, double& height) {
  PainterFont font;
  font.face = face_;
  // The point size is passed as the pixel size, so the metrics come back in page points and can be
  // divided by the axis lengths below.
  font.pixelSize = points_;
  font.bold = (style_ & 2) != 0;
  font.italic = (style_ & 1) != 0;
  const TextMetrics m = measurer_.Measure(font, text);
  // The frame's axes in points: a text reads along x, or along y when turned.
  const double alongX = std::hypot(composite.a * (deviceWidth - 1), composite.d * (deviceHeight - 1)) * factor_;
  const double alongY = std::hypot(composite.b * (deviceWidth - 1), composite.e * (deviceHeight - 1)) * factor_;
  const bool turned = IsVerticalText();
  // For turned text the width runs along y, so the two measures change places.
  const double across = turned ? m.height : m.width, up = turned ? m.width : m.height;
  // The result is a fraction of the frame: 72 points on an axis of 720 give 0.1. A collapsed axis
  // gives 0 instead of a division by zero.
  width = alongX > 0 ? across / alongX : 0;
  height = alongY > 0 ? up / alongY : 0;
}

void PostScript::Text(const std::string& text, int horizontal, int vertical, int, double x, double y) {
  const Point p = Map(x, y);
  ps_.Text(text, horizontal, vertical, TextTurnFor(direction_, rotated), p.x, p.y);
}

void PostScriptFile::Flush() {
  if (out_.empty()) return;
  // After one failed write nothing more is sent to the file, but the buffer is still emptied so
  // that the rest of the playback does not pile up in memory.
  if (ok_ && std::fwrite(out_.data(), 1, out_.size(), file_) != out_.size()) ok_ = false;
  out_.clear();
}
