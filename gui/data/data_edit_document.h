#pragma once
// The series editor bound to a data window: it reads one entry of the
// window's list (or starts a new, empty series) and its Save writes the
// edited series back into the list as one "Series Edit" undo step of the
// window. Everything else is the series editor's own.
#include "gui/series_edit/ts_edit_document.h"

class EDataDocument;

class DataEditDocument : public TSEditDocument {
 public:
  // The item of a series that is not in the window yet.
  static constexpr int kNewSeries = -1;

  // An editor whose source is the owner's document.
  explicit DataEditDocument(EDataDocument& owner);

  void SetItem(int item) { item_ = item; }
  int Item() const { return item_; }
  // Names the series of the item (kNewSeries: a new one under a default
  // name); nonzero on success.
  int LoadFromOwner(int item);
  // Stores the item, loads it and fills the editor; when loading fails
  // the editor is destroyed and 0 returned.
  int SetItemAndLoad(int item);
  void LoadValues() override;
  // Writes the editor's observations into the owner; 0 when a new series
  // was left unnamed or the owner is gone.
  int Save() override;

 private:
  // The data window, while it lives.
  EDataDocument* DataOwner() const;

  int item_ = kNewSeries;
};
