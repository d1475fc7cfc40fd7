/*
 * Each drawing call is turned into records appended to one byte vector, while a record count and a
 * bounding box grow beside it for the header. The pen, brush and font setters only store their
 * values; the object records are written when a shape or text needs them, with one handle slot for
 * each kind. Two flags tell whether the stored pen and brush are the ones now selected in the
 * metafile, so whatever changes a selection must keep them true. Finish comes last: it strokes the
 * pending path, writes the end record and fills in the header over the room kept at the start.
 */
#include "platform/painter/emf_painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/text/text_encodings.h"
#include "platform/painter/font_families.h"

namespace {

enum : std::uint32_t {
  kHeader = 1, kPolygon = 3, kPolyline = 4, kEof = 14, kSetPixel = 15, kSetMapMode = 17, kSetBkMode = 18,
  kSetTextAlign = 22, kSetTextColor = 24, kSelectObject = 37, kCreateBrush = 39, kDeleteObject = 40,
  kEllipse = 42, kRectangle = 43, kCreateFont = 82, kExtTextOutW = 84, kExtCreatePen = 95, kSetPolyFillMode = 19,
  kIntersectClipRect = 30, kSaveDC = 33, kRestoreDC = 34,
};
// Stock objects: they exist without a create record and are never deleted, so they can stand in
// while one of our own is replaced.
constexpr std::uint32_t kNullBrush = 0x80000005, kNullPen = 0x80000008;
// Slot 0 of an EMF handle table belongs to the metafile itself, so three objects make a table of
// 4.
constexpr std::uint32_t kPenHandle = 1, kBrushHandle = 2, kFontHandle = 3, kHandles = 4;
// The reference device: a 96 pixels an inch screen of 1920 x 1080.
constexpr std::int32_t kDeviceWidth = 1920, kDeviceHeight = 1080;
constexpr double kPixelsPerMillimetre = 96 / 25.4;

// Swaps red and blue and drops alpha, since a metafile colour has red in its lowest byte:
// 0xFF3399FF becomes 0x00FF9933.
std::uint32_t ColourRef(std::uint32_t argb) {
  return ((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16);
}

// Clamps to plus or minus 1e9, so that adding 1 to an edge, or a width to a position, still fits
// 32 bits. The negated test also catches NaN, which gives the lower limit.
std::int32_t Round(double v) {
  if (!(v > -1e9)) return -1000000000;
  if (v > 1e9) return 1000000000;
  return static_cast<std::int32_t>(std::lround(v));
}

}  // namespace

// One record being built: fields are appended in file order, and most writers return the record so
// that calls chain.
class EmfPainter::Record {
 public:
  // The second word is the record's size, zero until the record is complete.
  explicit Record(std::uint32_t type) { U32(type), U32(0); }
  Record& U32(std::uint32_t v) {
    // Lowest byte first, whatever the machine: 0x12345678 is stored as 78 56 34 12.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
  }
  Record& I32(std::int32_t v) { return U32(static_cast<std::uint32_t>(v)); }
  Record& U16(std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
    return *this;
  }
  Record& U8(std::uint8_t v) {
    b.push_back(v);
    return *this;
  }
  Record& F32(float v) {
    std::uint32_t u;
    std::memcpy(&u, &v, 4);
    return U32(u);
  }
  void Pad() {
    while (b.size() % 4) b.push_back(0);
  }
  std::vector<std::uint8_t> b;
};

EmfPainter::EmfPainter(int width, int height, TextMeasurer& measurer)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), measurer_(measurer) {
  // The header is written at the end, when its counts are known; its
  // room (108 bytes) is kept now.
  bytes_.assign(108, 0);
  // The header counts as a record though it does not go through Emit.
  records_ = 1;
  Record map(kSetMapMode);
  map.U32(1);  // one logical unit a device pixel
  Emit(map);
  Record bk(kSetBkMode);
  // With a transparent background, the gaps of a hatch and of the letters keep what lies beneath;
  // the two-pass hatched fills rely on it.
  bk.U32(1);  // transparent
  Emit(bk);
  Record align(kSetTextAlign);
  align.U32(0);  // top left
  Emit(align);
  Record fill(kSetPolyFillMode);
  fill.U32(1);  // alternate
  Emit(fill);
}

// Pads first, so that the size written at byte 4 includes the padding: EMF record sizes are
// multiples of four.
void EmfPainter::Emit(Record& r) {
  r.Pad();
  const std::uint32_t size = static_cast<std::uint32_t>(r.b.size());
  std::memcpy(r.b.data() + 4, &size, 4);
  bytes_.insert(bytes_.end(), r.b.begin(), r.b.end());
  ++records_;
}

void EmfPainter::Bound(double x, double y) {
  const std::int32_t ix = Round(x), iy = Round(y);
  // The first point sets both corners; merging it with the initial 0, 0, -1, -1 would pull the box
  // to the origin.
  if (!anyBounds_) {
    bounds_[0] = bounds_[2] = ix;
    bounds_[1] = bounds_[3] = iy;
    anyBounds_ = true;
    return;
  }
  bounds_[0] = std::min(bounds_[0], ix), bounds_[1] = std::min(bounds_[1], iy);
  bounds_[2] = std::max(bounds_[2], ix), bounds_[3] = std::max(bounds_[3], iy);
}

void EmfPainter::BoundsOf(const std::vector<std::int32_t>& xy, std::int32_t (&rect)[4]) const {
  // Inverted limits, so the first point replaces all four. Callers pass at least two points; an
  // empty list would leave the rectangle inverted.
  rect[0] = rect[1] = INT32_MAX;
  rect[2] = rect[3] = INT32_MIN;
  for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
    rect[0] = std::min(rect[0], xy[i]), rect[2] = std::max(rect[2], xy[i]);
    rect[1] = std::min(rect[1], xy[i + 1]), rect[3] = std::max(rect[3], xy[i + 1]);
  }
}

void EmfPainter::SetPen(const PainterPen& pen) {
  pen_ = pen;
  // The record waits for the next stroke, so a pen replaced before it draws costs nothing in the
  // file.
  penSelected_ = false;
}

void EmfPainter::SetBrush(const PainterBrush& brush) {
  brush_ = brush;
  brushSelected_ = false;
}

void EmfPainter::SetFont(const PainterFont& font) { font_ = font; }

void EmfPainter::SelectPenObject() {
  if (penSelected_) return;
  // A selected object cannot be deleted, so the null pen takes over before the old pen is removed
  // and its handle used again.
  Record select0(kSelectObject);
  select0.U32(kNullPen);
  Emit(select0);
  if (penMade_) {
    Record del(kDeleteObject);
    del.U32(kPenHandle);
    Emit(del);
  }
  penMade_ = true;
  Record r(kExtCreatePen);
  // At least one unit wide: a width of 0.3 rounds to 0 and is raised to 1. Dash lengths get the
  // same floor.
  const std::uint32_t width = static_cast<std::uint32_t>(std::max(std::lround(pen_.width), 1L));
  // Geometric, flat ends, mitred joins; user dashes when there are any.
  std::uint32_t style = 0x00010000 | 0x00000200 | 0x00002000;
  if (!pen_.dashes.empty()) style |= 7;
  r.U32(kPenHandle).U32(0).U32(0).U32(0).U32(0);  // no bitmap
  r.U32(style).U32(width).U32(0).U32(ColourRef(pen_.colour)).U32(0);
  r.U32(static_cast<std::uint32_t>(pen_.dashes.size()));
  for (double d : pen_.dashes) r.U32(static_cast<std::uint32_t>(std::max(std::lround(d), 1L)));
  Emit(r);
  Record select(kSelectObject);
  select.U32(kPenHandle);
  Emit(select);
  penSelected_ = true;
}

void EmfPainter::SelectBrushObject(bool hatched) {
  const int want = hatched ? static_cast<int>(brush_.hatch) : 0;
  // Only the pattern is compared, not the colour: whoever changes brush_ must also clear
  // brushSelected_, or the old colour stays in use.
  if (brushSelected_ && selectedHatch_ == want) return;
  Record select0(kSelectObject);
  select0.U32(kNullBrush);
  Emit(select0);
  if (brushMade_) {
    Record del(kDeleteObject);
    del.U32(kBrushHandle);
    Emit(del);
  }
  brushMade_ = true;
  // Fill patterns 1..6 in the metafile's own hatch codes.
  static constexpr std::uint32_t kHatchCodes[7] = {0, 5, 3, 2, 4, 1, 0};
  Record r(kCreateBrush);
  r.U32(kBrushHandle).U32(want ? 2 : 0).U32(ColourRef(want ? brush_.colour : brush_.colour)).U32(kHatchCodes[want]);
  Emit(r);
  Record select(kSelectObject);
  select.U32(kBrushHandle);
  Emit(select);
  brushSelected_ = true;
  selectedHatch_ = want;
}

void EmfPainter::UseNullPen() {
  Record r(kSelectObject);
  r.U32(kNullPen);
  Emit(r);
  // The pen made earlier keeps its handle but is no longer selected, so the next stroke makes it
  // anew.
  penSelected_ = false;
}

void EmfPainter::UseNullBrush() {
  Record r(kSelectObject);
  r.U32(kNullBrush);
  Emit(r);
  brushSelected_ = false;
}

void EmfPainter::MoveTo(double x, double y) { figures_.push_back({Round(x), Round(y)}); }

void EmfPainter::LineTo(double x, double y) {
  // A line without a MoveTo starts a figure at its own end point, so nothing is drawn until a
  // second point follows.
  if (figures_.empty()) figures_.push_back({});
  figures_.back().push_back(Round(x));
  figures_.back().push_back(Round(y));
}

void EmfPainter::StrokePath() {
  for (const auto& f : figures_) {
    // Four numbers are two points; a lone MoveTo draws nothing.
    if (f.size() < 4) continue;
    SelectPenObject();
    Record r(kPolyline);
    std::int32_t rect[4];
    BoundsOf(f, rect);
    for (std::int32_t v : rect) r.I32(v);
    r.U32(static_cast<std::uint32_t>(f.size() / 2));
    for (std::int32_t v : f) r.I32(v);
    Emit(r);
    Bound(rect[0], rect[1]), Bound(rect[2], rect[3]);
  }
  figures_.clear();
}

void EmfPainter::FillRectangle(double x0, double y0, double x1, double y1) {
  const std::int32_t l = Round(std::min(x0, x1)), t = Round(std::min(y0, y1));
  const std::int32_t r = Round(std::max(x0, x1)), b = Round(std::max(y0, y1));
  UseNullPen();
  auto rect = [&](bool hatched) {
    SelectBrushObject(hatched);
    Record rec(kRectangle);
    // A rectangle without a pen leaves out its right and bottom edges.
    rec.I32(l).I32(t).I32(r + 1).I32(b + 1);
    Emit(rec);
  };
  // A hatched brush takes two passes: a solid one in the background colour, then the hatch lines
  // over it. The flag is cleared around each change of colour, and brush_ ends as the caller set
  // it.
  if (brush_.hatch != PainterHatch::kSolid) {
    const PainterBrush keep = brush_;
    brush_.colour = brush_.background;
    brushSelected_ = false;
    rect(false);
    brush_ = keep;
    brushSelected_ = false;
    rect(true);
  } else {
    rect(false);
  }
  Bound(l, t), Bound(r, b);
}

void EmfPainter::StrokeRectangle(double x0, double y0, double x1, double y1) {
  const std::int32_t l = Round(std::min(x0, x1)), t = Round(std::min(y0, y1));
  const std::int32_t r = Round(std::max(x0, x1)), b = Round(std::max(y0, y1));
  // Without a brush only the outline is drawn and the inside keeps its content.
  UseNullBrush();
  SelectPenObject();
  Record rec(kRectangle);
  rec.I32(l).I32(t).I32(r).I32(b);
  Emit(rec);
  Bound(l, t), Bound(r, b);
}

void EmfPainter::FillPolygon(const PainterPoint* points, int count, bool winding) {
  if (count < 3) return;
  std::vector<std::int32_t> xy;
  for (int i = 0; i < count; ++i) xy.push_back(Round(points[i].x)), xy.push_back(Round(points[i].y));
  std::int32_t rect[4];
  BoundsOf(xy, rect);
  Record mode(kSetPolyFillMode);
  mode.U32(winding ? 2 : 1);
  Emit(mode);
  UseNullPen();
  const bool hatched = brush_.hatch != PainterHatch::kSolid;
  // A solid brush runs pass 1 alone; a hatched one first lays its background in pass 0.
  for (int pass = hatched ? 0 : 1; pass < 2; ++pass) {
    const PainterBrush keep = brush_;
    if (pass == 0) brush_.colour = brush_.background;
    brushSelected_ = false;
    SelectBrushObject(pass == 1 && hatched);
    brush_ = keep;
    Record r(kPolygon);
    for (std::int32_t v : rect) r.I32(v);
    r.U32(static_cast<std::uint32_t>(count));
    for (std::int32_t v : xy) r.I32(v);
    Emit(r);
  }
  // Makes the next fill create its brush again instead of relying on the one left by the last
  // pass.
  brushSelected_ = false;
  Bound(rect[0], rect[1]), Bound(rect[2], rect[3]);
}

void EmfPainter::FillEllipse(double x0, double y0, double x1, double y1) {
  UseNullPen();
  SelectBrushObject(false);
  Record r(kEllipse);
  // One is added on the right and bottom as for a filled rectangle, as no pen draws those edges.
  r.I32(Round(std::min(x0, x1))).I32(Round(std::min(y0, y1))).I32(Round(std::max(x0, x1)) + 1);
  r.I32(Round(std::max(y0, y1)) + 1);
  Emit(r);
  // The corners may come in either order, since Bound takes minimum and maximum itself.
  Bound(x0, y0), Bound(x1, y1);
}

void EmfPainter::SetPixel(int x, int y, std::uint32_t colour) {
  Record r(kSetPixel);
  // The colour travels in the record, so the pen and brush selections stay untouched.
  r.I32(x).I32(y).U32(ColourRef(colour));
  Emit(r);
  Bound(x, y);
}

void EmfPainter::DrawText(double x, double y, double degrees, std::string_view text) {
  // The font, turned with the text.
  Record select0(kSelectObject);
  select0.U32(0x8000000D);  // the system font, while ours is made anew
  Emit(select0);
  if (fontMade_) {
    Record del(kDeleteObject);
    del.U32(kFontHandle);
    Emit(del);
  }
  fontMade_ = true;
  Record font(kCreateFont);
  // Tenths of a degree: 45 degrees give 450. The negative height below asks for the character
  // height rather than the height of the line cell.
  const std::int32_t escapement = Round(degrees * 10);
  font.U32(kFontHandle).I32(-Round(font_.pixelSize)).I32(0).I32(escapement).I32(escapement);
  font.I32(font_.bold ? 700 : 400).U8(font_.italic ? 1 : 0).U8(0).U8(0).U8(1);  // default charset
  font.U8(7).U8(0).U8(4).U8(0);  // TrueType, antialiased
  std::u16string face;
  for (char c : FontFamilyForFace(font_.face)) face.push_back(static_cast<unsigned char>(c));
  // The face name field has exactly 32 UTF-16 units; longer names are cut so that the last one
  // stays zero.
  face.resize(32, u'\0');
  face[31] = 0;
  for (char16_t c : face) font.U16(c);
  Emit(font);
  Record select(kSelectObject);
  select.U32(kFontHandle);
  Emit(select);
  Record colour(kSetTextColor);
  // Text takes the pen's colour, not the brush's.
  colour.U32(ColourRef(pen_.colour));
  Emit(colour);

  std::u16string wide;
  std::vector<std::int32_t> advances;
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp;
    std::size_t n = DecodeUtf8(text, i, cp);
    // A byte that does not decode becomes U+FFFD and is stepped over alone, so the loop always
    // advances.
    if (n == 0) n = 1, cp = 0xFFFD;
    const TextMetrics m = measurer_.Measure(font_, text.substr(i, n));
    i += n;
    // The record wants one advance for each UTF-16 unit, so the first half of a surrogate pair
    // carries the whole width and the second 0. U+1F600 becomes D83D DE00.
    if (cp > 0xFFFF) {
      cp -= 0x10000;
      wide.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      wide.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
      advances.push_back(Round(m.width));
      advances.push_back(0);
    } else {
      wide.push_back(static_cast<char16_t>(cp));
      advances.push_back(Round(m.width));
    }
  }
  const TextMetrics whole = measurer_.Measure(font_, text);
  const std::int32_t px = Round(x), py = Round(y);
  const std::int32_t w = Round(whole.width), h = Round(whole.height);
  Record r(kExtTextOutW);
  r.I32(px).I32(py).I32(px + w).I32(py + h);  // bounds (unturned)
  r.U32(1).F32(0).F32(0);  // compatible mode: no scales
  // The fixed fields before the text take 76 bytes, type and size included; adding a field above
  // means changing this.
  const std::uint32_t offString = 76;
  // Rounded up to four bytes so that the advances start aligned: 3 characters take 6 bytes, padded
  // to 8, and the advances begin at 84.
  const std::uint32_t stringBytes = static_cast<std::uint32_t>((wide.size() * 2 + 3) / 4 * 4);
  r.I32(px).I32(py).U32(static_cast<std::uint32_t>(wide.size())).U32(offString).U32(0);
  r.I32(0).I32(0).I32(-1).I32(-1);  // no clip rectangle
  r.U32(offString + stringBytes);
  for (char16_t c : wide) r.U16(c);
  r.Pad();
  for (std::int32_t a : advances) r.I32(a);
  Emit(r);
  Bound(px, py), Bound(px + w, py + h);
}

const std::vector<std::uint8_t>& EmfPainter::Finish() {
  // A second call must not add another end record.
  if (finished_) return bytes_;
  StrokePath();
  // Written before the header is built, so that the byte and record counts there include it.
  Record eof(kEof);
  eof.U32(0).U32(16).U32(20);
  Emit(eof);
  // Built apart from Emit, which would append it and count it twice. Its fields must come to
  // exactly the 108 bytes reserved, as it is copied over them.
  Record h(kHeader);
  for (std::int32_t v : bounds_) h.I32(v);
  // The frame: the picture's size in hundredths of a millimetre.
  h.I32(0).I32(0).I32(Round(width_ * 2540.0 / 96) - 1).I32(Round(height_ * 2540.0 / 96) - 1);
  h.U32(0x464D4520).U32(0x10000).U32(static_cast<std::uint32_t>(bytes_.size())).U32(records_);
  h.U16(kHandles).U16(0).U32(0).U32(0).U32(0);
  h.I32(kDeviceWidth).I32(kDeviceHeight);
  // The device's size in millimetres, 508 x 286; further on the same in micrometres, 508000 x
  // 285750.
  h.I32(Round(kDeviceWidth / kPixelsPerMillimetre)).I32(Round(kDeviceHeight / kPixelsPerMillimetre));
  h.U32(0).U32(0).U32(0);  // no pixel format, no OpenGL
  h.I32(Round(kDeviceWidth / kPixelsPerMillimetre * 1000)).I32(Round(kDeviceHeight / kPixelsPerMillimetre * 1000));
  const std::uint32_t size = static_cast<std::uint32_t>(h.b.size());
  std::memcpy(h.b.data() + 4, &size, 4);
  std::memcpy(bytes_.data(), h.b.data(), h.b.size());
  finished_ = true;
  return bytes_;
}

void EmfPainter::SetClipRectangle(double x0, double y0, double x1, double y1) {
  // A clip only narrows in EMF: the state before the first one is saved
  // and restored, so a new clip replaces the old.
  ClearClip();
  Record save(kSaveDC);
  Emit(save);
  Record clip(kIntersectClipRect);
  clip.I32(Round(std::min(x0, x1))).I32(Round(std::min(y0, y1))).I32(Round(std::max(x0, x1)))
      .I32(Round(std::max(y0, y1)));
  Emit(clip);
  clipped_ = true;
}

void EmfPainter::ClearClip() {
  if (!clipped_) return;
  Record restore(kRestoreDC);
  // Minus one names the most recently saved state.
  restore.I32(-1);
  Emit(restore);
  clipped_ = false;
  // The restored state selects the objects that were in force at the save.
  penSelected_ = brushSelected_ = false;
  // Matches no pattern, as those count from 0.
  selectedHatch_ = -1;
}
