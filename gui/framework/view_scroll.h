#pragma once
// A focus scroller over a view: the part of the window that scrolls, and
// the conversion between units and pixels. A short move scrolls the
// picture and repaints the uncovered strip; a move of a whole view or
// more repaints the view. The direction classes scroll horizontally or
// vertically; a window carries one of each, sharing one zone and display.
#include "gui/framework/display.h"
#include "gui/framework/event_zone.h"
#include "gui/framework/focus_object.h"

class EViewScroll : public EFocusObject, public virtual EDisplay, public virtual EEventZone {
 public:
  // Clamps to [first, last start], snaps below the last start down to the
  // step grid, and moves the view.
  void ScrollTo(int position) override;

  virtual void SetViewRect(int top, int left, int bottom, int right) { viewRect_ = {top, left, bottom, right}; }
  virtual void InvalidateView();
  virtual int GetPosition() { return position_; }
  // Moves the rectangle's pixels by delta along the scroller's direction
  // and invalidates what was uncovered.
  virtual void ScrollPixels(const ZoneRect& rect, int delta) = 0;
  virtual int UnitsToPixels(int n) { return n * pixelsPerUnit_; }
  virtual int PositionToPixels(int position) { return position / step_ * pixelsPerUnit_; }
  virtual int PixelsToPosition(int pixels) { return pixels / pixelsPerUnit_ * step_; }
  virtual int DistanceInPixels(int from, int to) { return PositionToPixels(to - from); }
  virtual int PixelDelta(int from, int to) { return DistanceInPixels(from, to); }
  virtual void MoveView(int oldPosition, int newPosition);

  void SetPixelsPerUnit(int pixels) { pixelsPerUnit_ = pixels > 0 ? pixels : 1; }
  int PixelsPerUnit() const { return pixelsPerUnit_; }
  const ZoneRect& ViewRect() const { return viewRect_; }
  int ViewExtent() const { return viewExtent_; }

 protected:
  ZoneRect viewRect_;
  int pixelsPerUnit_ = 1;
  int viewExtent_ = 0;
};

class HViewScroll : public EViewScroll {
 public:
  // The view's width is the extent below which moves scroll.
  void SetViewRect(int top, int left, int bottom, int right) override;
  void ScrollPixels(const ZoneRect& rect, int delta) override;
};

class VViewScroll : public EViewScroll {
 public:
  // The view's height is the extent below which moves scroll.
  void SetViewRect(int top, int left, int bottom, int right) override;
  void ScrollPixels(const ZoneRect& rect, int delta) override;
};
