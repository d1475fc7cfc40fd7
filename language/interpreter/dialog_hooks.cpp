#include "language/interpreter/dialog_hooks.h"

namespace {

int CancelQuery(const char*, const char*, int) { return 0; }
int CancelSelect(const char*, const std::vector<SelectItem>&, std::int32_t*, MATRIX*, int) { return 0; }

}  // namespace

QueryBoxHookFn QueryBoxHook = CancelQuery;
SelectListHookFn SelectListHook = CancelSelect;

UserMenuHooks& UserMenu() {
  static UserMenuHooks hooks;
  return hooks;
}
