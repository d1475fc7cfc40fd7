#pragma once
// What a shown user dialog asks of the language: its items' variables read
// and written, formulas evaluated. They run on the thread that executes
// the program's instructions (the dialog hands them to it) and never
// raise: a failure is shown in the alert box and answered.
#include <cstdint>
#include <string>
#include <vector>

#include "language/dialogs/user_dialog_definition.h"

// The text a text or combo box shows for its variable: REAL "%lg",
// INTEGER "%ld" (a date of the workspace calendar with DAT), STRING as it
// is; empty for any other type or no variable.
std::string UserDialogValueText(const UserDialogItem& item);
// The box's text into the item's variable (at most 256 characters read):
// 1 accepted; 0 refused after "Value must be provided", the compiler's
// message, or the ERR text ("Illegal Value") when VER gives 0.
int ReadUserDialogText(const UserDialogItem& item, const std::string& text);
// Whether the item's disable formula gives a nonzero value. A formula that
// fails is reported once in the alert box (reported is set) and leaves the
// item enabled.
bool UserDialogItemDisabled(const UserDialogItem& item, bool& reported);
// An INTEGER variable set to the value; a VECTOR[INTEGER] dimensioned to
// the values and given them. Other variables are left alone.
void StoreUserDialogChoices(const UserDialogItem& item, const std::vector<std::int32_t>& values);
