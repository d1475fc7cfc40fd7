/*
 * Gives wizard lists two things: a flag telling the dialog whether an event chose a row or merely
 * moved to it, and type-ahead over sorted names. OnNavKey collects the typed text and
 * SeekKeyBuffer hands it to FindTyped, which bisects and so needs the list in
 * CompareSkippingPercent order with the same skipping rule.
 */
#include "wizards/framework/name_select_list.h"

#include <cctype>
#include <cstring>

#include "gui/framework/focus_object.h"
#include "platform/key_codes.h"

// For "%%X" the result is "%X", or "X" when all is set.
const char* SkipLeadingPercent(const char* name, bool all) {
  if (*name == '%') ++name;
  while (all && *name == '%') ++name;
  return name;
}

int CompareSkippingPercent(const char* a, const char* b, bool all) {
  return std::strcmp(SkipLeadingPercent(a, all), SkipLeadingPercent(b, all));
}

int NotifyingSelectList::OnMouse(int action, int keys, int x, int y) {
  const int handled = ESelectList::OnMouse(action, keys, x, y);
  if (action == platform::kMouseDoubleClick) {
    activated_ = handled != 0;
    return handled;
  }
  // Only a release is reported as 1 here, with the flag cleared, so a plain click never counts as
  // activation.
  if (action != platform::kMouseUp) return 0;
  activated_ = false;
  return 1;
}

int NotifyingSelectList::OnKey(int message, int key, int isKeyDown) {
  const int taken = DialogSelectList::OnKey(message, key, isKeyDown);
  activated_ = taken && isKeyDown && key == platform::kVkReturn;
  return taken;
}

int NameSelectList::FormatItem(EList::Value value, std::string& text) {
  text = ItemName(value);
  return 1;
}

int NameSelectList::OnNavKey(int key, int isKeyDown) {
  // Characters are taken with isKeyDown 0 and backspace with isKeyDown 1.
  const bool typed = !isKeyDown && key >= 32 && key <= 159;
  const bool backspace = isKeyDown && key == EKeyBufferNavigator::kBackspace;
  if (!typed && !backspace) return kNavNotForNavigator;
  // Names are upper case.
  const int c = typed && key < 128 ? std::toupper(key) : key;
  return typed_.AppendKey(c) ? kNavKeyTaken : kNavResetAndIgnore;
}

int NameSelectList::FindTyped(const char* text) {
  text = SkipLeadingPercent(text, skipAll_);
  int low = 0, high = List()->Count();
  // Rows before low sort before the text; rows from high on do not.
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (std::strcmp(SkipLeadingPercent(ItemName(List()->GetValue(middle)), skipAll_), text) < 0)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

void NameSelectList::SelectRow(int row) {
  if (row < 0 || row >= List()->Count()) return;
  List()->SelectOnly(row);
  ShowFocusItem(row);
}
