/*
 * Keeps the composite transform in step with the page and current transforms it is built from, and
 * turns frame positions into device pixels. The methods that change either part end in
 * UpdateComposite, which MapPoint depends on. The extents, flipped and base must be set before
 * Reset, which reads them.
 */
#include "graphics/transforms/map_info.h"

namespace {

// int(v + 0.5) as the devices round, held to the int32 range so that a
// wild position cannot make the conversion undefined.
std::int32_t DeviceCoordinate(double v) {
  // The conversion truncates towards zero: 2.5 becomes 3, but -1.2 becomes -0.7 and then 0.
  v += 0.5;
  if (!(v > -2147483648.0)) return INT32_MIN;  // also NaN
  if (v >= 2147483647.0) return INT32_MAX;
  return static_cast<std::int32_t>(v);
}

double Sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

}  // namespace

void MAPINFO::Reset() {
  current = GraphTransform::Identity();
  // The flip is the outer transform, so it acts on positions that base has already fitted.
  unrotatedPage = flipped ? Compose(kFlipTransform, base) : base;
  page = unrotatedPage;
  UpdateComposite();
  xRatio = static_cast<double>(deviceWidth) / referenceWidth;
  yRatio = static_cast<double>(deviceHeight) / referenceHeight;
  ResetFont();
  stack.clear();
}

void MAPINFO::PushTransform() { stack.push_back(current); }

void MAPINFO::PopTransform() {
  if (stack.empty()) return;
  // Only the current transform is stacked; a page rotation made since the push stays.
  current = stack.back();
  stack.pop_back();
  UpdateComposite();
}

void MAPINFO::Concatenate(const GraphTransform& m) {
  // The new transform goes inside, so it acts on points before the earlier ones do.
  current = Compose(current, m);
  UpdateComposite();
}

void MAPINFO::SetRectangleTransform(double top, double left, double bottom, double right) {
  // Sends (0, 0) to (left, bottom) and (1, 1) to (right, top).
  Concatenate({right - left, 0, left, 0, top - bottom, bottom});
}

void MAPINFO::UpdateComposite() {
  composite = Compose(page, current);
  changed = 1;
}

int MAPINFO::SetRotation(int flag) {
  rotated = flag ? 1 : 0;
  // Starts from the unrotated page each time, so repeated calls do not add up quarter turns.
  page = flag ? Compose(unrotatedPage, kRotationTransform) : unrotatedPage;
  UpdateComposite();
  return flag;
}

void MAPINFO::SetViewport(double deviceHeight, double deviceWidth, double xOffset, double xExtent, double yOffset,
                          double yExtent) {
  // Replaces the current transform instead of adding to it. The parameters hide the members
  // deviceWidth and deviceHeight, so the caller's extents count here.
  current = {xExtent / deviceWidth, 0, xOffset / deviceWidth, 0, yExtent / deviceHeight, yOffset / deviceHeight};
  UpdateComposite();
}

DevicePoint MAPINFO::MapPoint(double x, double y) const {
  // With a width of 640, x = 1 lands on pixel 639, the last one, and x = 0.5 on 320.
  return {DeviceCoordinate(composite.X(x, y) * (deviceWidth - 1)),
          DeviceCoordinate(composite.Y(x, y) * (deviceHeight - 1))};
}

DevicePoint MAPINFO::MapUnit(double x, double y) const {
  return {DeviceCoordinate((deviceWidth - 1) * x), DeviceCoordinate((deviceHeight - 1) * y)};
}

void MAPINFO::DeviceVectorForSymbol(GraphTransform& out, const GraphTransform& m, int flag, double sx,
                                    double sy) const {
  double p = m.a * sx, q = m.b * sy, r = m.d * sx, s = m.e * sy;
  if (flag == 0) {
    p *= referenceWidth;
    q *= referenceWidth;
    r *= referenceHeight;
    s *= referenceHeight;
  }
  // Averages the two axis lengths: in an upright transform q and r are 0, so p = 4 and s = 2 give
  // g = 3 for both axes. Sign then keeps the direction and leaves zero terms zero.
  const double g = ((s + q < 0 ? -(s + q) : s + q) + (r + p < 0 ? -(r + p) : r + p)) / 2;
  out = {xRatio * Sign(p) * g, xRatio * Sign(q) * g, 0, yRatio * Sign(r) * g, yRatio * Sign(s) * g, 0};
}
