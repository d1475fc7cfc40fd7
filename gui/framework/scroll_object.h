#pragma once
// A scroller in units (rows, columns, lines, pixels for graphs): the unit
// range, the first visible unit, the step and the page, kept in step with
// the window's scroll bar; scroll-bar codes turn into new positions.
#include "gui/framework/zone_geometry.h"

// Actions of movement keys, in the order the key table is searched.
enum KeyAction : int {
  kKeyNone = 0,
  kKeyUp = 1,
  kKeyDown = 2,
  kKeyLeft = 3,
  kKeyRight = 4,
  kKeyPageUp = 5,
  kKeyPageDown = 6,
  kKeyHome = 7,
  kKeyEnd = 8,
  kKeyEnter = 11,
  kKeyEscape = 12,
  kKeySpace = 13,
};

// Actions of scroll-bar codes.
enum ScrollAction : int {
  kScrollNone = 0,
  kScrollLineBack = 1,
  kScrollLineForward = 2,
  kScrollPageBack = 3,
  kScrollPageForward = 4,
  kScrollThumb = 5,
  kScrollFirst = 6,
  kScrollLast = 7,
};

// The action of a virtual key or a scroll code; 0 when it has none.
int LookupKeyAction(int key);
int LookupScrollAction(int code);

class EScrollObject {
 public:
  EScrollObject() = default;
  virtual ~EScrollObject() = default;

  // first := position := first; last start := lastStart.
  virtual void SetRange(int lastStart, int first);
  // Units in the page that ends just before, or starts at, position; at
  // least one, so that a view smaller than a unit still pages.
  virtual int PageBack(int position) { return pageSize_ > 0 ? pageSize_ : 1; }
  virtual int PageForward(int position) { return pageSize_ > 0 ? pageSize_ : 1; }
  virtual void StorePosition(int position) { position_ = position; }
  virtual void ScrollTo(int position) { StorePosition(position); }
  // Nonzero when the position changed.
  virtual int OnScrollCode(int code, int thumb);

  void UpdateScrollBar();
  void SetHorzBarWindow(const WindowRef& window);
  void SetVertBarWindow(const WindowRef& window);
  void SetPageSize(int units);
  // The end, rounded up to a whole step from first.
  void SetEnd(int unit);
  void SetFirst(int unit);
  // The first position on the step grid from which a page reaches the end.
  void RecomputeLastStart();
  void SetLastStart(int position);
  // Granularity of positions, at least 1.
  void SetStep(int step) { step_ = step > 0 ? step : 1; }

  void ScrollLineBack() { ScrollTo(position_ - step_); }
  void ScrollLineForward() { ScrollTo(position_ + step_); }
  void ScrollPageBack() { ScrollTo(position_ - PageBack(position_)); }
  void ScrollPageForward() { ScrollTo(position_ + PageForward(position_)); }
  void ScrollToFirst() { ScrollTo(first_); }
  void ScrollToLast() { ScrollTo(lastStart_); }

  int First() const { return first_; }
  int LastStart() const { return lastStart_; }
  int End() const { return end_; }
  int Position() const { return position_; }
  int Step() const { return step_; }
  int PageSize() const { return pageSize_; }
  const WindowRef& BarWindow() const { return barWindow_; }
  platform::ScrollBar BarKind() const { return barKind_; }

 protected:
  int first_ = 0;
  int lastStart_ = 0;
  int end_ = 0;
  int position_ = 0;
  int step_ = 1;
  int pageSize_ = 0;
  WindowRef barWindow_;
  platform::ScrollBar barKind_ = platform::ScrollBar::kHorizontal;
};
