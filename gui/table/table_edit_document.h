#pragma once
// A document window whose content is an editable table: the Done action
// saves and closes it, every toolbar button reports handled, and its
// context menu offers "Copy", "Copy->TeX", "Select All" and "Export" as
// menu commands.
#include "gui/framework/document.h"
#include "gui/table/table_edit.h"

class ETableEditDocument : public virtual EDocument, public ETableEdit {
 public:
  // The toolbar button that runs the Done action.
  static constexpr int kDoneButton = 99;

  // The window kind names EWindow(host) and EDocument(host) itself; value
  // is kept for it.
  ETableEditDocument(WindowHost& host, int value) : EWindow(host), EDocument(host), value_(value) {}

  int DoToolbarCommand(int button) override;
  int ShowContextMenu(int x, int y) override;
  void OnActivate() override;
  void OnDeactivate() override {}
  // Save, then Close.
  void DoneAction() override;
  // The open cell edit, when its text changed.
  int StorePendingEdit() override { return StoreOpenEdit() < 0 ? 0 : 1; }
  void OnHScroll(int code, int position) override { HViewScroll::OnScrollCode(code, position); }
  void OnVScroll(int code, int position) override { VViewScroll::OnScrollCode(code, position); }
  void Redraw() override { ETable::Redraw(); }

  int Value() const { return value_; }
  int ActiveMark() const { return activeMark_; }

 private:
  int activeMark_ = 0;
  int value_;
};
