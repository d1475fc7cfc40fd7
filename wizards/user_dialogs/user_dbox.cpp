/*
 * Turns a dialog definition into a modal window and keeps the program's variables in step with its
 * controls. RunUserDialog lays out the template and runs the dialog inside Serve; InitDialog fills
 * the controls, and from then on OnControl applies a change and calls UpdateItems, which stores
 * the choices before it evaluates the disable formulas. Values are read from the controls first,
 * and the access to variables is then passed to errands_.Run. The entries of states_ run parallel
 * to definition_.items, both reached by control number minus 3.
 */
#include "wizards/user_dialogs/user_dbox.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gui/framework/dialog_template_builder.h"
#include "gui/framework/window_host.h"
#include "language/dialogs/user_dialog_values.h"
#include "language/interpreter/run_state.h"
#include "language/values/workspace_calendar.h"

namespace {

// List styles: one selection following the focus row, or several.
constexpr int kSingleChoiceStyle = 0;
constexpr int kSeveralChoicesStyle = 33;
constexpr int kWholeText = 32767;
// A spin button's date box shows dates, not entry numbers.
constexpr int kDateStyle = 1;

// The context is the item's choices vector. An index outside it answers 0 and leaves the buffer
// untouched.
int ChoiceEnumerator(int index, void* context, char* buffer) {
  const auto& choices = *static_cast<const std::vector<SelectItem>*>(context);
  if (index < 0 || index >= static_cast<int>(choices.size())) return 0;
  // Writes at most 255 characters and the terminator, so the caller's buffer must hold 256 bytes;
  // a longer text is cut.
  std::snprintf(buffer, 256, "%s", choices[static_cast<std::size_t>(index)].text);
  return 1;
}

// UpdateItems skips the kinds refused here, so a disable formula on one of them is not evaluated.
bool CanBeDisabled(int kind) {
  return kind != userdialog::kStaticText && kind != userdialog::kTable && kind != userdialog::kSpinButton;
}

}  // namespace

// The value is a position in choices_, which is held by reference: the item's vector must outlive
// the list. A value outside it gives an empty text and 0.
int UserChoiceList::FormatItem(EList::Value value, std::string& text) {
  if (value < 0 || value >= static_cast<EList::Value>(choices_.size())) {
    text.clear();
    return 0;
  }
  text = choices_[static_cast<std::size_t>(value)].text;
  return 1;
}

// The lists and tables are made here but attached to their controls only in InitDialog. states_
// gets its size once, so items must not be added or removed while the dialog lives.
UserDBoxClass::UserDBoxClass(WindowHost& host, platform::DialogTemplate dialog, int controls,
                             UserDialogDefinition& definition, InterpreterErrands& errands, CalendarScheme calendar)
    : EDialog(host, std::move(dialog), controls),
      definition_(definition),
      errands_(errands),
      calendar_(std::move(calendar)),
      states_(definition.items.size()) {
  for (std::size_t k = 0; k < definition_.items.size(); ++k) {
    const UserDialogItem& item = definition_.items[k];
    ItemState& state = states_[k];
    if (item.kind == userdialog::kScrollingList) {
      state.rows = std::make_unique<EList>(static_cast<int>(item.choices.size()));
      // ItemState declares rows before list, so the list, which is given a raw pointer to the
      // rows, is destroyed first.
      state.list = std::make_unique<UserChoiceList>(item.several ? kSeveralChoicesStyle : kSingleChoiceStyle,
                                                    state.rows.get(), item.choices);
    } else if (item.kind == userdialog::kTable && item.table) {
      state.table = MakeUserDialogTable(*item.table);
    }
  }
}

UserDBoxClass::~UserDBoxClass() = default;

// With 4 items the valid controls are 3 to 6. An item that is no table, or a table item without a
// matrix, also gives null.
UserTableEditMatrix* UserDBoxClass::Table(int n) const {
  return n >= 3 && n < 3 + static_cast<int>(states_.size()) ? states_[static_cast<std::size_t>(n - 3)].table.get()
                                                            : nullptr;
}

// A group is a radio button and the radio buttons without a variable
// right after it. Its choice is the first nonzero DEF among them (from 1),
// else the first radio.
void UserDBoxClass::InitRadioGroups() {
  // The last item's control number: 5 items take controls 3 to 7.
  const int last = 2 + static_cast<int>(definition_.items.size());
  for (int n = 3; n <= last;) {
    if (Item(n).kind != userdialog::kRadioButton) {
      ++n;
      continue;
    }
    // The radio at n opens a group whether or not it has a variable; a later one with a variable
    // opens the next. Radios 3, 4 and 5 with variables on 3 and 5 make the groups 3-4 and 5.
    int end = n + 1;
    while (end <= last && Item(end).kind == userdialog::kRadioButton && !Item(end).variable.value) ++end;
    const int size = end - n;
    int choice = 0;
    for (int k = n; k < end; ++k) {
      if (Item(k).initialChoice != 0) {
        // DEF counts from 1, the choice from 0: DEF 2 gives choice 1, the second radio.
        choice = Item(k).initialChoice - 1;
        break;
      }
    }
    // A DEF beyond the group falls back to the first radio: DEF 5 among 3 radios gives choice 4,
    // which becomes 0.
    if (choice < 0 || choice >= size) choice = 0;
    // Each member knows its group, so OnControl can start from whichever radio was clicked; the
    // choice itself is kept only in the first one's state.
    for (int k = n; k < end; ++k) {
      State(k).groupFirst = n;
      State(k).groupSize = size;
    }
    State(n).choice = choice;
    SetRadioGroup(n, size, choice);
    n = end;
  }
}

void UserDBoxClass::InitDialog() {
  // Must come before UpdateItems below: StoreChoices finds a group by groupFirst, which is 0 until
  // set here, and would store no radio choice.
  InitRadioGroups();
  const int last = 2 + static_cast<int>(definition_.items.size());
  int focus = 0;
  for (int n = 3; n <= last; ++n) {
    UserDialogItem& item = Item(n);
    ItemState& state = State(n);
    switch (item.kind) {
      case userdialog::kCheckBox:
        SetCheck(n, item.initialChoice != 0);
        break;
      case userdialog::kTextBox:
        if (item.showCurrent) ShowValue(n);
        break;
      case userdialog::kDropDownList:
        FillComboFromEnumerator(n, ChoiceEnumerator, &item.choices);
        // DEF 3 selects position 2; a DEF of 0 or past the end selects the first choice. An empty
        // list gets no selection.
        if (!item.choices.empty())
          SetComboSelection(n, item.initialChoice > 0 && item.initialChoice <= static_cast<int>(item.choices.size())
                                   ? item.initialChoice - 1
                                   : 0);
        break;
      case userdialog::kComboBox:
        FillComboFromEnumerator(n, ChoiceEnumerator, &item.choices);
        if (item.showCurrent) ShowValue(n);
        break;
      case userdialog::kScrollingList:
        AttachSelectList(n, state.list.get());
        ListContentsChanged(n);
        break;
      case userdialog::kTable:
        if (state.table) state.table->AttachTo(*this, n);
        break;
      default:
        break;
    }
    // The first item with the focus flag wins; later ones are ignored.
    if ((item.placement & userdialog::kFocus) && !focus) focus = n;
  }
  // Done after the loop, when ShowValue has already put the text in the box, so that there is
  // something to select.
  if (focus) {
    FocusControl(focus);
    if (Item(focus).kind == userdialog::kTextBox) SelectFieldText(focus, 0, kWholeText);
  }
  // Stores the initial choices too, so the variables agree with the controls before the first
  // click and the formulas see them.
  UpdateItems();
}

// Only the conversion to text runs as an errand; the control is set afterwards, back on the
// dialog's side.
void UserDBoxClass::ShowValue(int n) {
  std::string text;
  errands_.Run([&] { text = UserDialogValueText(Item(n)); });
  SetFieldText(n, text.c_str());
}

// The field is read before the errand starts, so the work handed over needs the text alone and not
// the control. A result of 0 makes Validate refuse the value.
int UserDBoxClass::ReadTextValue(int n) {
  const std::string text = GetFieldString(n);
  int accepted = 0;
  errands_.Run([&] { accepted = ReadUserDialogText(Item(n), text); });
  return accepted;
}

// Works in two passes: the loop collects what the controls show, then a single errand writes it
// all. Text and combo boxes are left out, as they go through ReadTextValue.
void UserDBoxClass::StoreChoices() {
  // What the controls show, read here; written by the program's thread.
  struct Store {
    const UserDialogItem* item;
    std::vector<std::int32_t> values;
  };
  std::vector<Store> stores;
  std::vector<std::pair<UserTableEditMatrix*, std::shared_ptr<MatrixWindowArrays>>> tables;
  const int last = 2 + static_cast<int>(definition_.items.size());
  for (int n = 3; n <= last; ++n) {
    const UserDialogItem& item = Item(n);
    ItemState& state = State(n);
    if (item.kind == userdialog::kTable) {
      // Holding the shared pointer keeps the arrays alive until the errand has written them.
      if (state.table && item.table && item.table->arrays) tables.emplace_back(state.table.get(), item.table->arrays);
      continue;
    }
    // Nothing to write to; this also passes over the radios after the first of a group.
    if (!item.variable.value) continue;
    switch (item.kind) {
      case userdialog::kCheckBox:
        stores.push_back({&item, {IsChecked(n) ? 1 : 0}});
        break;
      case userdialog::kRadioButton:
        // One store for the whole group, counted from 1: the third radio, choice 2, stores 3.
        if (state.groupFirst == n) stores.push_back({&item, {state.choice + 1}});
        break;
      case userdialog::kDropDownList: {
        // What is stored is the value of the selected choice, not its position. With no selection
        // the variable is left alone.
        const int selected = GetComboSelection(n);
        if (selected >= 0 && selected < static_cast<int>(item.choices.size()))
          stores.push_back({&item, {item.choices[static_cast<std::size_t>(selected)].value}});
        break;
      }
      case userdialog::kScrollingList: {
        Store store{&item, {}};
        const EList& rows = *state.rows;
        for (int i = 0; i < rows.Count(); ++i) {
          // The row's value, not its place in the list, names the choice.
          const EList::Value k = rows.GetValue(i);
          if (rows.IsSelected(i) && k >= 0 && k < static_cast<EList::Value>(item.choices.size()))
            store.values.push_back(item.choices[static_cast<std::size_t>(k)].value);
        }
        // An INTEGER keeps its value while nothing is selected.
        if (!store.values.empty() || item.several) stores.push_back(std::move(store));
        break;
      }
      default:
        break;
    }
  }
  errands_.Run([&] {
    for (const Store& s : stores) StoreUserDialogChoices(*s.item, s.values);
    for (auto& [table, arrays] : tables) {
      // A picking table is read-only and gives back the numbers of its picks; otherwise the whole
      // matrix is written.
      if (table->IsReadOnly()) arrays->StorePicks(table->Picks());
      else arrays->StoreValues(table->MatrixRows(), table->MatrixColumns(), table->Values());
    }
  });
}

// The order matters: the formulas may refer to variables that StoreChoices has just written.
void UserDBoxClass::UpdateItems() {
  StoreChoices();
  std::vector<int> formulas;
  const int last = 2 + static_cast<int>(definition_.items.size());
  for (int n = 3; n <= last; ++n)
    if (CanBeDisabled(Item(n).kind) && !Item(n).disable.empty()) formulas.push_back(n);
  // Saves a second errand when no item has a formula.
  if (formulas.empty()) return;
  std::vector<char> disabled(formulas.size(), 0);
  errands_.Run([&] {
    for (std::size_t k = 0; k < formulas.size(); ++k)
      disabled[k] = UserDialogItemDisabled(Item(formulas[k]), State(formulas[k]).reported) ? 1 : 0;
  });
  // The controls are touched only after the errand, with the answers it left in disabled.
  for (std::size_t k = 0; k < formulas.size(); ++k) EnableControl(formulas[k], disabled[k] == 0);
}

// A spin button drives the control just before it, which must be a text box; the bounds come from
// the spin button's own item.
void UserDBoxClass::StepSpinBox(int n, int step) {
  const int box = n - 1;
  // A spin button that is the first item, control 3, would point at control 2, Cancel; IsItem
  // refuses that.
  if (!IsItem(box) || Item(box).kind != userdialog::kTextBox) return;
  const UserDialogItem& spin = Item(n);
  // An empty box steps onto LOW.
  if (Item(box).date) {
    StepDateField(box, calendar_, step, spin.low, spin.high, spin.low, kDateStyle);
  } else {
    // Without a LOW an empty box starts at 0.
    StepIntegerField(box, step, spin.low, spin.high, spin.low != userdialog::kNoBound ? spin.low : 0);
  }
}

// Controls that are not items, such as OK and Cancel, are ignored. A message from an item ends in
// UpdateItems, even where nothing was toggled or stepped.
int UserDBoxClass::OnControl(int control, int message, int code) {
  if (!IsItem(control)) return 1;
  switch (Item(control).kind) {
    case userdialog::kCheckBox:
      ToggleCheck(control);
      break;
    case userdialog::kRadioButton: {
      ItemState& state = State(control);
      // In a group starting at control 3, a click on control 5 gives choice 2.
      State(state.groupFirst).choice = control - state.groupFirst;
      SetRadioGroup(state.groupFirst, state.groupSize, control - state.groupFirst);
      break;
    }
    case userdialog::kSpinButton:
      if (message == kControlStep) StepSpinBox(control, code);
      break;
    default:
      break;
  }
  UpdateItems();
  return 1;
}

// Goes through the items in order and stops at the first refusal; values accepted before it have
// already been read into their variables.
int UserDBoxClass::Validate() {
  const int last = 2 + static_cast<int>(definition_.items.size());
  for (int n = 3; n <= last; ++n) {
    const int kind = Item(n).kind;
    bool accepted = true;
    if (kind == userdialog::kTextBox || kind == userdialog::kComboBox) {
      accepted = ReadTextValue(n) != 0;
    } else if (kind == userdialog::kTable && State(n).table && !State(n).table->IsReadOnly()) {
      // An open cell edit counts; a refused one keeps the dialog open.
      UserTableEditMatrix& table = *State(n).table;
      // An edit that was opened but not changed is passed over. The text must be accepted before
      // it is committed.
      if (table.EditOpen() && table.Editor() && table.Editor()->IsModified())
        accepted = table.AcceptEditText(table.Editor()->Text()) != 0 && table.CommitEditText() != 0;
    }
    if (!accepted) {
      FocusControl(n);
      if (kind == userdialog::kTextBox) SelectFieldText(n, 0, kWholeText);
      return 0;
    }
  }
  return 1;
}

// A cell edit committed by Validate is not followed by UpdateItems there, so this store carries it
// into the arrays.
void UserDBoxClass::ApplyResults() { StoreChoices(); }

int RunUserDialog(WindowHost& host, UserDialogDefinition& definition) {
  if (!host.System()) return 0;
  // Must be made on the calling thread and not inside show: its constructor records the current
  // thread as the one that waits.
  InterpreterErrands errands;
  // A copy taken before the dialog is shown, so the dialog need not consult the workspace's
  // calendar itself.
  CalendarScheme calendar = WorkspaceCalendar();
  // The program is held while the dialog is open, as by a waiting window.
  struct HeldWhileShown {
    // Paired with the destructor, so the count is lowered again even when Serve rethrows an error.
    HeldWhileShown() { ChangeInteractiveWait(1); }
    ~HeldWhileShown() { ChangeInteractiveWait(-1); }
  } held;
  return errands.Serve([&] {
    platform::WindowSystem& system = *host.System();
    DialogTemplateBuilder b(system.Measurer(), system.PixelsPerInch());
    // OK and Cancel must be added first: they take controls 1 and 2, which makes the items start
    // at 3.
    b.AddControl(TemplateControlType::kPushButton, kBottomButton, 0, "OK");
    b.AddControl(TemplateControlType::kPushButton, kBottomButton, 0, "Cancel");
    for (const UserDialogItem& item : definition.items) {
      // Relies on the item kinds having the same numbers as the template's control types.
      const auto type = static_cast<TemplateControlType>(item.kind);
      // The focus flag is meant for InitDialog and is kept out of the template's placement flags.
      const std::int32_t flags = item.placement & ~userdialog::kFocus;
      switch (item.kind) {
        case userdialog::kStaticText:
        case userdialog::kCheckBox:
        case userdialog::kRadioButton:
          b.AddControl(type, flags, item.width, item.text.c_str());
          break;
        default:
          // A height of 0 becomes 1, so the control has at least one unit of height.
          b.AddSizedControl(type, flags, item.width, std::max(item.height, 1));
          break;
      }
    }
    const int controls = b.Layout();
    UserDBoxClass dialog(host, b.BuildTemplate(definition.title), controls, definition, errands, calendar);
    return dialog.RunModal();
  });
}
