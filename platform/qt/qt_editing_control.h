#pragma once
// The editing control of the Qt back end: a QScintilla control without a
// lexer filling a document window. The control never sends modification
// notices (its accessibility layer counts characters from the start of the
// text on each one); changes of content and selection reach the window from
// its UI update instead.
#include <memory>

#include "platform/editing_control.h"

class QWidget;

namespace platform {

class DocumentWindow;

std::unique_ptr<EditingControl> MakeQtEditingControl(DocumentWindow& window, EditingControlListener* listener);

}  // namespace platform
