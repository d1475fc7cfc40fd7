#include "platform/qt/qt_editing_control.h"

#include <Qsci/qsciscintillabase.h>

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>

#include "platform/qt/qt_document_window.h"
#include "platform/qt/qt_surface_widget.h"

namespace platform {

namespace {

using Sci = QsciScintillaBase;

// Scintilla's key words: the key in the low word, modifiers above.
constexpr int kCtrl = Sci::SCMOD_CTRL << 16;
constexpr int kShiftCtrl = (Sci::SCMOD_CTRL | Sci::SCMOD_SHIFT) << 16;
// The menu's keys: the control's own bindings of them go, so they always
// reach the menu commands (Undo, Redo, Cut, Copy, Paste, Select All) and
// Ctrl+L stays free.
constexpr int kMenuKeys[] = {kCtrl + 'Z', kShiftCtrl + 'Z', kCtrl + 'Y', kCtrl + 'X', kCtrl + 'C',
                             kCtrl + 'V', kCtrl + 'A',      kCtrl + 'L', kCtrl + 'l'};
constexpr int kMarkerMargin = 1;
constexpr int kMarkerMarginWidth = 16;
constexpr int kLineNumberMargin = 0;
constexpr int kStyleMask = 31;

long Rgb(std::uint32_t rgb) {
  // Scintilla's colours are 0xBBGGRR.
  return static_cast<long>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

class Editor : public QsciScintillaBase {
 public:
  explicit Editor(EditingControlListener* listener) : listener_(listener) {
    setObjectName("editor");
    SendScintilla(SCI_SETMODEVENTMASK, 0UL);
    // No lexer: the text is never styled by the control (a container lexer
    // would be asked to style from the start of the text on every change).
    SendScintilla(SCI_SETLEXER, static_cast<unsigned long>(SCLEX_NULL));
    for (const int key : kMenuKeys) SendScintilla(SCI_CLEARCMDKEY, static_cast<unsigned long>(key));
    SendScintilla(SCI_SETMARGINWIDTHN, static_cast<unsigned long>(kLineNumberMargin), 0L);
    SendScintilla(SCI_SETMARGINWIDTHN, static_cast<unsigned long>(kMarkerMargin), static_cast<long>(kMarkerMarginWidth));
    SendScintilla(SCI_SETCODEPAGE, static_cast<unsigned long>(SC_CP_UTF8));
    QObject::connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
      if (!listener_) return;
      if ((updated & SC_UPDATE_CONTENT) && notices) listener_->OnTextModified();
      if (updated & SC_UPDATE_SELECTION) listener_->OnSelectionChanged();
    });
    QObject::connect(this, &QsciScintillaBase::SCN_HOTSPOTCLICK, this, [this](int position, int) {
      if (listener_) listener_->OnHotspotClick(position);
    });
  }

  void Forget() { listener_ = nullptr; }
  bool notices = true;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (listener_) {
      const int key = VirtualKeyFor(event->key());
      if (key && listener_->OnControlKey(key, 1)) return event->accept();
      for (const char32_t c : event->text().toUcs4())
        if (IsTypedCharacter(c) && listener_ && listener_->OnControlKey(static_cast<int>(c), 0)) return event->accept();
    }
    QsciScintillaBase::keyPressEvent(event);
  }
  void contextMenuEvent(QContextMenuEvent* event) override {
    if (listener_) listener_->OnControlContextMenu(event->pos().x(), event->pos().y());
    event->accept();
  }
  void focusInEvent(QFocusEvent* event) override {
    QsciScintillaBase::focusInEvent(event);
    // Only a focus a person gave (a click, a key) is told: Qt hands the
    // focus round on its own while it restores a maximised window behind a
    // new one, and that must not bring this window to the front again.
    const Qt::FocusReason reason = event->reason();
    const bool byPerson = reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
                          reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    if (listener_ && byPerson) listener_->OnControlFocus(true);
  }
  void focusOutEvent(QFocusEvent* event) override {
    QsciScintillaBase::focusOutEvent(event);
    if (listener_) listener_->OnControlFocus(false);
  }

 private:
  EditingControlListener* listener_;
};

class QtEditingControl : public EditingControl {
 public:
  QtEditingControl(DocumentWindow& window, EditingControlListener* listener) : editor_(new Editor(listener)) {
    window.AdoptEditor(editor_);
  }
  ~QtEditingControl() override {
    if (editor_) {
      editor_->Forget();
      delete editor_.data();
    }
  }

  TextPosition TextLength() const override { return Send(Sci::SCI_GETTEXTLENGTH); }
  TextPosition LineCount() const override { return Send(Sci::SCI_GETLINECOUNT); }
  TextPosition LineFromPosition(TextPosition pos) const override { return Send(Sci::SCI_LINEFROMPOSITION, pos); }
  TextPosition PositionFromLine(TextPosition line) const override { return Send(Sci::SCI_POSITIONFROMLINE, line); }
  TextPosition LineEndPosition(TextPosition line) const override { return Send(Sci::SCI_GETLINEENDPOSITION, line); }
  std::string TextRange(TextPosition from, TextPosition to) const override {
    const TextPosition length = TextLength();
    from = std::clamp<TextPosition>(from, 0, length);
    to = std::clamp<TextPosition>(to, 0, length);
    if (!editor_ || to <= from) return {};
    std::string bytes(static_cast<std::size_t>(to - from) + 1, '\0');
    editor_->SendScintilla(Sci::SCI_GETTEXTRANGE, static_cast<long>(from), static_cast<long>(to), bytes.data());
    bytes.resize(static_cast<std::size_t>(to - from));
    return bytes;
  }
  int CharAt(TextPosition pos) const override { return static_cast<int>(Send(Sci::SCI_GETCHARAT, pos) & 0xFF); }
  TextPosition SelectionStart() const override { return Send(Sci::SCI_GETSELECTIONSTART); }
  TextPosition SelectionEnd() const override { return Send(Sci::SCI_GETSELECTIONEND); }
  void SetSelection(TextPosition anchor, TextPosition caret) override { Send(Sci::SCI_SETSEL, anchor, caret); }
  void SelectAll() override { Send(Sci::SCI_SELECTALL); }
  void ReplaceSelection(std::string_view text) override { SendText(Sci::SCI_REPLACESEL, 0, text); }
  void InsertText(TextPosition pos, std::string_view text) override {
    if (!editor_) return;
    // By its length, so that a NUL inside the text goes in as a character
    // (shown as a mark) and the text after it follows.
    Send(Sci::SCI_SETTARGETRANGE, pos, pos);
    editor_->SendScintilla(Sci::SCI_REPLACETARGET, static_cast<unsigned long>(text.size()), text.data());
  }
  void AppendText(std::string_view text) override {
    if (editor_)
      editor_->SendScintilla(Sci::SCI_APPENDTEXT, static_cast<unsigned long>(text.size()), const_cast<char*>(text.data()));
  }
  void DeleteRange(TextPosition pos, TextPosition length) override { Send(Sci::SCI_DELETERANGE, pos, length); }
  void ReserveText(TextPosition bytes) override {
    // The control grows its buffers by a sixth at a time otherwise: a file of
    // megabytes was copied (and its pages faulted in) dozens of times.
    if (bytes > TextLength()) Send(Sci::SCI_ALLOCATE, bytes);
  }
  void Clear() override { Send(Sci::SCI_CLEAR); }
  void Cut() override { Send(Sci::SCI_CUT); }
  void Copy() override { Send(Sci::SCI_COPY); }
  void Paste() override { Send(Sci::SCI_PASTE); }
  void SetModificationNotices(bool on) override {
    if (editor_) editor_->notices = on;
  }
  void BeginUndoAction() override {
    Send(Sci::SCI_BEGINUNDOACTION);
    // A begun action is one undo action even when nothing changes in it, so
    // that the window's steps and the control's actions stay in step.
    if (depth_++ == 0) Send(Sci::SCI_ADDUNDOACTION, 0, 0);
  }
  void EndUndoAction() override {
    if (depth_ > 0) --depth_;
    Send(Sci::SCI_ENDUNDOACTION);
  }
  void Undo() override { Send(Sci::SCI_UNDO); }
  void Redo() override { Send(Sci::SCI_REDO); }
  void EmptyUndoBuffer() override { Send(Sci::SCI_EMPTYUNDOBUFFER); }
  void SetUndoCollection(bool on) override { Send(Sci::SCI_SETUNDOCOLLECTION, on ? 1 : 0); }
  void SetSavePoint() override { Send(Sci::SCI_SETSAVEPOINT); }
  bool IsModified() const override { return Send(Sci::SCI_GETMODIFY) != 0; }
  void SetReadOnly(bool readOnly) override { Send(Sci::SCI_SETREADONLY, readOnly ? 1 : 0); }
  bool IsReadOnly() const override { return Send(Sci::SCI_GETREADONLY) != 0; }
  void SetStyling(TextPosition start, TextPosition length, int style) override {
    Send(Sci::SCI_STARTSTYLING, start, kStyleMask);
    Send(Sci::SCI_SETSTYLING, length, style);
  }
  void ApplyLook(const EditorLook& look) override;
  void DefineStyle(int style, const TextStyleLook& look) override {
    if (editor_) editor_->SendScintilla(Sci::SCI_STYLESETFONT, static_cast<uintptr_t>(style), look.fontFace.c_str());
    Send(Sci::SCI_STYLESETSIZE, style, look.fontSize);
    Send(Sci::SCI_STYLESETHOTSPOT, style, look.hotspot ? 1 : 0);
    // The colours of plain text (the default style's are the window's).
    Send(Sci::SCI_STYLESETFORE, style, Send(Sci::SCI_STYLEGETFORE, 0));
    Send(Sci::SCI_STYLESETBACK, style, Send(Sci::SCI_STYLEGETBACK, 0));
  }
  void SetWordWrap(bool wrap) override { Send(Sci::SCI_SETWRAPMODE, wrap ? Sci::SC_WRAP_WORD : Sci::SC_WRAP_NONE); }
  void ShowMarkerMargin(bool shown) override { Send(Sci::SCI_SETMARGINWIDTHN, kMarkerMargin, shown ? kMarkerMarginWidth : 0); }
  void MarkerDeleteAll(int marker) override { Send(Sci::SCI_MARKERDELETEALL, marker); }
  void MarkerAdd(TextPosition line, int marker) override { Send(Sci::SCI_MARKERADD, line, marker); }
  TextPosition MarkerNext(TextPosition line, int mask) const override { return Send(Sci::SCI_MARKERNEXT, line, mask); }
  TextPosition MarkerPrevious(TextPosition line, int mask) const override {
    return Send(Sci::SCI_MARKERPREVIOUS, line, mask);
  }
  TextPosition BraceMatch(TextPosition pos) const override { return Send(Sci::SCI_BRACEMATCH, pos); }
  void BraceHighlight(TextPosition first, TextPosition second) override { Send(Sci::SCI_BRACEHIGHLIGHT, first, second); }
  void BraceBadLight(TextPosition pos) override { Send(Sci::SCI_BRACEBADLIGHT, pos); }
  void MoveCaretInsideView() override { Send(Sci::SCI_MOVECARETINSIDEVIEW); }
  void ScrollCaret() override { Send(Sci::SCI_SCROLLCARET); }
  void SetBusyCursor(bool busy) override { Send(Sci::SCI_SETCURSOR, busy ? Sci::SC_CURSORWAIT : Sci::SC_CURSORNORMAL); }
  void TakeFocus() override {
    if (editor_) editor_->setFocus(Qt::OtherFocusReason);
  }
  void ShareDocumentOf(EditingControl& other) override {
    auto& qt = static_cast<QtEditingControl&>(other);
    if (!editor_ || !qt.editor_) return;
    void* document = qt.editor_->SendScintillaPtrResult(Sci::SCI_GETDOCPOINTER);
    editor_->SendScintilla(Sci::SCI_SETDOCPOINTER, 0UL, document);
  }

 private:
  long Send(unsigned int message, TextPosition w = 0, TextPosition l = 0) const {
    return editor_ ? editor_->SendScintilla(message, static_cast<unsigned long>(w), static_cast<long>(l)) : 0;
  }
  void SendText(unsigned int message, TextPosition w, std::string_view text) {
    if (!editor_) return;
    // The control takes NUL-ended texts.
    const std::string ended(text);
    editor_->SendScintilla(message, static_cast<uintptr_t>(w), ended.c_str());
  }

  QPointer<Editor> editor_;
  int depth_ = 0;
};

void QtEditingControl::ApplyLook(const EditorLook& look) {
  // Default style first, copied to all; then the plain text, selection,
  // caret and the two brace styles.
  Send(Sci::SCI_STYLESETBACK, Sci::STYLE_DEFAULT, Rgb(look.window));
  Send(Sci::SCI_STYLESETFORE, Sci::STYLE_DEFAULT, Rgb(look.window));
  if (editor_) {
    editor_->SendScintilla(Sci::SCI_STYLESETFONT, static_cast<uintptr_t>(Sci::STYLE_DEFAULT), look.fontFace.c_str());
    editor_->SendScintilla(Sci::SCI_STYLESETFONT, static_cast<uintptr_t>(Sci::STYLE_BRACELIGHT), look.fontFace.c_str());
  }
  Send(Sci::SCI_STYLESETSIZE, Sci::STYLE_DEFAULT, look.fontSize);
  Send(Sci::SCI_STYLECLEARALL);
  Send(Sci::SCI_STYLESETBACK, 0, Rgb(look.window));
  Send(Sci::SCI_STYLESETFORE, 0, Rgb(look.windowText));
  Send(Sci::SCI_SETSELBACK, 1, Rgb(look.highlight));
  Send(Sci::SCI_SETSELFORE, 1, Rgb(look.highlightText));
  Send(Sci::SCI_SETCARETFORE, Rgb(look.windowText));
  Send(Sci::SCI_STYLESETBACK, Sci::STYLE_BRACELIGHT, Rgb(look.matchedBrace));
  Send(Sci::SCI_STYLESETBACK, Sci::STYLE_BRACEBAD, Rgb(look.unmatchedBrace));
  Send(Sci::SCI_SETTABWIDTH, look.tabWidth);
  Send(Sci::SCI_SETUSETABS, 0);
  Send(Sci::SCI_SETMARGINWIDTHN, kMarkerMargin, kMarkerMarginWidth);
}

}  // namespace

std::unique_ptr<EditingControl> MakeQtEditingControl(DocumentWindow& window, EditingControlListener* listener) {
  return std::make_unique<QtEditingControl>(window, listener);
}

}  // namespace platform
