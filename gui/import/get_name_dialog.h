#pragma once
// The series-name dialog "Series Name(s)": the name of one unnamed series
// typed, or a list of names typed or read from a descriptor file, kept
// between calls so that series n takes the n-th name.
#include <string>
#include <vector>

#include "gui/framework/window_host.h"
#include "platform/dialogs.h"

// Room of the name buffer: a name of the list has at most 31 characters.
inline constexpr int kSeriesNameRoom = 32;

enum GetNameDialogControl : int {
  kNameOk = 1,
  kNameCancel = 2,
  kNameLabel = 3,
  kNameField = 4,
  kNameUseList = 5,
  kNameReadDescriptor = 6,
  kNameListText = 7,
};
inline constexpr int kGetNameDialogControls = kNameListText;

// Asks for the name of series `seriesNumber` (from 1); on OK the name is
// in `name` (kSeriesNameRoom bytes; empty when the list is shorter) and
// the list holds the names taken. 1 OK, 0 cancelled.
int RunGetNameDialog(WindowHost& host, char* name, int seriesNumber, std::vector<std::string>& names);

// The dialog's template.
platform::DialogTemplate GetNameTemplate();
