#pragma once
// A dialog list of names sorted as the lookups sort them (leading per cent
// signs skipped), which tells its dialog of every click and key that moves
// the selection, not only of a double click, and selects the first name
// not before the typed text as the user types.
#include <string>

#include "gui/framework/dialog_controls/dialog_select_list.h"
#include "gui/framework/navigator.h"

// Single selection following the focus row; a double click or Enter acts;
// Escape is left to the dialog.
inline constexpr int kNameListStyle = 34;
// A list of categories: single selection, Escape left to the dialog.
inline constexpr int kCategoryListStyle = 32;

// The name without its leading per cent sign (all of them when all is set).
const char* SkipLeadingPercent(const char* name, bool all);
// Byte order of the names without their leading per cent signs.
int CompareSkippingPercent(const char* a, const char* b, bool all);

class NotifyingSelectList : public DialogSelectList {
 public:
  using DialogSelectList::DialogSelectList;
  // A release after a click tells the dialog too.
  int OnMouse(int action, int keys, int x, int y) override;
  int OnKey(int message, int key, int isKeyDown) override;
  // Whether the last event that reached the dialog chose the row: a double
  // click, or Enter.
  bool Activated() const { return activated_; }

 private:
  bool activated_ = false;
};

class NameSelectList : public NotifyingSelectList {
 public:
  // all: every leading per cent sign is skipped, else only one.
  NameSelectList(EList* list, bool skipAllPercents)
      : NotifyingSelectList(kNameListStyle, list), skipAll_(skipAllPercents) {}
  // The name an item value stands for.
  virtual const char* ItemName(EList::Value value) = 0;
  int FormatItem(EList::Value value, std::string& text) override;

  // Type-ahead: printable characters and backspace edit the typed text.
  int OnNavKey(int key, int isKeyDown) override;
  void ResetKeyBuffer() override { typed_.ResetKeyBuffer(); }
  int SeekKeyBuffer() override { return FindTyped(typed_.TypedText().c_str()); }
  // The first row whose name is not before the text (bisection); the
  // count when every name is before it.
  int FindTyped(const char* text);
  // Selects the row alone and shows it.
  void SelectRow(int row);

 private:
  bool skipAll_;
  EKeyBufferNavigator typed_;
};
