/*
 * Turns graph drawing calls into painter calls in whole device pixels, and works out where a graph
 * sits on a printer page. SetupGraphics comes first, as the page transform and the font size
 * depend on the surface it sets; BeginPage and EndPage then enclose the drawing. Style calls fill
 * pen_ and brush_, which the shapes use and which Symbol and Text put back after borrowing the
 * painter. Line points pass through an optional pixel column before they reach the path, so the
 * path is complete only after FlushColumn. Fonts and symbol offsets are worked out late, at their
 * first use after a change.
 */
#include "graphics/devices/wmf_player.h"

#include <algorithm>
#include <cmath>

#include "graphics/devices/device_tables.h"
#include "graphics/styles/graph_style_tables.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kMaximumSegments = 1500;

// The grid lines of axes (style -1): thin and light.
constexpr GraphLineStyle kGridLineStyle{0, 0, 0xC0C0C0, 0, 0, 0.75};

// Style -1 is caught here so that it is not looked up in the style tables.
GraphLineStyle LineStyleOf(int style) {
  return style == -1 ? kGridLineStyle : TheGraphStyleTables().GetLineStyle(style);
}

}  // namespace

void WMFPlayer::SetupGraphics(int x0, int y0, int width, int height) {
  originX_ = x0;
  originY_ = y0;
  // At least one pixel each way, so an empty or negative size still gives a usable surface.
  deviceWidth = std::max(width, 1);
  deviceHeight = std::max(height, 1);
  referenceWidth = 720;
  referenceHeight = 576;
  flipped = 1;
  rotated = 0;
  colourCapable_ = 1;
  xResolution_ = yResolution_ = 1;
  painter_.SetAntialiasing(true);
  painter_.ClearPath();
  column_.open = false;
  // The text height in pixels depends on the surface, so the font is made again even if its
  // settings stay the same.
  fontDirty_ = true;
}

int WMFPlayer::BeginPage() {
  FitAspect(xResolution_, yResolution_);
  Reset();
  PageBoundary(1);
  return 1;
}

int WMFPlayer::EndPage() {
  // The waiting column and the path have to go out before PageBoundary(0), which on a printer ends
  // the page they belong to.
  FlushColumn();
  painter_.StrokePath();
  PageBoundary(0);
  return 1;
}

PainterPoint WMFPlayer::Device(double x, double y) const {
  const DevicePoint p = MapPoint(x, y);
  return {static_cast<double>(p.x + originX_), static_cast<double>(p.y + originY_)};
}

std::uint32_t WMFPlayer::MakeColor(int r, int g, int b) {
  // Opaque, with red in the higher bits: 192, 192, 192 gives 0xFFC0C0C0. Each part is masked so
  // that it can't spill into its neighbour.
  return 0xFF000000u | static_cast<std::uint32_t>(r & 255) << 16 | static_cast<std::uint32_t>(g & 255) << 8 |
         static_cast<std::uint32_t>(b & 255);
}

std::uint32_t WMFScreen::MakeColor(int r, int g, int b) {
  return reverse_ ? WMFPlayer::MakeColor(255 - r, 255 - g, 255 - b) : WMFPlayer::MakeColor(r, g, b);
}

std::uint32_t WMFPlayer::StyleColour(int rgb, double gray, bool colour, double fade) {
  int r, g, b;
  if (colour) {
    r = (rgb >> 16) & 255, g = (rgb >> 8) & 255, b = rgb & 255;
  } else {
    r = g = b = static_cast<int>(std::clamp(gray, 0.0, 1.0) * 255);
  }
  // Fading mixes toward white: a part of 0 at fade 0.25 becomes 63.
  if (fade > 0) {
    r = static_cast<int>(r * (1 - fade) + 255 * fade);
    g = static_cast<int>(g * (1 - fade) + 255 * fade);
    b = static_cast<int>(b * (1 - fade) + 255 * fade);
  }
  // MakeColor is virtual, so a screen in reverse video inverts the colour after the fade, and
  // fading there leads toward black.
  return MakeColor(r, g, b);
}

int WMFPlayer::PenWidth(double t) const {
  if (t == 0) return 0;
  // At scale_ 1, a thickness of 1 gives 1.83 and so 1 pixel, while 1.5 gives 2.5 and is raised to
  // 3. A width of 2 is never returned; only a thickness of exactly 0 returns 0.
  const double v = scale_ * t * 4 / 3 + 0.5;
  if (v >= 2 && v < 3) return 3;
  if (!(v < 10000)) return 10000;  // also NaN
  return std::max(static_cast<int>(v), 1);
}

void WMFPlayer::SetLineStyle(int style, int colorMode, int variant) {
  const GraphLineStyle s = LineStyleOf(style);
  const bool colour = colorMode == 1 && colourCapable_;
  double t = colour ? s.colorThickness : s.bwThickness;
  int pattern = colour ? s.colorPattern : s.bwPattern;
  // Variant 1 thickens thin lines to 1.5 and leaves thicker ones alone; variant 2 replaces the
  // style's own pattern.
  if (variant == 1) t = std::max(t, 1.5);
  if (variant == 2) pattern = 7;
  pen_.colour = StyleColour(s.colorRGB, s.gray, colour);
  pen_.width = PenWidth(t);
  pen_.dashes.clear();
  const int* lengths;
  const int n = DashPattern(pattern, &lengths);
  // Dash units follow the device scale, so patterns keep their look at
  // any size.
  for (int i = 0; i < n; ++i) pen_.dashes.push_back(lengths[i] * 3 * scale_);
  ApplyPen();
}

void WMFPlayer::SetLineThickness(int thick) {
  pen_.width = PenWidth(thick ? 1.5 : 1);
  ApplyPen();
}

void WMFPlayer::SetFillStyle(int style, int colorMode) { SetGradedFillStyle(style, colorMode, -1, 0); }

void WMFPlayer::SetGradedFillStyle(int style, int colorMode, int level, int levels) {
  const GraphFillStyle s = TheGraphStyleTables().GetFillStyle(style);
  const bool colour = colorMode == 1 && colourCapable_;
  // A negative level means no fade. With 3 levels, levels 0 to 2 fade by 1/4, 2/4 and 3/4, so the
  // last one still differs from the background white.
  const double fade = level < 0 ? 0 : static_cast<double>(level + 1) / (levels + 1);
  brush_.colour = StyleColour(s.colorRGB, s.gray, colour, fade);
  const int pattern = colour ? s.colorPattern : s.bwPattern;
  // Patterns outside 0 to 6 fall back to 0 before the cast to the enumeration.
  brush_.hatch = static_cast<PainterHatch>(pattern >= 0 && pattern <= 6 ? pattern : 0);
  brush_.background = BackgroundColor();
  painter_.SetBrush(brush_);
  // The pen takes the fill's colour, undashed and at width 0, so an outline drawn after this
  // matches the fill until a line style is set.
  pen_.colour = brush_.colour;
  pen_.width = 0;
  pen_.dashes.clear();
  ApplyPen();
}

void WMFPlayer::DefineSymbol(int style, int colorMode, int variant) {
  const bool colour = colorMode == 1 && colourCapable_;
  if (variant == 1) {
    const GraphFillStyle s = TheGraphStyleTables().GetFillStyle(style);
    symbolColour_ = StyleColour(s.colorRGB, s.gray, colour);
    shape_ = 0;
    filled_ = true;
  } else {
    const GraphSymbolStyle s = TheGraphStyleTables().GetSymbolStyle(style);
    symbolColour_ = StyleColour(s.colorRGB, s.gray, colour);
    shape_ = colour ? s.colorShape : s.bwShape;
    filled_ = (colour ? s.colorFilled : s.bwFilled) != 0;
  }
  // The offsets are not computed here but at the next Symbol, from the symbol size and transform
  // in force by then.
  offsetsValid_ = false;
}

void WMFPlayer::ComputeSymbolOffsets() {
  GraphTransform v;
  DeviceVectorForSymbol(v, composite, 0, symbolSize_, symbolSize_);
  const double lx = std::hypot(v.a, v.d), ly = std::hypot(v.b, v.e);
  // The shorter of the two axis vectors is the radius, which keeps the symbol round on a stretched
  // page; the signs carry only the direction of each axis.
  const double r = std::min(lx, ly);
  const double sx = (v.a + v.d) < 0 ? -1 : 1;
  const double sy = (v.b + v.e) < 0 ? -1 : 1;
  offsets_.clear();
  const std::uint8_t* bytes = SymbolShapeBytes(shape_);
  const int n = bytes[0];
  bool firstPoint = true;
  // Stays true while every offset is cut to 0, and also for a shape without points; Symbol then
  // sets a single pixel.
  onePixel_ = true;
  for (int i = 1; i <= n; ++i) {
    int code = bytes[i];
    int angle = code;
    if (code >= kSymbolMove && code <= kSymbolOutlineMove) {
      if (i + 1 > n) break;
      angle = bytes[++i];
    } else {
      code = firstPoint ? kSymbolMove : kSymbolLine;
    }
    firstPoint = false;
    const double theta = angle * kPi / 32;
    // Held to the range of device coordinates however the stream scales.
    const int dx = static_cast<int>(std::clamp(r * std::cos(theta) * sx, -1e6, 1e6));
    const int dy = static_cast<int>(std::clamp(r * std::sin(theta) * sy, -1e6, 1e6));
    if (dx != 0 || dy != 0) onePixel_ = false;
    offsets_.push_back({code, dx, dy});
  }
  offsetsValid_ = true;
}

void WMFPlayer::Symbol(double x, double y) {
  FlushColumn();
  if (!offsetsValid_) ComputeSymbolOffsets();
  const PainterPoint c = Device(x, y);
  if (onePixel_) {
    painter_.SetPixel(static_cast<int>(c.x), static_cast<int>(c.y), symbolColour_);
    return;
  }
  PainterBrush brush;
  brush.colour = symbolColour_;
  painter_.SetBrush(brush);
  PainterPen pen;
  pen.colour = symbolColour_;
  painter_.SetPen(pen);
  bool filled = filled_;
  std::vector<PainterPoint> polygon;
  PainterPoint start = c;
  bool lines = false;
  for (const SymbolPoint& o : offsets_) {
    const PainterPoint p{c.x + o.dx, c.y + o.dy};
    switch (o.code) {
      case kSymbolOutlineMove:
        // An outline move switches filling off for the whole symbol, including the points before
        // it.
        filled = false;
        [[fallthrough]];
      case kSymbolMove:
        painter_.MoveTo(p.x, p.y);
        polygon.push_back(p);
        start = p;
        break;
      // A vertex adds a corner to the polygon and moves the start of a following circle, but draws
      // no line.
      case kSymbolVertex:
        polygon.push_back(p);
        start = p;
        break;
      case kSymbolCircle:
        painter_.FillEllipse(start.x, start.y, p.x, p.y);
        break;
      case kSymbolNothing: break;
      default:
        painter_.LineTo(p.x, p.y);
        polygon.push_back(p);
        lines = true;
        break;
    }
  }
  // Filling needs at least one line and three corners. The lines already in the path are then
  // dropped, because the polygon replaces them; otherwise the path itself is stroked.
  if (filled && lines && polygon.size() >= 3) {
    painter_.ClearPath();
    painter_.FillPolygon(polygon.data(), static_cast<int>(polygon.size()), false);
  } else {
    painter_.StrokePath();
  }
  // The symbol used its own brush and pen; the current styles go back to the painter for the next
  // shape.
  painter_.SetBrush(brush_);
  ApplyPen();
}

void WMFPlayer::MoveTo(double x, double y) {
  // Starts afresh: a waiting column and a path not yet stroked are discarded, so a line has to be
  // finished with StrokePath before the next MoveTo.
  column_.open = false;
  painter_.ClearPath();
  const PainterPoint p = Device(x, y);
  painter_.MoveTo(p.x, p.y);
  last_ = {static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y)};
  segments_ = 0;
}

void WMFPlayer::LineTo(double x, double y) {
  const PainterPoint p = Device(x, y);
  last_ = {static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y)};
  if (collapseColumns_) {
    const long pixel = std::lround(p.x);
    if (column_.open && pixel == column_.pixel) {
      // Later points of the same column only widen its span.
      column_.low = std::min(column_.low, p.y);
      column_.high = std::max(column_.high, p.y);
      column_.last = p;
      column_.hidden = true;
      return;
    }
    // The new column's first point is drawn at once below and only the later ones are held back,
    // so the line enters each column at its true height.
    FlushColumn();
    column_ = {true, false, pixel, p.y, p.y, p};
  }
  LineSegmentTo(p);
}

void WMFPlayer::LineSegmentTo(const PainterPoint& p) {
  painter_.LineTo(p.x, p.y);
  // Very long lines go out in pieces, each continuing the last.
  if (++segments_ > kMaximumSegments) {
    painter_.StrokePath();
    painter_.MoveTo(p.x, p.y);
    segments_ = 0;
  }
}

void WMFPlayer::FlushColumn() {
  if (!column_.open) return;
  column_.open = false;
  // With no points held back, the column's only point is already in the path.
  if (!column_.hidden) return;
  // The column's whole span, then on to its last point: the pixels the
  // points between would have covered.
  const double x = column_.last.x;
  // For heights 10, 40, 5 and 20 in one column, the line has reached 10 and now goes to 5, 40 and
  // 20. Ending on the last point makes the next segment leave from the right place.
  LineSegmentTo({x, column_.low});
  LineSegmentTo({x, column_.high});
  LineSegmentTo(column_.last);
}

void WMFPlayer::StrokePath() {
  FlushColumn();
  painter_.StrokePath();
  segments_ = 0;
}

void WMFPlayer::Dot(double x, double y) {
  const PainterPoint p = Device(x, y);
  // The colour goes through MakeColor, so a dot turns white in reverse video.
  painter_.SetPixel(static_cast<int>(p.x), static_cast<int>(p.y), MakeColor(0, 0, 0));
}

void WMFPlayer::Rectangle(double x0, double y0, double x1, double y1, int outline) {
  const PainterPoint a = Device(x0, y0), b = Device(x1, y1);
  painter_.FillRectangle(a.x, a.y, b.x, b.y);
  if (outline) painter_.StrokeRectangle(a.x, a.y, b.x, b.y);
}

void WMFPlayer::Polygon(const double (&q)[4][2]) {
  PainterPoint p[4];
  for (int i = 0; i < 4; ++i) p[i] = Device(q[i][0], q[i][1]);
  painter_.FillPolygon(p, 4, false);
}

void WMFPlayer::Box(const double (&r)[4], int outline) {
  const PainterPoint a = Device(r[0], r[1]), b = Device(r[2], r[3]);
  // Unlike Text, this replaces the current brush and pen themselves, so later shapes keep the
  // background fill and foreground line until a style is set.
  brush_ = PainterBrush{BackgroundColor(), PainterHatch::kSolid, BackgroundColor()};
  painter_.SetBrush(brush_);
  painter_.FillRectangle(a.x, a.y, b.x, b.y);
  pen_ = PainterPen{ForegroundColor(), 0, {}};
  ApplyPen();
  if (outline) painter_.StrokeRectangle(a.x, a.y, b.x, b.y);
}

void WMFPlayer::ResetFont() {
  font_ = PainterFont{};
  font_.face = "Arial";
  fontPoints_ = 12;
  textDirection_ = 0;
  fontDirty_ = true;
}

void WMFPlayer::SetFontSize(int points, int flag) {
  fontPoints_ = points;
  fontDirty_ = true;
}

void WMFPlayer::SetFontStyle(int bold, int italic) {
  font_.bold = bold != 0;
  font_.italic = italic != 0;
  fontDirty_ = true;
}

void WMFPlayer::SetTextAngle(int direction) {
  textDirection_ = direction;
  fontDirty_ = true;
}

void WMFPlayer::SetFontFace(const char* name) {
  font_.face = name && *name ? std::string(name).substr(0, 31) : "Arial";
  fontDirty_ = true;
}

int WMFPlayer::Escapement() const {
  const int unrotated = textDirection_ == 12 ? 900 : textDirection_ == 13 ? 2700 : 0;
  // Tenths of a degree, counter-clockwise. A turned page adds a quarter turn: direction 13 gives
  // 2700 + 900, which wraps to 0.
  return rotated ? (unrotated + 900) % 3600 : unrotated;
}

void WMFPlayer::ApplyFont() {
  // Setters only mark the font as changed, so several changes in a row cost one SetFont. Text has
  // to pass here before it is measured or drawn.
  if (!fontDirty_) return;
  // Points of the 720-point reference page, through the page transform
  // so pages drawn small get small text.
  GraphTransform v;
  DeviceVectorForSymbol(v, page, 1, fontPoints_, fontPoints_);
  const double horizontal = std::hypot(v.a, v.d), vertical = std::hypot(v.b, v.e);
  font_.pixelSize = std::max(std::min(4.0 / 3.0 * horizontal, vertical), smallestTextPixels_);
  painter_.SetFont(font_);
  fontDirty_ = false;
}

void WMFPlayer::MeasureText(const std::string& text, double& width, double& height) {
  ApplyFont();
  const TextMetrics m = painter_.MeasureText(text);
  const int e = Escapement();
  const bool upright = e == 900 || e == 2700;
  double horizontal = upright ? m.height : m.width;  // on the device
  double vertical = upright ? m.width : m.height;
  // On a turned page the graph's x axis runs along the device's vertical, so the extents are
  // swapped back to the graph's own axes.
  if (rotated) std::swap(horizontal, vertical);
  // Pixels covered by one unit along each graph axis; dividing by them turns the text's pixels
  // into graph units. An axis of no length gives 0 instead of a division by zero.
  const double unitX = std::hypot(composite.a * (deviceWidth - 1), composite.d * (deviceHeight - 1));
  const double unitY = std::hypot(composite.b * (deviceWidth - 1), composite.e * (deviceHeight - 1));
  width = unitX > 0 ? horizontal / unitX : 0;
  height = unitY > 0 ? vertical / unitY : 0;
}

void WMFPlayer::Text(const std::string& text, int horizontal, int vertical, int mode, double x, double y) {
  if (text.empty()) return;
  ApplyFont();
  const TextMetrics m = painter_.MeasureText(text);
  const PainterPoint p = Device(x, y);
  const double degrees = Escapement() / 10.0;
  const double theta = degrees * kPi / 180;
  // Along the text and down across it, on the device (y downwards).
  const double ux = std::cos(theta), uy = -std::sin(theta);
  const double vx = std::sin(theta), vy = std::cos(theta);
  // How far the text's start lies before the anchor: half the width for 1, all of it for 2. With
  // text turned 90 degrees, 40 pixels wide and centred, oy is 20 pixels below the anchor.
  const double back = horizontal == 1 ? m.width / 2 : horizontal == 2 ? m.width : 0;
  const double up = vertical == 1 ? m.height / 2 : vertical == 3 ? m.height : 0;
  const double ox = p.x - ux * back - vx * up, oy = p.y - uy * back - vy * up;
  // Except in mode 2, the turned text box is first painted in the background colour, covering what
  // lies under the text.
  if (mode != 2) {
    PainterBrush ground{BackgroundColor(), PainterHatch::kSolid, BackgroundColor()};
    painter_.SetBrush(ground);
    const PainterPoint box[4] = {{ox, oy},
                                 {ox + ux * m.width, oy + uy * m.width},
                                 {ox + ux * m.width + vx * m.height, oy + uy * m.width + vy * m.height},
                                 {ox + vx * m.height, oy + vy * m.height}};
    painter_.FillPolygon(box, 4, false);
    painter_.SetBrush(brush_);
  }
  PainterPen ink{ForegroundColor(), 0, {}};
  painter_.SetPen(ink);
  painter_.DrawText(ox, oy, degrees, text);
  ApplyPen();
}

PrintArea ComputePrintArea(bool sized, double width, double height, int printableWidth, int printableHeight,
                           double pixelsPerInchX, double pixelsPerInchY) {
  double w, h;
  if (sized && width > 0 && height > 0) {
    w = width * 0.01 * pixelsPerInchX;
    h = height * 0.01 * pixelsPerInchY;
    if (w > printableWidth || h > printableHeight) {
      // One factor for both sides keeps the aspect. A picture of 1000 by 500 pixels on an area of
      // 800 by 1000 gets k = 0.8 and becomes 800 by 400.
      const double k = std::min(printableHeight / h, printableWidth / w);
      w *= k;
      h *= k;
    }
  } else {
    w = printableWidth;
    const double inchesWide = printableWidth / pixelsPerInchX, inchesHigh = printableHeight / pixelsPerInchY;
    // At 100 pixels per inch, an upright area of 800 by 1000 is 8 by 10 inches, so the height is 8
    // * 8 / 10 = 6.4 inches or 640 pixels; 800 to 640 is the page's 10 to 8. A wide or square area
    // is filled whole.
    h = inchesHigh > inchesWide ? inchesWide * inchesWide / inchesHigh * pixelsPerInchY : printableHeight;
  }
  const int iw = static_cast<int>(w), ih = static_cast<int>(h);
  return {(printableWidth - iw) / 2, 0, iw, ih};
}
