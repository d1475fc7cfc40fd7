// The renderers of plotted data: line-like series (37), multi-value
// entries (38), scatter pairs (36) and the frame (39).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "graphics/player/graph_player.h"
#include "graphics/settings/graph_settings.h"

namespace {

// The numbers are compared with the style read from the record, so they must not be renumbered.
enum SeriesStyle {
  kLine = 1, kPolygonStyle = 2, kBar = 3, kStacked = 4, kOverlap = 5, kVertical = 6,
  kStep = 7, kSymbols = 8, kMid = 9, kFan = 10, kDots = 11, kSpike = 12,
};
// A numbering of its own, unrelated to SeriesStyle. Its order matters as well: DrawScatterSeries
// tests the range kSBar to kSpi to know whether a base value follows.
enum ScatterStyle { kDot = 1, kSym = 2, kLin = 3, kSBar = 4, kPol = 5, kFil = 6, kSpi = 7, kSte = 8 };

// Entry slots: the count is halved (and the width with it) until at most
// 30000 slots remain, so the positions keep 0.9 / N up to rounding.
struct EntrySlots {
  std::int32_t first;
  std::int64_t m;
  double f;
  EntrySlots(std::int32_t firstEntry, std::int32_t lastEntry) : first(firstEntry) {
    // Computed in 64 bits because the difference of two 32-bit entry numbers can overflow. A
    // reversed range counts as one slot, which keeps the divisions valid.
    m = static_cast<std::int64_t>(lastEntry) - firstEntry + 1;
    if (m < 1) m = 1;
    f = 0.9;
    while (m > 30000) m /= 2, f /= 2;
  }
  // Slots fill 0.05 to 0.95. For entries 1 to 10 each is 0.09 wide, so entry 1 covers 0.05 to
  // 0.14.
  double Left(std::int64_t e) const { return static_cast<double>(e - first) * f / m + 0.05; }
  double Right(std::int64_t e) const { return static_cast<double>(e - first + 1) * f / m + 0.05; }
  double Mid(std::int64_t e) const { return (Left(e) + Right(e)) / 2; }
  double Width() const { return f / m; }
};

// The gap runs from the slot's left edge to the first bar, step is the distance from one series to
// the next, and width spans the whole group.
struct BarGeometry {
  double gap, width, step, barWidth;
  bool touching;
};

BarGeometry Bars(int style, std::int64_t n, int layout, int series, double slot) {
  BarGeometry g;
  // With more than 20 entries and layout 0 or 2 the bars fill their slots; otherwise a tenth of
  // the slot stays free on either side.
  g.touching = style != kVertical && n > 20 && (layout == 0 || layout == 2);
  g.gap = g.touching ? 0 : 0.1 * slot;
  g.width = g.touching ? slot : 0.8 * slot;
  g.step = g.barWidth = g.width;
  // Series stand side by side: two of them in a spaced slot get 0.4 of it each.
  if (series > 1 && (style == kBar || style == kSpike)) g.step = g.barWidth = g.width / series;
  // Each bar is two steps wide and so covers half of its neighbour. The last one starts at (series
  // - 1) steps and ends at series + 1, exactly the group's width.
  if (series > 1 && style == kOverlap) g.step = g.width / (series + 1), g.barWidth = 2 * g.step;
  return g;
}

}  // namespace

// Line and bar series records open alike: series count, entry range, style,
// colour flag, layout and the base the bars stand on.
GraphPlayer::SeriesHead GraphPlayer::ReadSeriesHead() {
  SeriesHead h;
  h.n = ReadShort();
  h.first = ReadInt32();
  h.last = ReadInt32();
  h.style = ReadShort();
  h.cm = GetColorMode(ReadShort());
  h.layout = ReadShort();
  // The clamp also absorbs the tiny negative value ReadFixed returns once the data has ended.
  h.base = std::max(ReadFixed(), 0.0);
  return h;
}

// Data arrives series by series: a style number, then pairs of entry number and value up to a
// negative entry number. Missing entries are simply absent and show up as jumps in the numbers.
void GraphPlayer::DrawLineSeries() {
  // Binds by position, so the names must follow the member order of SeriesHead; swapping two
  // integers there would compile unnoticed.
  const auto [n, first, last, style, cm, layout, base] = ReadSeriesHead();
  const EntrySlots slots(first, last);
  const std::int64_t entries = static_cast<std::int64_t>(last) - first + 1;
  const BarGeometry bars = Bars(style, entries, layout, n, slots.Width());
  std::int64_t symbolEvery = 1;
  if (style == kSymbols || style == kDots) {
    double s = entries > 0 ? 1.0 / (4.0 * static_cast<double>(entries)) : 0.0325;
    s = std::clamp(s, 0.01625, 0.0325);
    SetSymbolSize(s);
    // Thins out symbols that would collide: 100 entries give s = 0.01625, room for 30 symbols, and
    // thus one at every fourth entry. The clamp on s keeps the divisor between 15 and 30.
    if (style == kSymbols) symbolEvery = 1 + entries / static_cast<std::int64_t>(std::floor(1 / (2 * s)));
  }
  for (int i = 0; i < n && !Ended(); ++i) {
    const int sn = ReadShort();
    switch (style) {
      case kPolygonStyle: case kBar: case kOverlap: case kMid: SetFillStyle(sn, cm); break;
      case kSymbols: DefineSymbol(sn, cm, 0); break;
      case kDots: DefineSymbol(sn, cm, 1); break;
      default: SetLineStyle(sn, cm, style == kSpike ? 1 : 0); break;
    }
    bool firstPair = true;
    std::int64_t previous = 0;
    double px = 0, pv = 0;
    for (;;) {
      // Reads as -1 once the data has ended, so truncated data closes the series like a regular
      // terminator.
      const std::int32_t e = ReadInt32();
      if (e < 0 || Ended()) break;
      const double v = ReadFraction();
      const double x = slots.Mid(e);
      // True when entry numbers were skipped, as from 4 to 7. How the hole is shown depends on the
      // style.
      if (!firstPair && e > previous + 1) {
        if (style == kLine || style == kSymbols) {
          // A gap is bridged by a sparsely dotted segment.
          StrokePath();
          SetLineStyle(sn, cm, 2);
          MoveTo(px, pv);
          LineTo(x, v);
          StrokePath();
          if (style == kSymbols)
            DefineSymbol(sn, cm, 0);
          else
            SetLineStyle(sn, cm, 0);
          // The stroke left no open path, so the solid line starts afresh from this point.
          MoveTo(x, v);
          previous = e, px = x, pv = v;
          continue;
        }
        if (style == kStep) {
          // The steps before the hole are finished first; the new tread then starts without a
          // riser joining it to the old one.
          StrokePath();
          MoveTo(slots.Left(e), v);
          LineTo(slots.Right(e), v);
          previous = e, px = x, pv = v;
          continue;
        }
        // Remaining styles start over after a hole, so areas are not filled across it. Bars and
        // spikes do not look at this flag.
        firstPair = true;
      }
      switch (style) {
        case kLine:
        case kSymbols:
          if (firstPair) MoveTo(x, v);
          else LineTo(x, v);
          // Tests the entry number rather than a running count, so all series carry their symbols
          // at the same entries. The line is stroked before the symbol and taken up again after
          // it, which keeps the two drawings apart.
          if (style == kSymbols && e % symbolEvery == 0) {
            StrokePath();
            Symbol(x, v);
            MoveTo(x, v);
          }
          break;
        case kDots: Symbol(x, v); break;
        case kPolygonStyle:
        case kMid:
          if (!firstPair) {
            // The area under one segment, from the previous point down to the base, along it and
            // up to this point. A lone point therefore draws nothing.
            const double q[4][2] = {{px, pv}, {px, base}, {x, base}, {x, v}};
            Polygon(q);
          }
          break;
        case kBar:
        case kOverlap: {
          const double x0 = i * bars.step + bars.gap + slots.Left(e);
          // The last touching bar takes the slot edge itself, computed just like the left edge of
          // the next slot, so rounding leaves no sliver between them.
          const double x1 = bars.touching && i == n - 1 ? slots.Right(e) : x0 + bars.barWidth;
          Rectangle(x0, base, x1, v, 1);
          break;
        }
        case kSpike: {
          const double sx = i * bars.step + bars.gap + bars.step / 2 + slots.Left(e);
          Segment(sx, base, sx, v);
          break;
        }
        case kStep:
          if (firstPair) MoveTo(slots.Left(e), v);
          else LineTo(slots.Left(e), v);
          LineTo(slots.Right(e), v);
          break;
        default:
          if (firstPair) MoveTo(x, v);
          else LineTo(x, v);
          break;
      }
      firstPair = false;
      previous = e, px = x, pv = v;
    }
    StrokePath();
  }
}

// Data arrives entry by entry: every entry in the range has its own list of series index and
// value, closed by a negative index, even when it has no values.
void GraphPlayer::DrawBarSeries() {
  const auto [n, first, last, style, cm, layout, base] = ReadSeriesHead();
  std::vector<int> styles;
  for (int i = 0; i < n && !Ended(); ++i) styles.push_back(ReadShort());
  const int series = static_cast<int>(styles.size());
  // An index without a listed style falls back to its number plus one.
  auto styleOf = [&](int index) { return index >= 0 && index < series ? styles[index] : index + 1; };
  const EntrySlots slots(first, last);
  const std::int64_t entries = static_cast<std::int64_t>(last) - first + 1;
  // Passed as one series, because all values of an entry share a single bar.
  const BarGeometry bars = Bars(style, entries, layout, 1, slots.Width());
  if (style == kVertical) {
    DefineSymbol(1, cm, 1);
    // Counting at least 25 entries keeps the root valid for an empty or reversed range.
    SetSymbolSize(std::min(0.01625, std::sqrt(1.0 / (4.0 * std::max<double>(static_cast<double>(entries), 25)))));
  }
  SetLineStyle(0, 0, 0);
  std::vector<double> previous(series), current(series);
  std::vector<char> hasCurrent(series);
  bool previousHad = false;
  double previousX = 0;
  // A 64-bit counter, so the loop still ends when `last` is the largest 32-bit value.
  for (std::int64_t e = first; e <= last && !Ended(); ++e) {
    double up = base, down = base;
    double smallest = 0, largest = 0, firstValue = 0;
    int values = 0;
    const double x0 = slots.Left(e) + bars.gap;
    std::fill(hasCurrent.begin(), hasCurrent.end(), 0);
    for (;;) {
      const int index = ReadShort();
      if (index < 0 || Ended()) break;
      const double v = ReadFraction();
      if (values == 0) smallest = largest = firstValue = v;
      smallest = std::min(smallest, v);
      largest = std::max(largest, v);
      ++values;
      if (style == kStacked) {
        SetFillStyle(styleOf(index), cm);
        const double x1 = bars.touching ? slots.Right(e) : x0 + bars.width;
        // Values are levels on the frame, not increments. From base 0.2, values 0.5 and 0.7 draw
        // 0.2 to 0.5 and 0.5 to 0.7; a following 0.1 grows downwards, from 0.2 to 0.1.
        if (v >= up) {
          Rectangle(x0, up, x1, v, 1);
          up = v;
        } else {
          Rectangle(x0, v, x1, down, 1);
          down = v;
        }
      } else if (style == kVertical) {
        // The first value waits until the list is complete, since its mark depends on how many
        // values there are.
        if (values > 1) Segment(x0, v, x0 + bars.width, v);
      } else if (style == kFan) {
        if (index < series) current[index] = v, hasCurrent[index] = 1;
      }
    }
    if (style == kVertical) {
      if (values >= 2 && smallest != largest) Segment(x0 + bars.width / 2, smallest, x0 + bars.width / 2, largest);
      // Exactly two values get a tick each, like the ends of a range. With one, or with three or
      // more, the first value is marked by a symbol.
      if (values == 2)
        Segment(x0, firstValue, x0 + bars.width, firstValue);
      else if (values >= 1)
        Symbol(x0 + bars.width / 2, firstValue);
    } else if (style == kFan) {
      const double x = slots.Mid(e);
      if (previousHad) {
        for (int j = 0; j + 1 < series; ++j) {
          // Shades run symmetrically from the middle band outwards: five series give levels 1, 0,
          // 0, 1 out of 2, all in the first series' style.
          SetGradedFillStyle(styleOf(0), cm, std::abs((series - 2 - 2 * j) / 2), series / 2);
          const double q[4][2] = {{previousX, previous[j]}, {previousX, previous[j + 1]}, {x, current[j + 1]},
                                  {x, current[j]}};
          Polygon(q);
        }
      }
      // An entry without values interrupts the bands: nothing is drawn to it or from it.
      previousHad = values > 0;
      previous = current;
      previousX = x;
    }
  }
}

void GraphPlayer::DrawScatterSeries() {
  const int style = ReadShort();
  const int cm = GetColorMode(ReadShort());
  const std::int32_t count = ReadInt32();
  const int pairs = ReadShort();
  double base = 0;
  // Only styles 4 to 7 store a base. Reading one for the others would shift everything after it.
  if (style >= kSBar && style <= kSpi) base = std::max(ReadFixed(), 0.0);
  if (style == kDot || style == kSym)
    SetSymbolSize(count > 0 ? std::min(std::sqrt(1.0 / (4.0 * count)), 0.01625) : 0.01625);
  for (int p = 0; p < pairs && !Ended(); ++p) {
    const int sn = ReadShort();
    switch (style) {
      case kDot: DefineSymbol(sn, cm, 1); break;
      case kSym: DefineSymbol(sn, cm, 0); break;
      case kSBar: case kPol: case kFil: SetFillStyle(sn, cm); break;
      default: SetLineStyle(sn, cm, 0); break;
    }
    int points = 0, barsDrawn = 0;
    double px = 0, py = 0, barStart = 0, lastWidth = 0;
    for (;;) {
      const int marker = ReadShort();
      // The Ended test is essential: past the end the marker reads as -1, which would count as a
      // missing point for ever.
      if (marker == 0 || Ended()) break;
      if (marker != 1) continue;  // a missing point changes nothing
      double x, y;
      ReadPoint(x, y);
      switch (style) {
        case kDot: case kSym: Symbol(x, y); break;
        case kLin:
          if (points == 0) MoveTo(x, y);
          else LineTo(x, y);
          break;
        case kSte:
          if (points == 0) {
            MoveTo(x, y);
          } else {
            // Across at the old height first, then up or down to the new one.
            LineTo(x, py);
            LineTo(x, y);
          }
          break;
        case kSpi: Segment(x, base, x, y); break;
        case kPol: case kFil:
          if (points > 0) {
            const double q[4][2] = {{px, py}, {px, base}, {x, base}, {x, y}};
            Polygon(q);
          }
          break;
        case kSBar:
          // Bars are drawn one point late, because the right edge lies halfway to the next point.
          // For x 0.2, 0.4 and 0.5 the first bar mirrors its right half and spans 0.1 to 0.3, the
          // second 0.3 to 0.45.
          if (points > 0) {
            const double x1 = (px + x) / 2;
            const double x0 = points == 1 ? (3 * px - x) / 2 : barStart;
            Rectangle(x0, py, x1, base, 1);
            lastWidth = x1 - x0;
            barStart = x1;
            ++barsDrawn;
          }
          break;
        default: break;
      }
      px = x, py = y;
      ++points;
    }
    if (style == kPol || style == kFil) continue;
    if (style == kSBar) {
      // The last point has no successor, so half the previous bar's width is added to its right:
      // in the same example it ends at 0.575. A single point draws no bar.
      if (barsDrawn > 0) {
        Rectangle(barStart, py, px + lastWidth / 2, base, 1);
        StrokePath();
      }
      continue;
    }
    StrokePath();
  }
}

void GraphPlayer::DrawFrame() {
  const int kind = ReadShort();
  const int background = TheGraphSettings()[GraphSettings::kBackground];
  // Painted before the lines so they stay visible, and before the test for kind 2, which therefore
  // still gets its background.
  if (background != 0) {
    SetFillStyle(background, GetColorMode(1));
    Rectangle(0, 0, 1, 1, 0);
  }
  if (kind == 2) return;
  SetLineStyle(0, 0, 0);
  // One continuous path from the bottom right corner: kind 4 stops after the bottom edge, kind 3
  // after the left one, other kinds close the rectangle.
  MoveTo(1, 0);
  LineTo(0, 0);
  if (kind != 4) LineTo(0, 1);
  if (kind != 3 && kind != 4) {
    LineTo(1, 1);
    LineTo(1, 0);
  }
  StrokePath();
}
