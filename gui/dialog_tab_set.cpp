/*
 * Starts a tab set on the page table its caller supplies.
 */
#include "gui/dialog_tab_set.h"

DialogTabSet::DialogTabSet(const DialogTabPage* pageTable) : pages(pageTable) {}
