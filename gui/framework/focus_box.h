#pragma once
// The focus box: the rectangle that marks a window's current cell or row,
// whether it is on screen and what redraw it waits for. Shared as a
// virtual base by the zone, the display and the focus scrollers, so that a
// window has one. The box is drawn by its owner's paint from this state;
// nothing here draws.
#include "gui/framework/zone_geometry.h"

class EFocusBoxHandler {
 public:
  // What the next RedrawFocusBox does.
  enum Request { kNoRedraw = 0, kRedraw = 2, kHide = -1 };

  virtual ~EFocusBoxHandler() = default;

  // The client rectangle of the focus item; false when there is none.
  virtual bool GetFocusBox(ClientRect* box) { return false; }
  // A second marked rectangle (a table's anchor cell); false when none.
  virtual bool GetAltFocusBox(ClientRect* box) { return false; }

  int FocusState() const { return focusState_; }
  // A change of the owner's mode word asks for a redraw.
  void SetFocusState(int state) {
    if (state != focusState_) redrawRequest_ = kRedraw;
    focusState_ = state;
  }
  void RequestFocusRedraw() { redrawRequest_ = kRedraw; }
  void RequestFocusHide() { redrawRequest_ = kHide; }
  void ForgetFocusBoxShown() { focusShown_ = 0; }
  int FocusRedrawRequest() const { return redrawRequest_; }
  bool FocusBoxShown() const { return focusShown_ != 0; }
  // The last box, in zone order.
  const ZoneRect& FocusBox() const { return focusBox_; }

 protected:
  int focusShown_ = 0;
  int focusState_ = 0;
  int redrawRequest_ = kNoRedraw;
  ZoneRect focusBox_;
};

// Marks a part that can take drops; it has no operations of its own.
class EDropTargetHandler {
 public:
  virtual ~EDropTargetHandler() = default;
};
