#pragma once
// A document with editable text: the file commands of a text window (new,
// open, merge, save, save as, properties), the edit commands, the menu
// states, toolbar buttons 1 to 8, and the replace steps under which other
// operations group their changes as one named undo step. The text itself
// (positions, selection, clipboard) is the text window's (ETextDocument);
// every command here works through those operations.
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "gui/framework/undo_document.h"
#include "platform/editing_control.h"

using platform::TextPosition;

class EditDocument : public EUndoDocument {
 public:
  // The one kind of undo record a text window stores: one undo action of
  // its editing control.
  static constexpr int kControlUndoAction = 12;
  // What NextLineStart and LineStartOf answer where there is no line is
  // TextLength() + 1: callers compare against that.

  explicit EditDocument(WindowHost& host);
  ~EditDocument() override;

  // Records own nothing to free.
  void ReleaseRecord(int kind, const void* data, int length) override {}

  // The file-type codes the file dialogs offer for this kind (the first
  // gives the default extension): plain text windows offer Text Files.
  virtual std::vector<int> GetEditorSettings();
  // 1: closing a modified window asks first.
  virtual int AsksToSaveOnClose() { return 1; }
  // The window kind's own handling of a toolbar button; 1 when handled.
  virtual int ToolbarHook(int button) { return 0; }

  // Replace steps: BeginReplace (name) opens a step of that name (none: no
  // new step); EndReplace (close) closes it when close is set.
  virtual void BeginReplace(const char* name);
  virtual void EndReplace(int close);
  int ReplaceStepOpen() const { return replaceOpen_; }
  // The last Find or Find Next found its text (enables Find Next).
  int LastSearchFound() const { return lastSearchFound_; }
  void SetLastSearchFound(int found) { lastSearchFound_ = found; }

  // Document-part commands.
  int DoToolbarCommand(int button) override;
  int InitNew() override;
  int OpenWithDialog() override;
  int Merge() override;
  int Save() override;
  int SaveAs() override;
  void ShowProperties() override;
  void Copy() override;
  void SelectAll() override;
  void UpdateDocumentMenus() override;
  int CloseWithoutPrompt() override;
  const char* GetDefaultNameFormat() override { return "NONAME%02d.TXT"; }

  // The menus follow this window's state (undo steps, selection).
  void RequestMenuRefresh();

  const std::string& FilePath() const { return path_; }
  // Never saved nor opened from a file: Save asks for a name.
  int IsUntitled() const { return untitled_; }

  // The text operations, supplied by the text window.
  virtual void SetFilePath(const std::string& path) = 0;
  // Loads a stream opened on the last path (the file dialog's), and closes it.
  virtual void LoadFile(std::FILE* stream) = 0;
  // Inserts the stream's bytes at the selection end and closes it; the
  // inserted range goes to *start and *end when asked.
  virtual void ReadStream(std::FILE* stream, TextPosition* start, TextPosition* end) = 0;
  // Writes the text from..to line by line, each line without trailing
  // blanks and ended by LF; 1 when every byte reached the stream.
  virtual int WriteRange(std::FILE* stream, TextPosition from, TextPosition to) = 0;
  virtual void RefreshView(int moveCaret) = 0;
  virtual int HasSelection() = 0;
  virtual TextPosition IsFixedText() { return 0; }
  virtual TextPosition TextLength() = 0;
  virtual TextPosition SelectionStart() = 0;
  virtual TextPosition SelectionEnd() = 0;
  virtual TextPosition CaretPosition() = 0;
  virtual void CopySelection() = 0;
  virtual void SelectAllText() = 0;
  virtual int CanPaste() = 0;
  virtual void BeforeInsert() {}
  virtual void AfterInsert() {}

 protected:
  // Writes the whole text (or the range) over path through a replacement
  // file: the old file stays whole when anything fails. 1 when written.
  int WriteFileReplacing(const std::string& path, TextPosition from, TextPosition to);
  // The message box "Cannot Save" with the caption "Alert".
  void ShowCannotSave();

  std::string path_;
  int replaceOpen_ = 0;
  int outputPending_ = 0;
  int lastSearchFound_ = 0;
  std::int64_t lastFlushTime_ = 0;
  int undoNesting_ = 0;
  int untitled_ = 0;
};

// The counter of untitled names shared by every text window.
int NextUntitledNumber();
