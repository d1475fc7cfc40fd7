// A table in a dialog's "DialogTable" control on the recording window
// system: it paints into the control, moves its current cell by keys and
// tells the dialog what it handled as a command of the control.
#include "gui/table/dialog_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gui/framework/dialog.h"
#include "platform/key_codes.h"
#include "platform/painter/recording_painter.h"
#include "tests/gui/recording_app_test.h"

namespace {

using platform::RecordingDialogs;
using platform::WindowId;

// Rows by columns of "row.column" texts, counted from 1.
class NumberedDialogTable : public DialogTable {
 public:
  // Row and column numbers reach GetCellText counted from 0, so this 20 by 3 grid runs from "1.1"
  // to "20.3".
  int GetTableSize(int* rows, int* columns) override {
    *rows = 20;
    *columns = 3;
    return 1;
  }
  int GetCellText(int row, int column, std::string& text, CellInfo* info) override {
    // Adding 1 to both indices makes each text name its own cell: row 0, column 1 gives "1.2".
    text = std::to_string(row + 1) + "." + std::to_string(column + 1);
    info->selected = 0;
    info->alignment = 0;
    info->spanEnd = CellInfo::kOwnColumn;
    return kCellText;
  }
  int GetColumnWidth(int column) override { return 60; }
};

platform::DialogTemplate TableDialogTemplate() {
  using K = platform::ControlKind;
  platform::DialogTemplate t;
  t.title = "Table";
  t.rect = {0, 0, 200, 140};
  t.controls = {{K::kPushButton, 1, "OK", platform::kStyleDefault, {90, 120, 50, 14}},
                {K::kPushButton, 2, "Cancel", platform::kStyleNone, {146, 120, 50, 14}},
                {K::kDialogTable, 1003, "", platform::kStyleHScroll | platform::kStyleVScroll, {4, 4, 192, 110}}};
  return t;
}

class TableDialog : public EDialog {
 public:
  explicit TableDialog(WindowHost& host) : EDialog(host, TableDialogTemplate(), 3) {}
  // Control number 3 is the template id 1003, the third entry of the template's controls.
  void InitDialog() override { table.AttachTo(*this, 3); }
  // Answering 1 keeps the dialog open, since an OnControl answer of 0 ends it as accepted.
  int OnControl(int control, int message, int code) override {
    controls.push_back(control);
    return 1;
  }
  NumberedDialogTable table;
  std::vector<int> controls;
};

using DialogTableTest = RecordingAppTest;

TEST_F(DialogTableTest, TheTablePaintsIntoItsControlAndTellsTheDialogWhatItHandled) {
  TableDialog dialog(*app_);
  std::vector<std::string> texts;
  int rowAfterDown = -1;
  std::vector<int> controlsAfterDown, controlsAfterLetter;
  // The script runs inside RunModal while the dialog is up. It therefore copies what it sees into
  // the locals captured by reference, and the checks follow after the run.
  system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    // Paints and keys go to the control's own window, not to the dialog's.
    const WindowId surface = r.GetControl(w, 1003).surface;
    for (const RecordedDrawing& d : system_.PaintPending(surface))
      if (d.kind == RecordedDrawing::kText) texts.push_back(d.text);
    system_.Inject(surface, {platform::EventKind::kKeyDown, platform::kVkDown});
    rowAfterDown = dialog.table.CurrentRow();
    // A copy taken here keeps the state after Down apart from whatever the letter adds to the same
    // vector.
    controlsAfterDown = dialog.controls;
    system_.Inject(surface, {platform::EventKind::kKeyDown, 'Q'});  // no table key
    controlsAfterLetter = dialog.controls;
    r.Press(w, 2);
  });
  dialog.RunModal();
  // Only cells near the top left are looked for, so the test does not depend on how many of the 20
  // rows fit the control.
  for (const char* t : {"1.1", "2.1", "1.2"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
  // The preset -1 would still stand here if the script had never run.
  EXPECT_EQ(rowAfterDown, 1);
  EXPECT_EQ(controlsAfterDown, (std::vector<int>{3}));
  // Still the single 3 from Down: a key the table does not use sends the dialog no command.
  EXPECT_EQ(controlsAfterLetter, (std::vector<int>{3}));
}

}  // namespace
