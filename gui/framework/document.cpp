/*
 * Gives document windows their shared behaviour: registration with the manager, activation,
 * toolbar and menu refresh, layout and closing. Activation reaches OnMDIActivate from the frame or
 * from the manager, and goes on past the toolbar buttons once the manager has made this document
 * the active one. Flags carry work over to later calls: toolbarRefresh_ waits for a refresh
 * notice, menusStale_ for UpdateMenus. Both closing routines end in DestroyDocument, and the
 * destructor takes the document off the manager's lists.
 */
#include "gui/framework/document.h"

#include "gui/framework/command_ids.h"
#include "gui/framework/document_manager.h"
#include "gui/framework/drop_target.h"
#include "gui/framework/help_pages.h"
#include "gui/framework/window_host.h"

namespace {

constexpr int kArrowCursor = 0, kWaitCursor = 1;

void ResetToolbar(WindowHost& host) {
  if (DocumentToolbar* toolbar = host.Toolbar()) toolbar->Reset();
}

}  // namespace

EDocument::EDocument(WindowHost& host) : EWindow(host) { host.Documents().Register(this); }

// The button set goes after Unregister, which resets the toolbar when this document was the active
// one.
EDocument::~EDocument() {
  ForgetDropTarget(this);
  Host().Documents().Unregister(this);
  delete buttonSet_;
}

// An inactive document leaves toolbarRefresh_ set, so its refresh is still pending when a later
// notice finds it active.
void EDocument::OnAppNotify(int code, int argument) {
  if (toolbarRefresh_ == 0 || code != kRefreshNotice) return;
  if (Host().Documents().GetActiveDocument() != this) return;
  ApplyToolbar();
}

int EDocument::Close() { return Host().Documents().CloseDocuments(this, 0); }

void EDocument::UpdateApplicationMenus() { Host().UpdateMenuStates(); }

int EDocument::CloseWithoutPrompt() {
  ResetToolbar(Host());
  OnClosing();
  DestroyDocument();
  return 1;
}

int EDocument::CloseWithPrompt(int ask) {
  if (ask == 1) {
    if (platform::WindowSystem* system = Host().System()) {
      const platform::BoxAnswer answer =
          system->MessageBox(Host().OwnerFrame(), GetName() + "\nSave Changes Before Close?", "",
                             platform::BoxButtons::kYesNoCancel, platform::BoxAnswer::kYes);
      if (answer == platform::BoxAnswer::kYes) {
        if (!Save()) return 0;
      } else if (answer != platform::BoxAnswer::kNo) {
        return 0;
      }
    }
  }
  ResetToolbar(Host());
  OnClosing();
  // By default the object is deleted here, so no member may be touched afterwards.
  DestroyDocument();
  return 1;
}

int EDocument::IsBusy() { return Host().IsBusy() && !HoldsProgramWait() ? 1 : 0; }

int EDocument::UpdateCursor() { return IsBusy() ? SetBusyCursor() : SetIdleCursor(); }

int EDocument::SetIdleCursor() {
  SetCursorShape(FrameRef().system, kArrowCursor);
  return 1;
}

int EDocument::SetBusyCursor() {
  SetCursorShape(FrameRef().system, kWaitCursor);
  return 1;
}

void EDocument::Activate() {
  Host().Documents().Activate(this);
  ActivateFrame();
}

// Runs twice when the frame is activated first: the outer pass hands over to the manager, which
// sets the active document and calls back, and the inner pass does the rest.
void EDocument::OnMDIActivate() {
  PrepareToolbar();
  EDocumentManager& manager = Host().Documents();
  // A document not yet active (a click on its frame) goes through the
  // manager, which deactivates the other one and runs this activation.
  if (manager.GetActiveDocument() != this) {
    manager.Activate(this);
    return;
  }
  if (!(ReadinessBits() & kCreated)) MarkCreated();
  TakeFocus();
  if (DocumentToolbar* toolbar = Host().Toolbar()) toolbar->SetButtons(buttonSet_);
  // Leaves kNotYet at the first activation, so later activations do not size the window to its
  // content again.
  if (sizing_ == Sizing::kNotYet) sizing_ = SizeToContent() ? Sizing::kDone : Sizing::kAwaitingContent;
  OnActivate();
  toolbarRefresh_ = 1;
  manager.ShowStatusText(statusText_ ? statusText_ : "");
  if (GetHoldState()) Relayout();
  const WindowRef frame = FrameRef();
  if (frame) frame.system->ShowWindow(frame.id, platform::ShowMode::kShow);
  menusStale_ = 1;
  Host().RefreshAfterCommand();
}

void EDocument::SizeToArrivedContent() {
  if (sizing_ == Sizing::kAwaitingContent && SizeToContent()) sizing_ = Sizing::kDone;
}

void EDocument::OnMDIDeactivate() {
  OnDeactivate();
  ResetToolbar(Host());
  Host().Documents().ShowStatusText("");
}

// The set is stored before the kind is asked, so a kind without buttons has an empty one and the
// question is not put again.
void EDocument::PrepareToolbar() {
  if (buttonSet_) return;
  buttonSet_ = new ToolbarButtonSet;
  ToolbarButton* buttons = nullptr;
  const char* name = nullptr;
  if (GetWindowKind(&buttons, &name)) {
    buttonSet_->buttons = buttons;
    RefreshContent();
  }
}

void EDocument::ApplyToolbar() {
  if (DocumentToolbar* toolbar = Host().Toolbar()) {
    toolbar->SetButtons(buttonSet_);
    toolbar->RefreshButtons(toolbarRefresh_);
  }
  toolbarRefresh_ = 0;
}

int EDocument::UpdateMenus() {
  // A stale mark gets past the host's refusal: the refresh is skipped when the menus are current
  // and CanUpdateMenus answers no.
  if (!menusStale_ && !Host().CanUpdateMenus()) return 0;
  UpdateApplicationMenus();
  UpdateDocumentMenus();
  if (platform::WindowSystem* system = Host().System()) {
    const platform::WindowId frame = Host().OwnerFrame();
    std::string label;
    bool has = GetUndoLabel(label) != 0;
    system->SetMenuItemText(frame, command::kUndo, "Undo " + (has ? label : std::string()), has ? "Ctrl+Z" : "");
    system->EnableMenuItem(frame, command::kUndo, has);
    label.clear();
    has = GetRedoLabel(label) != 0;
    system->SetMenuItemText(frame, command::kRedo, "Redo " + (has ? label : std::string()),
                            has ? "Shift+Ctrl+Z" : "");
    system->EnableMenuItem(frame, command::kRedo, has);
    system->CheckMenuItem(frame, command::kKeepOpen, keepOpen_ != 0);
  }
  menusStale_ = 0;
  return 1;
}

void EDocument::Relayout() {
  // A layout whose bars would appear and vanish in turn stops here, with
  // the bars as they are.
  if (relayoutDepth_ >= kMaxRelayoutDepth) return;
  ++relayoutDepth_;
  BeginPaintHold();
  const ZoneRect before = GetZoneRect();
  // If OnResize leads to a nested layout, layouts_ moves from, say, 1 to 2 while layoutsBefore
  // stays 1, and the repeat below is skipped.
  const int layoutsBefore = ++layouts_;
  MarkSized();
  OnResize();
  const ZoneRect after = GetZoneRect();
  // A bar that came or went changes the client area; a layout for the new
  // area has run already when the size change was reported meanwhile.
  if (layouts_ == layoutsBefore && (after.right != before.right || after.bottom != before.bottom)) Relayout();
  EndPaintHold();
  --relayoutDepth_;
  // Clearing the pending mark and repainting are left to the outermost call, after nested layouts
  // have settled the area.
  if (relayoutDepth_ > 0) return;
  SetLayoutPending(0);
  if (IsReady() && PaintHold() <= 0) {
    InvalidateAll();
    RedrawFocusBox(1);
  }
}

void EDocument::PaintIfReady() {
  if (IsReady()) Redraw();
}

void EDocument::ShowHelp() {
  int context = 0;
  const char* topic = nullptr;
  if (GetHelpTopic(&context, &topic) && topic) ShowHelpTopic(Host(), topic);
  else ShowHelpIndex(Host());
}

int EDocument::ToggleKeepOpen() {
  menusStale_ = 1;
  keepOpen_ = keepOpen_ ? 0 : 1;
  return keepOpen_;
}

// With A owning B, A.SetOwner(B) walks from B to its owner A, meets this and returns. A null owner
// skips the walk and makes the document top-level.
void EDocument::SetOwner(EDocument* owner) {
  for (const EDocument* d = owner; d; d = d->owner_)
    if (d == this) return;
  owner_ = owner;
}

void EDocument::SetTitleFromPathAndMarkMenus(const std::string& path) {
  SetTitleFromPath(path);
  Host().Documents().SetMenusStale(true);
}

char* SharedStatusText() {
  static char text[kSharedStatusSize];
  return text;
}

// The pointer is stored, not a copy of the text, so a later activation shows whatever was last
// written to the shared buffer.
void EDocument::UseSharedStatusText() {
  statusText_ = SharedStatusText();
  EDocumentManager& manager = Host().Documents();
  if (manager.GetActiveDocument() == this) manager.ShowStatusText(statusText_);
}
