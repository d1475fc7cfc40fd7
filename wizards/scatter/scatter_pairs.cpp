/*
 * Keeps {X, Y} series pairs beside a list whose item values are indexes into them. Adding or
 * removing pairs rebuilds the numbering, so that item i holds i and FormatItem can find the pair
 * to show.
 */
#include "wizards/scatter/scatter_pairs.h"

#include "language/values/series_value.h"
#include "wizards/framework/series_lists.h"

void ScatterItemList::Renumber() {
  Resize(PairCount(), 0);
  for (int i = 0; i < PairCount(); ++i) SetItem(i, i);
}

void ScatterItemList::AddPair(SERIES* x, SERIES* y) {
  pairs_.push_back({x, y});
  Renumber();
}

void ScatterItemList::RemoveSelectedPairs() {
  // The selection is read before pairs_ is replaced, since it refers to the old numbers; dropping
  // the second of three pairs turns number 2 into 1.
  std::vector<Pair> kept;
  for (int i = 0; i < Count(); ++i)
    if (!IsSelected(i)) kept.push_back(pairs_[static_cast<std::size_t>(GetValue(i))]);
  pairs_ = std::move(kept);
  Renumber();
}

ScatterItemSelectList::ScatterItemSelectList(ScatterItemList* pairs)
    : DialogSelectList(kWizardListStyle, pairs), pairs_(pairs) {}

int ScatterItemSelectList::FormatItem(EList::Value value, std::string& text) {
  if (value < 0 || value >= pairs_->PairCount()) {
    text.clear();
    return 1;
  }
  const ScatterItemList::Pair& pair = pairs_->PairAt(static_cast<int>(value));
  text = std::string(pair.x->DisplayName()) + " v. " + pair.y->DisplayName();
  return 1;
}
