#pragma once
// The dialog a program builds with DBO: its title and items in the order
// added, each bound to a variable of the program. There is one definition
// at a time; ACT=RUN hands it to the runner the workbench installs (none
// in a batch run, where the dialog counts as cancelled) and discards it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/app/matrix_window.h"
#include "core/app/window_requests.h"
#include "language/dialogs/query_reply.h"

namespace userdialog {
// Item kinds, numbered as the dialog template's control types.
enum ItemKind : int {
  kCheckBox = 5,
  kRadioButton = 6,
  kStaticText = 8,
  kTextBox = 16,
  kComboBox = 4096,
  kDropDownList = 4352,
  kScrollingList = 5120,
  kTable = 5376,
  kSpinButton = 5632,
};
// Placement of an item (SPE=) and the focus flag (FOC).
enum Placement : int { kNewRow = 0, kGapRow = 2, kSameRow = 4, kBesideTight = 8, kFocus = 16 };
// A matrix table edits its values, or picks rows, or picks cells.
enum TableMode : int { kEditTable = 0, kPickRows = 1, kPickCells = 2 };
// A spin button's bound that was not given.
inline constexpr std::int32_t kNoBound = -32766;
// Room for a dropped or scrolling list, in rows.
inline constexpr int kMostListRows = 20;
}  // namespace userdialog

struct UserDialogItem {
  int kind = userdialog::kStaticText;
  int placement = userdialog::kNewRow;
  int width = 0;   // characters; 0 the text's own width
  int height = 0;  // rows of a list, table or box
  std::string text;
  // Parameter 1; its value is null when the parameter was omitted.
  QueryTarget variable;
  std::int32_t initialChoice = 0;  // DEF
  std::string disable;             // DIS formula's text; empty: none
  std::string verify;              // VER formula's text; empty: none
  std::string error;               // ERR text, at most 255 characters
  bool showCurrent = false;        // INI
  bool date = false;               // DAT
  bool optional = false;           // OPT
  bool several = false;            // a list with several selections
  std::vector<SelectItem> choices;
  std::int32_t low = userdialog::kNoBound, high = userdialog::kNoBound;
  // A matrix table: its mode and the array, labels, cell format, initial
  // picks and the arrays written back (the shown array, or the SEL vector).
  int tableMode = userdialog::kEditTable;
  std::shared_ptr<MatrixWindowRequest> table;
};

struct UserDialogDefinition {
  std::string title = "User Dialog";
  std::vector<UserDialogItem> items;
  // The dialog's control number of item k (from 0): OK and Cancel are 1, 2.
  static int ControlOf(std::size_t k) { return static_cast<int>(k) + 3; }
};

// The definition being built; null when none.
std::unique_ptr<UserDialogDefinition>& CurrentUserDialog();

// Shows the definition's dialog and waits for it: 1 on OK, 0 on Cancel.
using UserDialogRunner = int (*)(UserDialogDefinition& definition);
// The runner in force; null (a batch run) cancels every dialog.
UserDialogRunner& UserDialogHook();
