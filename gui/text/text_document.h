#pragma once
// The text window: a document window around one editing control of the
// layer (platform/editing_control.h) that holds the text, its selection,
// its undo actions and its drawing. Around the control the window gives
// line and position arithmetic, the line reader the interpreter reads
// from, buffered output of the interpreter, undo steps that each stand for
// one undo action of the control, the status line, a marker, brace marks,
// loading and saving, printing and the routing of keys (subclasses act on
// Enter through OnEditKey).
//
// Positions count bytes of the text from 0; lines count from 0. The
// control is made with the window (the frame exists by then); a host
// without a window system cannot make text windows.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "gui/text/edit_document.h"

class BasePrinter;

class ETextDocument : public EditDocument, public platform::EditingControlListener {
 public:
  // Output written within this many seconds of the last flush is held.
  static constexpr int kOutputHoldSeconds = 3;
  // The output buffer holds at most this many characters.
  static constexpr int kOutputBufferCharacters = 4999;
  // The window's one marker and its mask.
  static constexpr int kMarker = 1;
  static constexpr int kMarkerMask = 1 << kMarker;
  // Styles of the control: plain text, matched and unmatched braces.
  static constexpr int kPlainStyle = 0;
  static constexpr int kBraceStyle = 34;
  static constexpr int kBadBraceStyle = 35;
  static constexpr int kLineFeed = 10;
  static constexpr int kCarriageReturn = 13;
  // The notice that the editor settings changed.
  static constexpr int kEditorSettingsNotice = 1001;

  explicit ETextDocument(WindowHost& host);
  ~ETextDocument() override;

  // The control once made (null before the window's user message).
  platform::EditingControl* Control() const { return control_.get(); }

  // Undo steps: each opens (and closes) one undo action of the control.
  int BeginStep(const char* name) override;
  void CancelStep() override;
  void AddRecord(int kind, const void* data, int length) override;
  int EndStep() override;
  // The control's own undo and redo of one action.
  virtual void UndoControl();
  virtual void RedoControl();
  int UndoRecord(int kind, const void* data, int length) override;
  int RedoRecord(int kind, const void* data, int length) override;
  // The Edit menu's Undo and Redo: an open typing group is closed first.
  void Undo() override;
  void Redo() override;
  virtual void EndTypingGroup() { typingOpen_ = 0; }
  virtual void EndTypingGroupAlt() { typingOpen_ = 0; }
  int TypingGroupOpen() const { return typingOpen_; }
  virtual void OnSelectionHook() {}

  // Output of the interpreter: buffered for at most 3 seconds (or 4999
  // characters) while "Buffer Text Output" is on, else inserted at once.
  // The interpreter's thread may write and flush: the control is changed
  // on the GUI thread, the writer waiting.
  virtual void FlushOutput(int closeStep);
  virtual void WriteOutput(std::string_view text);
  void AppendOutput(std::string_view text);
  void WriteBufferedOutput();
  // Output into the control, on the GUI thread whoever writes it.
  void InsertOutput(std::string_view text);
  int OutputPending() const { return outputPending_; }
  // Output starts: nothing pending, the clock restarts (BeginOutputStep).
  void StartOutput();

  // Text changes at the caret.
  virtual void InsertText(std::string_view text);
  virtual void InsertStyledText(std::string_view text, int style);
  virtual void ReplaceSelection(std::string_view text);
  // Replaces the characters of the line holding pos (its end stays).
  void ReplaceLine(TextPosition pos, std::string_view text);

  // Selection, markers.
  virtual void SelectToTop();
  virtual void SelectToMarker();
  virtual void SetMarker();
  // The marked line's start becomes the caret; -1 when no line is marked.
  virtual TextPosition GotoMarker();

  // Files.
  void SetFilePath(const std::string& path) override;
  void LoadFile(std::FILE* stream) override;
  void ReadStream(std::FILE* stream, TextPosition* start, TextPosition* end) override;
  int WriteRange(std::FILE* stream, TextPosition from, TextPosition to) override;

  // Positions and selection.
  int HasSelection() override;
  TextPosition TextLength() override;
  TextPosition SelectionStart() override;
  TextPosition SelectionEnd() override;
  TextPosition CaretPosition() override { return SelectionEnd(); }
  virtual void DeleteSelection();
  virtual void CutSelection();
  void CopySelection() override;
  virtual void PasteClipboard();
  void SelectAllText() override;
  int CanPaste() override;
  virtual void SetSelection(TextPosition anchor, TextPosition caret);
  virtual void SetCaret(TextPosition pos) { SetSelection(pos, pos); }
  virtual std::string GetSelectedText();
  virtual std::string GetTextRange(TextPosition from, TextPosition to);
  // From the selection start to the selection end or the end of its line,
  // whichever comes first.
  std::string GetFirstLineOfSelection();
  virtual TextPosition LineFromPosition(TextPosition pos);
  virtual TextPosition ColumnOfPosition(TextPosition pos);
  // The start of the line holding pos; TextLength() + 1 where there is none.
  virtual TextPosition LineStartOf(TextPosition pos);
  // The length of the line holding pos without its line end.
  virtual TextPosition LineLengthAt(TextPosition pos);
  // The start of the next line; TextLength() + 1 on the last line.
  virtual TextPosition NextLineStart(TextPosition pos);
  virtual TextPosition LineCount();
  TextPosition LastCharOfLine(TextPosition pos);
  // The start of line n + 1; TextLength() + 1 when n is the last line.
  TextPosition PositionAfterLine(TextPosition line);
  virtual void ClearSelection();
  // The line holding pos (from pos when fromPosition is set) without its
  // line end and trailing blanks, cut to maximum characters when maximum is
  // not 0, into out; answers NextLineStart (pos). Lines of any length.
  TextPosition ReadLine(TextPosition pos, std::string& out, TextPosition maximum, int fromPosition);
  // The caret to the next line's start; on the last line a line end is
  // appended (a "Typing" step of its own unless a step is open).
  virtual void AdvanceToNextLine(TextPosition pos, int stayAtLineStart);
  virtual void GoToEnd();
  void RefreshView(int moveCaret) override;

  // The editor font and colours from the preferences and the desktop.
  virtual void ApplyEditorSettings();
  virtual void ApplyColours();
  // The news window opens an item at a clicked position; 1 when it did.
  virtual int ActivateAt(TextPosition pos) { return 0; }
  virtual void UpdateToolbarState() {}
  // The program's windows run lines on Enter here; nonzero when handled.
  virtual int OnEditKey(int key, int isKeyDown) { return 0; }
  virtual void SetCurrentTextWindow(int current) {}

  // The status line "Line %ld:Col %ld %s", then the note when there is one.
  void FormatStatus();
  // A note the status line keeps showing after the caret's place (empty:
  // none), such as why the lines entered did not run.
  void SetStatusNote(std::string note) { statusNote_ = std::move(note); }
  void UpdateStatus();
  void UpdateBraceHighlight();
  // This window shows and edits the text of the other one.
  void ShareDocumentOf(ETextDocument& other);
  // Prints the selection (or the whole text) on the printer's pages.
  void PrintPages(BasePrinter& printer, int selectionOnly);
  // The printer text windows print on (the application's); null: none.
  virtual BasePrinter* GetPrinter();

  // Edit commands as undo steps, file and document parts.
  void Cut() override;
  void Delete() override;
  void Paste() override;
  void Print() override;
  // Find, Find Next and Replace with the shared search settings
  // (gui/text/find_replace.cpp).
  void Find() override;
  void FindNext() override;
  void Replace() override;
  int GetTextFlag() override;
  void SetTextFlag(int value) override;
  int GetReadOnly() override;
  void SetReadOnly(int value) override;
  int SetIdleCursor() override;
  int SetBusyCursor() override;
  void OnFocusChange(int gained) override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnAppNotify(int code, int argument) override;
  int GetWindowKind(ToolbarButton** buttons, const char** name) override;
  int OnKey(int message, int key, int isKeyDown) override;
  int OnMouse(int action, int keys, int x, int y) override { return 1; }

  // What the control reports.
  int OnControlKey(int key, int isKeyDown) override;
  void OnTextModified() override;
  void OnSelectionChanged() override;
  void OnControlSetCursor() override;
  void OnControlContextMenu(int x, int y) override;
  void OnControlFocus(bool gained) override;
  // A click on a hotspot goes to ActivateAt.
  void OnHotspotClick(TextPosition pos) override { ActivateAt(pos); }

 private:
  void MakeControl();
  void CloseTypingGroup();

  std::unique_ptr<platform::EditingControl> control_;
  platform::EditorLook look_;
  std::string outputBuffer_;
  // The open output step changed the text (output or a line end went in).
  int outputChanged_ = 0;
  int typingOpen_ = 0;
  std::string statusNote_;
};

// A new text window holding the file, opened for reading; null, with no
// window made, when the file cannot be opened. make (none: a plain text
// window) makes the window of the caller's kind.
ETextDocument* OpenTextWindow(WindowHost& host, const std::string& path,
                              const std::function<ETextDocument*()>& make = {});

// Opens the "Output" step of a run on the window that receives its output:
// the caret goes to the end of the text, or below the executed block when
// the lines run in the same window.
void BeginOutputStep(ETextDocument& target, int sameWindow);

// The process-wide settings of text windows: the editor font, the tab
// width (the Indenting preference) and "Buffer Text Output".
struct TextWindowSettings {
  std::string fontFace = "Courier New";
  int fontSize = 10;
  int tabWidth = 3;
  int bufferOutput = 1;
};
TextWindowSettings& SharedTextWindowSettings();

// The clock output buffering reads (seconds, as time() gives them); tests
// replace it.
using TextClock = std::int64_t (*)();
void SetTextClock(TextClock clock);
