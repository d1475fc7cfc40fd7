/*
 * Joins the line list to the item selection, so that a selection change makes the menus stale.
 */
#include "gui/lines/list_document.h"

EListDocument::EListDocument(WindowHost& host, int listFlags, EDocument* owner)
    : EWindow(host), EDocument(host), ELineDocument(host, listFlags, owner), ESelectDocument(host) {}

void EListDocument::MarkSelectionChanged() {
  ESelectDocument::MarkSelectionChanged();
  SetMenusStale();
}
