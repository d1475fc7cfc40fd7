#include "gui/text/text_document.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <vector>

#include "core/text/disk_file.h"
#include "core/text/string_helpers.h"
#include "gui/framework/document_manager.h"
#include "gui/framework/file_dialogs.h"
#include "graphics/printing/application_printer.h"
#include "graphics/printing/printer_job.h"
#include "gui/framework/toolbar.h"
#include "gui/text/editable_text.h"
#include "platform/clipboard.h"
#include "platform/gui_calls.h"

namespace {

// The toolbar of text windows: picture id (also the tooltip's), alternate
// picture, button number. Buttons 1 to 8 are the window's own commands,
// 9 to 16 those of the program's windows.
ToolbarButton textToolbar[] = {
    {111, 0, 1},    {121, 0, 2},    {131, 0, 3},    {0, 0, 0},   {103, 0, 4},     {104, 0, 5},
    {105, 0, 6},    {102, 0, 7},    {0, 0, 0},      {3007, 0, 16}, {0, 0, 0},     {3004, 0, 11},
    {3005, 0, 12},  {3008, 0, 13},  {3009, 0, 14},  {0, 0, 0},   {151, 0, 8},     {3003, 161, 9},
    {3001, 3002, 10}, {0, 0, 0},    {3006, 0, 15},  {0, 0, -1},
};

constexpr const char* kWindowKindName = "SimpleText";
// Files go into the control in blocks of this many bytes: a few dozen
// insertions for the largest text a window takes.
constexpr std::size_t kReadBlock = std::size_t{1} << 20;
// The character Delete sends when typed (ASCII DEL): a control character.
constexpr int kDeleteCharacter = 0x7F;

std::int64_t SystemSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }
TextClock textClock = SystemSeconds;

bool IsBrace(int c) { return c == '(' || c == ')' || c == '[' || c == ']' || c == '{' || c == '}'; }

}  // namespace

TextWindowSettings& SharedTextWindowSettings() {
  static TextWindowSettings settings;
  return settings;
}

void SetTextClock(TextClock clock) { textClock = clock ? clock : SystemSeconds; }

ETextDocument* OpenTextWindow(WindowHost& host, const std::string& path,
                              const std::function<ETextDocument*()>& make) {
  std::FILE* file = OpenDiskFile(path.c_str(), 0);
  if (!file) return nullptr;
  if (!CheckEditableText(file, path)) {
    std::fclose(file);
    return nullptr;
  }
  SetLastFilePath(path);
  ETextDocument* window = make ? make() : new ETextDocument(host);
  window->LoadFile(file);
  return window;
}

ETextDocument::ETextDocument(WindowHost& host) : EWindow(host), EDocument(host), EditDocument(host) {
  MakeControl();
}

ETextDocument::~ETextDocument() { ClearHistory(); }

void ETextDocument::MakeControl() {
  platform::WindowSystem* system = Host().System();
  if (system) {
    // The control scrolls itself: the frame's own bars go.
    system->ShowScrollBar(GetFrameWindow(), platform::ScrollBar::kHorizontal, false);
    system->ShowScrollBar(GetFrameWindow(), platform::ScrollBar::kVertical, false);
    control_ = system->CreateEditingControl(GetFrameWindow(), this);
  }
  if (!control_) throw std::runtime_error("a text window needs an editing control");
  ApplyColours();
  ApplyEditorSettings();
  typingOpen_ = 0;
}

// ---- Undo steps: one history step is one undo action of the control.

int ETextDocument::BeginStep(const char* name) {
  if (typingOpen_) {
    typingOpen_ = 0;
    EndStep();
  }
  ++undoNesting_;
  control_->BeginUndoAction();
  const int opened = EUndo::BeginStep(name);
  EUndo::AddRecord(kControlUndoAction, nullptr, 0);
  RequestMenuRefresh();
  return opened;
}

int ETextDocument::EndStep() {
  --undoNesting_;
  control_->EndUndoAction();
  if (!recorded_) EUndo::CancelStep();
  closed_ = 1;
  RequestMenuRefresh();
  return 1;
}

void ETextDocument::CancelStep() {
  --undoNesting_;
  control_->EndUndoAction();
  if (closed_) return;
  EUndo::CancelStep();
  // The step changed nothing: its empty action leaves the control too, so
  // the next Undo reverts the step before in both.
  if (undoNesting_ == 0) control_->Undo();
}

void ETextDocument::AddRecord(int kind, const void* data, int length) {
  if (kind == kControlUndoAction) EUndo::AddRecord(kind, data, length);
}

void ETextDocument::UndoControl() { control_->Undo(); }

void ETextDocument::RedoControl() { control_->Redo(); }

int ETextDocument::UndoRecord(int kind, const void* data, int length) {
  EndTypingGroup();
  UndoControl();
  return 1;
}

int ETextDocument::RedoRecord(int kind, const void* data, int length) {
  EndTypingGroupAlt();
  RedoControl();
  return 1;
}

void ETextDocument::Undo() {
  CloseTypingGroup();
  EUndoDocument::Undo();
  RefreshView(1);
  RequestMenuRefresh();
}

void ETextDocument::Redo() {
  CloseTypingGroup();
  EUndoDocument::Redo();
  RefreshView(1);
  RequestMenuRefresh();
}

void ETextDocument::CloseTypingGroup() {
  if (!typingOpen_) return;
  typingOpen_ = 0;
  EndStep();
}

// ---- Output of the interpreter.

void BeginOutputStep(ETextDocument& target, int sameWindow) {
  target.BeginReplace("Output");
  if (!sameWindow) target.GoToEnd();
  else if (target.HasSelection()) target.AdvanceToNextLine(target.SelectionEnd(), 1);
  target.StartOutput();
}

void ETextDocument::StartOutput() {
  outputPending_ = 0;
  outputChanged_ = 0;
  lastFlushTime_ = textClock();
}

void ETextDocument::WriteOutput(std::string_view text) {
  const std::int64_t now = textClock();
  const int buffering = SharedTextWindowSettings().bufferOutput;
  if (now - lastFlushTime_ > kOutputHoldSeconds || !buffering) {
    FlushOutput(0);
    lastFlushTime_ = now;
    if (buffering) AppendOutput(text);
    else InsertOutput(text);
  } else {
    AppendOutput(text);
  }
  outputPending_ = 1;
}

void ETextDocument::AppendOutput(std::string_view text) {
  outputPending_ = 1;
  if (text.size() + outputBuffer_.size() > kOutputBufferCharacters && !outputBuffer_.empty()) {
    InsertOutput(outputBuffer_);
    outputBuffer_.clear();
  }
  // A text longer than the buffer goes in whole.
  if (text.size() > kOutputBufferCharacters) {
    InsertOutput(text);
    return;
  }
  outputBuffer_.append(text);
}

void ETextDocument::InsertOutput(std::string_view text) {
  // The control belongs to the GUI thread: output written on the
  // interpreter's thread goes in there while the writer waits.
  platform::GuiCalls::Instance().Call([&] {
    BeforeInsert();
    ReplaceSelection(text);
    AfterInsert();
  });
  outputChanged_ = 1;
}

void ETextDocument::WriteBufferedOutput() {
  if (outputBuffer_.empty()) return;
  InsertOutput(outputBuffer_);
  outputBuffer_.clear();
}

void ETextDocument::FlushOutput(int closeStep) {
  if (outputPending_ || closeStep) WriteBufferedOutput();
  if (closeStep && replaceOpen_) {
    // A step that changed nothing (even through an earlier flush) goes;
    // one that did is kept.
    platform::GuiCalls::Instance().Call([this] {
      if (!outputChanged_) CancelStep();
      else EndReplace(1);
    });
    replaceOpen_ = 0;
  }
  outputBuffer_.clear();
  outputPending_ = 0;
}

// ---- Text changes.

void ETextDocument::ReplaceSelection(std::string_view text) { control_->ReplaceSelection(text); }

void ETextDocument::InsertText(std::string_view text) {
  BeforeInsert();
  ReplaceSelection(text);
  AfterInsert();
}

void ETextDocument::InsertStyledText(std::string_view text, int style) {
  const TextPosition at = SelectionEnd();
  InsertText(text);
  control_->SetStyling(at, static_cast<TextPosition>(text.size()), style);
}

void ETextDocument::ReplaceLine(TextPosition pos, std::string_view text) {
  const TextPosition start = LineStartOf(pos);
  control_->DeleteRange(start, LineLengthAt(pos));
  control_->InsertText(start, text);
}

// ---- Selection and markers.

void ETextDocument::SelectToTop() { SetSelection(0, SelectionEnd()); }

void ETextDocument::SetMarker() {
  control_->MarkerDeleteAll(kMarker);
  control_->MarkerAdd(LineFromPosition(SelectionStart()), kMarker);
}

TextPosition ETextDocument::GotoMarker() {
  const TextPosition line = control_->MarkerNext(0, kMarkerMask);
  if (line < 0) return -1;
  SetCaret(control_->PositionFromLine(line));
  return line;
}

void ETextDocument::SelectToMarker() {
  const TextPosition start = SelectionStart();
  const TextPosition below = control_->MarkerNext(LineFromPosition(start), kMarkerMask);
  if (below >= 0) {
    SetSelection(start, PositionAfterLine(below));
    return;
  }
  const TextPosition end = SelectionEnd();
  const TextPosition above = control_->MarkerPrevious(LineFromPosition(end), kMarkerMask);
  if (above >= 0) SetSelection(control_->PositionFromLine(above), end);
}

// ---- Files.

void ETextDocument::SetFilePath(const std::string& path) {
  path_ = path;
  SetTitleFromPath(path);
  RequestMenuRefresh();
}

void ETextDocument::LoadFile(std::FILE* stream) {
  SetFilePath(GetLastFilePath());
  untitled_ = 0;
  // The loaded text starts the history afresh (SetTextFlag below): its
  // insertion is not kept for undo, which would hold a second copy of it.
  control_->SetUndoCollection(false);
  ReadStream(stream, nullptr, nullptr);
  control_->SetUndoCollection(true);
  OnOpened();
  RefreshView(0);
  SetTextFlag(0);
}

void ETextDocument::ReadStream(std::FILE* stream, TextPosition* start, TextPosition* end) {
  const TextPosition first = SelectionEnd();
  TextPosition at = first;
  // Room for the whole file first: the blocks then go in without the text
  // being moved to a larger buffer again and again.
  if (std::fseek(stream, 0, SEEK_END) == 0) {
    const long size = std::ftell(stream);
    if (size > 0) control_->ReserveText(TextLength() + static_cast<TextPosition>(size));
  }
  std::rewind(stream);
  // Notices stay off while the blocks go in; braces and status follow once.
  control_->SetModificationNotices(false);
  std::string block;
  std::vector<char> buffer(kReadBlock);
  for (;;) {
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), stream);
    if (got == 0) break;
    block.append(buffer.data(), got);
    // A CR ending a full block waits for the next, so a CR LF pair is
    // never split between two insertions.
    std::string held;
    if (got == buffer.size() && block.back() == '\r') {
      held = "\r";
      block.pop_back();
    }
    control_->InsertText(at, block);
    at += static_cast<TextPosition>(block.size());
    block = std::move(held);
  }
  if (!block.empty()) {
    control_->InsertText(at, block);
    at += static_cast<TextPosition>(block.size());
  }
  control_->SetModificationNotices(true);
  if (start) *start = first;
  if (end) *end = at;
  SetCaret(first);
  std::fclose(stream);
  UpdateBraceHighlight();
  UpdateStatus();
}

int ETextDocument::WriteRange(std::FILE* stream, TextPosition from, TextPosition to) {
  std::string line;
  while (from < to) {
    // A range ending inside a line writes that line's selected part.
    const TextPosition length = LineFromPosition(from) == LineFromPosition(to) ? to - from : 0;
    from = ReadLine(from, line, length, 1);
    line.push_back('\n');
    if (std::fwrite(line.data(), 1, line.size(), stream) != line.size()) return 0;
  }
  return 1;
}

// ---- Positions and selection.

int ETextDocument::HasSelection() { return SelectionStart() < SelectionEnd(); }
TextPosition ETextDocument::TextLength() { return control_->TextLength(); }
TextPosition ETextDocument::SelectionStart() { return control_->SelectionStart(); }
TextPosition ETextDocument::SelectionEnd() { return control_->SelectionEnd(); }
void ETextDocument::DeleteSelection() { control_->Clear(); }
void ETextDocument::ClearSelection() { control_->Clear(); }
void ETextDocument::CutSelection() { control_->Cut(); }
void ETextDocument::CopySelection() { control_->Copy(); }
void ETextDocument::PasteClipboard() { control_->Paste(); }

void ETextDocument::SelectAllText() {
  control_->SelectAll();
  RequestMenuRefresh();
}

int ETextDocument::CanPaste() {
  platform::WindowSystem* system = Host().System();
  return system && system->SystemClipboard().Has(platform::kTextFormat);
}

void ETextDocument::SetSelection(TextPosition anchor, TextPosition caret) { control_->SetSelection(anchor, caret); }

std::string ETextDocument::GetSelectedText() { return GetTextRange(SelectionStart(), SelectionEnd()); }

std::string ETextDocument::GetTextRange(TextPosition from, TextPosition to) { return control_->TextRange(from, to); }

std::string ETextDocument::GetFirstLineOfSelection() {
  const TextPosition start = SelectionStart();
  return GetTextRange(start, std::min(SelectionEnd(), LineStartOf(start) + LineLengthAt(start)));
}

TextPosition ETextDocument::LineFromPosition(TextPosition pos) { return control_->LineFromPosition(pos); }

TextPosition ETextDocument::ColumnOfPosition(TextPosition pos) { return pos - LineStartOf(pos); }

TextPosition ETextDocument::LineStartOf(TextPosition pos) {
  const TextPosition start = control_->PositionFromLine(LineFromPosition(pos));
  return start < 0 ? TextLength() + 1 : start;
}

TextPosition ETextDocument::LineLengthAt(TextPosition pos) {
  const TextPosition line = LineFromPosition(pos);
  return control_->LineEndPosition(line) - control_->PositionFromLine(line);
}

TextPosition ETextDocument::NextLineStart(TextPosition pos) { return PositionAfterLine(LineFromPosition(pos)); }

TextPosition ETextDocument::LineCount() { return control_->LineCount(); }

TextPosition ETextDocument::LastCharOfLine(TextPosition pos) { return LineStartOf(pos) + LineLengthAt(pos) - 1; }

TextPosition ETextDocument::PositionAfterLine(TextPosition line) {
  if (line + 1 >= LineCount()) return TextLength() + 1;
  return control_->PositionFromLine(line + 1);
}

TextPosition ETextDocument::ReadLine(TextPosition pos, std::string& out, TextPosition maximum, int fromPosition) {
  const TextPosition start = LineStartOf(pos);
  TextPosition count = LineLengthAt(pos);
  const TextPosition from = fromPosition ? pos : start;
  if (fromPosition) count -= pos - start;
  if (maximum != 0 && count > maximum) count = maximum;
  out.clear();
  if (count > 0) {
    std::string bytes = GetTextRange(from, from + count);
    // A line end inside the count (a lone CR) ends the line there.
    while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r')) bytes.pop_back();
    // Trailing blanks go by the line's length: a NUL inside the line stays
    // with what follows it.
    while (!bytes.empty() && IsBlankChar(bytes.back())) bytes.pop_back();
    out = std::move(bytes);
  }
  return NextLineStart(pos);
}

void ETextDocument::AdvanceToNextLine(TextPosition pos, int stayAtLineStart) {
  TextPosition line = LineFromPosition(pos);
  if (!(stayAtLineStart && ColumnOfPosition(pos) == 0)) ++line;
  if (line < LineCount()) {
    SetCaret(control_->PositionFromLine(line));
    return;
  }
  const bool ownStep = !typingOpen_ && !replaceOpen_;
  if (ownStep) BeginStep("Typing");
  control_->AppendText("\n");
  if (replaceOpen_) outputChanged_ = 1;
  if (ownStep) EndStep();
  GoToEnd();
}

void ETextDocument::GoToEnd() { SetCaret(TextLength()); }

void ETextDocument::RefreshView(int moveCaret) {
  UpdateStatus();
  if (moveCaret) control_->MoveCaretInsideView();
}

// ---- Look.

void ETextDocument::ApplyEditorSettings() {
  const TextWindowSettings& settings = SharedTextWindowSettings();
  look_.fontFace = settings.fontFace;
  look_.fontSize = settings.fontSize;
  look_.tabWidth = settings.tabWidth;
  control_->ApplyLook(look_);
}

void ETextDocument::ApplyColours() {
  if (platform::WindowSystem* system = Host().System()) {
    look_.window = system->SystemColour(platform::ColourRole::kWindow) & 0xFFFFFF;
    look_.windowText = system->SystemColour(platform::ColourRole::kWindowText) & 0xFFFFFF;
    look_.highlight = system->SystemColour(platform::ColourRole::kHighlight) & 0xFFFFFF;
    look_.highlightText = system->SystemColour(platform::ColourRole::kHighlightText) & 0xFFFFFF;
  }
  control_->ApplyLook(look_);
}

// ---- Status and braces.

void ETextDocument::FormatStatus() {
  const TextPosition start = SelectionStart();
  std::snprintf(SharedStatusText(), kSharedStatusSize, "Line %ld:Col %ld %s%s%s", static_cast<long>(LineFromPosition(start) + 1),
                static_cast<long>(ColumnOfPosition(start) + 1), control_->IsModified() ? "Modified" : "",
                statusNote_.empty() ? "" : "   ", statusNote_.c_str());
}

void ETextDocument::UpdateStatus() {
  FormatStatus();
  UseSharedStatusText();
}

void ETextDocument::UpdateBraceHighlight() {
  const TextPosition caret = SelectionEnd();
  if (!HasSelection() && IsBrace(control_->CharAt(caret))) {
    const TextPosition partner = control_->BraceMatch(caret);
    if (partner >= 0) control_->BraceHighlight(caret, partner);
    else control_->BraceBadLight(caret);
    return;
  }
  control_->BraceBadLight(platform::EditingControl::kNoPosition);
}

void ETextDocument::ShareDocumentOf(ETextDocument& other) {
  control_->ShareDocumentOf(*other.control_);
  path_ = other.path_;
  SetTitleFromPath(path_);
  RequestMenuRefresh();
}

// ---- Printing.

namespace {

// The print job of a text window: its body prints the window's pages.
class TextPrintController : public EPrinterJob {
 public:
  explicit TextPrintController(ETextDocument& window) : window_(window) {}
  int PrintBody() override {
    window_.PrintPages(*Printer(), SelectionOnly());
    return 1;
  }

 private:
  ETextDocument& window_;
};

}  // namespace

void ETextDocument::Print() {
  BasePrinter* printer = GetPrinter();
  if (!printer) return;
  TextPrintController job(*this);
  // Every page ends in the footer with its number.
  job.UseStandardFooter();
  SetFooterReserve();
  job.SetPrinter(printer);
  job.SetOptions(EPrinterJob::kOfferPageRanges | (HasSelection() ? EPrinterJob::kOfferSelection : 0));
  job.SetSelectionOnly(HasSelection());
  job.Run();
  printer->SetJob(nullptr);
}

BasePrinter* ETextDocument::GetPrinter() { return ApplicationPrinter(); }

void ETextDocument::PrintPages(BasePrinter& printer, int selectionOnly) {
  TextPosition from = selectionOnly ? SelectionStart() : 0;
  const TextPosition to = selectionOnly ? SelectionEnd() : TextLength();
  const TextWindowSettings& settings = SharedTextWindowSettings();
  printer.SetFont(settings.fontFace, settings.fontSize);
  if (!printer.BeginDocument(GetName(), 0)) return;
  // Lines wider than the page wrap at the last blank that fits (or at the
  // width when a word is wider).
  const double width = printer.GetPageWidth();
  std::string line;
  while (from < to) {
    const TextPosition length = LineFromPosition(from) == LineFromPosition(to) ? to - from : 0;
    from = ReadLine(from, line, length, 1);
    std::string rest = line;
    do {
      std::size_t fit = rest.size();
      while (fit > 1 && printer.GetTextWidth(rest.substr(0, fit)) > width) --fit;
      if (fit < rest.size()) {
        const std::size_t blank = rest.rfind(' ', fit);
        if (blank != std::string::npos && blank > 0) fit = blank + 1;
      }
      // Each piece is a printed line of its own: the printer breaks the
      // page and prints the footer when the page is full.
      printer.Write(rest.substr(0, fit));
      printer.EndOfLine();
      rest.erase(0, fit);
    } while (!rest.empty());
  }
  printer.FinishDocument();
}

// ---- Edit commands as steps.

void ETextDocument::Cut() {
  BeginStep("Cut");
  CutSelection();
  EndStep();
  RefreshView(1);
}

void ETextDocument::Delete() {
  BeginStep("Delete");
  DeleteSelection();
  EndStep();
  RefreshView(1);
}

void ETextDocument::Paste() {
  BeginStep("Paste");
  PasteClipboard();
  EndStep();
  RefreshView(1);
}

// ---- Document part.

int ETextDocument::GetTextFlag() { return control_->IsModified(); }

void ETextDocument::SetTextFlag(int value) {
  if (value != 0) return;
  // Loading or saving starts the history afresh in the window and in the
  // control alike: no key undoes the loaded text away.
  control_->EmptyUndoBuffer();
  control_->SetSavePoint();
  ClearHistory();
  typingOpen_ = 0;
  UpdateStatus();
}

int ETextDocument::GetReadOnly() { return control_->IsReadOnly(); }

void ETextDocument::SetReadOnly(int value) { control_->SetReadOnly(value != 0); }

int ETextDocument::SetIdleCursor() {
  control_->SetBusyCursor(false);
  return 1;
}

int ETextDocument::SetBusyCursor() {
  control_->SetBusyCursor(true);
  return 1;
}

void ETextDocument::OnFocusChange(int gained) {
  if (gained) control_->TakeFocus();
}

void ETextDocument::OnActivate() {
  UpdateToolbarState();
  control_->TakeFocus();
  UpdateStatus();
  SetCurrentTextWindow(1);
}

void ETextDocument::OnDeactivate() {
  if (DocumentToolbar* toolbar = Host().Toolbar()) toolbar->Reset();
  SetCurrentTextWindow(0);
}

void ETextDocument::OnAppNotify(int code, int argument) {
  if (code == kEditorSettingsNotice) ApplyEditorSettings();
  EDocument::OnAppNotify(code, argument);
}

int ETextDocument::GetWindowKind(ToolbarButton** buttons, const char** name) {
  *buttons = textToolbar;
  *name = kWindowKindName;
  return 1;
}

int ETextDocument::OnKey(int message, int key, int isKeyDown) {
  if (OnEditKey(key, isKeyDown)) return 1;
  // A browse-only text takes no typing: no step, so nothing marks it
  // changed.
  if (control_->IsReadOnly()) return 0;
  if (message == kKeyDownMessage) {
    if (key != platform::kVkBack && key != platform::kVkReturn && key != platform::kVkDelete) return 0;
    // Nothing before the caret to take back, nothing after it to delete:
    // the key changes no text.
    if (!HasSelection() && ((key == platform::kVkBack && SelectionStart() == 0) ||
                            (key == platform::kVkDelete && SelectionEnd() >= TextLength())))
      return 0;
  } else if (key == kCarriageReturn || (key < ' ' && key != '\t') || key == kDeleteCharacter) {
    // Escape and the other control characters insert nothing.
    return 0;
  }
  if (!typingOpen_) {
    BeginStep("Typing");
    typingOpen_ = 1;
  }
  return 0;
}

// ---- What the control reports.

int ETextDocument::OnControlKey(int key, int isKeyDown) {
  return OnKey(isKeyDown ? kKeyDownMessage : kCharMessage, key, isKeyDown);
}

void ETextDocument::OnTextModified() {
  UpdateBraceHighlight();
  UpdateStatus();
}

void ETextDocument::OnSelectionChanged() {
  UpdateBraceHighlight();
  if (HasSelection() && typingOpen_) {
    typingOpen_ = 0;
    EndStep();
  }
  UpdateStatus();
  RequestMenuRefresh();
  OnSelectionHook();
}

void ETextDocument::OnControlSetCursor() { UpdateCursor(); }

void ETextDocument::OnControlContextMenu(int x, int y) {
  const ZonePoint at = ClientPointToZone(x, y);
  ShowContextMenu(at.x, at.y);
}

void ETextDocument::OnControlFocus(bool gained) {
  if (gained && Host().Documents().GetActiveDocument() != this) Activate();
}
