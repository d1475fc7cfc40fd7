/*
 * Keeps the open documents on two lists threaded through the documents themselves, and routes
 * commands, notices and closing to them. The list from first_ holds registration order; the one
 * from active_ runs from the active document to those that take over when it closes. Register and
 * Unregister maintain both lists, and Activate moves its document to the front of the second.
 * Closing works through owned documents before their owner and comes back to Unregister through
 * the destructor.
 */
#include "gui/framework/document_manager.h"

#include <vector>

#include "gui/framework/command_ids.h"
#include "gui/framework/document.h"
#include "gui/framework/document_toolbar.h"
#include "gui/framework/window_host.h"

namespace {

using Operation = void (*)(EDocument&);
struct CommandRow {
  int id;
  Operation operation;
};

// Menu commands and the active document's operation each reaches.
constexpr CommandRow kDocumentCommands[] = {
    {command::kClose, [](EDocument& d) { d.Close(); }},
    {command::kSave, [](EDocument& d) { d.Save(); }},
    {command::kSaveAs, [](EDocument& d) { d.SaveAs(); }},
    {command::kExport, [](EDocument& d) { d.Export(); }},
    {command::kMerge, [](EDocument& d) { d.Merge(); }},
    {command::kPrint, [](EDocument& d) { d.Print(); }},
    {command::kProperties, [](EDocument& d) { d.ShowProperties(); }},
    {command::kUndo, [](EDocument& d) { d.Undo(); }},
    {command::kRedo, [](EDocument& d) { d.Redo(); }},
    {command::kCut, [](EDocument& d) { d.Cut(); }},
    {command::kCopy, [](EDocument& d) { d.Copy(); }},
    {command::kCopySpecial, [](EDocument& d) { d.CopySpecial(); }},
    {command::kPaste, [](EDocument& d) { d.Paste(); }},
    {command::kDelete, [](EDocument& d) { d.Delete(); }},
    {command::kSelectAll, [](EDocument& d) { d.SelectAll(); }},
    {command::kFind, [](EDocument& d) { d.Find(); }},
    {command::kFindNext, [](EDocument& d) { d.FindNext(); }},
    {command::kReplace, [](EDocument& d) { d.Replace(); }},
    {command::kEditItem, [](EDocument& d) { d.EditItem(); }},
    {command::kChangeLayout, [](EDocument& d) { d.ChangeLayout(); }},
    {command::kMaximize, [](EDocument& d) { d.Maximize(); }},
    {command::kKeepOpen, [](EDocument& d) { d.ToggleKeepOpen(); }},
    {command::kMinimize, [](EDocument& d) { d.Minimize(); }},
    {command::kInsertValue, [](EDocument& d) { d.EditValueCommand(command::kInsertValue); }},
    {command::kRemoveValue, [](EDocument& d) { d.EditValueCommand(command::kRemoveValue); }},
    {command::kMissingValue, [](EDocument& d) { d.EditValueCommand(command::kMissingValue); }},
};

}  // namespace

void EDocumentManager::SetDocumentMenuState(int hasDocuments) { host_.SetDocumentMenuState(hasDocuments); }

void EDocumentManager::ShowStatusText(const char* text) { host_.SetStatusText(text); }

void EDocumentManager::ResetToolbar() {
  if (DocumentToolbar* toolbar = host_.Toolbar()) toolbar->Reset();
}

void EDocumentManager::Register(EDocument* document) {
  document->nextDocument_ = nullptr;
  document->nextActivation_ = nullptr;
  const bool wasEmpty = first_ == nullptr;
  EDocument** link = &first_;
  while (*link) link = &(*link)->nextDocument_;
  *link = document;
  // A new document joins the end of the activation order, behind those already there; with nothing
  // active it stays off that list until Activate puts it there.
  if (active_) {
    EDocument* last = active_;
    while (last->nextActivation_) last = last->nextActivation_;
    last->nextActivation_ = document;
  }
  menusStale_ = 1;
  if (wasEmpty) SetDocumentMenuState(1);
}

void EDocumentManager::Unregister(EDocument* document) {
  for (EDocument** link = &first_; *link; link = &(*link)->nextDocument_) {
    if (*link == document) {
      *link = document->nextDocument_;
      break;
    }
  }
  // What it owned outlives it (kept open through Close All): it becomes a
  // top-level document rather than keep a pointer to a gone owner.
  for (EDocument* d = first_; d; d = d->nextDocument_)
    if (d->owner_ == document) d->owner_ = nullptr;
  if (document == active_) {
    EDocument* next = document->nextActivation_;
    // Cleared before Activate runs, so that it finds no previous document: otherwise it would call
    // OnDeactivate on the one being destroyed and link that one behind its successor.
    active_ = nullptr;
    ResetToolbar();
    ShowStatusText("");
    if (next) {
      Activate(next);
      // Its frame comes forward before the closed one's goes: the MDI area
      // would otherwise bring forward a window of its own choosing, which
      // would then take the activation over.
      next->ActivateFrame();
    } else {
      SetDocumentMenuState(0);
    }
  } else {
    for (EDocument* d = active_; d; d = d->nextActivation_) {
      if (d->nextActivation_ == document) {
        d->nextActivation_ = document->nextActivation_;
        break;
      }
    }
    if (!first_) SetDocumentMenuState(0);
  }
  document->nextDocument_ = document->nextActivation_ = nullptr;
  menusStale_ = 1;
}

void EDocumentManager::Activate(EDocument* document) {
  if (document == active_) return;
  EDocument* previous = active_;
  if (previous) {
    previous->OnDeactivate();
    ResetToolbar();
    ShowStatusText("");
  }
  // Set before OnMDIActivate is called, since a document that finds itself not active there calls
  // back into Activate.
  active_ = document;
  if (!document) return;
  if (previous) {
    // With the order A, B, C and B activated, A is linked to C and B is put before A, giving B, A,
    // C.
    for (EDocument* d = previous; d; d = d->nextActivation_) {
      if (d->nextActivation_ == document) {
        d->nextActivation_ = document->nextActivation_;
        break;
      }
    }
    document->nextActivation_ = previous;
  }
  document->OnMDIActivate();
}

// Closes the documents owned by owner, then owner itself; a null owner closes the top-level ones.
// If A owns B, a call with null reaches A, recurses to B, closes it and then closes A. The first
// refusal returns 0 through the outer calls, and what has closed by then stays closed.
int EDocumentManager::CloseDocuments(EDocument* owner, int honourKeepOpen) {
  EDocument* d = first_;
  while (d) {
    // Keep Open also spares what the skipped document owns, which this walk reaches only through
    // it.
    if ((honourKeepOpen && d->keepOpen_) || d->owner_ != owner) {
      d = d->nextDocument_;
      continue;
    }
    if (!CloseDocuments(d, honourKeepOpen)) return 0;
    // The list changed: start again, past a document that agreed to close
    // but stayed (else the walk would never end).
    d = IsRegistered(d) ? d->nextDocument_ : first_;
  }
  if (!owner) return 1;
  Activate(owner);
  owner->ActivateFrame();
  if (!owner->StorePendingEdit()) return 0;
  return owner->CloseWithoutPrompt();
}

EDocument* EDocumentManager::FindByWindow(platform::WindowId window) const {
  if (window == platform::kNoWindow) return nullptr;
  for (EDocument* d = first_; d; d = d->nextDocument_)
    if (d->GetFrameWindow() == window) return d;
  return nullptr;
}

void EDocumentManager::Broadcast(int code, int argument) {
  // A handler may close documents (its own or others): the ones to notify
  // are taken first, and each is notified only while it is still open.
  std::vector<EDocument*> documents;
  // Documents a handler opens meanwhile are not in the copy and miss this notice.
  for (EDocument* d = first_; d; d = d->nextDocument_) documents.push_back(d);
  for (EDocument* d : documents)
    if (IsRegistered(d)) d->OnAppNotify(code, argument);
  AfterRefresh();
}

// Follows registration order and wraps to the first. With a single document Activate returns at
// once and just its frame is brought forward.
void EDocumentManager::ActivateNext() {
  if (!active_) return;
  EDocument* next = active_->nextDocument_ ? active_->nextDocument_ : first_;
  Activate(next);
  next->ActivateFrame();
}

void EDocumentManager::MinimizeAll() {
  for (EDocument* d = first_; d; d = d->nextDocument_) d->Minimize();
}

// The pointer asked about is compared but not followed, which CloseDocuments and Broadcast rely on
// when the document may be deleted already.
bool EDocumentManager::IsRegistered(const EDocument* document) const {
  for (const EDocument* d = first_; d; d = d->nextDocument_)
    if (d == document) return true;
  return false;
}

int EDocumentManager::DoActiveDocumentCommand(int id) {
  for (const CommandRow& row : kDocumentCommands) {
    if (row.id != id) continue;
    // The operation may delete the active document, as Close does, so nothing uses it afterwards.
    // A known id answers 1 even with nothing active.
    if (active_) row.operation(*active_);
    return 1;
  }
  return 0;
}
