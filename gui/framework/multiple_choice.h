#pragma once
// The user's selection gestures over a cell model: a plain click selects
// one cell, Ctrl+click toggles one and keeps the rest, Shift extends from
// the anchor (a shrinking extension deselects again). Each step runs on
// the owner's current cell, already moved to the pointer or key target,
// and tells the owner when the selection went from empty to not or back.
#include "gui/framework/navigator.h"
#include "gui/framework/select_cells.h"

class EMultipleChoice : public virtual ESelectCells, public virtual ENavigator {
 public:
  // The drag mode: no extension, anchor set, extending.
  enum DragMode { kNoExtension = 0, kAnchorSet = 1, kExtending = 2 };

  // Models remember each cell's state before a step, so that only the
  // cells that changed are repainted.
  virtual void SnapshotSelection() {}
  virtual void RedrawSelection() {}
  // Owners set their selection-changed flag (menus depend on it).
  virtual void MarkSelectionChanged() {}
  virtual int CountSelected() { return 0; }

  // clear: the other cells are cleared first; keep: the current cell is
  // not toggled.
  void SelectCurrent(int clear, int keep);
  void ExtendToCurrent(int clear);
  // A mouse selection step: keys are the event's MouseKeys (Shift
  // extends, Ctrl keeps the others).
  void SelectByKeys(int keys, int keep);
  // After a keyboard move of the current cell: keys are the modifier keys
  // held (Shift extends, Ctrl keeps the others).
  void ExtendIfShift(int keys);
  void BeginChange();
  void RefreshSelection();

  int SelectState() const { return selectState_; }
  int DragModeNow() const { return dragMode_; }
  // Whether the last step left any cell selected.
  int SelectionNotEmpty() const { return hasSelection_; }

 protected:
  int selectState_ = 1;  // the state an extension gives the cells
  int dragMode_ = kNoExtension;
  int hasSelection_ = 0;
  int hadSelection_ = 0;  // before the current step
};
