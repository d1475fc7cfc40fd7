#include "gui/framework/view_scroll.h"

#include <cstdlib>

void EViewScroll::ScrollTo(int p) {
  if (lastStart_ < first_ || p < first_)
    p = first_;
  else if (p > lastStart_)
    p = lastStart_;
  if (p < lastStart_) p = first_ + (p - first_) / step_ * step_;
  if (p == position_)
    UpdateScrollBar();
  else
    MoveView(position_, p);
}

void EViewScroll::InvalidateView() {
  InvalidateZoneRect(viewRect_.top, viewRect_.left, viewRect_.bottom, viewRect_.right);
}

void EViewScroll::MoveView(int oldPosition, int newPosition) {
  // Positive when moving back, so that the picture moves the right way.
  const int delta = DistanceInPixels(newPosition, oldPosition);
  if (delta != 0 && std::abs(delta) < viewExtent_)
    ScrollPixels(viewRect_, delta);
  else
    InvalidateView();
  StorePosition(newPosition);
  // The box moves with the picture even when the focus item stays: the
  // stored box must follow, or a later erase and paint use a stale one.
  RequestFocusRedraw();
  RedrawFocusBox(0);
  UpdateScrollBar();
}

void HViewScroll::SetViewRect(int top, int left, int bottom, int right) {
  EViewScroll::SetViewRect(top, left, bottom, right);
  viewExtent_ = right - left;
}

void HViewScroll::ScrollPixels(const ZoneRect& rect, int delta) {
  InvalidateRegion(ScrollRegion(ZoneRectToClient(rect), delta, 0));
}

void VViewScroll::SetViewRect(int top, int left, int bottom, int right) {
  EViewScroll::SetViewRect(top, left, bottom, right);
  viewExtent_ = bottom - top;
}

void VViewScroll::ScrollPixels(const ZoneRect& rect, int delta) {
  InvalidateRegion(ScrollRegion(ZoneRectToClient(rect), 0, delta));
}
