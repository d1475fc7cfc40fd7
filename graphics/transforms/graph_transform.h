#pragma once
// A 2-D affine transform x' = a x + b y + c, y' = d x + e y + f.

struct GraphTransform {
  double a = 1, b = 0, c = 0, d = 0, e = 1, f = 0;

  static constexpr GraphTransform Identity() { return {}; }
  double X(double x, double y) const { return a * x + b * y + c; }
  double Y(double x, double y) const { return d * x + e * y + f; }
};

// outer ∘ inner: inner applied first, then outer.
constexpr GraphTransform Compose(const GraphTransform& outer, const GraphTransform& inner) {
  return {outer.a * inner.a + outer.b * inner.d, outer.a * inner.b + outer.b * inner.e,
          outer.a * inner.c + outer.b * inner.f + outer.c, outer.d * inner.a + outer.e * inner.d,
          outer.d * inner.b + outer.e * inner.e, outer.d * inner.c + outer.e * inner.f + outer.f};
}
