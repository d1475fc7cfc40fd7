#pragma once
// The windowed half of the application object: the frame with its menu bar,
// toolbar, MDI area and status line on a window system, the message loop,
// command routing and the quit protocol. It owns the document manager and
// is the host its windows are made with.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/app/eapplication.h"
#include "gui/framework/document_manager.h"
#include "gui/framework/document_window_proc.h"
#include "gui/framework/menu_commands.h"
#include "gui/framework/menu_positions.h"
#include "gui/framework/toolbar.h"
#include "gui/framework/recent_lists.h"
#include "gui/framework/window_host.h"
#include "platform/window_system.h"

class EWindowedApplication : public EApplication, public WindowHost, public EMRUManager {
 public:
  // Opens no window: the frame comes with SetUpMainWindow.
  explicit EWindowedApplication(std::string title);
  ~EWindowedApplication() override;

  // Makes and shows the frame on the system with the menu bar, and the
  // toolbar that becomes the application's. False when the frame cannot
  // be made.
  bool SetUpMainWindow(platform::WindowSystem* system, const std::vector<platform::MenuEntry>& menu);
  // Replaces the frame's menu bar (with the recent lists' pop-ups); the
  // main-menu operations below search these entries.
  void SetMainMenu(const std::vector<platform::MenuEntry>& menu);
  // The menu bar last set, without the recent lists' items.
  const std::vector<platform::MenuEntry>& MainMenu() const { return BaseMenu(); }

  // Lets the window system go (the frame with it): afterwards the batch
  // window requests serve again.
  void ReleaseWindowSystem();

  // The message loop: 1 when RunFinished asked to stop, 0 when the frame
  // ended the loop.
  virtual int Run();
  // The same loop without starting the worker first.
  int RunMessageLoop();
  int Quit() override;
  virtual void RequestQuit();
  virtual void CancelQuit(int interrupt);
  virtual int RunFinished() { return 0; }
  // Notice 1027 to every document (the active one applies its pending
  // toolbar refresh), then AfterRefresh.
  void RefreshAfterCommand() override;
  virtual void AfterCommand() {}
  virtual void ShutDown() {}
  virtual void StartWorker() {}
  virtual void StopWorker() {}
  // The program's menu commands; 1 when handled. PreCommand comes first
  // and handles what it returns nonzero for; the active document's
  // commands go to it.
  virtual int DoCommand(int id);
  // The program's menu commands (gui/framework/menu_commands.h): the
  // routing, the key table and the menu states read them. Only the
  // framework's own by default.
  virtual const MenuCommands& Commands() const;
  virtual int PreCommand(int id) { return 0; }
  // A frame command served by a kind of window the program shows (Help/News
  // by the news window, File/Page Setup by the printer), registered by the
  // program: DoCommand runs it and answers 1.
  void ServeFrameCommand(int id, std::function<void(EWindowedApplication&)> serve);
  // Help/About: the about box of the program.
  virtual void ShowAbout() {}
  // The news feed's address (Help/News, gui/online/show_news.h); none by
  // default, and News then does nothing.
  virtual std::string GetNewsFeedURL() const { return {}; }
  // With 0, the document-dependent menu state is recomputed at once.
  virtual void OnDocumentsChanged(int flag);
  // Toolbar commands (ids below 50) go to the active document; false when
  // there is none.
  virtual bool DoToolbarCommand(int id);
  // A menu opens: the document-dependent state is recomputed when stale,
  // then the active document refreshes its items.
  virtual void OnInitMenu();
  // Program-specific enabling and check marks; whether menus may be
  // refreshed when the active document's are not stale.
  void UpdateMenuStates() override {}
  int CanUpdateMenus() override { return 1; }
  void SetDocumentMenuState(int hasDocuments) override {}
  virtual void DropFiles(const std::vector<std::string>& files) {}

  // The main menu's items by command id. The position is (popup, item) in
  // the menu bar last set; false when no popup holds the command.
  bool FindMenuItem(int commandId, MenuPosition* position) const;
  // Enables or greys every item of the popup that holds the command
  // (submenus excepted).
  void EnableSubmenuItems(int commandId, bool enable);
  void EnableMainMenuItem(int commandId, bool enable);
  void CheckMainMenuItem(int commandId, bool checked);
  // The text up to a tab (or the right-alignment character 8) is the
  // caption, the rest the shortcut shown at the right.
  void SetMainMenuItemText(int commandId, const std::string& text);
  // Closes every document; false when one refuses.
  virtual bool CloseDocuments() { return documents_.CloseDocuments(nullptr, 0) != 0; }

  void PumpMessages() override;

  // Instructions running: the frame and the documents refuse to close.
  void BeginRun() { runState_.store(1); }
  void EndRun() { runState_.store(0); }
  int SwapRunState(int state) override { return runState_.exchange(state); }
  bool IsBusy() const override { return runState_.load() == 1 && pauseWord_.load() == 0; }
  std::atomic<int>& PauseWord() { return pauseWord_; }
  void SetPaused(bool paused) override { pauseWord_.store(paused ? 1 : 0); }

  platform::WindowSystem* System() const override { return system_; }
  platform::WindowId Frame() const { return frame_; }
  platform::WindowId OwnerFrame() const override { return frame_; }
  platform::WindowHandler* DocumentFrameHandler() override { return &documentFrames_; }
  EDocumentManager& Documents() override { return documents_; }
  // F1 in the frame: the active window's page, or the index without one.
  void ShowActiveWindowHelp();
  DocumentToolbar* Toolbar() override;
  const std::string& Title() const { return title_; }
  // The MDI area's client rectangle, as the frame's layout placed it.
  platform::Rect GetMDIClientRect() const override { return mdiClient_; }
  void SetStatusText(const std::string& text) override;
  void RunFrameCommand(int id) override;

  // A recent file opened in a window by its type; moved to the top of the
  // list when one opened.
  void OpenRecent(const std::string& path, int type) override;
  // Recent files of a type that a kind of window opens (graph files in a
  // graph window), registered by the program: OpenRecent hands them to
  // open, which tells why a file cannot be shown and answers false.
  void ServeRecentFiles(int type, std::function<bool(const std::string& path)> open);

  // The frame's window procedure (FrameWindowProc).
  long HandleFrameEvent(platform::WindowId window, const platform::WindowEvent& event);

 private:
  class FrameHandler;
  EDocumentManager documents_{*this};
  ::DocumentFrameHandler documentFrames_{documents_};
  std::string title_;
  platform::WindowSystem* system_ = nullptr;
  platform::WindowId frame_ = platform::kNoWindow;
  platform::Rect mdiClient_;
  FrameHandler* frameHandler_ = nullptr;
  std::atomic<int> runState_{0};
  std::atomic<int> pauseWord_{0};
  int barHeight_ = 24;
  std::unique_ptr<EToolBar> toolbar_;
  std::map<int, std::function<void(EWindowedApplication&)>> servedCommands_;
  std::map<int, std::function<bool(const std::string&)>> recentOpeners_;
};

// The frame's children for a client of width by height with bars of height
// barHeight: toolbar, MDI client and status line.
struct FrameLayout {
  platform::Rect toolbar, mdiClient, status;
};
FrameLayout LayoutFrame(int width, int height, int barHeight);
// 24, or 22 on a screen of at most 640 by 480.
int BarHeightForScreen(int width, int height);
