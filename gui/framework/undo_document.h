#pragma once
// A document with an undo history: the Edit menu's Undo and Redo reach the
// history, their items read the step names, and every change of the
// history marks the document modified.
#include "gui/framework/document.h"
#include "gui/framework/undo_history.h"

class EUndoDocument : public virtual EDocument, public EUndo {
 public:
  explicit EUndoDocument(WindowHost& host) : EWindow(host), EDocument(host) {}
  ~EUndoDocument() override = default;

  // One operation each serves both bases: the document's slot forwards to
  // the history's.
  void Undo() override { EUndo::Undo(); }
  void Redo() override { EUndo::Redo(); }
  int CanUndo() override { return EUndo::CanUndo(); }
  int CanRedo() override { return EUndo::CanRedo(); }
  int GetUndoLabel(std::string& text) override { return EUndo::GetUndoLabel(text); }
  int GetRedoLabel(std::string& text) override { return EUndo::GetRedoLabel(text); }
  void OnHistoryChange() override { SetModified(); }
};
