#pragma once
// The editing control of the recording back end: the text, the selection,
// undo actions, the save point, markers and brace marks kept in memory, so
// that tests see what a text window did to its control and type into it as
// a person would.
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/clipboard.h"
#include "platform/editing_control.h"

namespace platform {

class RecordingEditingControl : public EditingControl {
 public:
  RecordingEditingControl(EditingControlListener* listener, Clipboard& clipboard);

  TextPosition TextLength() const override;
  TextPosition LineCount() const override;
  TextPosition LineFromPosition(TextPosition pos) const override;
  TextPosition PositionFromLine(TextPosition line) const override;
  TextPosition LineEndPosition(TextPosition line) const override;
  std::string TextRange(TextPosition from, TextPosition to) const override;
  int CharAt(TextPosition pos) const override;
  TextPosition SelectionStart() const override { return std::min(anchor_, caret_); }
  TextPosition SelectionEnd() const override { return std::max(anchor_, caret_); }
  void SetSelection(TextPosition anchor, TextPosition caret) override;
  void SelectAll() override { SetSelection(0, TextLength()); }
  void ReplaceSelection(std::string_view text) override;
  void InsertText(TextPosition pos, std::string_view text) override;
  void AppendText(std::string_view text) override;
  void DeleteRange(TextPosition pos, TextPosition length) override;
  void ReserveText(TextPosition bytes) override;
  void Clear() override;
  void Cut() override;
  void Copy() override;
  void Paste() override;
  void SetModificationNotices(bool on) override { notices_ = on; }
  void BeginUndoAction() override;
  void EndUndoAction() override;
  void Undo() override;
  void Redo() override;
  void EmptyUndoBuffer() override;
  void SetUndoCollection(bool on) override { collecting_ = on; }
  void SetSavePoint() override { text_->savePoint = text_->done.size(); }
  bool IsModified() const override { return text_->savePoint != text_->done.size(); }
  void SetReadOnly(bool readOnly) override { text_->readOnly = readOnly; }
  bool IsReadOnly() const override { return text_->readOnly; }
  void SetStyling(TextPosition start, TextPosition length, int style) override;
  void ApplyLook(const EditorLook& look) override {
    look_ = look;
    styles_.clear();
  }
  void DefineStyle(int style, const TextStyleLook& look) override { styles_[style] = look; }
  void SetWordWrap(bool wrap) override { wordWrap_ = wrap; }
  void ShowMarkerMargin(bool shown) override { markerMargin_ = shown; }
  void MarkerDeleteAll(int marker) override;
  void MarkerAdd(TextPosition line, int marker) override;
  TextPosition MarkerNext(TextPosition line, int mask) const override;
  TextPosition MarkerPrevious(TextPosition line, int mask) const override;
  TextPosition BraceMatch(TextPosition pos) const override;
  void BraceHighlight(TextPosition first, TextPosition second) override { braces_ = {first, second, false}; }
  void BraceBadLight(TextPosition pos) override { braces_ = {pos, kNoPosition, pos != kNoPosition}; }
  void MoveCaretInsideView() override { ++caretMoves_; }
  void ScrollCaret() override { ++caretMoves_; }
  void SetBusyCursor(bool busy) override { busy_ = busy; }
  void TakeFocus() override { focused_ = true; }
  void ShareDocumentOf(EditingControl& other) override;

  // Test side. A key press (isKeyDown 1: Backspace, Enter, Delete and the
  // others by virtual key) or a typed character, as a person would give it:
  // the window sees it first and may swallow it.
  void Press(int virtualKey);
  void Type(const std::string& characters);
  const std::string& Text() const { return text_->bytes; }
  const EditorLook& Look() const { return look_; }
  // A style defined since the last look (null: none), the wrap, the margin.
  const TextStyleLook* StyleLook(int style) const {
    const auto found = styles_.find(style);
    return found == styles_.end() ? nullptr : &found->second;
  }
  bool WordWrap() const { return wordWrap_; }
  bool MarkerMarginShown() const { return markerMargin_; }
  // A click at pos, as a person's: reported when the text there is of a
  // hotspot style.
  void Click(TextPosition pos);
  // The style of each position that was styled (others are plain, 0).
  int StyleAt(TextPosition pos) const;
  struct BraceMarks {
    TextPosition first = kNoPosition, second = kNoPosition;
    bool bad = false;
  };
  const BraceMarks& Braces() const { return braces_; }
  int UndoActionDepth() const { return depth_; }
  std::size_t UndoActionCount() const { return text_->done.size(); }
  int ModificationNoticesSent() const { return noticesSent_; }
  // The thread that changed the text last.
  std::thread::id LastChangeThread() const { return changeThread_; }
  bool Busy() const { return busy_; }
  bool Focused() const { return focused_; }
  // The room asked for last, and the text's length then.
  TextPosition ReservedRoom() const { return reserved_; }
  TextPosition LengthWhenReserved() const { return lengthWhenReserved_; }

 private:
  // One change: bytes removed and inserted at a position.
  struct Change {
    TextPosition pos = 0;
    std::string removed, inserted;
  };
  using Action = std::vector<Change>;
  // The text two windows can share: bytes, undo actions, save point,
  // markers by line.
  struct SharedText {
    std::string bytes;
    std::vector<Action> done, undone;
    std::size_t savePoint = 0;
    bool readOnly = false;
    std::map<TextPosition, int> markers;
    std::map<TextPosition, int> styles;
  };

  static constexpr std::size_t kUnreachable = static_cast<std::size_t>(-1);
  void StartAction();
  void Apply(TextPosition pos, TextPosition length, std::string_view inserted, bool record);
  void Replay(const Action& action, bool forward);
  void Modified();
  TextPosition Clamp(TextPosition pos) const;

  EditingControlListener* listener_;
  Clipboard& clipboard_;
  std::shared_ptr<SharedText> text_;
  TextPosition anchor_ = 0, caret_ = 0;
  int depth_ = 0;
  bool openAction_ = false;  // the outermost undo action has its entry
  bool notices_ = true;
  bool collecting_ = true;
  int noticesSent_ = 0;
  EditorLook look_;
  std::map<int, TextStyleLook> styles_;
  bool wordWrap_ = false;
  bool markerMargin_ = true;
  BraceMarks braces_;
  int caretMoves_ = 0;
  bool busy_ = false;
  bool focused_ = false;
  TextPosition reserved_ = 0, lengthWhenReserved_ = 0;
  std::thread::id changeThread_;
};

}  // namespace platform
