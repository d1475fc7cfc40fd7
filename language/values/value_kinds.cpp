/*
 * Keeps one set of hooks per value kind in an array indexed by the enum; a kind must be installed
 * with a nonzero size before RequireValueKind asks for it.
 */
#include "language/values/value_kinds.h"
#include "core/app/start_up_code.h"

#include "core/messages/errors.h"

namespace {
ValueKindHooks installed[kValueKindCount];
}

ZOLT_START_UP_CODE void InstallValueKind(ValueKind kind, const ValueKindHooks& hooks) {
  installed[static_cast<int>(kind)] = hooks;
}

const ValueKindHooks* InstalledValueKind(ValueKind kind) {
  const ValueKindHooks& h = installed[static_cast<int>(kind)];
  return h.size == 0 ? nullptr : &h;
}

const ValueKindHooks& RequireValueKind(ValueKind kind) {
  const ValueKindHooks* h = InstalledValueKind(kind);
  if (!h) ProgramBug(__FILE__, __LINE__);
  return *h;
}
