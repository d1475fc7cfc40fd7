/*
 * Holds the DialogSystem methods that need no window system of their own, built on the virtual
 * Text and AddItem.
 */
#include "platform/dialogs.h"

#include <cerrno>
#include <cstdlib>

namespace platform {

bool DialogSystem::Number(WindowId dialog, int id, long& value) const {
  const std::string text = Text(dialog, id);
  const char* p = text.c_str();
  while (*p == ' ') ++p;
  if (!*p) return false;
  char* end = nullptr;
  // strtol reports overflow through errno but does not clear an earlier error.
  errno = 0;
  const long v = std::strtol(p, &end, 10);
  if (end == p || errno == ERANGE) return false;
  while (*end == ' ') ++end;
  // "12 a" fails here, leaving value untouched.
  if (*end) return false;
  value = v;
  return true;
}

void DialogSystem::AddItems(WindowId dialog, int id, const std::vector<std::string>& texts) {
  for (const std::string& text : texts) AddItem(dialog, id, text);
}

}  // namespace platform
