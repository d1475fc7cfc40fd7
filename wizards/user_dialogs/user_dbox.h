#pragma once
// The dialog of a DBO definition: its items in template order (item k is
// control k + 3 after OK and Cancel). Check boxes, radio groups, lists and
// tables write their variables after every change; text and combo boxes
// are read at OK, which stays open on the first value refused. Every
// touch of the program's variables and formulas is handed to the waiting
// interpreter thread.
#include <memory>
#include <vector>

#include "core/calendar/calendar_scheme.h"
#include "gui/framework/dialog.h"
#include "gui/framework/dialog_controls/dialog_select_list.h"
#include "gui/framework/elist.h"
#include "language/dialogs/user_dialog_definition.h"
#include "wizards/user_dialogs/interpreter_errands.h"
#include "wizards/user_dialogs/user_dialog_tables.h"

class WindowHost;

// A list control showing an item's choices (item values are their
// positions among the choices).
class UserChoiceList : public DialogSelectList {
 public:
  UserChoiceList(int flags, EList* list, const std::vector<SelectItem>& choices)
      : DialogSelectList(flags, list), choices_(choices) {}
  int FormatItem(EList::Value value, std::string& text) override;

 private:
  const std::vector<SelectItem>& choices_;
};

class UserDBoxClass : public EDialog {
 public:
  UserDBoxClass(WindowHost& host, platform::DialogTemplate dialog, int controls, UserDialogDefinition& definition,
                InterpreterErrands& errands, CalendarScheme calendar);
  ~UserDBoxClass() override;

  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  void ApplyResults() override;
  int Validate() override;

  // Check boxes, radio groups, drop-down lists, scrolling lists and tables
  // into their variables.
  void StoreChoices();
  // StoreChoices, then every disable formula again.
  void UpdateItems();
  // The variable's value into text or combo box n.
  void ShowValue(int n);
  // Text or combo box n into its variable; 1 when accepted.
  int ReadTextValue(int n);

  // The table of control n, or null.
  UserTableEditMatrix* Table(int n) const;

 private:
  struct ItemState {
    int groupFirst = 0;  // a radio's group: its first control and size
    int groupSize = 0;
    int choice = 0;      // the group's choice, from 0 (at the first radio)
    bool reported = false;  // its disable formula failed once
    std::unique_ptr<EList> rows;
    std::unique_ptr<UserChoiceList> list;
    std::unique_ptr<UserTableEditMatrix> table;
  };
  bool IsItem(int n) const { return n >= 3 && n < 3 + static_cast<int>(definition_.items.size()); }
  UserDialogItem& Item(int n) { return definition_.items[static_cast<std::size_t>(n - 3)]; }
  ItemState& State(int n) { return states_[static_cast<std::size_t>(n - 3)]; }
  void InitRadioGroups();
  void StepSpinBox(int n, int step);

  UserDialogDefinition& definition_;
  InterpreterErrands& errands_;
  CalendarScheme calendar_;
  std::vector<ItemState> states_;
};

// Shows the definition's dialog on the host's GUI thread for the calling
// thread, which waits for it and does the stores and evaluations it asks:
// 1 on OK, 0 on Cancel (also without a window system).
int RunUserDialog(WindowHost& host, UserDialogDefinition& definition);
