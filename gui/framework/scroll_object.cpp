/*
 * Translates key and scroll-bar codes into actions and keeps a scroller's range, page and position
 * in step with its window's bar. Changes to the page, first unit or end pass through
 * RecomputeLastStart, which also refreshes the bar. Scroll codes go through the virtual ScrollTo,
 * so a derived scroller can add its own handling.
 */
#include "gui/framework/scroll_object.h"

#include <utility>

#include "platform/key_codes.h"

namespace {

constexpr std::pair<int, int> kKeyTable[] = {
    {platform::kVkEnd, kKeyEnd},     {platform::kVkDown, kKeyDown},     {platform::kVkNext, kKeyPageDown},
    {platform::kVkLeft, kKeyLeft},   {platform::kVkRight, kKeyRight},   {platform::kVkHome, kKeyHome},
    {platform::kVkUp, kKeyUp},       {platform::kVkPrior, kKeyPageUp},  {platform::kVkReturn, kKeyEnter},
    {platform::kVkEscape, kKeyEscape}, {platform::kVkSpace, kKeySpace},
};

constexpr std::pair<int, int> kScrollTable[] = {
    {platform::kSbLineUp, kScrollLineBack},     {platform::kSbLineDown, kScrollLineForward},
    {platform::kSbPageUp, kScrollPageBack},     {platform::kSbPageDown, kScrollPageForward},
    {platform::kSbThumbPosition, kScrollThumb}, {platform::kSbThumbTrack, kScrollThumb},
    {platform::kSbTop, kScrollFirst},           {platform::kSbBottom, kScrollLast},
};

// A code missing from the table gives 0, the value of both kKeyNone and kScrollNone.
template <std::size_t N>
int Lookup(const std::pair<int, int> (&table)[N], int code) {
  for (const auto& [from, action] : table)
    if (from == code) return action;
  return 0;
}

}  // namespace

int LookupKeyAction(int key) { return Lookup(kKeyTable, key); }
int LookupScrollAction(int code) { return Lookup(kScrollTable, code); }

void EScrollObject::SetRange(int lastStart, int first) {
  first_ = position_ = first;
  lastStart_ = lastStart;
  UpdateScrollBar();
}

int EScrollObject::OnScrollCode(int code, int thumb) {
  const int before = position_;
  switch (LookupScrollAction(code)) {
    case kScrollLineBack: ScrollLineBack(); break;
    case kScrollLineForward: ScrollLineForward(); break;
    case kScrollPageBack: ScrollPageBack(); break;
    case kScrollPageForward: ScrollPageForward(); break;
    case kScrollThumb: ScrollTo(thumb); break;
    case kScrollFirst: ScrollToFirst(); break;
    case kScrollLast: ScrollToLast(); break;
    default: return 0;
  }
  // Compares positions, so a handled code that moved nothing also answers 0.
  return position_ != before;
}

void EScrollObject::UpdateScrollBar() {
  if (!barWindow_) return;
  platform::ScrollBarState state;  // a bar that cannot scroll: disabled, 0 to 0
  // If the last start is not beyond the first unit, everything fits and the default disabled state
  // is sent.
  if (first_ < lastStart_) state = {first_, end_, pageSize_, position_, true};
  barWindow_.system->SetScrollBar(barWindow_.id, barKind_, state);
}

// A null window keeps the earlier bar. The new bar is not updated here; that waits for the next
// UpdateScrollBar.
void EScrollObject::SetHorzBarWindow(const WindowRef& window) {
  if (!window) return;
  barWindow_ = window;
  barKind_ = platform::ScrollBar::kHorizontal;
}

void EScrollObject::SetVertBarWindow(const WindowRef& window) {
  if (!window) return;
  barWindow_ = window;
  barKind_ = platform::ScrollBar::kVertical;
}

void EScrollObject::SetPageSize(int units) {
  pageSize_ = units;
  RecomputeLastStart();
}

void EScrollObject::SetEnd(int unit) {
  // With first 0 and step 3, unit 7 becomes (7 / 3 + 1) * 3 - 1 = 8, the last unit of its step.
  end_ = first_ + ((unit - first_) / step_ + 1) * step_ - 1;
  RecomputeLastStart();
}

void EScrollObject::SetFirst(int unit) {
  first_ = unit;
  end_ = unit + ((end_ - unit) / step_ + 1) * step_ - 1;
  RecomputeLastStart();
}

void EScrollObject::RecomputeLastStart() {
  // Rounds up to the step grid: first 0, end 8, step 3 and a page of 4 give 3 * ((3 + 8 - 4) / 3)
  // = 6, from where the page covers unit 8.
  lastStart_ = first_ + step_ * ((step_ + end_ - first_ - PageBack(end_ + 1)) / step_);
  UpdateScrollBar();
}

// Holds only until the page, first unit or end is set again, which recomputes it.
void EScrollObject::SetLastStart(int position) {
  lastStart_ = position;
  UpdateScrollBar();
}
