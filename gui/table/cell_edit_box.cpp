#include "gui/table/cell_edit_box.h"

#include <algorithm>

#include "core/text/text_encodings.h"
#include "gui/framework/scroll_object.h"
#include "platform/gui_calls.h"

namespace {

// Selecting to here selects the whole text.
constexpr int kWholeText = 32767;

}  // namespace

CellEditBox::CellEditBox(ETableEdit& table, bool withDone) : table_(table), withDone_(withDone) {
  table_.AttachEditor(this);
}

CellEditBox::~CellEditBox() {
  Destroy();
  if (table_.Editor() == this) table_.AttachEditor(nullptr);
}

platform::EditBoxes* CellEditBox::Controls() const {
  const WindowRef& window = table_.DisplayWindow();
  return window ? &window.system->EditControls() : nullptr;
}

void CellEditBox::Open() {
  platform::EditBoxes* controls = Controls();
  if (box_ != platform::kNoWindow || !controls) return;
  const platform::WindowId window = table_.DisplayWindow().id;
  const bool inCell = table_.InPlace() != 0;
  ClientRect rect;
  table_.GetEditBoxRect(&rect);
  box_ = controls->CreateEditBox(window, ToLayerRect(rect), !inCell, kMaxText, this);
  if (box_ == platform::kNoWindow) return;
  controls->SetControlFont(box_, table_.TableFont());
  if (withDone_) {
    table_.GetDoneButtonRect(&rect);
    done_ = controls->CreatePushButton(window, ToLayerRect(rect), "Done", this);
    controls->ShowControl(done_, true);
  }
  if (!inCell) controls->ShowControl(box_, true);
}

void CellEditBox::Destroy() {
  platform::EditBoxes* controls = Controls();
  if (controls) {
    controls->DestroyControl(box_);
    controls->DestroyControl(done_);
  }
  box_ = done_ = platform::kNoWindow;
  editing_ = placePending_ = 0;
}

void CellEditBox::ShowText(const std::string& text) {
  Open();
  platform::EditBoxes* controls = Controls();
  if (box_ == platform::kNoWindow || !controls) return;
  const bool inCell = table_.InPlace() != 0;
  if (inCell) controls->ShowControl(box_, false);
  controls->SetEditText(box_, text);
  controls->SelectEditText(box_, 0, kWholeText);
  if (inCell) {
    // A cell not yet scrolled into view gets the box after the paint
    // that shows it.
    editing_ = 0;
    placePending_ = 1;
    PlaceInCell();
  } else {
    editing_ = 1;
    if (table_.EditorHasFocus()) controls->FocusControl(box_);
  }
  table_.SetNavigation(1);
}

void CellEditBox::PlaceInCell() {
  platform::EditBoxes* controls = Controls();
  platform::Rect rect;
  if (!EditedCellRect(&rect)) {
    controls->ShowControl(box_, false);
    if (!editing_) return;
    // Scrolled away: the edit ends, and the grid has the keys again (its
    // moves bring the editor back).
    editing_ = placePending_ = 0;
    if (table_.EditorHasFocus()) {
      table_.SetEditorHasFocus(0);
      const WindowRef& window = table_.DisplayWindow();
      window.system->SetFocus(window.id);
    }
    return;
  }
  placePending_ = 0;
  if (editing_ && rect == cellRect_) {
    // Only repainted: where the keys go is left as it is. Taking them back
    // here would undo every Tab out of a dialog's table and swallow the
    // click on its buttons.
    controls->ShowControl(box_, true);
    return;
  }
  cellRect_ = rect;
  controls->ShowControl(box_, false);
  controls->PlaceControl(box_, rect);
  controls->ShowControl(box_, true);
  controls->FocusControl(box_);
  table_.SetEditorHasFocus(1);
  editing_ = 1;
}

bool CellEditBox::EditedCellRect(platform::Rect* out) {
  GridRect grid;
  table_.GetCellRect(&grid, table_.EditedRow(), table_.EditedColumn());
  // Grid to window: less the scrolled-off rows and columns, from the
  // cells' corner; only the part inside the cells' view.
  const ZoneRect& view = table_.CellView();
  const std::int64_t dy = view.top - table_.RowOffset(table_.VViewScroll::Position());
  const std::int64_t dx = view.left - table_.ColumnOffset(table_.HViewScroll::Position());
  const std::int64_t top = std::max<std::int64_t>(grid.top + dy, view.top);
  const std::int64_t left = std::max<std::int64_t>(grid.left + dx, view.left);
  const std::int64_t bottom = std::min<std::int64_t>(grid.bottom + dy, view.bottom);
  const std::int64_t right = std::min<std::int64_t>(grid.right + dx, view.right);
  if (top >= bottom || left >= right) return false;
  const ZoneRect zone{static_cast<int>(top), static_cast<int>(left), static_cast<int>(bottom), static_cast<int>(right)};
  *out = ToLayerRect(table_.ZoneRectToClient(zone));
  return true;
}

void CellEditBox::FollowCell() {
  if ((editing_ || placePending_) && table_.InPlace() && box_ != platform::kNoWindow) PlaceInCell();
}

std::string CellEditBox::Text() {
  platform::EditBoxes* controls = Controls();
  return controls && box_ != platform::kNoWindow ? controls->EditText(box_) : std::string();
}

int CellEditBox::IsModified() {
  platform::EditBoxes* controls = Controls();
  return editing_ && controls && controls->IsEditModified(box_) ? 1 : 0;
}

void CellEditBox::Hide() {
  platform::EditBoxes* controls = Controls();
  if (controls && table_.InPlace()) controls->ShowControl(box_, false);
  editing_ = placePending_ = 0;
  table_.SetEditorHasFocus(0);
}

void CellEditBox::TakeFocus() {
  platform::EditBoxes* controls = Controls();
  if (controls && box_ != platform::kNoWindow && table_.EditorHasFocus()) controls->FocusControl(box_);
  table_.SetNavigation(1);
}

void CellEditBox::SelectText() {
  platform::EditBoxes* controls = Controls();
  if (editing_ && controls && box_ != platform::kNoWindow) controls->SelectEditText(box_, 0, kWholeText);
}

void CellEditBox::PassToTable(int key) { table_.OnTableKey(EEventZone::kKeyDownMessage, key, 1); }

int CellEditBox::OnKey(int message, int key, int isKeyDown) {
  if (message == EEventZone::kKeyDownMessage && isKeyDown) {
    // A typing key arrives again as its character; only the table's keys
    // act here (passing one would select the typed text again).
    if (LookupKeyAction(key) == kKeyNone) return 0;
    PassToTable(key);
    return 1;
  }
  platform::EditBoxes* controls = Controls();
  // Control characters (Enter, Escape, Backspace) came as key-downs.
  if (message != EEventZone::kCharMessage || key < ' ' || key == 127 || !controls || box_ == platform::kNoWindow)
    return 1;
  std::string typed;
  AppendUtf8(typed, static_cast<char32_t>(key));
  if (static_cast<int>(controls->EditText(box_).size() + typed.size()) <= kMaxText)
    controls->ReplaceEditSelection(box_, typed);
  table_.SetEditorHasFocus(1);
  controls->FocusControl(box_);
  return 1;
}

bool CellEditBox::OnBoxKey(int key, int keys) {
  // Shift held with an arrow passed on extends the table's selection.
  table_.SetHeldKeys(keys);
  switch (LookupKeyAction(key)) {
    case kKeyEnter:
      if (!table_.CommitEditText()) PassToTable(key);
      return true;
    case kKeyEscape:
      if (table_.CancelOwner()) return true;
      if (!table_.RevertEdit()) PassToTable(key);
      return true;
    default:
      break;
  }
  if (!table_.PassesKeyToTable(LookupKeyAction(key))) return false;
  PassToTable(key);
  return true;
}

bool CellEditBox::OnBoxChar(int character) {
  // Enter was a key; its character neither beeps nor breaks the line.
  return character == '\r' || character == '\n';
}

void CellEditBox::OnBoxClick() {
  platform::EditBoxes* controls = Controls();
  if (controls) controls->FocusControl(box_);
  table_.SetNavigation(0);
}

void CellEditBox::OnButtonPress() {
  // The Done action may close the table's window: it runs from the loop,
  // not inside the button's own event.
  const platform::WindowId window = table_.DisplayWindow().id;
  ETableEdit* table = &table_;
  platform::GuiCalls::Instance().PostToWindow(window, [table] { table->DoneAction(); });
}
