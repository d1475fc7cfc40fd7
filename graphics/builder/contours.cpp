// Contour lines of a tabulated function by the CONREC method: each grid
// cell is split into four triangles around its centre (the mean of the
// corners), and a level crosses each triangle in at most one segment.
#include <algorithm>

#include "core/text/na_value.h"
#include "graphics/builder/graph_builder.h"
#include "graphics/transforms/graph_axis_scale.h"

namespace {

// Which segment a level draws through a triangle, by the signs (below, on,
// above: 0, 1, 2) of its three vertices relative to the level: 0 none;
// 1-3 along an edge (vertices 1-2, 2-3, 3-1); 4-6 from a vertex (1, 2, 3)
// to the opposite edge; 7-9 between two edges (1-2 and 2-3, 2-3 and 3-1,
// 3-1 and 1-2).
constexpr int kCase[3][3][3] = {
    {{0, 0, 8}, {0, 2, 5}, {7, 6, 9}},
    {{0, 3, 4}, {1, 3, 1}, {4, 3, 0}},
    {{9, 6, 7}, {5, 2, 0}, {8, 0, 0}},
};

// Corner m (1-4) of cell (i, j): (i, j), (i + 1, j), (i + 1, j + 1), (i, j + 1).
constexpr int kCornerI[4] = {0, 1, 1, 0};
constexpr int kCornerJ[4] = {0, 0, 1, 1};

}  // namespace

void GraphBuilder::WriteContours(const double* x, const double* y, const double* z, int nx, int ny,
                                 const double* levels, int levelCount, const GraphAxisScale& horizontal,
                                 const GraphAxisScale& vertical) {
  if (nx < 2 || ny < 2 || levelCount < 1) return;
  const auto at = [&](int i, int j) { return z[i + nx * j]; };
  for (int j = ny - 2; j >= 0; --j) {
    for (int i = 0; i <= nx - 2; ++i) {
      const double c[4] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
      if (std::any_of(c, c + 4, IsNA)) continue;
      const double low = std::min({c[0], c[1], c[2], c[3]}), high = std::max({c[0], c[1], c[2], c[3]});
      if (high < levels[0] || low > levels[levelCount - 1]) continue;
      for (int k = 0; k < levelCount; ++k) {
        const double level = levels[k];
        if (level < low || level > high) continue;
        // Vertex 0 is the centre, 1-4 the corners.
        double h[5], xv[5], yv[5];
        int sign[5];
        for (int m = 1; m <= 4; ++m) {
          h[m] = c[m - 1] - level;
          xv[m] = x[i + kCornerI[m - 1]];
          yv[m] = y[j + kCornerJ[m - 1]];
        }
        h[0] = 0.25 * (h[1] + h[2] + h[3] + h[4]);
        xv[0] = 0.5 * (x[i] + x[i + 1]);
        yv[0] = 0.5 * (y[j] + y[j + 1]);
        for (int m = 0; m <= 4; ++m) sign[m] = h[m] > 0 ? 2 : h[m] < 0 ? 0 : 1;
        const auto cross = [&](int p, int q, double& xs, double& ys) {
          xs = (h[q] * xv[p] - h[p] * xv[q]) / (h[q] - h[p]);
          ys = (h[q] * yv[p] - h[p] * yv[q]) / (h[q] - h[p]);
        };
        for (int m = 1; m <= 4; ++m) {
          const int v1 = m, v2 = 0, v3 = m != 4 ? m + 1 : 1;
          const int kind = kCase[sign[v1]][sign[v2]][sign[v3]];
          if (kind == 0) continue;
          double x0, y0, x1, y1;
          switch (kind) {
            case 1: x0 = xv[v1], y0 = yv[v1], x1 = xv[v2], y1 = yv[v2]; break;
            case 2: x0 = xv[v2], y0 = yv[v2], x1 = xv[v3], y1 = yv[v3]; break;
            case 3: x0 = xv[v3], y0 = yv[v3], x1 = xv[v1], y1 = yv[v1]; break;
            case 4: x0 = xv[v1], y0 = yv[v1], cross(v2, v3, x1, y1); break;
            case 5: x0 = xv[v2], y0 = yv[v2], cross(v3, v1, x1, y1); break;
            case 6: x0 = xv[v3], y0 = yv[v3], cross(v1, v2, x1, y1); break;
            case 7: cross(v1, v2, x0, y0), cross(v2, v3, x1, y1); break;
            case 8: cross(v2, v3, x0, y0), cross(v3, v1, x1, y1); break;
            default: cross(v3, v1, x0, y0), cross(v1, v2, x1, y1); break;
          }
          WriteSegment(horizontal.Map(x0), vertical.Map(y0), horizontal.Map(x1), vertical.Map(y1));
        }
      }
    }
  }
}
