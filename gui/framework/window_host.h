#pragma once
// What a window needs of the application that makes it, handed to the
// window when it is made: the window system and the frame that owns
// document frames, the document manager, the toolbar, the status line, the
// menu states and the refresh after a command. Windows reach their
// application only through it.
#include <string>

#include "platform/window_system.h"

class DocumentToolbar;
class EDocumentManager;
class ETextDocument;

class WindowHost {
 public:
  virtual ~WindowHost() = default;

  // Null while there is no window system (no frames are made then).
  virtual platform::WindowSystem* System() const = 0;
  // The frame whose MDI area holds the document frames and that owns
  // their message boxes.
  virtual platform::WindowId OwnerFrame() const = 0;
  // The handler the layer calls for every document frame.
  virtual platform::WindowHandler* DocumentFrameHandler() = 0;
  virtual EDocumentManager& Documents() = 0;
  // Null while there is no toolbar.
  virtual DocumentToolbar* Toolbar() = 0;
  // The MDI area in the frame, where document frames live; empty while no
  // layout placed it (document windows then keep the size they are made
  // at).
  virtual platform::Rect GetMDIClientRect() const { return {}; }
  virtual void SetStatusText(const std::string& text) = 0;
  // The application's own menu enabling and check marks, and whether
  // menus may be refreshed when the active document's are not stale.
  virtual void UpdateMenuStates() = 0;
  virtual int CanUpdateMenus() = 0;
  // The menu state with documents (1) or without (0).
  virtual void SetDocumentMenuState(int hasDocuments) = 0;
  // After a command: notice 1027 to every document.
  virtual void RefreshAfterCommand() = 0;
  // Instructions are running: windows refuse to close.
  virtual bool IsBusy() const = 0;
  // Marks the program busy (1) or not (0), as a run of instructions does;
  // answers the state before, which the caller puts back.
  virtual int SwapRunState(int state) { return 0; }
  // A modal dialog is up while instructions run (true), or has gone: while
  // it is up the windows may close.
  virtual void SetPaused(bool paused) {}
  // A command chosen from a pop-up menu, handled as the frame handles a
  // menu command; a host without a frame has nothing to run it.
  virtual void RunFrameCommand(int id) {}
  // The text window whose lines run as typed, which wizards write into;
  // null for a host without such a role.
  virtual ETextDocument* InputTextWindow() { return nullptr; }
  // The text window output goes to; null for a host without such a role.
  virtual ETextDocument* OutputTextWindow() { return nullptr; }
  // File/New/Project...: a new text window, active, made the input window
  // with the output in a window of its own beside it; null for a host whose
  // text windows have no roles.
  virtual ETextDocument* OpenProjectWindow() { return nullptr; }
};
