/*
 * Runs the program's frame window from setup to quit. SetUpMainWindow attaches the window system
 * and builds the frame, menu and toolbar; ReleaseWindowSystem undoes this and is also run by the
 * destructor. The message loop dispatches events, which arrive through FrameHandler at
 * HandleFrameEvent and are routed as commands to the program or the active document, with a
 * refresh of the documents after a handled one. Quitting closes the documents, sets the stop flag
 * and then closes the frame, whose destruction posts the quit that ends the loop.
 */
#include "gui/framework/windowed_application.h"

#include <exception>
#include <functional>

#include "core/app/window_requests.h"
#include "core/messages/errors.h"
#include "core/messages/message_mode.h"
#include "gui/framework/command_ids.h"
#include "gui/framework/menu_commands.h"
#include "gui/framework/menu_positions.h"
#include "gui/framework/document.h"
#include "gui/framework/document_toolbar.h"
#include "gui/framework/help_pages.h"
#include "gui/framework/message_boxes.h"
#include "language/interpreter/run_state.h"
#include "platform/gui_calls.h"

namespace {

// A GUI thread waiting for a worker to end serves the worker's blocking
// calls, so a worker that asks something on its way out cannot hang both.
void WaitForWorkerEnd(const std::function<bool()>& ended) {
  platform::GuiCalls& calls = platform::GuiCalls::Instance();
  // Only the GUI thread can serve the blocking calls; any other thread just waits for the same
  // condition.
  if (calls.OnGuiThread()) calls.ServeUntil(ended);
  else calls.WaitUntil(ended);
}
void NotifyWorkerEnd() { platform::GuiCalls::Instance().Notify(); }

}  // namespace

// Passes the frame's events to the application, which it does not own. The application deletes it
// only after the frame has been destroyed.
class EWindowedApplication::FrameHandler : public platform::WindowHandler {
 public:
  explicit FrameHandler(EWindowedApplication* app) : app_(app) {}
  // Nothing thrown here reaches the window system: the loop rethrows it.
  long Handle(platform::WindowId window, const platform::WindowEvent& event) override {
    return platform::Guarded([&] { return app_->HandleFrameEvent(window, event); });
  }

 private:
  EWindowedApplication* app_;
};

EWindowedApplication::EWindowedApplication(std::string title) : title_(std::move(title)) {}

EWindowedApplication::~EWindowedApplication() {
  // Must precede the delete, because destroying the frame can still send events to the handler.
  ReleaseWindowSystem();
  delete frameHandler_;
}

void EWindowedApplication::ReleaseWindowSystem() {
  // Makes a second call do nothing, so the destructor may follow an explicit release.
  if (!system_) return;
  AttachRecentMenus(nullptr, platform::kNoWindow, {});
  // The frame may already have gone through kClose. system_ is cleared only further down, since
  // the kDestroy event uses it.
  if (system_->IsWindow(frame_)) system_->DestroyWindow(frame_);
  platform::GuiCalls::Instance().Attach(nullptr);
  SetCurrentDialogWindow(platform::kNoWindow);
  // Withdraws the shared pointer only if it is this application's own toolbar, and before the
  // toolbar is deleted, so that it is not left dangling.
  if (ApplicationToolbar() == toolbar_.get()) SetApplicationToolbar(nullptr);
  toolbar_.reset();
  system_ = nullptr;
  frame_ = platform::kNoWindow;
  InstallWindowRequests(nullptr);
}

DocumentToolbar* EWindowedApplication::Toolbar() { return ApplicationToolbar(); }

void EWindowedApplication::ShowActiveWindowHelp() {
  if (EDocument* document = Documents().GetActiveDocument()) document->ShowHelp();
  else ShowHelpIndex(*this);
}

// For 800 by 600 with bars of 24, the toolbar covers 0 to 27, the MDI area starts at 33 with
// height 540, and the status line runs from 573 to 600. The MDI area thus ends exactly where the
// status line begins, with a gap of 6 below the toolbar.
FrameLayout LayoutFrame(int width, int height, int barHeight) {
  const int b = barHeight;
  return {{0, 0, width, b + 3}, {0, b + 9, width, height - 2 * b - 12}, {0, height - b - 3, width, b + 3}};
}

// One larger dimension is enough: 800 by 480 gives 24.
int BarHeightForScreen(int width, int height) { return width > 640 || height > 480 ? 24 : 22; }

bool EWindowedApplication::SetUpMainWindow(platform::WindowSystem* system,
                                           const std::vector<platform::MenuEntry>& menu) {
  system_ = system;
  platform::GuiCalls::Instance().Attach(system);
  SetThreadEndWaiter({WaitForWorkerEnd, NotifyWorkerEnd});
  const platform::Rect screen = system->AvailableScreen();
  // Set before the frame is made, as a kSize event lays out the children with this height.
  barHeight_ = BarHeightForScreen(screen.width, screen.height);
  // Kept from an earlier setup, so setting up again after a release reuses the handler.
  if (!frameHandler_) frameHandler_ = new FrameHandler(this);
  frame_ = system->CreateFrame(title_, frameHandler_);
  if (frame_ == platform::kNoWindow) return false;
  SetCurrentDialogWindow(frame_);
  SetMainMenu(menu);
  // The Window menu, the one with Cascade, lists the open windows.
  MenuPosition window;
  if (FindMenuPosition(menu, command::kCascade, &window)) system->SetWindowListMenu(frame_, window.popup);
  toolbar_ = std::make_unique<EToolBar>(system, frame_, ToolbarButtonSizeForScreen(screen.width, screen.height),
                                        barHeight_);
  SetApplicationToolbar(toolbar_.get());
  system->SetAccelerators(frame_, Commands().Keys());
  // Shown last, when the menu, toolbar and accelerators are in place.
  system->ShowFrame(frame_);
  return true;
}

void EWindowedApplication::SetMainMenu(const std::vector<platform::MenuEntry>& menu) {
  AttachRecentMenus(system_, frame_, menu);
}

bool EWindowedApplication::FindMenuItem(int commandId, MenuPosition* position) const {
  return FindMenuPosition(BaseMenu(), commandId, position);
}

void EWindowedApplication::EnableSubmenuItems(int commandId, bool enable) {
  for (int id : SiblingItemIds(BaseMenu(), commandId)) EnableMainMenuItem(id, enable);
}

void EWindowedApplication::EnableMainMenuItem(int commandId, bool enable) {
  if (system_) system_->EnableMenuItem(frame_, commandId, enable);
}

void EWindowedApplication::CheckMainMenuItem(int commandId, bool checked) {
  if (system_) system_->CheckMenuItem(frame_, commandId, checked);
}

void EWindowedApplication::SetMainMenuItemText(int commandId, const std::string& text) {
  if (!system_) return;
  // Only the first separator splits: "Open\tCtrl+O" gives the caption "Open" and the shortcut
  // "Ctrl+O". Without one, the shortcut is set to empty text.
  const std::size_t split = text.find_first_of("\t\b");
  if (split == std::string::npos) system_->SetMenuItemText(frame_, commandId, text, "");
  else system_->SetMenuItemText(frame_, commandId, text.substr(0, split), text.substr(split + 1));
}

void EWindowedApplication::RunFrameCommand(int id) {
  // Takes the same path as a chosen menu item, including the alert box mode and the refresh
  // afterwards.
  if (system_ && system_->IsWindow(frame_)) HandleFrameEvent(frame_, {platform::EventKind::kCommand, id});
}

void EWindowedApplication::SetStatusText(const std::string& text) {
  if (system_) system_->SetStatusText(frame_, text);
}

int EWindowedApplication::Run() {
  StartWorker();
  return RunMessageLoop();
}

int EWindowedApplication::RunMessageLoop() {
  for (;;) {
    const platform::LoopState state = system_->Dispatch(true);
    try {
      // Throws here, outside the window system's callbacks, what a handler's guard kept.
      // Exceptions other than InterruptException leave the loop.
      platform::GuiCalls::Instance().RethrowKept();
    } catch (const InterruptException&) {
      // An error or a break in a window's work ends that work only.
    }
    // Tested after the rethrow, so an exception from the last dispatch is not lost, and before
    // RunFinished, so a quit returns 0 even when the run has finished too.
    if (state == platform::LoopState::kQuit) return 0;
    if (RunFinished()) return 1;
    if (state == platform::LoopState::kWouldBlock) return 0;  // nothing left to wait for
  }
}

void EWindowedApplication::RefreshAfterCommand() { documents_.Broadcast(EDocument::kRefreshNotice, 0); }

void EWindowedApplication::PumpMessages() {
  if (!system_) return;
  system_->Dispatch(false);
  // Nothing is caught here, unlike in the message loop: an interrupt goes on to the code that is
  // pumping.
  platform::GuiCalls::Instance().RethrowKept();
}

int EWindowedApplication::Quit() {
  // A document that refuses to close stops the quit before the shutdown and the stop flag.
  if (!CloseDocuments()) return 0;
  ShutDown();
  RequestQuit();
  return 1;
}

void EWindowedApplication::RequestQuit() {
  // Must be set before the close event below; with the flag clear, kClose becomes the exit command
  // instead of destroying the frame.
  RunState().stopFlag.store(true);
  EApplication::Quit();
  // The frame is closed with the stop flag set, so it goes.
  if (system_ && system_->IsWindow(frame_)) HandleFrameEvent(frame_, {platform::EventKind::kClose, 1});
}

void EWindowedApplication::CancelQuit(int interrupt) {
  // Cleared before the interrupt is raised, so a later close of the frame asks the documents again
  // even if raising does not return here.
  RunState().stopFlag.store(false);
  if (interrupt) RaiseInterrupt(1);
}

const MenuCommands& EWindowedApplication::Commands() const {
  // Built once, on the first call, and shared from then on; a program with more commands overrides
  // this method.
  static const MenuCommands framework = [] {
    MenuCommands rows;
    RegisterFrameworkCommands(rows);
    return rows;
  }();
  return framework;
}

// Tries PreCommand, the recent lists, the command table and the served commands, in that order.
// The caller refreshes the documents only on a nonzero answer.
int EWindowedApplication::DoCommand(int id) {
  if (PreCommand(id)) return 1;
  if (DoRecentListCommand(id)) return 1;
  // A row without a run function falls through to the served commands. The result of run is passed
  // on, so a row can still answer that it handled nothing.
  if (const MenuCommand* row = Commands().Find(id); row && row->run) return row->run(*this, id);
  if (const auto served = servedCommands_.find(id); served != servedCommands_.end()) {
    served->second(*this);
    return 1;
  }
  return 0;
}

void EWindowedApplication::ServeFrameCommand(int id, std::function<void(EWindowedApplication&)> serve) {
  // A second registration for the same id replaces the first.
  servedCommands_[id] = std::move(serve);
}

bool EWindowedApplication::DoToolbarCommand(int id) {
  EDocument* document = documents_.GetActiveDocument();
  if (!document) return false;
  document->DoToolbarCommand(id);
  return true;
}

void EWindowedApplication::OnDocumentsChanged(int flag) {
  if (flag != 0) return;
  // Marking the menus stale makes the OnInitMenu call below recompute them now instead of when a
  // menu next opens.
  documents_.SetMenusStale(true);
  OnInitMenu();
}

void EWindowedApplication::OnInitMenu() {
  if (documents_.MenusStale()) {
    // Cleared before the work, so a mark set during the recomputation stays for the next call.
    documents_.SetMenusStale(false);
    SetDocumentMenuState(documents_.FirstDocument() ? 1 : 0);
    if (EDocument* active = documents_.GetActiveDocument()) active->SetMenusStale();
  }
  // Runs whether or not the menus were stale, so the active document refreshes its items each time
  // a menu opens.
  if (EDocument* active = documents_.GetActiveDocument()) active->UpdateMenus();
}

// The meaning of a and b depends on the kind: width and height for kSize, the command id in a for
// kCommand.
long EWindowedApplication::HandleFrameEvent(platform::WindowId window, const platform::WindowEvent& event) {
  using platform::EventKind;
  switch (event.kind) {
    case EventKind::kCreate:
      return 0;
    case EventKind::kSize: {
      const FrameLayout layout = LayoutFrame(event.a, event.b, barHeight_);
      system_->PlaceChild(window, platform::FrameChild::kToolbar, layout.toolbar);
      system_->PlaceChild(window, platform::FrameChild::kMdiClient, layout.mdiClient);
      // Remembered for GetMDIClientRect, which windows use to limit their growth.
      mdiClient_ = layout.mdiClient;
      system_->PlaceChild(window, platform::FrameChild::kStatus, layout.status);
      return 0;
    }
    case EventKind::kClose:
      // The flag tells the final close, sent by RequestQuit, from a user's click, which must first
      // go through the exit command and may be refused.
      if (RunState().stopFlag.load()) {
        system_->DestroyWindow(window);
        return 0;
      }
      // The title-bar button is File > Exit, also while lines run.
      return HandleFrameEvent(window, {EventKind::kCommand, command::kExit});
    case EventKind::kDestroy:
      system_->PostQuit();
      return 0;
    case EventKind::kCommand: {
      // Toolbar ids lie below the menu ids and go straight to the active document; without one, no
      // refresh follows.
      if (event.a < command::kFirstMenuCommand) {
        if (DoToolbarCommand(event.a)) RefreshAfterCommand();
        return 0;
      }
      // Messages raised by the command appear in alert boxes. The interrupt is caught before
      // Restore, so the earlier mode also comes back when the command is broken off.
      MessageModeSaver saver;
      saver.UseAlertBox();
      try {
        if (DoCommand(event.a)) {
          RefreshAfterCommand();
          AfterCommand();
        }
      } catch (const InterruptException&) {
        // The command ends; nothing is refreshed.
      }
      saver.Restore();
      return 0;
    }
    case EventKind::kInitMenu:
      OnInitMenu();
      return 0;
    case EventKind::kDropFiles:
      DropFiles(event.files);
      return 0;
    default:
      // Timers, painting and input reach the frame's surfaces, not the frame.
      return 0;
  }
}
