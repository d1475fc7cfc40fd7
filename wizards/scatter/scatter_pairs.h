#pragma once
// The pairs of series of the scatter wizard: a list whose items are pair
// numbers over a table of {X, Y} records, and the list control that shows
// each as "X v. Y".
#include <vector>

#include "gui/framework/dialog_controls/dialog_select_list.h"
#include "gui/framework/elist.h"

class SERIES;

class ScatterItemList : public EList {
 public:
  struct Pair {
    SERIES* x;
    SERIES* y;
  };
  void AddPair(SERIES* x, SERIES* y);
  // Drops the selected pairs; the rest are renumbered in order.
  void RemoveSelectedPairs();
  const Pair& PairAt(int number) const { return pairs_[static_cast<std::size_t>(number)]; }
  int PairCount() const { return static_cast<int>(pairs_.size()); }

 private:
  void Renumber();
  std::vector<Pair> pairs_;
};

class ScatterItemSelectList : public DialogSelectList {
 public:
  explicit ScatterItemSelectList(ScatterItemList* pairs);
  int FormatItem(EList::Value value, std::string& text) override;

 private:
  ScatterItemList* pairs_;
};
