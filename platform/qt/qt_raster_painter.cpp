/*
 * Draws pens, brushes, paths and text with one QPainter held open on a paint device, and measures
 * text. Setters mostly store state that the drawing methods put on the painter when they need it;
 * figures gather through MoveTo and LineTo until StrokePath draws them, and fills other than plain
 * whole-pixel rectangles go through FillWithBrush. Drawing has to come before Finish, which closes
 * the painter so that the pixels can be read. QtTextMeasurer works without a painter and remembers
 * widths for the font it measured last.
 */
#include "platform/qt/qt_raster_painter.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <algorithm>
#include <cmath>

#include "platform/painter/font_families.h"

namespace {

// fromRgba keeps the alpha byte; the QColor constructor taking the same number would make the
// colour opaque.
QColor Colour(std::uint32_t argb) { return QColor::fromRgba(argb); }

// Qt's backward diagonal is the one that rises to the right. A hatch without a case of its own
// fills solid.
Qt::BrushStyle HatchStyle(PainterHatch h) {
  switch (h) {
    case PainterHatch::kDiagonalCross: return Qt::DiagCrossPattern;
    case PainterHatch::kRising: return Qt::BDiagPattern;
    case PainterHatch::kFalling: return Qt::FDiagPattern;
    case PainterHatch::kCross: return Qt::CrossPattern;
    case PainterHatch::kVertical: return Qt::VerPattern;
    case PainterHatch::kHorizontal: return Qt::HorPattern;
    default: return Qt::SolidPattern;
  }
}

// The view need not end in a zero byte, so its length is passed along.
QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

QFont QtFontFor(const PainterFont& font, double dotsPerInch) {
  // Images carry 96 pixels an inch; fonts are sized in pixels through the
  // device's resolution.
  QFont f(QString::fromStdString(FontFamilyForFace(font.face)));
  // Points are 1/72 inch: 16 pixels at 96 dots an inch give 12 points, as do 100 pixels at 600.
  // The floor of half a pixel keeps the size above zero, which Qt requires.
  f.setPointSizeF(std::max(font.pixelSize, 0.5) * 72.0 / dotsPerInch);
  f.setBold(font.bold);
  f.setItalic(font.italic);
  f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
  return f;
}

QtTextMeasurer::QtTextMeasurer() : device_(1, 1, QImage::Format_ARGB32_Premultiplied) {}

TextMetrics QtTextMeasurer::Measure(const PainterFont& font, std::string_view text) {
  // The remembered widths hold for lastFont_ alone, so a change in any of its fields drops them
  // with the metrics. The empty lastMetrics_ forces the first build even when the font asked for
  // equals a default PainterFont.
  if (!lastMetrics_ || font.face != lastFont_.face || font.pixelSize != lastFont_.pixelSize ||
      font.bold != lastFont_.bold || font.italic != lastFont_.italic) {
    lastMetrics_.emplace(QtFontFor(font), &device_);
    lastFont_ = font;
    widths_.clear();
  }
  const QFontMetricsF& m = *lastMetrics_;
  // A bounded memory: texts seen lately, forgotten together.
  constexpr std::size_t kRememberedWidths = 4096;
  // Clearing comes before the insertion, so the iterator taken below stays valid and the map never
  // exceeds 4096 entries.
  if (widths_.size() >= kRememberedWidths) widths_.clear();
  // One lookup both finds and inserts; the 0.0 is replaced at once when the text is new.
  const auto [it, added] = widths_.try_emplace(std::string(text), 0.0);
  if (added) it->second = m.horizontalAdvance(Utf8(text));
  return {it->second, m.height(), m.ascent(), m.descent()};
}

// The painter opens on the device here and keeps a reference to it, so the device must outlive
// this object.
QtRasterPainter::QtRasterPainter(QPaintDevice& device, double dotsPerInch)
    : device_(device), dotsPerInch_(dotsPerInch), painter_(&device) {
  // Device points name pixel centres: a one-pixel line at an integer
  // position covers one row of pixels, not half of two.
  painter_.translate(0.5, 0.5);
  painter_.setRenderHint(QPainter::Antialiasing, true);
  painter_.setRenderHint(QPainter::TextAntialiasing, true);
  // A pen of width 0 is cosmetic in Qt: one pixel wide whatever the transform.
  pen_ = QPen(QColor(0, 0, 0), 0);
  pen_.setCapStyle(Qt::FlatCap);
  pen_.setJoinStyle(Qt::MiterJoin);
  // This matches the default fontAsked_, so SetFont may return early for a default font and font_
  // is still right.
  font_ = QtFontFor(PainterFont{}, dotsPerInch_);
}

QtRasterPainter::~QtRasterPainter() { Finish(); }

// May be called repeatedly, as the image does before each pixel it reads. Nothing here opens the
// painter again.
void QtRasterPainter::Finish() {
  if (painter_.isActive()) painter_.end();
}

void QtRasterPainter::SetPen(const PainterPen& pen) {
  pen_ = QPen(Colour(pen.colour), pen.width);
  pen_.setCapStyle(Qt::FlatCap);
  pen_.setJoinStyle(Qt::MiterJoin);
  if (!pen.dashes.empty()) {
    // Qt measures dashes in pen widths.
    const double unit = std::max(pen.width, 1.0);
    QList<qreal> pattern;
    // With a pen 2 wide, a dash of 6 becomes 3. The unit is at least 1, so a pen of width 0 does
    // not divide by zero, and a zero length becomes 0.01.
    for (double d : pen.dashes) pattern.append(std::max(d / unit, 0.01));
    // Qt takes dashes and gaps in pairs, so an odd list repeats its last entry: 3, 1, 2 becomes 3,
    // 1, 2, 2.
    if (pattern.size() % 2) pattern.append(pattern.back());
    pen_.setDashPattern(pattern);
  }
}

void QtRasterPainter::SetBrush(const PainterBrush& brush) { brush_ = brush; }

void QtRasterPainter::SetFont(const PainterFont& font) {
  if (font.face == fontAsked_.face && font.pixelSize == fontAsked_.pixelSize && font.bold == fontAsked_.bold &&
      font.italic == fontAsked_.italic)
    return;
  fontAsked_ = font;
  font_ = QtFontFor(font, dotsPerInch_);
  // Metrics and the painter's font both follow font_; they are renewed when next needed, so a font
  // set but not used costs little.
  metrics_.reset();
  fontOnPainter_ = false;
}

const QFontMetricsF& QtRasterPainter::Metrics() {
  if (!metrics_) metrics_.emplace(font_, &device_);
  return *metrics_;
}

void QtRasterPainter::SetAntialiasing(bool on) {
  antialias_ = on;
  painter_.setRenderHint(QPainter::Antialiasing, on);
  if (pixelEdges_) {
    // The transform is rebuilt from nothing rather than shifted back, so repeated calls do not add
    // up half pixels. Without pixel edges the constructor's shift stays in both modes.
    painter_.resetTransform();
    if (on) painter_.translate(0.5, 0.5);
  }
}

void QtRasterPainter::UsePixelEdges() {
  // Set first, because SetAntialiasing drops the half-pixel shift only when this flag is on.
  pixelEdges_ = true;
  SetAntialiasing(false);
}

void QtRasterPainter::MoveTo(double x, double y) { figures_.push_back({QPointF(x, y)}); }

void QtRasterPainter::LineTo(double x, double y) {
  // Without a MoveTo the line's end becomes the figure's first point, and a figure of one point
  // strokes nothing.
  if (figures_.empty()) figures_.push_back({});
  figures_.back().emplace_back(x, y);
}

void QtRasterPainter::StrokePath() {
  painter_.setPen(pen_);
  painter_.setBrush(Qt::NoBrush);
  for (const auto& f : figures_)
    if (f.size() > 1) painter_.drawPolyline(f.data(), static_cast<int>(f.size()));
  figures_.clear();
}

void QtRasterPainter::ClearPath() { figures_.clear(); }

void QtRasterPainter::FillWithBrush(const QPainterPath& path) {
  // Hatch patterns leave gaps between their lines, so the background is laid under them first. A
  // solid brush does not use it.
  if (brush_.hatch != PainterHatch::kSolid) painter_.fillPath(path, Colour(brush_.background));
  painter_.fillPath(path, QBrush(Colour(brush_.colour), HatchStyle(brush_.hatch)));
}

void QtRasterPainter::FillRectangle(double x0, double y0, double x1, double y1) {
  // A cell on a surface: whole pixels in one colour, filled as a rectangle
  // rather than rasterised as a path (the same pixels, a fraction of the work).
  if (pixelEdges_ && !antialias_ && brush_.hatch == PainterHatch::kSolid && x0 == std::floor(x0) &&
      y0 == std::floor(y0) && x1 == std::floor(x1) && y1 == std::floor(y1)) {
    // Corners may come in any order. From (2, 3) to (5, 7) this fills columns 2 to 4 and rows 3 to
    // 6, 12 pixels.
    painter_.fillRect(QRectF(QPointF(x0, y0), QPointF(x1, y1)).normalized(), Colour(brush_.colour));
    return;
  }
  QPainterPath path;
  path.addRect(QRectF(QPointF(x0, y0), QPointF(x1, y1)).normalized());
  // Rectangle edges stay sharp even in antialiased drawing; the caller's setting is put back from
  // antialias_ afterwards.
  painter_.setRenderHint(QPainter::Antialiasing, false);
  FillWithBrush(path);
  painter_.setRenderHint(QPainter::Antialiasing, antialias_);
}

void QtRasterPainter::StrokeRectangle(double x0, double y0, double x1, double y1) {
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setPen(pen_);
  painter_.setBrush(Qt::NoBrush);
  // The outline includes the far edges: with a one-pixel pen, (0, 0) to (4, 4) touches columns 0
  // to 4, one more than the width.
  painter_.drawRect(QRectF(QPointF(x0, y0), QPointF(x1, y1)).normalized());
  painter_.setRenderHint(QPainter::Antialiasing, antialias_);
}

void QtRasterPainter::FillPolygon(const PainterPoint* points, int count, bool winding) {
  if (count < 3) return;
  QPolygonF polygon;
  for (int i = 0; i < count; ++i) polygon << QPointF(points[i].x, points[i].y);
  QPainterPath path;
  // The rule matters where the outline crosses itself: the middle of a five-pointed star drawn in
  // one stroke is filled by winding and left empty by odd-even.
  path.setFillRule(winding ? Qt::WindingFill : Qt::OddEvenFill);
  path.addPolygon(polygon);
  path.closeSubpath();
  FillWithBrush(path);
}

void QtRasterPainter::FillEllipse(double x0, double y0, double x1, double y1) {
  QPainterPath path;
  path.addEllipse(QRectF(QPointF(x0, y0), QPointF(x1, y1)).normalized());
  FillWithBrush(path);
}

void QtRasterPainter::SetPixel(int x, int y, std::uint32_t colour) {
  if (x < 0 || y < 0 || x >= device_.width() || y >= device_.height()) return;
  // This leaves its own pen on the painter, which is why DrawText compares pens before drawing.
  painter_.setPen(QPen(Colour(colour), 0));
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.drawPoint(x, y);
  painter_.setRenderHint(QPainter::Antialiasing, antialias_);
}

void QtRasterPainter::DrawText(double x, double y, double degrees, std::string_view text) {
  const QFontMetricsF& m = Metrics();
  // Level text whose line lies wholly above or below what can be painted
  // draws nothing, so it is not laid out (a long document draws its lines
  // in a short window). A margin keeps glyphs that overshoot their line.
  if (degrees == 0) {
    QRectF visible = paintArea_.isEmpty() ? QRectF(0, 0, device_.width(), device_.height()) : QRectF(paintArea_);
    // Qt gives the clip in logical coordinates, so it is mapped to device pixels, where the paint
    // area and the line's top are compared.
    if (painter_.hasClipping()) visible &= painter_.transform().mapRect(painter_.clipBoundingRect());
    const double top = painter_.transform().map(QPointF(x, y)).y();
    if (top - m.height() >= visible.bottom() || top + 2 * m.height() <= visible.top()) return;
  }
  // Every other drawing sets its own pen, so the text's pen and font stay
  // on the painter for the next text.
  if (!fontOnPainter_) {
    painter_.setFont(font_);
    fontOnPainter_ = true;
  }
  if (painter_.pen() != QPen(pen_.color())) painter_.setPen(QPen(pen_.color()));
  if (degrees == 0) {
    // The caller's y is the top of the line while Qt wants the baseline, hence the ascent.
    painter_.drawText(QPointF(x, y + m.ascent()), Utf8(text));
    return;
  }
  // The font and pen were set before this save, so restore keeps them and fontOnPainter_ stays
  // true.
  painter_.save();
  painter_.translate(x, y);
  // Qt turns clockwise for positive angles, so the negation makes degrees run counterclockwise,
  // about the text's top left corner.
  painter_.rotate(-degrees);
  painter_.drawText(QPointF(0, m.ascent()), Utf8(text));
  painter_.restore();
}

TextMetrics QtRasterPainter::MeasureText(std::string_view text) {
  const QFontMetricsF& m = Metrics();
  return {m.horizontalAdvance(Utf8(text)), m.height(), m.ascent(), m.descent()};
}

void QtRasterPainter::SetClipRectangle(double x0, double y0, double x1, double y1) {
  // Replaces the earlier clip rather than narrowing it.
  painter_.setClipRect(QRectF(QPointF(std::min(x0, x1), std::min(y0, y1)), QPointF(std::max(x0, x1), std::max(y0, y1))));
}
