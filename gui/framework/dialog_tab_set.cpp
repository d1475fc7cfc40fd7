/*
 * Keeps only a pointer to the page table, copying no row.
 */
#include "gui/framework/dialog_tab_set.h"

DialogTabSet::DialogTabSet(const DialogTabPage* pageTable) : pages(pageTable) {}
