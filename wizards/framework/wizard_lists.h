#pragma once
// The option and parameter lists an OK action of a wizard fills before it
// writes its instruction; the field readers add to them directly.
#include "core/text/format.h"
#include "gui/framework/string_array.h"

// The current lists; StartWizardLists makes both anew (empty).
StringArray& WizardOptions();
StringArray& WizardParameters();
void StartWizardLists();

// Adds prefix + text (text without its outer blanks) to WizardOptions when
// that text is not empty; 1 when added. A null prefix counts as empty.
int AddWizardOption(const char* text, const char* prefix);

// An entry range as parameters (entries, -32766 meaning not given): "/"
// when neither is given, "*" for a missing end, else date labels of the
// workspace calendar.
void AddRangeParameters(int start, int end);

// Adds the text the system's formatter makes ("%ld" a 32-bit integer,
// "%lg" a number) to the list.
template <class... A>
void AddFormatted(StringArray& list, const char* format, const A&... a) {
  char buffer[512];
  FormatToBuffer(buffer, sizeof buffer, format, a...);
  list.Add(buffer);
}
