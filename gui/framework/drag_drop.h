#pragma once
// The drag source of list and table windows: a button down on a selected
// cell arms a drag, a move away from the start runs it over the program's
// document windows, and a button up hands the selected items to the
// document under the pointer through its notices.
#include <string>

#include "gui/framework/event_zone.h"
#include "gui/framework/select_cells.h"

class EDocument;

class EDragDrop : public virtual ESelectCells, public virtual EEventZone {
 public:
  // SetOptions bits.
  enum Option {
    kSelectOnClick = 1,
    kActivation = 2,     // double clicks and Enter activate
    kDragsEnabled = 4,
    kPassOnMoves = 8,    // moves no window accepts go to the list's own handling
    kClickToggles = 16,  // clears the toggle flag
    kEscapePasses = 32,  // Escape is left to a surrounding dialog
  };

  // A selection step at the cell under the pointer.
  virtual void SelectAtPointer(int keys, const SelectCell& cell) {}
  // The button went up outside the cells after an armed, unmoved press.
  virtual void ExtendToPointer(int x, int y, int keys) {}
  // Once, when a drag starts.
  virtual void BeginDrag(int startX, int startY) {}
  // The items dragged: 0 when there is nothing to drag; format is the
  // notice code the target is asked with.
  virtual int BeginDragItems(int* format, std::string& buffer) { return 0; }
  // The next item; 0 after the last.
  virtual int NextDragItem(int* format, std::string& buffer, const void** item) { return 0; }
  virtual void EndDragItems(int format, std::string& buffer) {}

  void SetOptions(int flags);

  // Every mouse action of the source comes here first: 1 when the drag
  // takes it. With kPassOnMoves, a move that no window accepts is left to
  // the source (0).
  int TrackMouse(int action, int x, int y);
  // 1 when the action needs no selection step: a move over the same cell,
  // or a double click on it (the click state becomes 2).
  int RepeatFilter(int action, const SelectCell& cell, const SelectCell& previous);
  // An action over a cell: a press on a selected cell arms a drag and
  // selects nothing; otherwise, with select on click, a selection step.
  void OnCellMouse(int action, int keys, const SelectCell& cell);
  // The button went up outside the cells: the drop of a running drag, or
  // the click an armed, unmoved press was.
  void OnButtonUpOutside(int keys, int x, int y);
  // The notice code a target is asked with during the drag.
  void SetDragFormat(int format) { dragFormat_ = format; }
  void SetSourceDocument(EDocument* document) { sourceDocument_ = document; }
  EDocument* SourceDocument() const { return sourceDocument_; }
  int Activation() const { return activation_; }
  int SelectOnClick() const { return selectOnClick_; }
  int DragsEnabled() const { return dragEnabled_; }
  int Dragging() const { return dragging_; }
  int DragArmed() const { return dragArmed_; }
  int Toggle() const { return toggle_; }
  int EscapePasses() const { return escapePasses_; }
  int ClickState() const { return clickState_; }

 protected:
  EDocument* sourceDocument_ = nullptr;
  int activation_ = 0;
  int selectOnClick_ = 0;
  int dragEnabled_ = 0;
  int dragging_ = 0;
  int passOn_ = 0;
  int dragArmed_ = 0;  // the button went down on a selected cell
  int toggle_ = 1;  // 0: a click toggles the row
  int escapePasses_ = 0;
  int clickState_ = 0;
  int downX_ = 0, downY_ = 0;
  int dragFormat_ = 0;

 private:
  // Hands the dragged items to the target under the pointer.
  void RunDragTransfer();
};
