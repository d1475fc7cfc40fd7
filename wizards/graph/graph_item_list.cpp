/*
 * Each added series gets a record whose position matches an item of the list, and an item's value
 * is that position, so SeriesAt can turn a row's value back into its series for display.
 */
#include "wizards/graph/graph_item_list.h"

#include "language/values/series_value.h"
#include "wizards/framework/series_lists.h"

void GraphItemList::Add(SERIES* series) {
  const int position = Count();
  records_.push_back({series, position});
  Resize(position + 1, 1);
  SetItem(position, position);
}

void GraphItemList::RemoveSelected() {
  for (Record& r : records_)
    if (r.position >= 0 && IsSelected(r.position)) r.position = -1;
  // The selection is read before Resize touches the items. With positions 0, 1, 2 and item 1
  // selected, they end as 0, -1, 1.
  int next = 0;
  for (Record& r : records_)
    if (r.position >= 0) r.position = next++;
  Resize(next, 0);
  for (int i = 0; i < next; ++i) SetItem(i, i);
}

SERIES* GraphItemList::SeriesAt(int i) const {
  for (const Record& r : records_)
    if (r.position == i) return r.series;
  return nullptr;
}

GraphItemSelectList::GraphItemSelectList(GraphItemList* list) : DialogSelectList(kWizardListStyle, list), items_(list) {}

int GraphItemSelectList::FormatItem(EList::Value value, std::string& text) {
  SERIES* s = items_->SeriesAt(static_cast<int>(value));
  text = s ? s->DisplayName() : "";
  return 1;
}
