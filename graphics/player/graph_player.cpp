/*
 * Turns a picture's byte stream into drawing calls. Play runs PlayRecords once per page; that loop
 * reads an opcode byte and either calls a virtual operation directly or hands over to an element
 * renderer. The readers share position_ and ended_, so a handler has to consume exactly the bytes
 * of its record, or the next opcode is taken from the middle of data. Transforms and the plot box
 * carry over from record to record, and scale_ is derived from the composite transform. Attach
 * comes before Play; with no picture the first opcode reads as 255 and the page ends at once.
 */
#include "graphics/player/graph_player.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/picture/zgf_picture.h"
#include "graphics/settings/graph_settings.h"
#include "graphics/stream/graph_opcodes.h"

// With a null picture the size and colour mode of the previous one stay in place; the readers test
// picture_ themselves.
void GraphPlayer::Attach(ZGFPicture* picture) {
  picture_ = picture;
  position_ = 0;
  ended_ = false;
  if (!picture) return;
  picture->Seek(0);
  picture->ReadHeader(position_);
  pictureHasSize_ = picture->HasSize() ? 1 : 0;
  pictureWidth_ = picture->Width();
  pictureHeight_ = picture->Height();
  colorMode_ = picture->Colour();
}

void GraphPlayer::SetColorMode(int mode) {
  if (mode == 2) {
    // Without a picture there is no mode to take over, so the current one stays.
    if (picture_) colorMode_ = picture_->Colour();
    return;
  }
  colorMode_ = mode;
}

int GraphPlayer::ReadByte() {
  // 255 lies above the opcode range, so the record loop stops on it. This reader leaves ended_
  // alone, unlike the wider ones.
  if (!picture_ || ended_) return 255;
  const int b = picture_->ReadByte(position_);
  return b;
}

std::int16_t GraphPlayer::ReadShort() {
  unsigned char b[2] = {0xFF, 0xFF};
  // Low byte first: 0x10 0x27 gives 10000. A short read discards the half-filled buffer, so the
  // result is -1, which the loops reading series indexes and entry numbers take as their
  // terminator.
  if (picture_ && !ended_ && picture_->Read(2, b, position_) != 2) ended_ = true, b[0] = b[1] = 0xFF;
  if (!picture_) ended_ = true;
  return static_cast<std::int16_t>(b[0] | (b[1] << 8));
}

std::int32_t GraphPlayer::ReadInt32() {
  unsigned char b[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  if (picture_ && !ended_ && picture_->Read(4, b, position_) != 4) ended_ = true, std::memset(b, 0xFF, 4);
  if (!picture_) ended_ = true;
  // The bytes are widened to unsigned before shifting, since a top byte of 128 or more would
  // otherwise shift into the sign bit of an int.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
                                   (static_cast<std::uint32_t>(b[2]) << 16) |
                                   (static_cast<std::uint32_t>(b[3]) << 24));
}

double GraphPlayer::ReadFraction() {
  // Taken as unsigned, so the range is 0 to 1 and 0xFFFF gives exactly 1.0 instead of a negative
  // number.
  return static_cast<std::uint16_t>(ReadShort()) / 65535.0;
}

// Signed, with 65535 standing for 1.0: 131070 gives 2.0, and negative values are possible. Once
// the data has ended it yields -1/65535, not zero.
double GraphPlayer::ReadFixed() { return ReadInt32() / 65535.0; }

std::string GraphPlayer::ReadString() {
  std::string text;
  for (;;) {
    if (ended_ || !picture_) break;
    const long before = position_;
    const int b = picture_->ReadByte(position_);
    if (position_ == before) {  // the data ended inside the text
      ended_ = true;
      break;
    }
    if (b == 0) break;
    // Texts are at most 255 characters; a longer run is skipped.
    if (text.size() < 255) text.push_back(static_cast<char>(b));
  }
  // An overlong text was still consumed up to its zero byte, so the next field starts in the right
  // place.
  return text;
}

// Spec and face name are both read before anything is set, in stream order. font_ keeps the spec
// because DrawKey later works from its size.
void GraphPlayer::ReadFont(int direction) {
  const std::int32_t spec = static_cast<std::uint16_t>(ReadShort());
  const std::string face = ReadString();
  GraphFontSpec f(spec);
  SetFontFace(face.c_str());
  SetFontStyle(f.Bold(), f.Italic());
  SetFontSize(f.Size(), 0);
  SetDirection(direction);
  font_ = f;
}

void GraphPlayer::SetSymbolSizeForCount(int n) {
  // n symbols of side sqrt(1/(4n)) would cover a quarter of the frame. The cap holds up to 946
  // points; 10000 points give 0.005.
  const double size = n > 0 ? std::min(std::sqrt(1.0 / (4.0 * n)), 0.01625) : 0.01625;
  SetSymbolSize(size);
  // Defined after the size is set, because SetSymbolSize marks the symbol as undefined.
  DefineSymbol(1, 0, 1);
}

// The rectangle is left, bottom, right, top; callers must keep that order.
void GraphPlayer::Box(const double (&r)[4], int outline) {
  if (!outline) return;
  SetLineStyle(0, 0, 0);
  MoveTo(r[0], r[1]);
  LineTo(r[0], r[3]);
  LineTo(r[2], r[3]);
  LineTo(r[2], r[1]);
  LineTo(r[0], r[1]);
  StrokePath();
}

void GraphPlayer::ComputeScale() {
  // Each difference pairs two coefficients of which one is zero while the axes are upright or
  // turned by a quarter, so the same formula serves both. An identity composite on a 1600 by 800
  // device gives 2.
  scale_ = (std::fabs(composite.e - composite.d) * deviceHeight + std::fabs(composite.b - composite.a) * deviceWidth) /
           1200.0;
}

int GraphPlayer::Play(int flags) {
  // Reset before BeginDocument, so that a base set there, for instance through FitAspect,
  // survives.
  base = GraphTransform::Identity();
  if (!BeginDocument()) return 0;
  suppressTitles_ = (flags & 1) != 0;
  suppressFooter_ = (flags & 2) != 0;
  if (picture_) {
    // Every play starts after the header.
    position_ = 0;
    ended_ = false;
    picture_->Seek(0);
    picture_->ReadHeader(position_);
  }
  // The work is in the condition: each call plays one page, and 0 from it ends the document.
  while (PlayRecords()) {
  }
  return EndDocument();
}

void GraphPlayer::ConcatenatePlotBox() {
  // Maps the unit frame into the box: with left 0.1 and right 0.9, x 0.25 lands on 0.3. The box
  // must be set beforehand; by default it is the whole frame.
  Concatenate({boxRight_ - boxLeft_, 0, boxLeft_, 0, boxTop_ - boxBottom_, boxBottom_});
}

void GraphPlayer::EnterPlotBoxAndScale() {
  ConcatenatePlotBox();
  ComputeScale();
}

// Leaves scale_ at its former value, which is the one difference from EnterPlotBoxAndScale.
void GraphPlayer::EnterPlotBox() { ConcatenatePlotBox(); }

void GraphPlayer::LineStyleOrPlain(int style) {
  if (style >= 1)
    SetLineStyle(style, GetColorMode(1), 0);
  else
    SetLineStyle(0, 0, 0);
}

void GraphPlayer::FillStyleOrPlain(int style) {
  if (style >= 1)
    SetFillStyle(style, GetColorMode(1));
  else
    SetFillStyle(0, 0);
}

// The record holds just two corners. The style comes from the settings at play time, so changing
// them alters a replay of the same picture; DrawGridSegment works alike.
void GraphPlayer::FillShadeRect() {
  double x0, y0, x1, y1;
  ReadPoint(x0, y0);
  ReadPoint(x1, y1);
  FillStyleOrPlain(TheGraphSettings()[GraphSettings::kShading]);
  Rectangle(x0, y0, x1, y1, 1);
}

void GraphPlayer::DrawGridSegment() {
  double x0, y0, x1, y1;
  ReadPoint(x0, y0);
  ReadPoint(x1, y1);
  LineStyleOrPlain(TheGraphSettings()[GraphSettings::kGrid]);
  Segment(x0, y0, x1, y1);
}

int GraphPlayer::PlayRecords() {
  if (!BeginPage()) return 0;
  Reset();
  // Follows Reset because the scale is computed from the composite transform.
  ComputeScale();
  for (;;) {
    const int opcode = ReadByte();
    if (opcode >= 128 || ended_) break;
    switch (opcode) {
      case graphop::kMarker0: OnMarker0(); break;
      case graphop::kMarker1: OnMarker1(); break;
      case graphop::kPushTransform: PushTransform(); break;
      case graphop::kPopTransform:
        PopTransform();
        ComputeScale();
        break;
      case graphop::kTransform: {
        GraphTransform m;
        // The comma operator fixes the order of the reads, which must follow the stream from a to
        // f.
        m.a = ReadFixed(), m.b = ReadFixed(), m.c = ReadFixed();
        m.d = ReadFixed(), m.e = ReadFixed(), m.f = ReadFixed();
        Concatenate(m);
        // The box measured for the former frame no longer applies, so a later plot box record
        // starts from the whole frame.
        SetPlotBox(1, 0, 0, 1);
        ComputeScale();
        break;
      }
      case graphop::kRotation: SetRotation(ReadShort()); break;
      case graphop::kMoveTo:
      case graphop::kLineTo:
      case graphop::kDot:
      case graphop::kSymbol: {
        double x, y;
        // These four records have the same operands, one point, and differ only in the call made.
        ReadPoint(x, y);
        if (opcode == graphop::kMoveTo) MoveTo(x, y);
        else if (opcode == graphop::kLineTo) LineTo(x, y);
        else if (opcode == graphop::kDot) Dot(x, y);
        else Symbol(x, y);
        break;
      }
      case graphop::kRectangle: {
        double x0, y0, x1, y1;
        ReadPoint(x0, y0);
        ReadPoint(x1, y1);
        Rectangle(x0, y0, x1, y1, 0);
        break;
      }
      case graphop::kPolygon: {
        double p[4][2];
        for (auto& q : p) ReadPoint(q[0], q[1]);
        Polygon(p);
        break;
      }
      case graphop::kFontSize: SetFontSize(ReadShort(), 0); break;
      case graphop::kFontStyle: {
        // Read into a variable first: C++ leaves the order of evaluating arguments open, so two
        // reads inside one call could swap.
        const int bold = ReadShort();
        SetFontStyle(bold, ReadShort());
        break;
      }
      case graphop::kTextDirection: SetDirection(ReadShort()); break;
      case graphop::kText: {
        const int h = ReadShort();
        const int v = ReadShort();
        double x, y;
        ReadPoint(x, y);
        Text(ReadString(), h, v, 2, x, y);
        break;
      }
      case graphop::kLineThickness: SetLineThickness(ReadShort()); break;
      case graphop::kSymbolSize: SetSymbolSizeForCount(ReadShort()); break;
      case graphop::kStrokePath: StrokePath(); break;
      case graphop::kValueAxisSpace: ReserveValueAxisSpace(); break;
      case graphop::kVerticalAxis: DrawVerticalNumericAxis(); break;
      case graphop::kHorizontalAxis: DrawHorizontalNumericAxis(); break;
      case graphop::kDateAxis: DrawDateAxis(); break;
      case graphop::kEnterPlotBox: EnterPlotBox(); break;
      case graphop::kEnterPlotBoxScaled: EnterPlotBoxAndScale(); break;
      case graphop::kHeader:
      case graphop::kSubheader: DrawHeader(); break;
      case graphop::kHorizontalTitle: DrawHorizontalAxisTitle(); break;
      case graphop::kVerticalTitles: DrawVerticalAxisTitles(); break;
      case graphop::kScatterSeries: DrawScatterSeries(); break;
      case graphop::kLineSeries: DrawLineSeries(); break;
      case graphop::kBarSeries: DrawBarSeries(); break;
      case graphop::kFrame: DrawFrame(); break;
      case graphop::kKey: DrawKey(); break;
      case graphop::kPlacedLabel: DrawPlacedText(); break;
      case graphop::kCategoryLabels: DrawCategoryLabels(); break;
      case graphop::kPageGridLabels: DrawPageGridLabels(); break;
      case graphop::kEntryShading: DrawEntryShading(); break;
      case graphop::kFooter: DrawFooter(); break;
      case graphop::kShadeRectangle: FillShadeRect(); break;
      case graphop::kGridLine: DrawGridSegment(); break;
      case graphop::kClearTitleFlags: suppressTitles_ = suppressFooter_ = false; break;
      case graphop::kVerticalValueLabels: DrawVerticalValueLabels(); break;
      case graphop::kHorizontalValueLabels: DrawHorizontalValueLabels(); break;
      case graphop::kEndPage:
        // Three bytes follow the end-of-page opcode. They are dropped, but must be consumed for
        // the next page to start on its opcode.
        ReadByte(), ReadByte(), ReadByte();
        return EndPage();
      default: break;
    }
  }
  // Reached when the data stops without an end-of-page record: the page is still closed, and the 0
  // keeps Play from asking for another.
  EndPage();
  return 0;
}

void GraphPlayer::FitAspect(double rx, double ry) {
  base = GraphTransform::Identity();
  if (!pictureHasSize_ || pictureWidth_ <= 0 || pictureHeight_ <= 0 || deviceWidth <= 0 || deviceHeight <= 0) return;
  // Above 1 the device is relatively wider than the picture, so x shrinks; otherwise y does. A
  // square picture on a 200 by 100 device of equal resolutions gives r = 2, and x runs from 0.25
  // to 0.75.
  const double r = (deviceWidth * pictureHeight_ * ry) / (deviceHeight * pictureWidth_ * rx);
  if (r > 1)
    base = {1 / r, 0, (1 - 1 / r) / 2, 0, 1, 0};
  else
    base = {1, 0, 0, 0, r, (1 - r) / 2};
}

namespace {

// The next line of a block into `line`; false at the end or at an empty
// line, which ends the block.
bool NextTextLine(const std::string& text, std::size_t& at, std::string& line) {
  if (at > text.size()) return false;
  const std::size_t sep = text.find("\\\\", at);
  line = text.substr(at, sep == std::string::npos ? std::string::npos : sep - at);
  if (line.size() > 255) line.resize(255);
  // One past the size marks the text as used up. A text ending in a separator leaves `at` equal to
  // the size instead, which yields an empty line and ends the block too.
  at = sep == std::string::npos ? text.size() + 1 : sep + 2;
  return !line.empty();
}

}  // namespace

void GraphPlayer::MeasureTextBlock(const std::string& text, double& across, double& along, double& lineHeight) {
  across = along = lineHeight = 0;
  std::size_t at = 0;
  std::string line;
  while (NextTextLine(text, at, line)) {
    // The zeros matter for a device that does not override MeasureText: the base version leaves
    // both untouched.
    double w = 0, h = 0;
    MeasureText(line, w, h);
    // MeasureText gives the extents on the frame: a turned line's height
    // lies along x and its length along y. Blocks stack by line heights
    // either way, so a turned title takes a line of margin, not its length.
    const double height = IsVerticalText() ? w : h, length = IsVerticalText() ? h : w;
    along = std::max(along, length);
    across += height;
    lineHeight = height;
  }
}

// The anchor is folded into the starting point, so each line is drawn top-anchored. Across and
// lineHeight must come from MeasureTextBlock for the same text and direction. For horizontal text
// with anchor 1, y 0.5 and three lines of 0.02, the lines hang from 0.53, 0.51 and 0.49.
void GraphPlayer::DrawTextBlock(const std::string& text, int horizontal, int anchor, int mode, double x, double y,
                                double across, double along, double lineHeight) {
  if (IsVerticalText()) {
    // Lines step across the text, rightwards for text read upwards (12),
    // leftwards for text read downwards (13); anchor 2 leaves the block on
    // that side of x, 3 on the other, 1 centres it on x.
    const double sign = direction_ == 12 ? 1 : -1;
    if (anchor == 1) x -= sign * across / 2;
    if (anchor == 3) x -= sign * across;
  } else {
    if (anchor == 1) y += across / 2;
    if (anchor == 3) y += across;
  }
  std::size_t at = 0;
  std::string line;
  while (NextTextLine(text, at, line)) {
    Text(line, horizontal, 2, mode, x, y);
    if (direction_ == 12)
      x += lineHeight;
    else if (direction_ == 13)
      x -= lineHeight;
    else
      y -= lineHeight;
  }
}

void GraphPlayer::DrawPlacedText() {
  ReadFont(0);
  const int code = ReadShort();
  double x, y;
  ReadPoint(x, y);
  const std::string text = ReadString();
  // The code packs five decimal digits: 11123 means band 1, side 1, boxed 1, anchor 2, alignment
  // 3. A negative code gives digits that are zero or negative, hence the range checks on anchor
  // and alignment.
  const int band = code / 10000;
  const int side = code / 1000 % 10;
  const int boxed = code / 100 % 10;
  int anchor = code / 10 % 10;
  const int alignment = code % 10;
  if (anchor == 0) anchor = 1;
  // Tens digits past 3 name no anchor: they hang the block as 2 does.
  if (anchor > 3 || anchor < 0) anchor = 2;
  double across, along, lineHeight;
  MeasureTextBlock(text, across, along, lineHeight);
  double drawY = y, top = y;
  if (anchor == 1) {
    drawY = y + (across - lineHeight) / 2;
    top = y + across / 2;
  } else if (anchor == 3) {
    top = y + across;
  }
  double left;
  switch (alignment) {
    case 1: left = x - along / 2; break;
    case 2: left = x - along; break;
    case 3: left = x; break;
    default: left = x - along; break;
  }
  if (boxed) {
    const double m = lineHeight / 2;
    // Half a line of margin on each side, clamped so that the border of a label near the edge
    // stays on the frame.
    const double r[4] = {std::clamp(left - m, 0.0, 1.0), std::clamp(top - across - m, 0.0, 1.0),
                         std::clamp(left + along + m, 0.0, 1.0), std::clamp(top + m, 0.0, 1.0)};
    Box(r, 1);
  }
  // With an unknown alignment the lines are flush left, but the block is shifted so that its
  // widest line ends at x.
  const bool known = alignment >= 1 && alignment <= 3;
  DrawTextBlock(text, known ? alignment : 3, anchor, 0, known ? x : x - along, drawY, across,
                along, lineHeight);
  if (side == 0 && band == 0) return;
  if (side != 0) {
    // The half of the frame holding the text decides which side gives way. Text 0.2 long at x 0.1
    // moves the left edge of the plot box to 0.21625.
    if (x < 0.5)
      SetPlotBox(1, along + 0.01625, 0, 1);
    else
      SetPlotBox(1, 0, 0, 1 - along - 0.01625);
  }
  if (band != 0) {
    if (y < 0.5)
      SetPlotBox(1, 0, across + 0.01625, 1);
    else
      SetPlotBox(1 - across - 0.01625, 0, 0, 1);
  }
  // The saved transform is taken back, narrowed to the new box and saved again, so that later pops
  // return to the reduced frame. It relies on a transform having been pushed before this record.
  PopTransform();
  ConcatenatePlotBox();
  PushTransform();
}
