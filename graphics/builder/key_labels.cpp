// The key record and labels attached to their series.
#include <algorithm>
#include <vector>

#include "core/text/format.h"
#include "graphics/builder/graph_builder.h"
#include "graphics/builder/graph_series_set.h"
#include "graphics/transforms/graph_axis_scale.h"

namespace {

bool HasText(const char* label) {
  if (!label) return false;
  for (; *label; ++label)
    if (*label != ' ') return true;
  return false;
}

// A key's height or width limit: 0 automatic, at most the whole frame.
double KeyLimit(const double* limit) {
  if (!limit || !(*limit > 0)) return 0;
  return *limit > 1 ? 1.0 : *limit;
}

constexpr double kLabelOffset = 0.008125;

}  // namespace

int GraphBuilder::TimeSeriesSampleKind(int style) {
  switch (style) {
    case graphstyle::kLine: case graphstyle::kStep: case graphstyle::kSpike: return 2;
    case graphstyle::kSymbols: return 3;
    default: return 1;
  }
}

int GraphBuilder::ScatterSampleKind(int style) {
  switch (style) {
    case 2: return 3;
    case 3: case 7: case 8: return 2;
    default: return 1;
  }
}

void GraphBuilder::WriteKey(const GraphKeyArgs& key) {
  int shown = 0;
  for (int i = 0; i < key.count; ++i)
    if (HasText(key.labels[i])) ++shown;
  AppendOpcode(40);
  WriteRoleFont(kKey);
  AppendShort(shown);
  AppendShort(key.placement);
  AppendShort(key.colour);
  AppendShort(key.box);
  AppendFixed(KeyLimit(key.heightLimit));
  AppendFixed(KeyLimit(key.widthLimit));
  for (int i = 0; i < key.count; ++i) {
    if (!HasText(key.labels[i])) continue;
    AppendShort(key.styles ? key.styles[i] : i + 1);
    AppendShort(i >= key.count - key.overlayCount ? key.overlaySampleKind : key.sampleKind);
    WriteString(key.labels[i]);
  }
}

void GraphBuilder::WriteAttachedLabels(const GraphSeriesSet& set, const char* const* labels) {
  const std::int32_t n = set.last - set.first + 1;
  if (n <= 0 || set.count <= 0) return;
  double slots = n, spread = 0.9;
  while (slots > 30000) {
    slots /= 2;
    spread /= 2;
  }
  const auto centre = [&](std::int32_t t) {
    return ((t - set.first + 1) + (t - set.first)) * spread / slots * 0.5 + 0.05;
  };
  const std::int32_t window = n / 12;
  const std::int32_t from = set.first + window;
  const std::size_t width = static_cast<std::size_t>(set.last - from + 1);
  const std::size_t series = static_cast<std::size_t>(set.count);
  // Height, room above and room below of each series at each entry.
  std::vector<double> height(series * width), above(series * width), below(series * width);
  for (std::size_t s = 0; s < series; ++s)
    for (std::size_t k = 0; k < width; ++k) {
      double v;
      const double y = set.ReadValue(set.entries[s], from + static_cast<std::int32_t>(k), v) ? set.vertical.Map(v) : 0;
      height[s * width + k] = y;
      above[s * width + k] = 1 - y;
      below[s * width + k] = y;
    }
  for (std::size_t a = 0; a < series; ++a)
    for (std::size_t b = 0; b < series; ++b) {
      if (a == b) continue;
      for (std::size_t k = 0; k < width; ++k) {
        const double ya = height[a * width + k], yb = height[b * width + k];
        double& up = above[a * width + k];
        double& down = below[a * width + k];
        if (yb > ya) {
          up = std::min(up, yb - ya);
        } else if (yb < ya) {
          down = std::min(down, ya - yb);
        } else {
          up = down = 0;
        }
      }
    }
  const bool trace = GraphBuilderTrace();
  for (std::size_t s = 0; s < series; ++s) {
    std::size_t bestAbove = 0, bestBelow = 0, bestSmaller = 0;
    double roomAbove = -1, roomBelow = -1, roomSmaller = -1;
    for (std::size_t k = 0; k < width; ++k) {
      const double up = above[s * width + k], down = below[s * width + k];
      if (trace)
        PrintOutput("%ld(%ld), above %lf, below %lf\n", static_cast<long>(s + 1),
                    static_cast<long>(from + static_cast<std::int32_t>(k)), up, down);
      if (up > roomAbove) roomAbove = up, bestAbove = k;
      if (down > roomBelow) roomBelow = down, bestBelow = k;
      if (std::min(up, down) > roomSmaller) {
        roomSmaller = std::min(up, down), bestSmaller = k;
        if (trace) PrintOutput("Picking This One\n");
      }
    }
    std::size_t k;
    bool placeAbove;
    if (roomSmaller > 0) {
      k = bestSmaller;
      placeAbove = below[s * width + k] < above[s * width + k];
    } else if (roomAbove > roomBelow) {
      k = bestAbove;
      placeAbove = true;
    } else if (roomBelow > 0) {
      k = bestBelow;
      placeAbove = false;
    } else {
      continue;
    }
    const double y = height[s * width + k];
    WritePlacedText(labels && labels[s] ? labels[s] : "", RoleFontSpec(kKey), placeAbove ? 32 : 22,
                    centre(from + static_cast<std::int32_t>(k)), placeAbove ? y + kLabelOffset : y - kLabelOffset);
  }
}

bool& GraphBuilderTrace() {
  static bool trace = false;
  return trace;
}
