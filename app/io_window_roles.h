#pragma once
// The roles of the program's text windows: the input window (title tag i)
// whose lines Enter runs, the output window (tag o, io when one window is
// both) that receives their output, the current text window (the one the
// user worked in last), the running window (whose lines run) and the
// output target (the running window when it is a scratch window, else the
// output window). Everything here runs on the GUI thread; the worker reads
// the output target only while lines it was given run.
class ZOLTAppl;
class ProgramTextDocument;

class IOWindowRoles {
 public:
  // Where ArrangeIOWindow puts a window.
  static constexpr int kInputCell = 0;
  static constexpr int kOutputCell = 1;
  // Arrangements of the input and output windows.
  static constexpr int kStacked = 0;
  static constexpr int kSideBySide = 1;

  explicit IOWindowRoles(ZOLTAppl& application) : application_(application) {}

  ProgramTextDocument* InputWindow() const { return input_; }
  ProgramTextDocument* OutputWindow() const { return output_; }
  ProgramTextDocument* CurrentTextWindow() const { return current_; }
  ProgramTextDocument* RunningWindow() const { return running_; }
  ProgramTextDocument* OutputTarget() const { return target_; }
  int Arrangement() const { return arrangement_; }

  // The active text window (none: nothing is current).
  void SetCurrentTextWindow(ProgramTextDocument* window) { current_ = window; }
  // A run starts in the window: it runs, and its output goes to it when it
  // is a scratch window, else to the output window.
  void BeginRunIn(ProgramTextDocument& window);

  // The current text window becomes the input window (input role by its
  // mode); with no output window it is the output window too.
  void MakeCurrentWindowInput();
  void ReleaseInputRole(ProgramTextDocument& window);
  // The window becomes the output window; the input window loses its input
  // role when it is the one.
  void SetOutputWindow(ProgramTextDocument* window);
  // Title tag "io", "i", "o" or none by the roles the window holds.
  void RetitleIOWindow(ProgramTextDocument& window);
  // Window/Use for Input and Use for Output on the current text window
  // (interactive mode only).
  void UseForInput();
  void UseForOutput();
  // Split I/O Windows: a window that holds both roles gives up the output
  // role to a new empty window; the two are placed side by side (input
  // left) or stacked (input on top).
  void SplitIOWindows(int arrangement);
  void SplitIOWindowsSideBySide() { SplitIOWindows(kSideBySide); }
  void SplitIOWindowsStacked() { SplitIOWindows(kStacked); }
  // Ctrl+L and the mode button: Ready and Local Edit swap, for the input
  // window and scratch windows only; false when the window may not.
  bool ToggleLocalMode(ProgramTextDocument& window);
  // The window into its cell of the MDI area by the arrangement.
  void ArrangeIOWindow(ProgramTextDocument& window, int cell);

  // A program window got its content: in interactive mode it takes the
  // input role and the output role when nobody holds them.
  void OnWindowOpened(ProgramTextDocument& window);
  // A window closes: it holds no role afterwards. Closing the input window
  // resets the language and drops queued lines; closing the output window
  // makes the input window the output window.
  void OnWindowClosing(ProgramTextDocument& window);

 private:
  bool Interactive() const;
  void RefreshToolbar(ProgramTextDocument& window);

  ZOLTAppl& application_;
  ProgramTextDocument* input_ = nullptr;
  ProgramTextDocument* output_ = nullptr;
  ProgramTextDocument* current_ = nullptr;
  ProgramTextDocument* running_ = nullptr;
  ProgramTextDocument* target_ = nullptr;
  int arrangement_ = kSideBySide;
};
