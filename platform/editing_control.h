#pragma once
// A text-editing control inside a document window: it holds the text (bytes
// as read, shown as UTF-8), the selection, its own undo actions, a marker
// margin and brace marks, and draws them. Positions count bytes from 0;
// lines count from 0. The Qt back end puts a QScintilla control without a
// lexer into the window; the recording back end keeps the text in memory
// for tests. GUI thread only.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/window_system.h"

namespace platform {

using TextPosition = std::int64_t;

// What the control tells the window it sits in.
class EditingControlListener {
 public:
  virtual ~EditingControlListener() = default;
  // A key press (isKeyDown 1, key a virtual key) or a typed character
  // (isKeyDown 0, key its code) before the control acts on it; nonzero
  // swallows it.
  virtual int OnControlKey(int key, int isKeyDown) = 0;
  // Text was inserted or deleted (not while notices are off).
  virtual void OnTextModified() = 0;
  // The selection or caret moved.
  virtual void OnSelectionChanged() = 0;
  // The mouse is over the text: the window chooses the cursor.
  virtual void OnControlSetCursor() = 0;
  virtual void OnControlContextMenu(int x, int y) = 0;
  virtual void OnControlFocus(bool gained) = 0;
  // A click on text of a hotspot style, at pos.
  virtual void OnHotspotClick(TextPosition pos) {}
};

// The look of the text: one font for text and braces, the desktop's
// colours (0xRRGGBB), the tab width in characters.
struct EditorLook {
  std::string fontFace = "Courier New";
  int fontSize = 10;
  int tabWidth = 3;
  std::uint32_t window = 0xFFFFFF, windowText = 0, highlight = 0x3399FF, highlightText = 0xFFFFFF;
  std::uint32_t matchedBrace = 0xFDBB84, unmatchedBrace = 0xE34A33;
};

// The look of one style of text, on the look of the whole text: its own
// font, and whether clicks on it are reported (a hotspot, underlined
// under the mouse).
struct TextStyleLook {
  std::string fontFace;
  int fontSize = 10;
  bool hotspot = false;
};

class EditingControl {
 public:
  static constexpr TextPosition kNoPosition = -1;

  virtual ~EditingControl() = default;

  // Lines and positions.
  virtual TextPosition TextLength() const = 0;
  virtual TextPosition LineCount() const = 0;
  virtual TextPosition LineFromPosition(TextPosition pos) const = 0;
  // The start of a line; kNoPosition past the last line.
  virtual TextPosition PositionFromLine(TextPosition line) const = 0;
  // The position of the line's end, before its CR or LF.
  virtual TextPosition LineEndPosition(TextPosition line) const = 0;
  // The bytes from..to (clipped to the text).
  virtual std::string TextRange(TextPosition from, TextPosition to) const = 0;
  // The byte at pos, 0 outside the text.
  virtual int CharAt(TextPosition pos) const = 0;

  // Selection: the anchor and the caret; start <= end.
  virtual TextPosition SelectionStart() const = 0;
  virtual TextPosition SelectionEnd() const = 0;
  virtual void SetSelection(TextPosition anchor, TextPosition caret) = 0;
  virtual void SelectAll() = 0;

  // Changes, each recorded as the control's undo actions.
  virtual void ReplaceSelection(std::string_view text) = 0;
  virtual void InsertText(TextPosition pos, std::string_view text) = 0;
  virtual void AppendText(std::string_view text) = 0;
  virtual void DeleteRange(TextPosition pos, TextPosition length) = 0;
  // Makes room for a text of this many bytes in all, so that a long text
  // inserted in blocks is not moved to a larger buffer again and again.
  virtual void ReserveText(TextPosition bytes) = 0;
  // Deletes the selection, or the character after the caret.
  virtual void Clear() = 0;
  virtual void Cut() = 0;
  virtual void Copy() = 0;
  virtual void Paste() = 0;
  // Modification notices (OnTextModified) on or off, as when loading.
  virtual void SetModificationNotices(bool on) = 0;

  // Undo actions of the control: changes between Begin and End undo as one.
  virtual void BeginUndoAction() = 0;
  virtual void EndUndoAction() = 0;
  virtual void Undo() = 0;
  virtual void Redo() = 0;
  virtual void EmptyUndoBuffer() = 0;
  // Whether changes are recorded for undo at all (off while a file's text
  // goes in, whose history is dropped afterwards).
  virtual void SetUndoCollection(bool on) = 0;
  virtual void SetSavePoint() = 0;
  virtual bool IsModified() const = 0;
  virtual void SetReadOnly(bool readOnly) = 0;
  virtual bool IsReadOnly() const = 0;

  // Styles: text inserted with a style of its own (0 is plain text).
  virtual void SetStyling(TextPosition start, TextPosition length, int style) = 0;
  // ApplyLook resets every style to the text's look: styles are defined
  // after it.
  virtual void ApplyLook(const EditorLook& look) = 0;
  virtual void DefineStyle(int style, const TextStyleLook& look) = 0;
  // Long lines wrap at word boundaries, or run past the window's edge.
  virtual void SetWordWrap(bool wrap) = 0;
  virtual void ShowMarkerMargin(bool shown) = 0;

  // One-bit markers by number, drawn in the marker margin.
  virtual void MarkerDeleteAll(int marker) = 0;
  virtual void MarkerAdd(TextPosition line, int marker) = 0;
  // The first line from line on (downwards, or upwards for Previous) with a
  // marker of the mask; -1 when none.
  virtual TextPosition MarkerNext(TextPosition line, int mask) const = 0;
  virtual TextPosition MarkerPrevious(TextPosition line, int mask) const = 0;

  // The partner of the brace at pos; kNoPosition when it has none.
  virtual TextPosition BraceMatch(TextPosition pos) const = 0;
  virtual void BraceHighlight(TextPosition first, TextPosition second) = 0;
  // Marks an unmatched brace; kNoPosition removes every brace mark.
  virtual void BraceBadLight(TextPosition pos) = 0;

  // View.
  virtual void MoveCaretInsideView() = 0;
  virtual void ScrollCaret() = 0;
  virtual void SetBusyCursor(bool busy) = 0;
  virtual void TakeFocus() = 0;
  // The window's text becomes other's (both then show and edit one text).
  virtual void ShareDocumentOf(EditingControl& other) = 0;
};

}  // namespace platform
