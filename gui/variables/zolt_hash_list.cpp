/*
 * Keeps a text copy of the global symbol table and serves painting, sorting and export from that
 * copy. Rebuild fills items_ and stores an item index as each row's value, so a sort moves rows
 * while the items stay in place, and display rows reach their item through ItemAtPosition. A
 * variables-changed notice only sets rebuildPending_; the refresh notice or Initialize does the
 * work once the host is idle. Opening and deleting go back to the live table by name.
 */
#include "gui/variables/zolt_hash_list.h"

#include <cstring>
#include <memory>

#include "core/text/format.h"
#include "gui/framework/command_ids.h"
#include "gui/matrix/open_matrix_window.h"
#include "gui/framework/popup_menu.h"
#include "gui/twod/document_menus.h"
#include "gui/variables/variables_window.h"
#include "gui/framework/windowed_application.h"
#include "language/values/array_watch.h"
#include "language/values/matrix_value.h"
#include "language/values/matrix_window_request.h"
#include "language/values/symbols.h"
#include "language/values/type_table.h"

namespace {

// Names in byte order, case as stored; the rows' values are item indices.
int CompareHashListNames(const void* a, const void* b, void* data) {
  // data is the window that SortItems passes along. The comparison is by byte, so "ZETA" comes
  // before "alpha".
  const auto* list = static_cast<const ZOLTHashList*>(data);
  const auto& x = list->Item(static_cast<int>(static_cast<const EList::Item*>(a)->value));
  const auto& y = list->Item(static_cast<int>(static_cast<const EList::Item*>(b)->value));
  return std::strcmp(x.name.c_str(), y.name.c_str());
}

// OpenItem asks this twice, first of the copied item and then of the live table entry.
bool OpensInMatrixWindow(int code, int typeId) {
  return IsVariableCode(code) && (typeId == typeid_::kVectorReal || typeId == typeid_::kRectangularReal ||
                                  typeId == typeid_::kSymmetricReal);
}

}  // namespace

std::string HashListValueText(int code, int typeId, const void* object) {
  if (code != symbolcode::kVariable || !object) return std::string();
  TypeTable& types = CurrentTypeTable();
  if (!types.IsValid(typeId)) return std::string();
  const int kind = types.Key(typeId).kind;
  char text[64];
  // The range test counts on the array kinds being numbered consecutively from kVector to kMatrix.
  // An array of 3 rows and 4 columns reads "3 x 4".
  if (kind >= typekind::kVector && kind <= typekind::kMatrix) {
    const auto* array = static_cast<const MATRIX*>(object);
    FormatToBuffer(text, sizeof text, "%ld x %ld", array->Rows(), array->Cols());
  } else if (typeId == typeid_::kInteger) {
    std::int32_t value = 0;
    // Copying the bytes reads the number without assuming that object is aligned for its type.
    std::memcpy(&value, object, sizeof value);
    FormatToBuffer(text, sizeof text, "%ld", value);
  } else if (typeId == typeid_::kReal) {
    double value = 0;
    std::memcpy(&value, object, sizeof value);
    FormatToBuffer(text, sizeof text, "%lg", value);
  } else {
    return std::string();
  }
  return text;
}

// The window bases are virtual, so this most derived class has to construct them itself.
ZOLTHashList::ZOLTHashList(WindowHost& host)
    : EWindow(host), EDocument(host), ESelectDocument(host), EHybridDocument(host) {
  SetTitleFromPath("List of Global Variables");
}

// Does not test for a running program; the callers in this class do that first.
void ZOLTHashList::Rebuild() {
  items_.clear();
  BeginGlobalSymbols(0);
  char name[kNameLength + 1];
  int code = 0, typeId = 0;
  void* object = nullptr;
  while (NextGlobalSymbol(name, code, typeId, object)) {
    // A deleted entry names nothing the language would find.
    if (code == symbolcode::kDeleted) continue;
    items_.push_back({name, code, typeId, DescribeSymbolType(code, typeId), HashListValueText(code, typeId, object)});
  }
  const int n = ItemCount();
  // The old row values index the previous items_, so every row gets a fresh index before the sort
  // compares through them.
  Items().Resize(n, 0);
  for (int i = 0; i < n; ++i) Items().SetItem(i, i);
  SortItems();
  UpdateScrollRanges();
  if (IsReady()) {
    InvalidateAll();
    RedrawFocusBox(1);
  }
}

void ZOLTHashList::SortItems() { Items().Sort(CompareHashListNames, this); }

void ZOLTHashList::OpenItem(int index) {
  if (index < 0 || index >= ItemCount() || !LanguageIdle()) return;
  const VariableItem& item = Item(index);
  if (!OpensInMatrixWindow(item.code, item.typeId)) return;
  SymbolEntry entry{};
  if (!LookupSymbol(item.name.c_str(), &entry, symbolscope::kGlobal)) return;
  // The name may have been bound to something else since the rebuild, so the live entry must pass
  // the same type test before it is cast to MATRIX.
  if (!OpensInMatrixWindow(entry.code, entry.typeId) || !entry.object) return;
  auto* array = static_cast<MATRIX*>(entry.object);
  if (!array->Data() || array->ElementCount() == 0) return;
  // An editable window that does not hold the program; its Save writes
  // only into this same live array.
  MatrixWindowRequest request =
      MatrixWindowRequestFor(*array, CurrentTypeTable().Key(entry.typeId).kind, matrixwindow::kDefaultCellFormat);
  request.title = item.name;
  request.editable = true;
  request.waits = false;
  request.arrays = std::make_shared<WatchedMatrixArrays>(array, nullptr, false);
  OpenMatrixWindow(Host(), request);
}

// The row's value, not its position, is the item index: with items "B" (0) and "A" (1), position 0
// after sorting yields 1.
int ZOLTHashList::ItemAtPosition(int position) {
  const int at = ItemOfRow(position);
  return at < 0 ? -1 : static_cast<int>(Items().GetValue(at));
}

// The column does not matter. A row outside the list becomes -1, which the one-argument OpenItem
// rejects.
void ZOLTHashList::OpenItem(int row, int) { OpenItem(ItemAtPosition(row)); }

int ZOLTHashList::GetTableSize(int* rows, int* columns) {
  *rows = ItemCount();
  *columns = kColumns;
  return 1;
}

const std::string& ZOLTHashList::ColumnText(const VariableItem& item, int column) const {
  return column == 0 ? item.name : column == 1 ? item.typeText : item.valueText;
}

int ZOLTHashList::GetCellText(int row, int column, std::string& text, CellInfo* info) {
  const int item = ItemAtPosition(row);
  if (item < 0 || column < 0 || column >= kColumns) return BlankCellText(text, info);
  text = ColumnText(Item(item), column);
  info->selected = Items().IsSelected(row);
  info->alignment = column == 2 ? 1 : 0;
  info->spanEnd = CellInfo::kOwnColumn;
  return kCellText;
}

int ZOLTHashList::GetColumnTitle(int column, std::string& text, int* alignment) {
  if (column < 0 || column >= kColumns) return ETable::GetColumnTitle(column, text, alignment);
  text = kColumnSpecs[column].title;
  *alignment = column == 2 ? 1 : 0;
  return GetColumnWidth(column);
}

// A width of 0 means not measured yet, so the measurement is tried again on each call until the
// font is known and is then kept. The Name column gets the width of 16 "N" characters plus one
// CharWidth().
int ZOLTHashList::GetColumnWidth(int column) {
  if (column < 0 || column >= kColumns) return 0;
  int& width = columnWidths_[column];
  // Measured once the table knows its font (the cell margins with it).
  if (width == 0 && CharWidth() > 0)
    width = RepeatedCharWidth(kColumnSpecs[column].characters, kColumnSpecs[column].measure) + CharWidth();
  return width;
}

void ZOLTHashList::RebuildIfDue() {
  // When the table is not ready or a program runs, the flag stays set and the next refresh notice
  // tries again.
  if (!rebuildPending_ || !IsReady() || !LanguageIdle()) return;
  Rebuild();
  rebuildPending_ = 0;
}

void ZOLTHashList::OnAppNotify(int code, int argument) {
  // Only marks the list as stale, so several changes before a refresh cost a single rebuild.
  if (code == kVariablesChangedNotice) rebuildPending_ = 1;
  if (code == EDocument::kRefreshNotice) RebuildIfDue();
  EHybridDocument::OnAppNotify(code, argument);
}

void ZOLTHashList::Initialize() {
  EHybridDocument::Initialize();
  // The flag starts at 1, so a new window fills here; if a program is running, the refresh notice
  // does it later.
  if (!rebuildPending_ || !LanguageIdle()) return;
  Rebuild();
  rebuildPending_ = 0;
}

int ZOLTHashList::ShowContextMenu(int x, int y) {
  PopupMenu menu(Host());
  menu.Append("Delete", command::kDelete, true);
  menu.Append("Edit", command::kEditItem, true);
  // At the pointer, in the document frame's client coordinates.
  const ZonePoint p = ZonePointToClient(x, y);
  return menu.Show(p.x, p.y, GetFrameWindow());
}

void ZOLTHashList::Delete() {
  if (!LanguageIdle()) return;
  EList& rows = Items();
  // The rebuild waits until the loop ends, because it would renumber the rows and items that the
  // selection walk still uses.
  for (int i = rows.FirstSelected(); i >= 0; i = rows.NextSelectedIndex()) {
    const int item = ItemAtPosition(i);
    if (item >= 0) DeleteGlobalSymbol(Item(item).name.c_str());
  }
  Rebuild();
}

void ZOLTHashList::EditItem() { OpenItem(CurrentRow(), CurrentColumn()); }

void ZOLTHashList::UpdateDocumentMenus() {
  // The base class sets its menu state first; the calls below then override it for this list.
  EHybridDocument::UpdateDocumentMenus();
  WindowHost& host = Host();
  for (int id : {command::kPrint, command::kSaveAs, command::kSave, command::kMerge, command::kUndo, command::kCopy,
                 command::kCut, command::kPaste, command::kSelectAll, command::kFind, command::kFindNext,
                 command::kReplace})
    EnableDocumentCommand(host, id, false);
  // Relies on the view commands having consecutive ids.
  for (int id = command::kViewTimeSeriesGraph; id <= command::kViewDataTable; ++id)
    EnableDocumentCommand(host, id, false);
  EnableDocumentCommand(host, command::kExport, true);
  EnableDocumentCommand(host, command::kDelete, Items().SelectedCount() > 0);
}

int ZOLTHashList::GetExportRowCount(int selectionOnly) {
  return selectionOnly ? Items().SelectedCount() : ItemCount();
}

int ZOLTHashList::IsRowExported(int selectionOnly, int row) {
  return selectionOnly ? Items().IsSelected(row) : (row >= 0 && row < ItemCount() ? 1 : 0);
}

void ZOLTHashList::GetExportColumnHeader(int column, std::string& text, ExportCellInfo& info) {
  // The column is not range-checked here, so it must be one that IsColumnExported accepts, 0 to 2.
  text = kColumnSpecs[column].title;
  info.width = kColumnSpecs[column].characters;
  info.alignment = column == 2 ? 1 : 0;
}

// Every column goes out as text, numbers in the Value column included, which is why *value stays
// 0.
void ZOLTHashList::GetExportCell(int row, int column, std::string& text, double* value, int* kind,
                                 ExportCellInfo& info) {
  const int item = ItemAtPosition(row);
  text = item < 0 ? std::string() : ColumnText(Item(item), column);
  *value = 0;
  *kind = text.empty() ? kExportEmpty : kExportText;
  info.width = kColumnSpecs[column].characters;
  info.alignment = column == 2 ? 1 : 0;
}
