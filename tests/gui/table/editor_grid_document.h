#pragma once
// A test grid document (grid_document.h) that edits through the in-place
// cell editor it holds, in the edit line with a Done button or over the
// cell.
#include "gui/table/cell_edit_box.h"
#include "tests/gui/table/grid_document.h"

class EditorGridDocument : public GridDocument {
 public:
  EditorGridDocument(WindowHost& host, int rows, int columns, int* saves, bool inCell)
      : EWindow(host), EDocument(host), GridDocument(host, rows, columns, saves) {
    SetInPlace(inCell ? 1 : 0);
  }
  CellEditBox editor{*this, true};
};
