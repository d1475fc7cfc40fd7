// The instructions that talk to the person at the screen: MES (message
// boxes), CNT (pause, page break, keyboard input), INFOBOX (progress box),
// USERMENU (user menus), and DOS (a command of the system). A batch run
// waits for nobody: boxes take their default answers.
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "core/app/framework_hooks.h"
#include "core/io/unit_settings.h"
#include "core/io/unit_table.h"
#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/format.h"
#include "estimation/optimization/diagnostic_trace.h"
#include "instructions/control/control_instructions.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/field_values_text.h"
#include "instructions/fields/option_reading.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/field_values.h"
#include "language/interpreter/dialog_hooks.h"
#include "language/interpreter/field_text.h"
#include "language/interpreter/source_stack.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/parameter_field.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"

namespace {

const OptionValue& Option(int index) { return Interpreter().optionValues[index]; }
bool Given(int index) { return Option(index).given != 0; }
bool Switch(int index) { return Given(index) && OptionSwitch(index); }
bool Batch() { return !CurrentUnitSettings().interactive; }

// The STRING of parameter 1; empty when left out.
std::string MessageParameter() {
  if (Interpreter().parameterCount < 1 || Parameter(1).type == 0) return {};
  const ParameterRecord& record = Parameter(1);
  const int type = EvaluateFieldText(record.type, record.value.pointer);
  const std::vector<std::string> strings = StringsOfValue(type, EvaluationResult());
  return strings.empty() ? std::string() : strings.front();
}

}  // namespace

std::string BreakMessageLines(std::string text) {
  text = text.substr(0, 255);
  const std::size_t pair = text.find("\\\\");
  if (pair != std::string::npos) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text.compare(i, 2, "\\\\") == 0) {
        out += " \n";
        ++i;
      } else {
        out += text[i];
      }
    }
    return out;
  }
  for (const std::size_t at : {std::size_t{160}, std::size_t{80}}) {
    if (at >= text.size()) continue;
    // The blank nearest the position, looking forward and backward in turn.
    for (std::size_t d = 0; d <= text.size(); ++d) {
      if (at + d < text.size() && text[at + d] == ' ') {
        text[at + d] = '\n';
        break;
      }
      if (d <= at && text[at - d] == ' ') {
        text[at - d] = '\n';
        break;
      }
    }
  }
  return text;
}

void ExecuteMES() {
  enum { kOptStyle = 0, kOptStatus = 2, kOptDefault = 3 };
  enum { kAlert = 1, kOkCancel = 2, kYesNo = 3, kYesNoCancel = 4 };
  const std::string text = BreakMessageLines(MessageParameter());
  const int style = static_cast<int>(Option(kOptStyle).value);
  const int defaultYes = (Given(kOptDefault) ? OptionInteger(kOptDefault) : 1) == 1;
  int result = 0;
  if (Batch()) {
    // Printed where the run's output goes; the box answers by default.
    PrintOutput("%s\n", text);
    result = style == kYesNo ? defaultYes : style == kYesNoCancel ? -1 : 0;
  } else {
    switch (style) {
      case kOkCancel: result = OkCancelHook(text.c_str()); break;
      case kYesNo: result = YesNoHook(text.c_str(), defaultYes); break;
      case kYesNoCancel: result = YesNoCancelHook(text.c_str()); break;
      default:
        AlertHook(text.c_str());
        result = 0;
        break;
    }
  }
  StoreIntegerOption(kOptStatus, result);
}

void ExecuteCNT() {
  enum { kOptUse = 0, kOptPage = 2, kOptPause = 3 };
  std::string message = MessageParameter();
  if (message.empty()) message = "Pausing";
  if (Switch(kOptPause) && !Batch()) AlertHook(message.c_str());
  if (Switch(kOptPage)) {
    if (UNIT* output = UnitTable::FindUnit("OUTPUT", UnitTable::kIfPresent)) output->IoUnit()->Device()->Put(4, "\f");
  }
  if (Switch(kOptUse)) {
    UNIT* keyboard = UnitTable::FindUnit("KEYBOARD", UnitTable::kIfPresent);
    // Nobody types in a batch run.
    if (!keyboard || Batch()) RaiseError(1804, "KEYBOARD");
    PushUnitSource(keyboard, 5);
    Interpreter().currentSource->SkipStatement();
  }
}

void ExecuteINF() {
  enum { kOptAction = 0, kOptProgress = 1, kOptLower = 2, kOptUpper = 3, kOptCurrent = 4 };
  enum { kDefine = 1, kModify = 2, kRemove = 3 };
  const int action = static_cast<int>(Option(kOptAction).value);
  const std::string message = MessageParameter();
  if (action == kDefine) {
    ProgressBeginHook(message.empty() ? "Working" : message.c_str());
    if (Switch(kOptProgress)) {
      const std::int32_t low = Given(kOptLower) ? OptionInteger(kOptLower) : 1;
      const std::int32_t high = Given(kOptUpper) ? OptionInteger(kOptUpper) : 1;
      ProgressRangeHook(low, high);
    }
  } else if (action == kRemove) {
    ProgressEndHook();
  } else {
    if (!message.empty()) ProgressTextHook(message.c_str());
    if (Given(kOptCurrent)) ProgressStepHook(OptionInteger(kOptCurrent));
  }
}

void ExecuteUSE() {
  enum { kOptAction = 0, kOptTitle = 1, kOptEnable = 2, kOptCheck = 3, kOptId = 4 };
  enum { kDefine = 1, kModify = 2, kRun = 3, kRemove = 4 };
  const int action = static_cast<int>(Option(kOptAction).value);
  const std::int32_t id = Given(kOptId) ? OptionInteger(kOptId) : 0;
  UserMenuHooks& hooks = UserMenu();
  switch (action) {
    case kDefine:
      if (hooks.define) hooks.define(OptionString(kOptTitle).c_str(), id);
      break;
    case kRun:
      if (hooks.run) hooks.run();
      break;
    case kRemove:
      if (hooks.remove) hooks.remove(id);
      break;
    default:
      break;
  }
  if (action != kDefine && action != kModify) return;
  const int count = Interpreter().parameterCount;
  if (action == kModify && (count < 1 || Parameter(1).type == 0)) RaiseError(403, "USERMENU", "id");
  for (int k = 1; k <= count; ++k) {
    const ParameterRecord& record = Parameter(k);
    if (record.type == 0) break;
    EvaluateFieldText(record.type, record.value.pointer);
    const std::int32_t item = EvaluationResult().value.integer;
    std::string text;
    if (record.modifierType != 0) {
      const int type = EvaluateFieldText(record.modifierType, record.modifier.pointer);
      const std::vector<std::string> strings = StringsOfValue(type, EvaluationResult());
      if (!strings.empty()) text = strings.front();
    }
    const char* itemText = record.modifierType != 0 ? text.c_str() : nullptr;
    if (action == kDefine) {
      if (hooks.addItem) hooks.addItem(item, itemText);
    } else if (hooks.modifyItem) {
      const int enable = Given(kOptEnable) ? static_cast<int>(Option(kOptEnable).value) - 1 : -1;
      const int check = Given(kOptCheck) ? static_cast<int>(Option(kOptCheck).value) - 1 : -1;
      hooks.modifyItem(item, itemText, enable, check);
    }
  }
}

void ExecuteDOS() {
  const std::string command = ParameterText(1);
  if (command.empty()) {
    // Only whether a command processor is there.
    std::system(nullptr);
    return;
  }
  FlushOutputLine();
  std::fflush(nullptr);
  const int status = std::system(command.c_str());
  (void)status;
}

void ExecuteDEB() {
  enum { kOptMemory = 0, kOptActive = 4, kOptTable = 6 };
  if (Given(kOptMemory)) MemSetTrace(OptionSwitch(kOptMemory) ? 1 : 0);
  if (Given(kOptActive)) DiagnosticTrace = OptionSwitch(kOptActive);
  if (Switch(kOptTable)) PrintSymbolTable();
}
