// The one user dialog being defined and the runner that shows it.
#include "language/dialogs/user_dialog_definition.h"

#include "language/executor/reset_session.h"

namespace {

void ForgetUserDialogAtReset() { CurrentUserDialog().reset(); }

}  // namespace

std::unique_ptr<UserDialogDefinition>& CurrentUserDialog() {
  static std::unique_ptr<UserDialogDefinition> definition;
  static bool resetHookAdded = false;
  // The items point at variables that a reset frees.
  if (!resetHookAdded) AddSessionResetHook(ForgetUserDialogAtReset);
  resetHookAdded = true;
  return definition;
}

UserDialogRunner& UserDialogHook() {
  static UserDialogRunner runner = nullptr;
  return runner;
}
