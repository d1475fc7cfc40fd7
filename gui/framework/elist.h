#pragma once
// A list of items with a selection bit each: the model behind pick lists,
// the series lists of data windows, the lists edited with Up, Down and
// Remove buttons and the row selection of list-like tables. An item's
// value is pointer-wide (an index, an identifier or a pointer); lists that
// are searched or removed by value keep values unique. The selected count
// always equals the number of set selection bits.
#include <cstdint>

#include "core/text/sorting.h"

class EList {
 public:
  using Value = std::intptr_t;
  // Item flags: selected now, and selected before the current extension.
  enum ItemFlag : std::uint8_t { kSelected = 1, kSelectedBefore = 2 };
  // What GetChangeState answers.
  enum ChangeState { kUnchanged = 0, kNewlySelected = 1, kNewlyDeselected = 2 };
  struct Item {
    Value value;
    std::uint8_t flags;
  };
  // Capacities are whole multiples of this many items.
  static constexpr int kCapacityUnit = 100;

  EList() = default;
  // n items valued 0 to n - 1, none selected.
  explicit EList(int n);
  EList(const EList&) = delete;
  EList& operator=(const EList&) = delete;
  virtual ~EList();

  // Re-sorts the items; nothing by default (data windows sort their series).
  virtual void SortItems() {}

  // Room for n items (a capacity in whole hundreds, growing by at least
  // half so that appending one at a time stays linear). keep 1 keeps the
  // items and their selection; otherwise every selection is cleared.
  void Reserve(int n, int keep);
  // Reserve, then n items; items dropped from the end lose their selection.
  void Resize(int n, int keep);

  // Values are read as 0 outside the allocated items.
  Value GetValue(int i) const;
  // Writes a value keeping its flags, with room reserved for i + 1 items.
  void SetValue(int i, Value value);
  // Writes a value and clears the item's selection.
  void SetItem(int i, Value value);
  // Copies value and flags, with room reserved for both items.
  void CopyItem(int to, int from);
  void SwapItems(int i, int j);

  // Index of the first item with the value, -1 when none.
  int Find(Value value) const;
  // Appends an unselected item unless one has the value; 1 when added.
  int AddUnique(Value value);
  // Removes the first item with the value, moving the later ones down; a
  // cursor on it moves back one place. 1 when removed, 0 when absent.
  int RemoveValue(Value value);

  int IsSelected(int i) const;
  int GetChangeState(int i) const;
  // Selects (on 1) or clears (on 0) items min(a, b) to max(a, b) below the
  // count; other values of on change nothing.
  void SelectRange(int a, int b, int on);
  void SelectAll(int on);
  // Clears every selection and selects item i; answers the index of the
  // item that was first selected before, -1 when none was.
  int SelectOnly(int i);
  // Every item's selected-before bit := its selected bit.
  void SnapshotSelection();

  // The selection walk. The cursor stands before the first item (-1), on
  // an item, or at the end (count); a walk that finds nothing more
  // answers -1 and leaves the cursor at the end.
  int FirstSelected();
  int NextSelectedIndex();
  // Cursor before the first item; answers the selected count.
  int RewindCursor();
  // Value of the next selected item after the cursor, -1 when none.
  Value NextSelected();
  Value FirstSelectedValue();

  // Removes every selected item; 1 when any was removed.
  int RemoveSelected();
  // The Up and Down buttons: selected items move one place and close up
  // behind the leading one into one block; 1 when anything moved.
  int MoveSelectedUp();
  int MoveSelectedDown();

  // Heap sort of the items (value and flags together) with the callback,
  // which receives Item pointers.
  void Sort(SortCompare compare, void* data);
  // Binary search of the sorted items for the key; the insertion position.
  long Search(SearchCompare compare, void* data, const void* key) const;
  // Clears the selection, then SortItems.
  void ResetAndSort();

  int Count() const { return count_; }
  int SelectedCount() const { return selectedCount_; }
  int Cursor() const { return cursor_; }
  int Capacity() const { return capacity_; }

 private:
  bool Allocated(int i) const { return i >= 0 && i < capacity_; }
  // Clears the flags of items [from, to), the selected count following.
  void ClearFlags(int from, int to);
  void RemoveAt(int i);
  int count_ = 0;
  int selectedCount_ = 0;
  int cursor_ = -1;
  int capacity_ = 0;
  Item* items_ = nullptr;
};
