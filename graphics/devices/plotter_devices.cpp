// The HP-GL and PIC devices: first pages only, symbols from their shapes'
// offsets with the points that draw no line (vertices, circles) written as
// moves, so that nothing is drawn from where the pen last stood.
#include <cstdio>

#include "core/messages/errors.h"
#include "graphics/devices/hpgl_device.h"
#include "graphics/devices/pic_device.h"
#include "graphics/devices/symbol_offsets.h"
#include "graphics/styles/graph_style_tables.h"

namespace {

// The shape DefineSymbol would draw with.
int SymbolShapeFor(int style, int colorMode, int variant) {
  // Variant 1 takes shape 0 without looking at the style table, so style and colour mode do not
  // matter there.
  if (variant == 1) return 0;
  const GraphSymbolStyle s = TheGraphStyleTables().GetSymbolStyle(style);
  return colorMode == 1 ? s.colorShape : s.bwShape;
}

// Output is handed to the file in pieces of about this size.
constexpr std::size_t kFlushSize = 1 << 16;

// The buffer is emptied even when the write comes up short, so lost bytes are not tried again and
// the string cannot keep growing on a full disk.
bool WriteOut(std::FILE* file, std::string& out) {
  const bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
  out.clear();
  return ok;
}

void SetPage(MAPINFO& map, int width, int height, int referenceWidth) {
  map.deviceWidth = width;
  map.deviceHeight = height;
  map.referenceWidth = referenceWidth;
  map.referenceHeight = 576;
  map.flipped = 0;
  map.rotated = 0;
}

}  // namespace

void HPGL::Flush() {
  // WriteOut stands left of && on purpose: it still runs, and empties the buffer, after an earlier
  // failure, while written_ stays false once it has been false.
  if (file_ && !out_.empty()) written_ = WriteOut(file_, out_) && written_;
}

// Every drawing maps a point first.
DevicePoint HPGL::MapToDevice(double x, double y) {
  if (out_.size() >= kFlushSize) Flush();
  return GraphPlayer::MapToDevice(x, y);
}

int HPGL::BeginPage() {
  // The page size has to be in place before FitAspect, which works on this same map.
  SetPage(*this, 10365, 7962, 756);
  direction_ = 0;
  if (++pages_ > 1) {
    ReportWarning(1242, "HP-GL");
    return 0;
  }
  FitAspect(1, 1);
  Reset();
  out_ += "INSP1;";
  return 1;
}

int HPGL::EndPage() {
  commands_.End();
  return 1;
}

void HPGL::Polygon(const double (&points)[4][2]) {
  DevicePoint p[4];
  for (int i = 0; i < 4; ++i) p[i] = MapToDevice(points[i][0], points[i][1]);
  commands_.Polygon(p);
}

void HPGL::Text(const std::string& text, int horizontal, int vertical, int, double x, double y) {
  // The point is mapped while the arguments are evaluated, so a flush it sets off is over before
  // the text command starts.
  commands_.Text(text, horizontal, vertical, TextTurnFor(direction_, rotated), MapToDevice(x, y));
}

void HPGL::DefineSymbol(int style, int colorMode, int variant) { shape_ = SymbolShapeFor(style, colorMode, variant); }

void HPGL::Symbol(double x, double y) {
  const DevicePoint centre = MapToDevice(x, y);
  // Offsets are worked out anew for each symbol from the current size and shape, so a new size
  // applies without another DefineSymbol.
  for (const SymbolOffset& o : ComputeSymbolOffsets(*this, symbolSize_, shape_))
    commands_.SymbolPoint({centre.x + o.dx, centre.y + o.dy}, o.code == kSymbolLine);
}

void PicFile::Flush() {
  if (file_ && !out_.empty()) written_ = WriteOut(file_, out_) && written_;
}

DevicePoint PicFile::MapToDevice(double x, double y) {
  if (out_.size() >= kFlushSize) Flush();
  return GraphPlayer::MapToDevice(x, y);
}

int PicFile::BeginPage() {
  // The count is checked before the header is written, so a refused second page adds no bytes to
  // the picture.
  if (++pages_ > 1) {
    ReportWarning(1242, "PIC");
    return 0;
  }
  records_.Header();
  direction_ = 0;
  SetPage(*this, 3200, 2311, 720);
  FitAspect(1, 1);
  Reset();
  return 1;
}

int PicFile::EndPage() {
  // The end record only joins the buffer; the caller still has to call Flush to get the tail into
  // the file.
  records_.End();
  return 1;
}

void PicFile::Dot(double x, double y) {
  const DevicePoint p = MapToDevice(x, y);
  // A dot is a line of zero length: a move and a draw to the same point.
  records_.MoveTo(p);
  records_.LineTo(p);
}

void PicFile::Rectangle(double x0, double y0, double x1, double y1, int outline) {
  const DevicePoint a = MapToDevice(x0, y0), b = MapToDevice(x1, y1);
  // The corners go round the edge, not across it: (0, 0) and (10, 5) give (0, 0), (0, 5), (10, 5),
  // (10, 0). Swapping two neighbours would make a bow tie.
  records_.Polygon(outline == 1, {a, {a.x, b.y}, b, {b.x, a.y}});
}

void PicFile::Polygon(const double (&points)[4][2]) {
  DevicePoint p[4];
  for (int i = 0; i < 4; ++i) p[i] = MapToDevice(points[i][0], points[i][1]);
  records_.Polygon(false, p);
}

void PicFile::Text(const std::string& text, int horizontal, int vertical, int, double x, double y) {
  records_.Text(text, horizontal, vertical, TextTurnFor(direction_, rotated), MapToDevice(x, y));
}

void PicFile::DefineSymbol(int style, int colorMode, int variant) {
  shape_ = SymbolShapeFor(style, colorMode, variant);
}

void PicFile::Symbol(double x, double y) {
  const DevicePoint centre = MapToDevice(x, y);
  for (const SymbolOffset& o : ComputeSymbolOffsets(*this, symbolSize_, shape_)) {
    const DevicePoint p{centre.x + o.dx, centre.y + o.dy};
    if (o.code == kSymbolLine) records_.LineTo(p);
    else records_.MoveTo(p);
  }
}
