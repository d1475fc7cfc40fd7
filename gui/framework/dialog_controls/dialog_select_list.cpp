#include "gui/framework/dialog_controls/dialog_select_list.h"

#include "platform/key_codes.h"

// A release ends every click, so a dialog hears of one only as a double
// click: a single click selects without telling it.
int DialogSelectList::OnMouse(int action, int keys, int x, int y) {
  const int handled = ESelectList::OnMouse(action, keys, x, y);
  return action == platform::kMouseDoubleClick ? handled : 0;
}

void DialogSelectList::OnVScroll(int code, int position) {
  VViewScroll::OnScrollCode(code, position);
  redrawRequest_ = kNoRedraw;
}

int ChoosingTextSelector::OnMouse(int action, int keys, int x, int y) {
  const int reported = ListBoxTextSelector::OnMouse(action, keys, x, y);
  if (reported) chosen_ = action == platform::kMouseDoubleClick;
  return reported;
}

int ChoosingTextSelector::OnKey(int message, int key, int isKeyDown) {
  const int reported = ListBoxTextSelector::OnKey(message, key, isKeyDown);
  if (reported) chosen_ = key == platform::kVkReturn;
  return reported;
}
