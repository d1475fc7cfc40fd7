#pragma once
// The graph wizard's dialog: 47 controls, the lists on top, four pages
// below.
#include "platform/dialogs.h"

platform::DialogTemplate GraphDialogTemplate();
