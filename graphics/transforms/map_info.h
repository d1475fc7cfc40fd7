#pragma once
// The coordinate-mapping state of every graph player and of the graph
// window: the current transform that graph records change (with its
// stack), the page transform (aspect fitting, a device's vertical flip,
// the picture's quarter turn) and the device extents. Positions are
// fractions of the frame, y upwards; device points are pixels.
#include <cstdint>
#include <vector>

#include "graphics/transforms/graph_transform.h"

struct DevicePoint {
  std::int32_t x;
  std::int32_t y;
};

class MAPINFO {
 public:
  virtual ~MAPINFO() = default;

  // Identity current transform, page = base (flipped when the device's
  // y axis runs downwards; a rotation must be applied again), device
  // ratios from the extents, the font reset, the stack emptied.
  void Reset();
  void PushTransform();
  // The top of the stack becomes the current transform; an unpaired pop
  // (empty stack) keeps the current transform.
  void PopTransform();
  // Current = current ∘ m.
  void Concatenate(const GraphTransform& m);
  // Maps the unit square onto the rectangle.
  void SetRectangleTransform(double top, double left, double bottom, double right);
  void UpdateComposite();
  // Nonzero applies the quarter turn x' = 1 - y, y' = x inside the page;
  // returns the flag.
  int SetRotation(int flag);
  void SetViewport(double deviceHeight, double deviceWidth, double xOffset, double xExtent, double yOffset,
                   double yExtent);
  static void ComposeInto(const GraphTransform& outer, const GraphTransform& inner, GraphTransform& out) {
    out = Compose(outer, inner);
  }
  // A frame position through the composite transform to a device pixel
  // (scaled by the extents less one, rounded by adding 0.5, truncated).
  DevicePoint MapPoint(double x, double y) const;
  // A size in the unit square to pixels, without any transform.
  DevicePoint MapUnit(double x, double y) const;
  // The device vectors that draw a shape of size (sx, sy) through m at
  // the same size along both axes; flag 0 first scales by the reference
  // extents.
  void DeviceVectorForSymbol(GraphTransform& out, const GraphTransform& m, int flag, double sx, double sy) const;

  virtual void ResetFont() {}
  virtual void SetFontSize(int points, int flag) {}
  virtual void SetFontStyle(int bold, int italic) {}
  virtual void SetTextAngle(int direction) {}
  virtual void SetFontFace(const char* name) {}

  GraphTransform composite;      // K = page ∘ current
  GraphTransform page;           // P
  GraphTransform unrotatedPage;  // P0
  GraphTransform current;        // T
  GraphTransform base;           // B, from aspect fitting
  double xRatio = 1;             // device width / reference width
  double yRatio = 1;             // device height / reference height
  int changed = 0;               // set whenever the composite is recomputed
  std::vector<GraphTransform> stack;
  std::int32_t deviceWidth = 0;
  std::int32_t referenceWidth = 0;
  std::int32_t deviceHeight = 0;
  std::int32_t referenceHeight = 0;
  std::int16_t flipped = 0;  // the device's y axis runs downwards
  int rotated = 0;
};

// y' = 1 - y, and the quarter turn x' = 1 - y, y' = x.
inline constexpr GraphTransform kFlipTransform{1, 0, 0, 0, -1, 1};
inline constexpr GraphTransform kRotationTransform{0, -1, 1, 1, 0, 0};
