#pragma once
// The global-variables window: every name of the language's global symbol
// table, built-in names included, sorted by name, with its type and a
// short value (an array's dimensions, an INTEGER's or REAL's value).
// Selected names can be deleted; a REAL array opens in an editable matrix
// window. The window never reads the language while instructions run:
// it paints texts copied when it was last rebuilt, and a rebuild asked for
// during a run waits until the run is over.
#include <string>
#include <vector>

#include "gui/twod/hybrid_document.h"

// The short value of a name: an array's dimensions ("%ld x %ld"), an
// INTEGER's or REAL's value; empty for other names and for names that are
// not typed variables. The user-variables picker shows it too.
std::string HashListValueText(int code, int typeId, const void* object);

// One name of the table as the list shows it.
struct VariableItem {
  std::string name;  // at most 16 characters
  int code = 0;      // kind of binding (symbolcode)
  int typeId = 0;
  std::string typeText;
  std::string valueText;  // empty when the Value column shows nothing
};

class ZOLTHashList : public EHybridDocument {
 public:
  static constexpr int kColumns = 3;
  // The columns' titles, widths in characters and measuring characters.
  struct ColumnSpec {
    const char* title;
    int characters;
    char measure;
  };
  static constexpr ColumnSpec kColumnSpecs[kColumns] = {{"Name", 16, 'N'}, {"Type", 20, 'N'}, {"Value", 15, '0'}};

  // Empty until its first rebuild.
  explicit ZOLTHashList(WindowHost& host);

  // The items again from the global table, sorted, the table resized.
  void Rebuild();
  // Heap sort of the rows by name (byte order, case as stored).
  void SortItems();
  // Opens the REAL array of an item in an editable matrix window; other
  // items, and arrays without storage, open nothing. The name is looked
  // up again: the table may have changed since the rebuild.
  void OpenItem(int index);
  bool RebuildPending() const { return rebuildPending_ != 0; }
  int ItemCount() const { return static_cast<int>(items_.size()); }
  const VariableItem& Item(int index) const { return items_[static_cast<std::size_t>(index)]; }

  // A row opened by a double click or Enter.
  void OpenItem(int row, int column) override;
  int GetTableSize(int* rows, int* columns) override;
  int GetCellText(int row, int column, std::string& text, CellInfo* info) override;
  int GetColumnTitle(int column, std::string& text, int* alignment) override;
  int GetColumnWidth(int column) override;
  void OnAppNotify(int code, int argument) override;
  int ShowContextMenu(int x, int y) override;
  // Removes the selected names from the global table, then rebuilds.
  void Delete() override;
  // Opens the current row's item.
  void EditItem() override;
  void UpdateDocumentMenus() override;
  // A window made by a command is laid out after that command's notice:
  // it rebuilds as soon as its table can show rows.
  void Initialize() override;

  // The list as exported: the three columns, all rows or the selected ones.
  int GetExportRowCount(int selectionOnly) override;
  int GetExportColumnCount(int selectionOnly) override { return kColumns; }
  int IsRowExported(int selectionOnly, int row) override;
  int IsColumnExported(int selectionOnly, int column) override { return column >= 0 && column < kColumns; }
  void GetExportColumnHeader(int column, std::string& text, ExportCellInfo& info) override;
  void GetExportCell(int row, int column, std::string& text, double* value, int* kind,
                     ExportCellInfo& info) override;

 private:
  // Rebuilds when one is pending, the table is laid out and no
  // instructions run.
  void RebuildIfDue();
  // Deleting and opening change or read the language: never during a run.
  bool LanguageIdle() const { return !Host().IsBusy(); }
  const std::string& ColumnText(const VariableItem& item, int column) const;
  // The item a list position (a display row: every row is shown) holds,
  // -1 outside the list.
  int ItemAtPosition(int position);

  std::vector<VariableItem> items_;
  int columnWidths_[kColumns] = {0, 0, 0};  // pixels; 0 = not measured yet
  int rebuildPending_ = 1;
};
