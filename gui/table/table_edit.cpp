#include "gui/table/table_edit.h"

#include "gui/framework/window.h"
#include "platform/key_codes.h"

namespace {

// The longest text the editor hands over.
constexpr std::size_t kMaxEditText = 255;
// The key that edits the current cell: F2.
constexpr int kEditKey = platform::kVkF1 + 1;

}  // namespace

int ETableEdit::StoreOpenEdit() {
  if (!editOpen_ || !editor_ || !editor_->IsModified()) return 0;
  std::string text = editor_->Text();
  if (text.size() > kMaxEditText) text.resize(kMaxEditText);
  if (!AcceptEditText(text)) {
    // It stays for the next try, selected: typing replaces it.
    editor_->SelectText();
    return -1;
  }
  if (inPlace_) editor_->Hide();
  StoreEditText(text);
  RedrawCell(editRow_, editColumn_);
  return 1;
}

void ETableEdit::ShowEditedCell() {
  if (!editor_) return;
  std::string text;
  CellInfo info;
  const int kind = GetCellText(editRow_, editColumn_, text, &info);
  // Title cells and blank title cells are not edited.
  if (kind == kCellTitleText || kind == kCellBlankTitle) return;
  editor_->ShowText(text);
  navigation_ = 1;
}

int ETableEdit::BeginEditCell(int row, int column, int force) {
  if (StoreOpenEdit() < 0) return 0;
  editRow_ = row;
  editColumn_ = column;
  editOpen_ = 1;
  ShowEditedCell();
  return 1;
}

int ETableEdit::CommitEditText() {
  if (!editOpen_ || !editor_ || !editor_->IsModified()) return 0;
  return BeginEditCell(editRow_, editColumn_, 0);
}

int ETableEdit::RevertEdit() {
  if (!editOpen_ || !editor_ || !editor_->IsModified()) return 0;
  ShowEditedCell();
  return 1;
}

void ETableEdit::DestroyEditor() {
  editor_ = nullptr;
  editOpen_ = 0;
  editorHasFocus_ = 0;
}

void ETableEdit::GetEditBoxRect(ClientRect* out) {
  // The edit line sits in the height reserved above the grid.
  const int top = gridRect_.top - reservedHeight_ + GetRowHeight() / 2 - 2;
  *out = {5, top, editBoxWidth_ + 5, top + GetRowHeight() + 4};
}

void ETableEdit::GetDoneButtonRect(ClientRect* out) {
  GetEditBoxRect(out);
  out->left = editBoxWidth_ + 20;
  out->right = editBoxWidth_ + 100;
}

int ETableEdit::PassesKeyToTable(int action) const {
  switch (action) {
    case kKeyNone:
      return 0;
    case kKeyUp:
    case kKeyDown:
    case kKeyPageUp:
    case kKeyPageDown:
      return 1;
    default:
      return navigation_;
  }
}

void ETableEdit::RequestCellEdit() {
  if (busy_) return;
  // The editor opens from the window's user message; a table that is not
  // a document window (a dialog's control) opens it at once.
  if (auto* window = dynamic_cast<EWindow*>(this))
    window->PostUserMessage();
  else
    SendUserMessage();
}

void ETableEdit::OnCellActivate(int row, int column) {
  if (!busy_) BeginEditCell(row, column, 0);
}

int ETableEdit::CanLeaveCell(int row, int column, int how) {
  const bool differs = row != CurrentRow() || column != CurrentColumn();
  if (busy_) return differs ? 1 : 0;
  if (!differs && how == kMoveByUser) {
    // A click on the current cell edits it when no edit is open yet (the
    // table opened with a current cell but no edit).
    if (!editOpen_ && editor_ && !IsReadOnly()) BeginEditCell(row, column, how);
    return 0;
  }
  return BeginEditCell(row, column, how);
}

int ETableEdit::OnKey(int message, int key, int isKeyDown) {
  // F2 edits the current cell: its text shown in the editor, which takes
  // the keys.
  if (message == kKeyDownMessage && isKeyDown && key == kEditKey && editor_ && !busy_ && !IsReadOnly())
    return BeginEditCell(CurrentRow(), CurrentColumn(), 1);
  // What is typed while a cell's text is shown replaces it in the editor,
  // which then takes the keys.
  const bool typed = message == kCharMessage && editOpen_ && !busy_ && !IsReadOnly();
  if (editor_ && (editorHasFocus_ || typed)) return editor_->OnKey(message, key, isKeyDown);
  return OnTableKey(message, key, isKeyDown);
}

void ETableEdit::Initialize() {
  ETable::Initialize();
  AcquireDC();
  SelectTableFont();
  editBoxWidth_ = RepeatedCharWidth(20, '0');
  ReleaseTableFont();
  ReleaseDC();
  reservedHeight_ = EditLineHeight();
}

void ETableEdit::AdjustCellRect(ZoneRect* rect) {
  // The in-cell editor's border stays inside the repainted area.
  if (!inPlace_ || IsReadOnly()) return;
  rect->top -= 1;
  rect->left -= 1;
  rect->bottom += 1;
  rect->right += 3;
}

int ETableEdit::CanDrawCell(ClientRect rect) {
  if (!inPlace_ || !editor_ || !editOpen_) return 1;
  GridRect grid;
  GetCellRect(&grid, editRow_, editColumn_);
  ZoneRect zone;
  GridToZone(grid, &zone);
  const ClientRect edited = ZoneRectToClient(zone);
  // The edited cell lies under the editor: not drawn.
  return rect.left == edited.left && rect.top == edited.top ? 0 : 1;
}

void ETableEdit::OnUserMessage() {
  if (editor_) editor_->Open();
}

void ETableEdit::Paint() {
  ETable::Paint();
  if (editor_) editor_->FollowCell();
}
