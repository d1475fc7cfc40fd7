#pragma once
// The application's list of open documents: registration order, the active
// document and the chain of documents in the order they were last active,
// closing owned documents before their owners, and the flag that says the
// document-dependent menu state must be recomputed. The application owns
// one; it reaches the toolbar, the status line and the menu state through
// the application's window host.
#include "platform/window_system.h"

class EDocument;
class WindowHost;

class EDocumentManager {
 public:
  explicit EDocumentManager(WindowHost& host) : host_(host) {}
  virtual ~EDocumentManager() = default;
  EDocumentManager(const EDocumentManager&) = delete;
  EDocumentManager& operator=(const EDocumentManager&) = delete;

  // Appends the document to the list and, when one is active, to the end
  // of the activation chain; the first document switches the menus to
  // their state with documents.
  void Register(EDocument* document);
  // Unlinks it; when it was active, the document active before it takes
  // over and its frame comes forward (none left: the menus go back to
  // their state without documents).
  void Unregister(EDocument* document);
  // Makes the document the active one (none: no document is active) and
  // runs its activation; nothing when it already is.
  void Activate(EDocument* document);
  // Closes every document owned by owner (none: every top-level one),
  // owned ones first; with honourKeepOpen those marked keep open stay.
  // With an owner, the owner itself closes last. 0 when one refused.
  int CloseDocuments(EDocument* owner, int honourKeepOpen);
  EDocument* FindByWindow(platform::WindowId window) const;
  bool IsRegistered(const EDocument* document) const;
  // The main menu's commands on the active document (Close, Save ... Change
  // Layout, Maximize, Minimize, Keep Open, the value edits): 1 when id is
  // one of them, done on the active document or nothing without one; 0 for
  // other ids.
  int DoActiveDocumentCommand(int id);
  // OnAppNotify(code, argument) for every document in list order, then
  // AfterRefresh.
  void Broadcast(int code, int argument);
  // Activates the document after the active one in the list (after the
  // last: the first) and brings its frame forward; nothing without an
  // active document.
  void ActivateNext();
  void MinimizeAll();

  EDocument* GetActiveDocument() const { return active_; }
  EDocument* FirstDocument() const { return first_; }
  bool MenusStale() const { return menusStale_ != 0; }
  void SetMenusStale(bool stale) { menusStale_ = stale ? 1 : 0; }

  virtual void AfterRefresh() {}
  // The host's menu state with documents (1) or without (0).
  virtual void SetDocumentMenuState(int hasDocuments);
  // The status line's text while a document is active ("" clears it).
  void ShowStatusText(const char* text);

 private:
  // The toolbar forgets the buttons of a document that went inactive.
  void ResetToolbar();

  WindowHost& host_;
  EDocument* active_ = nullptr;
  EDocument* first_ = nullptr;
  int menusStale_ = 0;
};
