#include "core/text/similarity.h"

#include <climits>
#include <cmath>
#include <string_view>
#include <vector>

namespace {

// Myers' O(ND) difference with linear space: the middle snake is found
// from both ends, then each half is compared in turn. The working arrays
// belong to one comparison, so the score is thread-safe.
class Difference {
 public:
  Difference(std::string_view a, std::string_view b)
      : a_(a), b_(b),
        offset_(static_cast<long>(b.size()) + 1),
        forward_(2 * (a.size() + b.size() + 3)),
        backward_(2 * (a.size() + b.size() + 3)),
        costLimit_(CostLimit(a.size() + b.size())) {}

  long Edits() {
    Compare(0, static_cast<long>(a_.size()), 0, static_cast<long>(b_.size()));
    return edits_;
  }

 private:
  // 2^k with k the number of base-4 digits of the total length, at least 256.
  static long CostLimit(std::size_t total) {
    long limit = 1;
    for (std::size_t n = total; n > 0; n /= 4) limit *= 2;
    return limit < 256 ? 256 : limit;
  }

  long& Fd(long diagonal) { return forward_[static_cast<std::size_t>(diagonal + offset_)]; }
  long& Bd(long diagonal) { return backward_[static_cast<std::size_t>(diagonal + offset_)]; }

  void Compare(long xoff, long xlim, long yoff, long ylim) {
    while (xoff < xlim && yoff < ylim && a_[xoff] == b_[yoff]) ++xoff, ++yoff;
    while (xlim > xoff && ylim > yoff && a_[xlim - 1] == b_[ylim - 1]) --xlim, --ylim;
    if (xoff == xlim) {
      edits_ += ylim - yoff;  // insertions
    } else if (yoff == ylim) {
      edits_ += xlim - xoff;  // deletions
    } else {
      long xmid;
      long ymid;
      MiddleSnake(xoff, xlim, yoff, ylim, xmid, ymid);
      Compare(xoff, xmid, yoff, ymid);
      Compare(xmid, xlim, ymid, ylim);
    }
  }

  // A point (xmid, ymid) on an optimal path (or, past the cost limit, on
  // the best partial diagonal found) through the box.
  void MiddleSnake(long xoff, long xlim, long yoff, long ylim, long& xmid, long& ymid) {
    const long dmin = xoff - ylim;
    const long dmax = xlim - yoff;
    const long fmid = xoff - yoff;
    const long bmid = xlim - ylim;
    long fmin = fmid, fmax = fmid, bmin = bmid, bmax = bmid;
    const bool odd = ((fmid - bmid) & 1) != 0;
    Fd(fmid) = xoff;
    Bd(bmid) = xlim;
    for (long cost = 1;; ++cost) {
      // One more step forward on every diagonal in reach.
      if (fmin > dmin) Fd(--fmin - 1) = -1;
      else ++fmin;
      if (fmax < dmax) Fd(++fmax + 1) = -1;
      else --fmax;
      for (long d = fmax; d >= fmin; d -= 2) {
        const long low = Fd(d - 1);
        const long high = Fd(d + 1);
        long x = low >= high ? low + 1 : high;
        long y = x - d;
        while (x < xlim && y < ylim && a_[x] == b_[y]) ++x, ++y;
        Fd(d) = x;
        if (odd && bmin <= d && d <= bmax && Bd(d) <= x) {
          xmid = x;
          ymid = y;
          return;
        }
      }
      // And one step backward.
      if (bmin > dmin) Bd(--bmin - 1) = LONG_MAX;
      else ++bmin;
      if (bmax < dmax) Bd(++bmax + 1) = LONG_MAX;
      else --bmax;
      for (long d = bmax; d >= bmin; d -= 2) {
        const long low = Bd(d - 1);
        const long high = Bd(d + 1);
        long x = low < high ? low : high - 1;
        long y = x - d;
        while (xoff < x && yoff < y && a_[x - 1] == b_[y - 1]) --x, --y;
        Bd(d) = x;
        if (!odd && fmin <= d && d <= fmax && x <= Fd(d)) {
          xmid = x;
          ymid = y;
          return;
        }
      }
      if (cost >= costLimit_) {
        BestPartial(xoff, xlim, yoff, ylim, fmin, fmax, bmin, bmax, xmid, ymid);
        return;
      }
    }
  }

  // Too expensive: settle for the diagonal that got furthest, forward or
  // backward.
  void BestPartial(long xoff, long xlim, long yoff, long ylim, long fmin, long fmax, long bmin, long bmax,
                   long& xmid, long& ymid) {
    long forwardBest = -1;
    long forwardX = 0;
    for (long d = fmax; d >= fmin; d -= 2) {
      long x = Fd(d) < xlim ? Fd(d) : xlim;
      long y = x - d;
      if (y > ylim) {
        x = ylim + d;
        y = ylim;
      }
      if (forwardBest < x + y) {
        forwardBest = x + y;
        forwardX = x;
      }
    }
    long backwardBest = LONG_MAX;
    long backwardX = 0;
    for (long d = bmax; d >= bmin; d -= 2) {
      long x = Bd(d) > xoff ? Bd(d) : xoff;
      long y = x - d;
      if (y < yoff) {
        x = yoff + d;
        y = yoff;
      }
      if (x + y < backwardBest) {
        backwardBest = x + y;
        backwardX = x;
      }
    }
    if ((xlim + ylim) - backwardBest < forwardBest - (xoff + yoff)) {
      xmid = forwardX;
      ymid = forwardBest - forwardX;
    } else {
      xmid = backwardX;
      ymid = backwardBest - backwardX;
    }
  }

  std::string_view a_;
  std::string_view b_;
  long offset_;
  std::vector<long> forward_;
  std::vector<long> backward_;
  long costLimit_;
  long edits_ = 0;
};

}  // namespace

double StringSimilarity(const char* a, const char* b) {
  const std::string_view x = a ? a : "";
  const std::string_view y = b ? b : "";
  if (x.empty() && y.empty()) return 1.0;
  if (x.empty() || y.empty()) return 0.0;
  const double f = static_cast<double>(Difference(x, y).Edits()) / 2.0;
  const double g = static_cast<double>(x.size() + y.size()) / 2.0;
  if (f == 0.0) return 1.0;
  return std::pow((g - f) / g, 0.15 * g);
}
