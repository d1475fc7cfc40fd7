#pragma once
// The templates of the restriction dialogs: the chooser is built at run
// time in the dialog font; the two others are fixed.
#include "platform/dialogs.h"

namespace platform {
class WindowSystem;
}

platform::DialogTemplate RestrictionChooserTemplate(platform::WindowSystem& system);
platform::DialogTemplate ExclusionDialogTemplate();
platform::DialogTemplate ConstantDialogTemplate();
