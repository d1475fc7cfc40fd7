// EDI: a series-editing window for each named series of the file open
// for editing, or for the one chosen in the "Edit Series" dialog.
#include "instructions/dataio/dedit_edit_instruction.h"

#include <vector>

#include "core/app/window_requests.h"
#include "core/io/unit_settings.h"
#include "core/text/format.h"
#include "core/text/name16.h"
#include "dataio/dedit_edit_windows.h"
#include "dataio/dedit_file.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/field_values_text.h"
#include "language/statements/instruction_declaration.h"

namespace {

#define EDIT_OPTIONS(X) \
  X(kOptMod, "MOD", kSwitchOption, 0)
ZOLT_OPTION_ENUM(EditOption, EDIT_OPTIONS);

// Shown, or printed where the run's output goes when nobody is there.
void ReportInvalidEditName(const std::string& name, bool interactive) {
  char text[256];
  FormatToBuffer(text, sizeof text, "%s is not a valid name", name);
  if (interactive) Requests().Alert(text);
  else PrintOutput("%s\n", text);
}

}  // namespace

constexpr InstructionDeclaration kEditDeclaration{
    kCodeEdit, "EDIT", {typeid_::kListOf, typeid_::kLabelWord}, ZOLT_OPTION_ROWS(EDIT_OPTIONS), {}};

void ExecuteEDIT() {
  Dedit& dedit = RequireDedit();
  const bool modal = OptionSwitch(kOptMod);
  const DeditEditWindows& windows = DeditWindows();
  // Windows only where a person can use them; a batch run answers every
  // question as cancelled and never waits.
  const bool interactive = CurrentUnitSettings().interactive;
  const bool shown = interactive && windows.openSeriesEditWindow;
  std::vector<std::string> names = WordParameters(1);
  if (names.empty()) {
    std::string chosen;
    if (!shown || !windows.askSeriesToEdit || !windows.askSeriesToEdit(dedit, chosen)) return;
    names.push_back(chosen);
  }
  for (std::string name : names) {
    while (!name.empty() && name.back() == ' ') name.pop_back();
    std::vector<char> text(name.begin(), name.end());
    text.push_back('\0');
    if (!CheckIdentifierText(text.data())) {
      ReportInvalidEditName(name, interactive);
      continue;
    }
    if (shown) windows.openSeriesEditWindow(dedit, text.data(), modal);
  }
}
