/*
 * Shows the program's user dialogs over the application registered by InstallUserDialogs, through
 * a hook. Earlier output is flushed first. Without an application or its window system the answer
 * is 0.
 */
#include "app/user_dialog_requests.h"

#include "app/program_text_document.h"
#include "gui/framework/windowed_application.h"
#include "language/dialogs/user_dialog_definition.h"
#include "platform/gui_calls.h"
#include "wizards/user_dialogs/user_dbox.h"

namespace {

// Not owned: the application must outlive the last dialog request.
EWindowedApplication* dialogApplication = nullptr;

int RunApplicationUserDialog(UserDialogDefinition& definition) {
  if (!dialogApplication || !dialogApplication->System()) return 0;
  // What the program printed before shows before it asks.
  platform::GuiCalls::Instance().Call(
      [] { dialogApplication->Documents().Broadcast(ProgramTextDocument::kFlushNotice, 0); });
  return RunUserDialog(*dialogApplication, definition);
}

}  // namespace

void InstallUserDialogs(EWindowedApplication& application) {
  dialogApplication = &application;
  UserDialogHook() = RunApplicationUserDialog;
}
