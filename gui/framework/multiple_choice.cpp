/*
 * Turns clicks and Shift or Ctrl gestures into changes of a cell selection. Each step runs
 * BeginChange, alters cells, then RefreshSelection, so the repaint can compare with the snapshot.
 * The anchor, the last end and the drag mode carry over from one step to the next.
 */
#include "gui/framework/multiple_choice.h"

#include "platform/key_codes.h"

void EMultipleChoice::BeginChange() {
  SnapshotSelection();
  hadSelection_ = CountSelected() > 0 ? 1 : 0;
}

void EMultipleChoice::RefreshSelection() {
  RedrawSelection();
  hasSelection_ = CountSelected() > 0 ? 1 : 0;
  if (hasSelection_ != hadSelection_) MarkSelectionChanged();
}

void EMultipleChoice::SelectCurrent(int clear, int keep) {
  BeginChange();
  if (clear) SelectAllCells(0);
  UpdateCurrentCell();
  if (!keep) ToggleCell(current_);
  CopyCell(&anchor_, current_);
  CopyCell(&lastEnd_, current_);
  dragMode_ = kAnchorSet;
  RefreshSelection();
  // Even when the toggle has just cleared the cell, a later extension from it selects.
  selectState_ = 1;
}

void EMultipleChoice::ExtendToCurrent(int clear) {
  ResetKeyBuffer();
  BeginChange();
  if (clear) SelectAllCells(0);
  if (dragMode_ == kNoExtension) dragMode_ = kAnchorSet;
  UpdateCurrentCell();
  if (dragMode_ == kAnchorSet) {
    SelectRange(anchor_, current_, selectState_);
    dragMode_ = kExtending;
  } else {
    // The extension shrank or turned: the old span goes first.
    if (!CellInRange(anchor_, current_, lastEnd_)) SelectRange(anchor_, lastEnd_, 0);
    // With the anchor in row 2, the old end in row 6 and the current cell in row 4, rows 2 to 6
    // are cleared and 2 to 4 set again.
    SelectRange(anchor_, current_, selectState_);
  }
  CopyCell(&lastEnd_, current_);
  RefreshSelection();
}

void EMultipleChoice::SelectByKeys(int keys, int keep) {
  ResetKeyBuffer();
  const int clear = (keys & platform::kMkControl) ? 0 : 1;
  if (keys & platform::kMkShift)
    ExtendToCurrent(clear);
  else
    SelectCurrent(clear, keep);
  MarkSelectionChanged();
}

void EMultipleChoice::ExtendIfShift(int keys) {
  ResetKeyBuffer();
  if (keys & platform::kMkShift) ExtendToCurrent((keys & platform::kMkControl) ? 0 : 1);
  MarkSelectionChanged();
}
