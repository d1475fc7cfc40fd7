/*
 * Supplies the default query box and pick list, which pass their calls on to the window requests,
 * and holds the user-menu hooks. Callers go through the hook pointers, so a replacement takes
 * effect at the next call.
 */
#include "language/interpreter/dialog_hooks.h"

#include <algorithm>

#include "language/values/matrix_value.h"

namespace {

int AskQuery(const char* prompt, const char* initialText, int offerCurrent) {
  return Requests().RunUserQuery(prompt, initialText, offerCurrent);
}

int PickItems(const char* prompt, const std::vector<SelectItem>& items, std::int32_t* choice, MATRIX* chosen,
              int several) {
  std::vector<std::int32_t> values;
  const int result = Requests().PickFromList(prompt, items, choice, several ? &values : nullptr);
  if (result != 1 || !several) return result;
  const auto count = static_cast<std::int32_t>(values.size());
  // The picks become a column: three values give a 3 by 1 array and a *choice of 3. Without an
  // array only the number is stored.
  if (chosen) std::copy(values.begin(), values.end(), static_cast<std::int32_t*>(chosen->Dimension(count, 1)));
  *choice = count;
  return result;
}

}  // namespace

QueryBoxHookFn QueryBoxHook = AskQuery;
SelectListHookFn SelectListHook = PickItems;

UserMenuHooks& UserMenu() {
  static UserMenuHooks hooks;
  return hooks;
}
