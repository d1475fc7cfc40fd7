// The key (record 40): samples and labels laid out in columns, sized to
// the limits of its placement, and the graph squeezed beside it when it
// stands outside.
#include <algorithm>
#include <string>
#include <vector>

#include "graphics/player/graph_player.h"

namespace {

// The kind decides what the style number selects: 1 a fill, 2 a line, 3 a symbol; other kinds show
// the label alone.
struct KeyEntry {
  int style;
  int kind;
  std::string label;
};

// Extents in frame fractions, valid only for the font size they were measured at. The column gap
// also serves as the margin at both ends of the key.
struct KeyMetrics {
  double lineHeight = 0, sampleWidth = 0, sampleGap = 0, columnGap = 0;
};

// Unlike NextTextLine this keeps empty lines and returns at least one, so an entry with an empty
// label still takes up a line.
std::vector<std::string> LabelLines(const std::string& label) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (;;) {
    const std::size_t sep = label.find("\\\\", at);
    lines.push_back(label.substr(at, sep == std::string::npos ? std::string::npos : sep - at));
    if (sep == std::string::npos) break;
    at = sep + 2;
  }
  return lines;
}

}  // namespace

void GraphPlayer::DrawKey() {
  ReadFont(0);
  const int n = ReadShort();
  const int placement = ReadShort();
  const int cm = GetColorMode(ReadShort());
  const int boxed = ReadShort();
  double hLimit = ReadFixed();
  double wLimit = ReadFixed();
  std::vector<KeyEntry> entries;
  for (int i = 0; i < n && !Ended(); ++i) {
    KeyEntry e;
    e.style = ReadShort();
    e.kind = ReadShort();
    e.label = ReadString();
    entries.push_back(std::move(e));
  }
  // Tested only after the whole record is read, so the stream stands at the next opcode even when
  // no key is drawn.
  if (placement == 1 || entries.empty()) return;
  // A zero limit means unbounded. Keys above or below the graph are bound in width only, those
  // beside it in height only, the rest to a third each way.
  if (hLimit == 0 && wLimit == 0) {
    if (placement == 6 || placement == 7) hLimit = 0, wLimit = 1;
    else if (placement == 8 || placement == 9) hLimit = 1, wLimit = 0;
    else hLimit = wLimit = 1.0 / 3;
  }
  // All entries share one sample width. A single line entry makes it the widest; if every kind is
  // 4, no room is kept for samples.
  int kind = 4;
  for (const KeyEntry& e : entries) {
    if (e.kind == 2) kind = 2;
    else if (e.kind != 4 && kind != 2) kind = e.kind;
  }
  const std::string sample = kind == 2 ? "MMMMM" : kind == 3 ? "MMM" : "MM";
  const int count = static_cast<int>(entries.size());

  // Also leaves the font at this size, which layout depends on when it measures labels; call it
  // first with the matching size.
  auto metricsAt = [&](int points) {
    KeyMetrics m;
    SetFontSize(points, 0);
    double w, h;
    MeasureText(sample, w, h);
    m.lineHeight = h;
    m.sampleWidth = kind == 4 ? 0 : w;
    MeasureText("MM", w, h);
    m.columnGap = w;
    m.sampleGap = kind == 4 ? 0 : w;
    return m;
  };
  // Widest label line of each column, and the key's width and height.
  auto layout = [&](const KeyMetrics& m, int columns, std::vector<double>& widest, double& width, double& height) {
    // Rounded up, and columns fill downwards: 7 entries in 3 columns make 3 rows, split 3, 3 and
    // 1.
    const int rows = (count - 1) / columns + 1;
    widest.assign(columns, 0);
    width = m.columnGap;
    height = 0;
    for (int c = 0; c < columns; ++c) {
      // Three quarters of a line plus a quarter per entry: two one-line entries need 3.25 lines.
      double h = 0.75 * m.lineHeight;
      for (int r = 0; r < rows; ++r) {
        const int i = c * rows + r;
        if (i >= count) break;
        for (const std::string& line : LabelLines(entries[i].label)) {
          double w, lh;
          MeasureText(line, w, lh);
          widest[c] = std::max(widest[c], w);
          h += m.lineHeight;
        }
        h += 0.25 * m.lineHeight;
      }
      height = std::max(height, h);
      width += m.sampleWidth + m.sampleGap + widest[c] + m.columnGap;
    }
  };

  // Candidates are measured at 60 points and scaled linearly, so the trial loop needs no font
  // changes.
  const double scaleToFont = font_.Size() / 60.0;
  KeyMetrics m = metricsAt(60);
  std::vector<double> widest;
  int bestColumns = 1;
  double bestH = 1, bestL = 0;
  for (int c = 1; c <= std::min(count, 9); ++c) {
    double width, height;
    layout(m, c, widest, width, height);
    const double rh = hLimit != 0 ? height * scaleToFont / hLimit : 0;
    const double rw = wLimit != 0 ? width * scaleToFont / wLimit : 0;
    double h, l;
    if (hLimit != 0 && wLimit != 0) {
      h = std::max(rh, rw);
      // h decides how far the font must shrink, l how well the candidate fills its limits.
      l = rh < 1 && rw < 1 ? std::min(rh, rw) : h;
    } else {
      h = l = hLimit != 0 ? rh : rw;
    }
    // A layout that fits beats one that does not; among fitting ones the fullest wins, among the
    // others the least oversized. Values of 1.4, 0.7 and 0.5 for one to three columns select two.
    if (c == 1 || (l <= 1 && (bestL > 1 || bestL < l)) || (l > 1 && bestL > 1 && bestL > l)) {
      bestColumns = c;
      bestH = h;
      bestL = l;
    }
  }
  // Shrinks but never enlarges: 30 points with a ratio of 1.5 become 20.
  const int points = static_cast<int>(font_.Size() / std::max(bestH, 1.0));
  m = metricsAt(points);
  double width, height;
  // Needed even if the size is unchanged, because `widest` still holds the last candidate tried,
  // not the chosen one.
  layout(m, bestColumns, widest, width, height);

  // The corner or side asked for, whatever lies under it.
  const double x0 = placement == 3 || placement == 5 || placement == 9 ? 1 - width
                    : placement == 6 || placement == 7                  ? 0.5 - width / 2
                                                                        : 0;
  const double y0 = placement == 2 || placement == 3 || placement == 6 ? 1 - height
                    : placement == 8 || placement == 9                  ? 0.5 - height / 2
                                                                        : 0;
  const double box[4] = {x0, y0, x0 + width, y0 + height};
  Box(box, boxed);

  const int rows = (count - 1) / bestColumns + 1;
  double sampleX = x0 + m.columnGap, labelX = 0, y = 0;
  for (int i = 0; i < count; ++i) {
    if (i % rows == 0) {
      const int c = i / rows;
      if (c > 0) sampleX = labelX + widest[c - 1] + m.columnGap;
      labelX = sampleX + m.sampleWidth + m.sampleGap;
      // y is the centre of a text line. A lone one-line entry makes a key two lines high, with its
      // text in the middle.
      y = y0 + height - m.lineHeight;
    }
    const KeyEntry& e = entries[i];
    switch (e.kind) {
      case 1:
        SetFillStyle(e.style, cm);
        Rectangle(sampleX, y + m.lineHeight / 2, sampleX + m.sampleWidth, y - m.lineHeight / 2, 1);
        break;
      case 2:
        SetLineStyle(e.style, cm, 0);
        Segment(sampleX, y, sampleX + m.sampleWidth, y);
        break;
      case 3:
        DefineSymbol(e.style, cm, 0);
        SetSymbolSize(m.sampleWidth / 3);
        Symbol(sampleX + m.sampleWidth / 2, y);
        break;
      default: break;
    }
    for (const std::string& line : LabelLines(e.label)) {
      Text(line, 3, 1, 2, labelX, y);
      y -= m.lineHeight;
    }
    // Must match the quarter line layout adds per entry, or the labels drift out of the box.
    y -= 0.25 * m.lineHeight;
  }
  const double room = 0.01625;
  // Placements outside the graph shrink what is drawn afterwards; corner keys overlay it. A top
  // key 0.2 high scales y by 0.78375, while a bottom key also shifts the graph up by 0.21625.
  switch (placement) {
    case 6: Concatenate({1, 0, 0, 0, 1 - height - room, 0}); break;
    case 7: Concatenate({1, 0, 0, 0, 1 - height - room, height + room}); break;
    case 8: Concatenate({1 - width - room, 0, width + room, 0, 1, 0}); break;
    case 9: Concatenate({1 - width - room, 0, 0, 0, 1, 0}); break;
    default: break;
  }
}
