/*
 * Holds the process-wide toolbar pointer, null until set and never deleted here.
 */
#include "gui/framework/document_toolbar.h"

namespace {
DocumentToolbar* toolbar = nullptr;  // GUI thread only
}

DocumentToolbar* ApplicationToolbar() { return toolbar; }
void SetApplicationToolbar(DocumentToolbar* t) { toolbar = t; }
