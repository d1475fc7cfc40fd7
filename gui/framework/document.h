#pragma once
// A document window: the document protocol through which the application
// routes menu commands, toolbar buttons, clipboard and undo commands, menu
// enabling, data-change notices, cursors and closing. Window kinds override
// the operations they support; the others keep the defaults here.
#include <string>

#include "gui/framework/document_toolbar.h"
#include "gui/framework/window.h"

class EDocumentManager;

// The status-line buffer every text window formats its line and column
// into, of kSharedStatusSize bytes with its NUL.
inline constexpr int kSharedStatusSize = 256;
char* SharedStatusText();

// EWindow is a virtual base: the concrete window kind names it in its own
// constructor, EWindow(host), beside EDocument(host).
class EDocument : public virtual EWindow {
 public:
  // Fields cleared, then registered with the host's document manager.
  explicit EDocument(WindowHost& host);
  // Unregistered (the document active before it takes over); the button
  // set goes.
  ~EDocument() override;

  virtual int DoToolbarCommand(int button) { return 0; }
  // The deleting destructor.
  virtual void DestroyDocument() { delete this; }
  virtual void OnFocusChange(int gained) {}
  // Notices sent to every document; kRefreshNotice applies a pending toolbar
  // refresh of the active one.
  virtual void OnAppNotify(int code, int argument);
  virtual int ShowContextMenu(int x, int y) { return 0; }
  virtual int DoDocumentCommand(int id) { return 0; }
  virtual int InitNew() { return 0; }
  virtual int OpenWithDialog() { return 0; }
  virtual int OpenPath(const std::string& path) { return 0; }
  // Closes this document (and what it owns) through the manager.
  virtual int Close();
  // Typing not yet entered (a cell editor's text) goes into the document
  // before any close asks whether it is modified; 0 when it cannot be
  // stored, which stops the close with the typing kept.
  virtual int StorePendingEdit() { return 1; }
  virtual int Save() { return 1; }
  virtual int SaveAs() { return 1; }
  virtual void Print() {}
  virtual int Merge() { return 0; }
  virtual int Export() { return 0; }
  virtual void ShowProperties() {}
  virtual void Undo() {}
  virtual void Redo() {}
  virtual void Cut() {}
  virtual void Copy() {}
  virtual void CopySpecial() {}
  virtual void Delete() {}
  virtual void Paste() {}
  virtual void SelectAll() {}
  virtual void Find() {}
  virtual void FindNext() {}
  virtual void Replace() {}
  virtual void EditItem() {}
  virtual int CanUndo() { return 0; }
  virtual int CanRedo() { return 0; }
  // The name of what Undo (Redo) would do and 1; 0 when there is none.
  virtual int GetUndoLabel(std::string& text) { return 0; }
  virtual int GetRedoLabel(std::string& text) { return 0; }
  virtual int ChangeLayout() { return 0; }
  virtual int GetHelpTopic(int* context, const char** topic) { return 0; }
  virtual void EditValueCommand(int id) {}
  virtual void OnCommand(int code, int argument) {}
  virtual void OnActivate() {}
  // Once, at the first activation, before the window is first shown:
  // windows that show a table or list grow to what it needs (see
  // EWindow::GrowClientTo); nothing by default. False: the content is not
  // there yet, and SizeToArrivedContent sizes the window again.
  virtual bool SizeToContent() { return true; }
  virtual void OnDeactivate() {}
  virtual void OnOpened() {}
  virtual void OnClosing() {}
  void SetModified() { modified_ = 1; }
  virtual int AcceptsNotice(int code, const void* source) { return 0; }
  virtual int AcceptsDropAt(ZonePoint point) { return 1; }
  virtual int BeginNotice(int code) { return 1; }
  virtual int HandleNotice(int code, int a, int b, const void* item) { return 1; }
  virtual int EndNotice() { return 1; }
  // Drop-target feedback: the mark moves from the old point to the new
  // one, or goes when there is no new point.
  virtual void DropData(const ZonePoint* newPoint, const ZonePoint* oldPoint) {}
  virtual void OnDragPointer(ZonePoint point) {}
  virtual void UpdateDocumentMenus() {}
  virtual void UpdateApplicationMenus();
  virtual int GetTextFlag() { return textFlag_; }
  virtual void SetTextFlag(int value) { textFlag_ = value; }
  virtual int GetReadOnly() { return readOnly_; }
  virtual void SetReadOnly(int value) { readOnly_ = value; }
  // Title pattern of a new untitled window ("NONAME%02d.TXT"); null: none.
  virtual const char* GetDefaultNameFormat() { return nullptr; }
  virtual int IsUntitledAllowed() { return 1; }
  // The last step of every close: the toolbar lets the buttons go,
  // OnClosing, then the object is deleted. Kinds with unsaved data
  // override it to call CloseWithPrompt.
  virtual int CloseWithoutPrompt();
  // With ask 1: "name\nSave Changes Before Close?" with Yes, No and
  // Cancel; Yes saves (a failed save keeps the window), Cancel keeps it.
  virtual int CloseWithPrompt(int ask);
  // The kind's toolbar buttons and its name; 0 when it has none.
  virtual int GetWindowKind(ToolbarButton** buttons, const char** name) { return 0; }
  virtual void RefreshContent() {}
  // Busy while the program runs, unless it waits for this window.
  virtual int IsBusy();
  // The running program waits until this window closes (a window it
  // opened for the user to work in before it goes on).
  virtual bool HoldsProgramWait() const { return false; }
  virtual int UpdateCursor();
  virtual int SetIdleCursor();
  virtual int SetBusyCursor();

  void Activate();
  // The frame was activated (or deactivated) in the MDI area.
  void OnMDIActivate();
  void OnMDIDeactivate();
  void PrepareToolbar();
  void ApplyToolbar();
  // The Edit menu's Undo and Redo items and the Keep Open check for this
  // document; 1 when it refreshed.
  int UpdateMenus();
  // Lays the window out again for its client area; a layout that makes a
  // scroll bar appear or vanish runs once more, nested at most twice (so a
  // bar that brings the other one is laid out for the area both leave).
  void Relayout();
  void PaintIfReady();
  void ShowHelp();
  int ToggleKeepOpen();
  void SetTitleFromPathAndMarkMenus(const std::string& path);

  EDocument* Owner() const { return owner_; }
  // The next document of the manager's list (registration order).
  EDocument* NextDocument() const { return nextDocument_; }
  // An owner whose own chain of owners leads back here (itself included)
  // is refused and the owner stays as it was: closing either would recurse
  // without end, and Close All would pass both by.
  void SetOwner(EDocument* owner);
  int IsModified() const { return modified_; }
  int KeepOpen() const { return keepOpen_; }
  bool MenusStale() const { return menusStale_ != 0; }
  void SetMenusStale() { menusStale_ = 1; }
  const char* StatusText() const { return statusText_; }
  void SetStatusText(const char* text) { statusText_ = text; }
  // The status text becomes the shared status-line buffer (where text
  // windows format their line and column); the active document shows it.
  void UseSharedStatusText();
  const ToolbarButtonSet* ButtonSet() const { return buttonSet_; }
  // Null until the first activation.
  ToolbarButtonSet* ButtonSet() { return buttonSet_; }
  int ToolbarRefreshMode() const { return toolbarRefresh_; }

  static constexpr int kMaxRelayoutDepth = 3;
  // The notice every document gets after each handled command.
  static constexpr int kRefreshNotice = 1027;

 protected:
  int modified_ = 0;
  // The content came: sizes the window again when SizeToContent found none.
  void SizeToArrivedContent();

 private:
  friend class EDocumentManager;
  EDocument* owner_ = nullptr;
  EDocument* nextDocument_ = nullptr;
  EDocument* nextActivation_ = nullptr;
  int readOnly_ = 0;
  const char* statusText_ = nullptr;
  ToolbarButtonSet* buttonSet_ = nullptr;
  int menusStale_ = 1;
  enum class Sizing { kNotYet, kAwaitingContent, kDone } sizing_ = Sizing::kNotYet;
  int toolbarRefresh_ = 1;
  int textFlag_ = 0;
  int keepOpen_ = 0;
  int relayoutDepth_ = 0;
  int layouts_ = 0;  // layouts begun, to see one nested through a size change
};
