#pragma once
// The dialog "Rename": a series' name and its two comment lines, for a
// data window's entry (Series Rename, the naming of a new series).
#include "gui/data/series_list_entry.h"
#include "platform/dialogs.h"

class EDataDocument;

enum RenameDialogControl : int {
  kRenameOk = 1,
  kRenameCancel = 2,
  kRenameNameLabel = 3,
  kRenameName = 4,
  kRenameComment1Label = 5,
  kRenameComment1 = 6,
  kRenameComment2Label = 7,
  kRenameComment2 = 8,
};
inline constexpr int kRenameDialogControls = kRenameComment2;

// Runs the dialog on the entry (null: a new entry appended to the owner);
// on OK, 1, with the entry's name, comment lines and comment count the
// new ones; 0 when cancelled. A name another series of the owner has
// (deleted ones included) is refused.
int AskSeriesNameAndComments(EDataDocument& owner, SeriesListEntry* entry);

// The dialog's template.
platform::DialogTemplate RenameTemplate();
