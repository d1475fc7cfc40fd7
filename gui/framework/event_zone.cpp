/*
 * Turns readiness changes and invalidation requests into calls on the window system. MarkCreated
 * and MarkSized may come in either order; the second to arrive runs Initialize and then asks for a
 * full repaint. Zone rectangles pass through ZoneRectToClient and ToLayerRect on their way to the
 * window. Regions can be held back in pending_ until EndDeferredInvalidation, while the other
 * invalidations go out at once.
 */
#include "gui/framework/event_zone.h"

#include <utility>

void EEventZone::ReadyFollowUp() {
  if (readiness_ != kReady || paintHold_ > 0) return;
  InvalidateAll();
  RedrawFocusBox(1);
}

// The two halves of the readiness protocol differ only in their bits.
void EEventZone::MarkBit(int bit, int other) {
  if (readiness_ & bit) return;
  readiness_ |= bit;
  ReadyFollowUp();
  if (!(readiness_ & other) || (readiness_ & kInitialized)) return;
  Initialize();
  // Set only after Initialize returns, so IsReady is still false inside it. Created then sized
  // takes the bits through 1, 5 and 7, and the repaint comes at 7.
  readiness_ |= kInitialized;
  ReadyFollowUp();
}

void EEventZone::MarkCreated() { MarkBit(kCreated, kSized); }

void EEventZone::MarkSized() { MarkBit(kSized, kCreated); }

void EEventZone::RepaintIfCreated() {
  if (!(readiness_ & kCreated) || paintHold_ > 0) return;
  InvalidateAll();
  RedrawFocusBox(1);
}

void EEventZone::TakeFocus() {
  if (window_) window_.system->SetFocus(window_.id);
}

void EEventZone::InvalidateAll() {
  if (window_) window_.system->Invalidate(window_.id, nullptr);
}

void EEventZone::InvalidateClient(const ClientRect& r) {
  if (!window_) return;
  const platform::Rect rect = ToLayerRect(r);
  window_.system->Invalidate(window_.id, &rect);
}

void EEventZone::InvalidateZoneRect(int top, int left, int bottom, int right) {
  InvalidateClient(ZoneRectToClient({top, left, bottom, right}));
}

void EEventZone::ValidateZoneRect(int top, int left, int bottom, int right) {
  if (!window_) return;
  const platform::Rect rect = ToLayerRect(ZoneRectToClient({top, left, bottom, right}));
  window_.system->Validate(window_.id, &rect);
}

ZoneRect EEventZone::GetZoneRect() {
  const platform::Rect client = window_ ? window_.system->ClientRect(window_.id) : platform::Rect{};
  return ClientRectToZone(FromLayerRect(client));
}

void EEventZone::InvalidateRegion(Region region) {
  if (pending_) {
    for (const platform::Rect& r : region)
      if (!IsEmptyRect(r)) pending_->push_back(r);
    return;
  }
  if (!window_) return;
  for (const platform::Rect& r : region)
    if (!IsEmptyRect(r)) window_.system->Invalidate(window_.id, &r);
}

void EEventZone::EndDeferredInvalidation() {
  if (!pending_) return;
  Region collected = std::move(*pending_);
  // Deferral must end before the resend: with pending_ still set, InvalidateRegion would collect
  // the rectangles again instead of sending them.
  pending_.reset();
  InvalidateRegion(std::move(collected));
}

void EEventZone::RedrawFocusBox(int force) {
  if (redrawRequest_ == kNoRedraw && force == 0) return;
  const int request = redrawRequest_;
  // Where the box was on screen: it is erased when it moved or goes. (The
  // stored box, not only the anchor box, so that a moved focus leaves no
  // stale frame behind.)
  const bool wasShown = focusShown_ != 0;
  const ZoneRect old = focusBox_;
  ClientRect anchor;
  const bool anchorShown = wasShown && request == kRedraw && GetAltFocusBox(&anchor);
  focusShown_ = 0;
  ClientRect box;
  if (GetFocusBox(&box)) {
    focusBox_ = ClientRectToZone(box);
    if (request != kHide) focusShown_ = 1;
  }
  // A box that stays shown and has not moved skips this and is invalidated once, below. The old
  // place comes from the copy, since focusBox_ may already hold the new one.
  if (wasShown && (!focusShown_ || request == kHide || !(focusBox_ == old))) InvalidateClient(ZoneRectToClient(old));
  if (anchorShown) InvalidateClient(anchor);
  if (focusShown_) InvalidateClient(ZoneRectToClient(focusBox_));
  redrawRequest_ = kNoRedraw;
}
