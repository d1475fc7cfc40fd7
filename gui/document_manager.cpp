/*
 * Keeps the open documents in two chains linked through the documents themselves: first_ in order
 * of registration, and active_ leading from the active document to those next in line. Menu
 * commands go to the active document. Closing and broadcasting walk the registration chain and
 * allow for documents disappearing while they do so.
 */
#include "gui/document_manager.h"

#include <vector>

#include "core/app/eapplication.h"
#include "gui/document.h"
#include "gui/document_toolbar.h"

namespace {

using Operation = void (*)(EDocument&);
struct CommandRow {
  int id;
  Operation operation;
};

// Menu commands and the active document's operation each reaches.
constexpr CommandRow kDocumentCommands[] = {
    {10005, [](EDocument& d) { d.Close(); }},
    {10006, [](EDocument& d) { d.Save(); }},
    {10007, [](EDocument& d) { d.SaveAs(); }},
    {10008, [](EDocument& d) { d.Export(); }},
    {10009, [](EDocument& d) { d.Merge(); }},
    {10010, [](EDocument& d) { d.Print(); }},
    {10016, [](EDocument& d) { d.ShowProperties(); }},
    {10021, [](EDocument& d) { d.Undo(); }},
    {10022, [](EDocument& d) { d.Redo(); }},
    {10023, [](EDocument& d) { d.Cut(); }},
    {10024, [](EDocument& d) { d.Copy(); }},
    {10025, [](EDocument& d) { d.CopySpecial(); }},
    {10026, [](EDocument& d) { d.Paste(); }},
    {10027, [](EDocument& d) { d.Delete(); }},
    {10028, [](EDocument& d) { d.SelectAll(); }},
    {10031, [](EDocument& d) { d.Find(); }},
    {10032, [](EDocument& d) { d.FindNext(); }},
    {10033, [](EDocument& d) { d.Replace(); }},
    {10034, [](EDocument& d) { d.EditItem(); }},
    {10041, [](EDocument& d) { d.ChangeLayout(); }},
    {10062, [](EDocument& d) { d.Maximize(); }},
    {10068, [](EDocument& d) { d.ToggleKeepOpen(); }},
    {10070, [](EDocument& d) { d.Minimize(); }},
    {11001, [](EDocument& d) { d.EditValueCommand(11001); }},
    {11002, [](EDocument& d) { d.EditValueCommand(11002); }},
    {11003, [](EDocument& d) { d.EditValueCommand(11003); }},
};

}  // namespace

// Null when there is no application, or when the application is not a document manager.
EDocumentManager* DocumentManager() { return dynamic_cast<EDocumentManager*>(EApplication::Instance()); }

void EDocumentManager::Register(EDocument* document) {
  document->nextDocument_ = nullptr;
  document->nextActivation_ = nullptr;
  const bool wasEmpty = first_ == nullptr;
  EDocument** link = &first_;
  while (*link) link = &(*link)->nextDocument_;
  *link = document;
  // With no active document, the new one stays off the activation chain until it is activated
  // itself.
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
    // Cleared before Activate so that the departing document gets no OnDeactivate and is not
    // linked back in as the previous one. Activate then skips its own toolbar and status reset,
    // which is why both are done here.
    active_ = nullptr;
    if (DocumentToolbar* toolbar = ApplicationToolbar()) toolbar->Reset();
    ShowStatusText("");
    if (next) Activate(next);
    else SetDocumentMenuState(0);
  } else {
    // An inactive document is just unhooked: removing B from the chain A, B, C links A to C and
    // leaves A active.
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
    if (DocumentToolbar* toolbar = ApplicationToolbar()) toolbar->Reset();
    ShowStatusText("");
  }
  active_ = document;
  if (!document) return;
  // Moves the document to the head of the chain: activating C in A, B, C first links B past C,
  // then puts C before A, giving C, A, B. Without a previous document the links stay as they are,
  // because after Unregister the next document already heads the rest.
  if (previous) {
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

// Closes everything the owner owns, depth first, then the owner itself; a null owner stands for
// the top level. The first refusal returns 0 at once, and documents closed before it stay closed.
// When keep-open is honoured, a kept document is passed over together with what it owns.
int EDocumentManager::CloseDocuments(EDocument* owner, int honourKeepOpen) {
  EDocument* d = first_;
  while (d) {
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
  return owner->CloseWithoutPrompt();
}

EDocument* EDocumentManager::FindByWindow(platform::WindowId window) const {
  // Refused first, or it could match a document that has no frame window.
  if (window == platform::kNoWindow) return nullptr;
  for (EDocument* d = first_; d; d = d->nextDocument_)
    if (d->GetFrameWindow() == window) return d;
  return nullptr;
}

void EDocumentManager::Broadcast(int code, int argument) {
  // A handler may close documents (its own or others): the ones to notify
  // are taken first, and each is notified only while it is still open.
  std::vector<EDocument*> documents;
  for (EDocument* d = first_; d; d = d->nextDocument_) documents.push_back(d);
  for (EDocument* d : documents)
    if (IsRegistered(d)) d->OnAppNotify(code, argument);
  AfterRefresh();
}

// Compares addresses and never reads through the pointer, so it can be asked about a document that
// may already be destroyed, as Broadcast and CloseDocuments do.
bool EDocumentManager::IsRegistered(const EDocument* document) const {
  for (const EDocument* d = first_; d; d = d->nextDocument_)
    if (d == document) return true;
  return false;
}

// For 10035 and 10040 the result is the document's own answer, or 0 with none active. An id in the
// table returns 1 even when nothing could run: 10006 without an active document saves nothing and
// still returns 1. An id found nowhere returns 0.
int EDocumentManager::DoActiveDocumentCommand(int id) {
  if (id == 10035) return active_ && active_->Command10035() ? 1 : 0;
  if (id == 10040) return active_ && active_->Command10040() ? 1 : 0;
  for (const CommandRow& row : kDocumentCommands) {
    if (row.id != id) continue;
    if (active_) row.operation(*active_);
    return 1;
  }
  return 0;
}
