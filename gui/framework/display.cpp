/*
 * Draws table cells, focus rectangles and frames, measures text in the table font and scrolls a
 * window's pixels. The drawing methods take their painter from AcquireDC, draw nothing when it is
 * null, and call ReleaseDC either way because the nesting count has risen. Measuring goes through
 * the window's measurer instead and needs no painter. The table font has a nesting count of its
 * own, so only the outermost selection sets it. Scrolling answers the region left to redraw, which
 * InvalidateScrolled turns into repaint requests.
 */
#include "gui/framework/display.h"

#include <cmath>
#include <cstring>
#include <string>

using platform::ColourRole;

Painter* EDisplay::AcquireDC() {
  ++dcNesting_;
  return paintPainter_;
}

// The paint's painter stays until the paint ends: drawing code acquires
// and releases many times inside one paint.
void EDisplay::ReleaseDC() {
  if (dcNesting_ > 0) --dcNesting_;
}

std::uint32_t EDisplay::Colour(ColourRole role) const {
  return window_ ? window_.system->SystemColour(role) : 0xFF000000u;
}

PainterFont TableFontAt(int pixelsPerInch) {
  PainterFont font;
  font.face = "Verdana";
  // A point is 1/72 inch, so at 96 pixels per inch the font is 12 pixels high.
  font.pixelSize = 9.0 * pixelsPerInch / 72.0;  // 9 points
  return font;
}

int LineHeight(TextMeasurer& measurer, const PainterFont& font) {
  return static_cast<int>(std::lround(measurer.Measure(font, "Xg").height));
}

PainterFont EDisplay::TableFont() const { return TableFontAt(window_ ? window_.system->PixelsPerInch() : 96); }

bool EDisplay::SelectTableFont() {
  // Only the call that finds the count at 0 sets the font. A nested call answers false but has
  // still counted, so it needs its ReleaseTableFont as well.
  if (fontNesting_++ > 0) return false;
  if (Painter* painter = AcquireDC()) painter->SetFont(TableFont());
  ReleaseDC();
  return true;
}

void EDisplay::ReleaseTableFont() {
  // Only the count falls; the painter keeps the table font.
  if (fontNesting_ > 0) --fontNesting_;
}

int EDisplay::TextWidth(std::string_view text) {
  if (!window_ || text.empty()) return 0;
  return static_cast<int>(std::lround(window_.system->Measurer().Measure(TableFont(), text).width));
}

DisplayFontMetrics EDisplay::GetFontMetrics() {
  if (!window_) return {};
  TextMeasurer& measurer = window_.system->Measurer();
  const PainterFont font = TableFont();
  // The average width is that of a lower-case x, the widest that of W.
  const int average = static_cast<int>(std::lround(measurer.Measure(font, "x").width));
  const int widest = static_cast<int>(std::lround(measurer.Measure(font, "W").width));
  // The mean of the two widths, a half rounded up: 7 and 12 give (7 + 12 + 1) / 2 = 10.
  return {(average + widest + 1) / 2, LineHeight(measurer, font)};
}

int EDisplay::RepeatedCharWidth(int n, char character) {
  if (n < 1) return 0;
  return TextWidth(std::string(static_cast<std::size_t>(n), character));
}

void EDisplay::SetClip(int left, int top, int right, int bottom) {
  if (Painter* painter = AcquireDC()) {
    painter->SetClipRectangle(left, top, right, bottom);
    clipSet_ = 1;
  }
  ReleaseDC();
}

void EDisplay::ClearClip() {
  // The flag is set only when a painter took a clip, so clearing without one leaves the painter
  // alone.
  if (!clipSet_) return;
  if (Painter* painter = AcquireDC()) painter->ClearClip();
  ReleaseDC();
  clipSet_ = 0;
}

void EDisplay::DrawFocusRectangle(const ClientRect& rect) {
  if (Painter* painter = AcquireDC()) {
    PainterPen dotted;
    dotted.colour = Colour(ColourRole::kWindowText);
    dotted.dashes = {1, 1};
    painter->SetPen(dotted);
    painter->StrokeRectangle(rect.left, rect.top, rect.right - 1, rect.bottom - 1);
  }
  ReleaseDC();
}

// An inverted frame over the window colour shows the highlight colour, so
// the frame is drawn in it.
void EDisplay::InvertFrame(int left, int top, int right, int bottom) {
  if (Painter* painter = AcquireDC()) {
    if (right - left > 0 && bottom - top > 0) {
      PainterBrush brush;
      brush.colour = Colour(ColourRole::kHighlight);
      painter->SetBrush(brush);
      painter->FillRectangle(left, top, right, top + 1);
      // The strips never overlap: the sides run between the top and bottom rows, so a frame 2
      // pixels high has no sides and one 1 pixel high is its top row alone.
      if (bottom - top > 1) painter->FillRectangle(left, bottom - 1, right, bottom);
      if (bottom - top > 2) {
        painter->FillRectangle(left, top + 1, left + 1, bottom - 1);
        if (right - left > 1) painter->FillRectangle(right - 1, top + 1, right, bottom - 1);
      }
    }
  }
  ReleaseDC();
}

// The background fills cellRect while the text is placed by textRect. Alignment 1 is right, 2
// centred, 5 lines up decimal points and other values are left.
void EDisplay::DrawCellText(const CellDrawing& cell) {
  static constexpr ColourRole kBackground[] = {ColourRole::kWindow, ColourRole::kButtonFace, ColourRole::kHighlight};
  static constexpr ColourRole kText[] = {ColourRole::kWindowText, ColourRole::kButtonText,
                                         ColourRole::kHighlightText};
  const bool known = cell.colourState >= 0 && cell.colourState <= 2;
  const ColourRole background = known ? kBackground[cell.colourState] : ColourRole::kWindow;
  const ColourRole text = known ? kText[cell.colourState] : ColourRole::kMid;

  const std::string_view content = cell.text ? std::string_view(cell.text) : std::string_view();
  const ClientRect& tr = cell.textRect;
  int x = tr.left;
  const int alignment = cell.format ? cell.format->alignment : 0;
  if (alignment == 2) {
    x += (tr.right - tr.left - TextWidth(content)) / 2;
  } else if (alignment == 1) {
    x = tr.right - TextWidth(content);
  } else if (alignment == 5) {
    const std::size_t point = content.find('.');
    if (point != std::string_view::npos) {
      // Puts the point at the same x whatever stands before it: with right 100, 2 decimals and
      // digits 7 wide, "12.50" starts at 100 - 14 - 14 = 72 and its point at 86.
      x = tr.right - cell.format->decimals * TextWidth("0") - TextWidth(content.substr(0, point));
    } else {
      // Written to the format itself, so later cells drawn with the same format are right-aligned
      // too.
      cell.format->alignment = 1;
      x = tr.right - TextWidth(content);
    }
  }

  Painter* painter = AcquireDC();
  if (painter) {
    // The x above was measured in the table font, so the painter must draw in it.
    SelectTableFont();
    PainterBrush brush;
    brush.colour = Colour(background);
    painter->SetBrush(brush);
    const ClientRect& c = cell.cellRect;
    painter->FillRectangle(c.left, c.top, c.right, c.bottom);
    if (!content.empty()) {
      PainterPen pen;
      pen.colour = Colour(text);
      painter->SetPen(pen);
      // The scroll offset shifts the text only; background and borders stay with the cell.
      painter->DrawText(x - cell.scrollOffset, tr.top, 0, content);
    }
    const int borders = cell.format ? cell.format->borders : 0;
    if (borders) {
      PainterPen line;
      line.colour = Colour(ColourRole::kWindowText);
      painter->SetPen(line);
      const auto edge = [painter](int x0, int y0, int x1, int y1) {
        painter->MoveTo(x0, y0);
        painter->LineTo(x1, y1);
      };
      // Borders is a sum of bits, 1 bottom, 2 left, 4 right and 8 top, so 10 draws left and top.
      // The lines run on the cell's own outermost pixels.
      if (borders & 2) edge(c.left, c.top, c.left, c.bottom - 1);
      if (borders & 4) edge(c.right - 1, c.top, c.right - 1, c.bottom - 1);
      if (borders & 8) edge(c.left, c.top, c.right - 1, c.top);
      if (borders & 1) edge(c.left, c.bottom - 1, c.right - 1, c.bottom - 1);
      painter->StrokePath();
    }
    ReleaseTableFont();
  }
  ReleaseDC();
}

Region EDisplay::ScrollRegion(const ClientRect& rect, int dx, int dy) {
  const platform::Rect whole = ToLayerRect(rect);
  // With no movement or no window nothing is scrolled and the whole rectangle counts as uncovered,
  // so the caller redraws all of it.
  if ((dx == 0 && dy == 0) || !window_) return IsEmptyRect(whole) ? Region{} : Region{whole};
  // The layer moves pending invalid parts with the pixels, so nothing in
  // the rectangle is validated first (that would drop their repaint).
  Region uncovered;
  for (const platform::Rect& r : window_.system->ScrollPixels(window_.id, whole, dx, dy))
    if (!IsEmptyRect(r)) uncovered.push_back(r);
  return uncovered;
}

void EDisplay::InvalidateScrolled(const ClientRect& rect, int dx, int dy) {
  const Region uncovered = ScrollRegion(rect, dx, dy);
  if (!window_) return;
  for (const platform::Rect& r : uncovered) window_.system->Invalidate(window_.id, &r);
}
