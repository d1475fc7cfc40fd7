#pragma once
// The base and overlay lists of the graph wizard: series in the order
// added (a series may stand twice), removed by selection.
#include <string>
#include <vector>

#include "gui/framework/dialog_controls/dialog_select_list.h"
#include "gui/framework/elist.h"

class SERIES;

// Items are positions 0..n-1; each position is a record's series.
// Removed records keep position -1 and are never shown again.
class GraphItemList : public EList {
 public:
  struct Record {
    SERIES* series;
    int position;
  };
  void Add(SERIES* series);
  // Removes the selected items; the others close up in order.
  void RemoveSelected();
  // The series at position i, or null.
  SERIES* SeriesAt(int i) const;

 private:
  std::vector<Record> records_;
};

class GraphItemSelectList : public DialogSelectList {
 public:
  explicit GraphItemSelectList(GraphItemList* list);
  // The series' name.
  int FormatItem(EList::Value value, std::string& text) override;

 private:
  GraphItemList* items_;
};
