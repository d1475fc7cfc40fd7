// The instructions that talk to the person at the screen: MES (message
// boxes), CNT (pause, page break, keyboard input), INFOBOX (progress box),
// USERMENU (user menus), and DOS (a command of the system). A batch run
// waits for nobody: boxes take their default answers.
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/app/window_requests.h"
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
#include "language/interpreter/debugging.h"
#include "language/interpreter/dialog_hooks.h"
#include "language/interpreter/field_text.h"
#include "language/interpreter/source_stack.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/instruction_recognizer.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/parameter_field.h"
#include "language/values/symbol_context.h"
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

#define MES_OPTIONS(X) \
  X(kOptStyle, "STY", kChoiceOption, 1, "ALE OKC YES YNC") \
  X(kOptButtons, "BUT", typeid_::kVectorLabel, 0) \
  X(kOptStatus, "STA", typeid_::kVarInteger, 0) \
  X(kOptDefault, "DEF", typeid_::kInteger, 1)

constexpr InstructionDeclaration kMesDeclaration{
    kCodeMessage, "MESSAGE", {typeid_::kString}, ZOLT_OPTION_ROWS(MES_OPTIONS), {}, {}, {"BUT"}};

void ExecuteMES() {
  ZOLT_OPTION_ENUM(MesOption, MES_OPTIONS);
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
      case kOkCancel: result = Requests().AskOkCancel(text.c_str()); break;
      case kYesNo: result = Requests().AskYesNo(text.c_str(), defaultYes); break;
      case kYesNoCancel: result = Requests().AskYesNoCancel(text.c_str()); break;
      default:
        Requests().Alert(text.c_str());
        result = 0;
        break;
    }
  }
  StoreIntegerOption(kOptStatus, result);
}

#define CNT_OPTIONS(X) \
  X(kOptUse, "USE", kSwitchOption, 0) \
  X(kOptClear, "CLE", kSwitchOption, 0) \
  X(kOptPage, "PAG", kSwitchOption, 0) \
  X(kOptPause, "PAU", kSwitchOption, 0) \
  X(kOptInterrupt, "INT", kSwitchOption, 0) \
  X(kOptTrace, "TRA", kSwitchOption, 0)

constexpr InstructionDeclaration kCntDeclaration{
    kCodeCntrl, "CNTRL", {typeid_::kStringWord}, ZOLT_OPTION_ROWS(CNT_OPTIONS), {}, {}, {"CLE", "INT", "TRA"}};

void ExecuteCNT() {
  ZOLT_OPTION_ENUM(CntOption, CNT_OPTIONS);
  std::string message = MessageParameter();
  if (message.empty()) message = "Pausing";
  if (Switch(kOptPause) && !Batch()) Requests().Alert(message.c_str());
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

#define INF_OPTIONS(X) \
  X(kOptAction, "ACT", kChoiceOption, 2, "DEF MOD REM") \
  X(kOptProgress, "PRO", kSwitchOption, 0) \
  X(kOptLower, "LOW", typeid_::kInteger, 1) \
  X(kOptUpper, "UPP", typeid_::kInteger, 1) \
  X(kOptCurrent, "CUR", typeid_::kInteger, -32766)

constexpr InstructionDeclaration kInfDeclaration{
    kCodeInfobox, "INFOBOX", {typeid_::kString}, ZOLT_OPTION_ROWS(INF_OPTIONS), {}};

void ExecuteINF() {
  ZOLT_OPTION_ENUM(InfOption, INF_OPTIONS);
  enum { kDefine = 1, kModify = 2, kRemove = 3 };
  const int action = static_cast<int>(Option(kOptAction).value);
  const std::string message = MessageParameter();
  if (action == kDefine) {
    Requests().ProgressBegin(message.empty() ? "Working" : message.c_str());
    if (Switch(kOptProgress)) {
      const std::int32_t low = Given(kOptLower) ? OptionInteger(kOptLower) : 1;
      const std::int32_t high = Given(kOptUpper) ? OptionInteger(kOptUpper) : 1;
      Requests().ProgressRange(low, high);
    }
  } else if (action == kRemove) {
    Requests().ProgressEnd();
  } else {
    if (!message.empty()) Requests().ProgressText(message.c_str());
    if (Given(kOptCurrent)) Requests().ProgressStep(OptionInteger(kOptCurrent));
  }
}

#define USE_OPTIONS(X) \
  X(kOptAction, "ACT", kChoiceOption, 3, "DEF MOD RUN REM") \
  X(kOptTitle, "TIT", typeid_::kString, 0) \
  X(kOptEnable, "ENA", kChoiceOption, 0, "NO YES") \
  X(kOptCheck, "CHE", kChoiceOption, 0, "NO YES") \
  X(kOptId, "ID", typeid_::kInteger, 0)

constexpr InstructionDeclaration kUseDeclaration{kCodeUsermenu,
                                                 "USERMENU",
                                                 {typeid_::kListWithModifiers, typeid_::kInteger, typeid_::kString},
                                                 ZOLT_OPTION_ROWS(USE_OPTIONS),
                                                 {}};

void ExecuteUSE() {
  ZOLT_OPTION_ENUM(UseOption, USE_OPTIONS);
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

constexpr InstructionDeclaration kDosDeclaration{kCodeDos, "DOS", {typeid_::kStringWord}, {}, {}};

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

#define DEB_OPTIONS(X) \
  X(kOptMemory, "MEM", kSwitchOption, 0) \
  X(kOptCompile, "COM", kSwitchOption, 0) \
  X(kOptExecute, "EXE", typeid_::kInteger, 0) \
  X(kOptSymbols, "SYM", kSwitchOption, 0) \
  X(kOptActive, "ACT", kSwitchOption, 0) \
  X(kOptInstructions, "INS", kSwitchOption, 0) \
  X(kOptTable, "TAB", kSwitchOption, 0) \
  X(kOptI1, "I1", typeid_::kInteger, 0) \
  X(kOptI2, "I2", typeid_::kInteger, 0) \
  X(kOptR1, "R1", typeid_::kReal, 0) \
  X(kOptR2, "R2", typeid_::kReal, 0)

constexpr InstructionDeclaration kDebDeclaration{
    kCodeDebug, "DEBUG", {}, ZOLT_OPTION_ROWS(DEB_OPTIONS), {}, {}, {"I1", "I2", "R1", "R2"}};

// Each option acts only when written.
void ExecuteDEB() {
  ZOLT_OPTION_ENUM(DebOption, DEB_OPTIONS);
  if (Given(kOptMemory)) {
    if (const int failure = MemSetTrace(OptionSwitch(kOptMemory) ? 1 : 0)) {
      std::error_code ignored;
      const std::string path = (std::filesystem::current_path(ignored) / "zoltmem.deb").string();
      ReportWarning(3370, path.c_str(), std::strerror(failure));
    }
  }
  if (Given(kOptCompile)) Debugging().compiledWords = OptionSwitch(kOptCompile);
  if (Given(kOptExecute)) SetExecutionTiming(OptionInteger(kOptExecute) != 0);
  if (Given(kOptSymbols)) Symbols().symbolUseTrace = OptionSwitch(kOptSymbols);
  if (Given(kOptActive)) DiagnosticTrace = OptionSwitch(kOptActive);
  if (Switch(kOptInstructions)) DumpInstructionCounts();
  if (Switch(kOptTable)) PrintSymbolTable();
}
