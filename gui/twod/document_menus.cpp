/*
 * Passes menu changes on to the menu of the host's owner frame, doing nothing when the host has no
 * window system.
 */
#include "gui/twod/document_menus.h"

#include "platform/window_system.h"

void EnableDocumentCommand(WindowHost& host, int id, bool on) {
  if (platform::WindowSystem* system = host.System()) system->EnableMenuItem(host.OwnerFrame(), id, on);
}

void RelabelDocumentCommand(WindowHost& host, int id, const std::string& caption) {
  if (platform::WindowSystem* system = host.System()) system->SetMenuItemText(host.OwnerFrame(), id, caption, "");
}
