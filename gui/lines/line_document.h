#pragma once
// A document window whose content is a vertical list of text lines in
// tab-stop columns, under an optional title line: a scroll list placed in
// a document. Derived windows give the lines (the scroll list's item
// count and texts), refresh them when they change, and open the item
// behind a line on a double click or Enter.
#include "gui/framework/document.h"
#include "gui/framework/scroll_list.h"

class ELineDocument : public virtual EDocument, public EScrollList {
 public:
  // The scroll list's construction flags (see EScrollList); the owner
  // closes this window with it (null: none).
  ELineDocument(WindowHost& host, int listFlags, EDocument* owner);

  // The text scrolls sideways with the horizontal scroller.
  int GetLeftMargin() override;
  // After the number or content of the lines changed.
  virtual void RefreshLines();
  // The focus line was double-clicked or had Enter; nothing by default.
  virtual void OpenLine(int line) {}

  void OnActivate() override;
  void OnDeactivate() override;
  void Initialize() override;
  void OnResize() override;
  int OnMouse(int action, int keys, int x, int y) override;
  int OnKey(int message, int key, int isKeyDown) override;
  void OnHScroll(int code, int position) override;
  void OnVScroll(int code, int position) override;

  bool IsActiveList() const { return active_ != 0; }

 private:
  // Whether there are lines; a change makes the menus stale.
  void NoteHasItems();
  // The sideways range: the columns' whole width over the view's.
  void SetWidthRange();
  // After an activation: the item behind the focus line, then the menus.
  void OpenFocusLine();
  int hasItems_ = 0;
  int active_ = 0;
};
