/*
 * Stores the items in one array whose capacity may exceed the count, each item carrying its own
 * selection bits, so moving an item moves its selection. A change to a selected bit has to be
 * matched in selectedCount_, since clearing and removal trust that number to stop early. Growth
 * goes through Reserve, which may move the array, and one cursor serves all selection walks.
 */
#include "gui/framework/elist.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/memory/ememory.h"

namespace {

// Rounds up to whole units: 0 stays 0, 100 stays 100, 101 becomes 200.
int RoundUpToUnit(int n) { return (n + EList::kCapacityUnit - 1) / EList::kCapacityUnit * EList::kCapacityUnit; }

}  // namespace

EList::EList(int n) {
  Resize(n, 1);
  for (int i = 0; i < count_; ++i) items_[i].value = i;
}

EList::~EList() { MemFreePerm(items_); }

// Counts down for each selected item it clears, so it must run before those flags are overwritten
// by other means. The range is cut to the allocated slots.
void EList::ClearFlags(int from, int to) {
  for (int i = std::max(from, 0); i < std::min(to, capacity_); ++i) {
    if (items_[i].flags & kSelected) --selectedCount_;
    items_[i].flags = 0;
  }
}

void EList::Reserve(int n, int keep) {
  const int wanted = RoundUpToUnit(std::max(n, 0));
  // At capacity 1000, a request for 1001 items rounds to 1100, but half as much again gives 1500,
  // which wins.
  if (capacity_ < wanted) {
    // Growing by half at least keeps appends linear: a list of a million
    // items is reallocated a few dozen times, not ten thousand.
    const int capacity = std::max(wanted, RoundUpToUnit(capacity_ + capacity_ / 2));
    auto* items = static_cast<Item*>(MemAllocLocked(static_cast<std::size_t>(capacity), sizeof(Item)));
    std::memset(items, 0, static_cast<std::size_t>(capacity) * sizeof(Item));
    if (keep && items_) std::memcpy(items, items_, static_cast<std::size_t>(std::min(n, capacity_)) * sizeof(Item));
    MemFreePerm(items_);
    items_ = items;
    capacity_ = capacity;
    if (!keep) selectedCount_ = 0;
  }
  // Slots past the count never hold a selection, so only the slots the
  // caller is about to use need clearing.
  if (keep == 1) ClearFlags(count_, n);
  else ClearFlags(0, capacity_);
}

void EList::Resize(int n, int keep) {
  n = std::max(n, 0);
  // Runs while count_ is still the old one, so that Reserve clears the slots being added.
  Reserve(n, keep);
  if (n < count_) ClearFlags(n, count_);
  count_ = n;
}

EList::Value EList::GetValue(int i) const { return Allocated(i) ? items_[i].value : 0; }

// Does not raise the count: a value written at or past it can be read by GetValue but is not seen
// by Find or the selection walks.
void EList::SetValue(int i, Value value) {
  if (i < 0) return;
  Reserve(i + 1, 1);
  items_[i].value = value;
}

void EList::SetItem(int i, Value value) {
  if (i < 0) return;
  Reserve(i + 1, 1);
  ClearFlags(i, i + 1);
  items_[i].value = value;
}

void EList::CopyItem(int to, int from) {
  if (to < 0 || from < 0) return;
  Reserve(std::max(to, from) + 1, 1);
  // kSelected is 1, so the difference is the change itself: a selected item copied over an
  // unselected one adds 1.
  selectedCount_ += (items_[from].flags & kSelected) - (items_[to].flags & kSelected);
  items_[to] = items_[from];
}

void EList::SwapItems(int i, int j) {
  if (Allocated(i) && Allocated(j)) std::swap(items_[i], items_[j]);
}

int EList::Find(Value value) const {
  for (int i = 0; i < count_; ++i)
    if (items_[i].value == value) return i;
  return -1;
}

int EList::AddUnique(Value value) {
  if (Find(value) >= 0) return 0;
  Resize(count_ + 1, 1);
  items_[count_ - 1].value = value;
  return 1;
}

void EList::RemoveAt(int i) {
  ClearFlags(i, i + 1);
  std::memmove(items_ + i, items_ + i + 1, static_cast<std::size_t>(count_ - i - 1) * sizeof(Item));
  --count_;
  // The vacated slot still holds a copy of the last item. Its flags go without counting, because
  // the moved item keeps its selection.
  items_[count_].flags = 0;
  if (cursor_ == i) --cursor_;
}

int EList::RemoveValue(Value value) {
  const int i = Find(value);
  if (i < 0) return 0;
  RemoveAt(i);
  return 1;
}

int EList::IsSelected(int i) const { return i >= 0 && i < count_ && (items_[i].flags & kSelected) ? 1 : 0; }

int EList::GetChangeState(int i) const {
  if (i < 0 || i >= count_) return kUnchanged;
  const int state = items_[i].flags & (kSelected | kSelectedBefore);
  return state == kSelected ? kNewlySelected : state == kSelectedBefore ? kNewlyDeselected : kUnchanged;
}

void EList::SelectRange(int a, int b, int on) {
  if (on != 0 && on != 1) return;
  // With 5 items, a = 7 and b = 3 cover items 3 and 4.
  const int last = std::min(std::max(a, b), count_ - 1);
  for (int i = std::max(std::min(a, b), 0); i <= last; ++i) {
    Item& item = items_[i];
    if (on && !(item.flags & kSelected)) {
      item.flags |= kSelected;
      ++selectedCount_;
    } else if (!on && (item.flags & kSelected)) {
      item.flags &= ~kSelected;
      if (--selectedCount_ == 0) return;
    }
  }
}

void EList::SelectAll(int on) {
  if (count_ > 0) SelectRange(0, count_ - 1, on);
}

int EList::SelectOnly(int i) {
  // Must be read before the selection is cleared; it also moves the cursor. An i outside the list
  // leaves nothing selected.
  const int previous = FirstSelected();
  if (selectedCount_ > 0) SelectAll(0);
  SelectRange(i, i, 1);
  return previous;
}

void EList::SnapshotSelection() {
  for (int i = 0; i < count_; ++i)
    items_[i].flags = static_cast<std::uint8_t>((items_[i].flags & kSelected) ? kSelected | kSelectedBefore : 0);
}

int EList::FirstSelected() {
  cursor_ = -1;
  return NextSelectedIndex();
}

int EList::NextSelectedIndex() {
  for (int i = std::max(cursor_ + 1, 0); i < count_; ++i) {
    if (items_[i].flags & kSelected) return cursor_ = i;
  }
  cursor_ = count_;
  return -1;
}

int EList::RewindCursor() {
  cursor_ = -1;
  return selectedCount_;
}

EList::Value EList::NextSelected() {
  const int i = NextSelectedIndex();
  return i < 0 ? -1 : items_[i].value;
}

EList::Value EList::FirstSelectedValue() {
  cursor_ = -1;
  return NextSelected();
}

int EList::RemoveSelected() {
  cursor_ = -1;
  if (selectedCount_ == 0) return 0;
  // One pass that closes up the kept items, rather than one shift of the
  // tail for every removed item.
  int kept = 0;
  for (int i = 0; i < count_; ++i) {
    if (items_[i].flags & kSelected) continue;
    items_[kept++] = items_[i];
  }
  // The selected count is set outright below, so these leftover copies are cleared without
  // counting.
  for (int i = kept; i < count_; ++i) items_[i].flags = 0;
  count_ = kept;
  selectedCount_ = 0;
  cursor_ = count_;
  return 1;
}

int EList::MoveSelectedDown() {
  cursor_ = -1;
  int last = count_ - 1;
  while (last >= 0 && !(items_[last].flags & kSelected)) --last;
  // Nothing moves when the last item is selected, even with gaps in the selection before it.
  if (last < 0 || last == count_ - 1) return 0;
  // Each selected item, from the end, moves past the unselected items
  // after it up to the place just before the block already moved.
  int limit = last + 1;
  // With A and C selected in A b C d, C passes d, then A passes b and d, giving b d A C.
  for (int i = last; i >= 0; --i) {
    if (!(items_[i].flags & kSelected)) continue;
    int j = i;
    while (j < limit && !(items_[j + 1].flags & kSelected)) {
      std::swap(items_[j], items_[j + 1]);
      ++j;
    }
    limit = j - 1;
  }
  return 1;
}

int EList::MoveSelectedUp() {
  cursor_ = -1;
  int first = 0;
  while (first < count_ && !(items_[first].flags & kSelected)) ++first;
  if (first == 0 || first == count_) return 0;
  // The mirror image of moving down: with B and D selected, a B c D becomes B D a c.
  int limit = first - 1;
  for (int i = first; i < count_; ++i) {
    if (!(items_[i].flags & kSelected)) continue;
    int j = i;
    while (j > limit && !(items_[j - 1].flags & kSelected)) {
      std::swap(items_[j], items_[j - 1]);
      --j;
    }
    limit = j + 1;
  }
  return 1;
}

// The cursor keeps its index, so it may stand on another item afterwards.
void EList::Sort(SortCompare compare, void* data) {
  if (count_ > 1) HeapSort(items_, static_cast<std::size_t>(count_), sizeof(Item), compare, data);
}

long EList::Search(SearchCompare compare, void* data, const void* key) const {
  return BinarySearch(items_, count_, sizeof(Item), compare, data, key);
}

void EList::ResetAndSort() {
  ClearFlags(0, count_);
  SortItems();
}
