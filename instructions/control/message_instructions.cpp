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
#include "instructions/fields/series_fields.h"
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

// The handlers read their options and parameters here and leave the visible work to Requests(), to
// the user menu hooks or to the system. Batch() is asked wherever an instruction would wait for a
// person: MES then prints its text and works out an answer, while CNT skips its pause and refuses
// keyboard input. MessageParameter supplies the text for MES, CNT and INFOBOX. USERMENU evaluates
// its own list of items, and DEBUG switches traces that stay set after the instruction ends.
bool Batch() { return !CurrentUnitSettings().interactive; }

// The STRING of parameter 1; empty when left out.
std::string MessageParameter() {
  if (Interpreter().parameterCount < 1 || Parameter(1).type == 0) return {};
  const ParameterRecord& record = Parameter(1);
  // EvaluateFieldText leaves its value in EvaluationResult(), so the strings are taken from there
  // before anything else is evaluated. Only the first string is used.
  const int type = EvaluateFieldText(record.type, record.value.pointer);
  const std::vector<std::string> strings = StringsOfValue(type, EvaluationResult());
  return strings.empty() ? std::string() : strings.front();
}

}  // namespace

// A pair of backslashes anywhere in the text means the writer sets the line breaks, and then no
// automatic ones are made. Otherwise blanks near positions 160 and 80 become line breaks. Either
// way only the first 255 characters are kept.
std::string BreakMessageLines(std::string text) {
  text = text.substr(0, 255);
  const std::size_t pair = text.find("\\\\");
  if (pair != std::string::npos) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
      // Near the end compare sees a single character, so a lone last backslash does not match and
      // is copied. Of three in a row, the first two make the break and the third is kept.
      if (text.compare(i, 2, "\\\\") == 0) {
        out += " \n";
        ++i;
      } else {
        out += text[i];
      }
    }
    return out;
  }
  // A text of 200 characters is broken near 160 and near 80, one of 100 only near 80, and one of
  // 80 or fewer not at all. Each break replaces a blank, so the length and the other positions
  // stay the same.
  for (const std::size_t at : {std::size_t{160}, std::size_t{80}}) {
    if (at >= text.size()) continue;
    // The blank nearest the position, looking forward and backward in turn.
    for (std::size_t d = 0; d <= text.size(); ++d) {
      // The distance d grows from 0 and the forward side is tried first, so a tie goes to the
      // later blank. With blanks at 78 and 83, position 80 takes 78, at distance 2. A text without
      // blanks is left unbroken.
      if (at + d < text.size() && text[at + d] == ' ') {
        text[at + d] = '\n';
        break;
      }
      // The test d <= at keeps the unsigned subtraction from wrapping round below zero.
      if (d <= at && text[at - d] == ' ') {
        text[at - d] = '\n';
        break;
      }
    }
  }
  return text;
}

#define MES_OPTIONS(X) \
  X(kMessageStyle, "STY", kChoiceOption, 1, "ALE OKC YES YNC") \
  X(kMessageButtons, "BUT", typeid_::kVectorLabel, 0) \
  X(kMessageStatus, "STA", typeid_::kVarInteger, 0) \
  X(kMessageDefault, "DEF", typeid_::kInteger, 1)

constexpr InstructionDeclaration kMesDeclaration{
    kCodeMessage, "MESSAGE", {typeid_::kString}, ZOLT_OPTION_ROWS(MES_OPTIONS), {}, {}, {"BUT"}};

void ExecuteMES() {
  // The enumeration is local to the handler, as in the others below, because the lists share
  // names: kMessageAction appears in both INF_OPTIONS and USE_OPTIONS.
  ZOLT_OPTION_ENUM(MessageMesOption, MES_OPTIONS);
  enum { kAlert = 1, kOkCancel = 2, kYesNo = 3, kYesNoCancel = 4 };
  const std::string text = BreakMessageLines(MessageParameter());
  const int style = static_cast<int>(OptionAt(kMessageStyle).value);
  // DEF=1 or no DEF makes Yes the default; any other value makes it No.
  const int defaultYes = (OptionWritten(kMessageDefault) ? OptionInteger(kMessageDefault) : 1) == 1;
  int result = 0;
  if (Batch()) {
    // Printed where the run's output goes; the box answers by default.
    PrintOutput("%s\n", text);
    // In a batch run a yes/no box gives 1 or 0 according to DEF, a yes/no/cancel box gives -1
    // whatever DEF says, and the other styles give 0.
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
  StoreIntegerOption(kMessageStatus, result);
}

#define CNT_OPTIONS(X) \
  X(kMessageUse, "USE", kSwitchOption, 0) \
  X(kMessageClear, "CLE", kSwitchOption, 0) \
  X(kMessagePage, "PAG", kSwitchOption, 0) \
  X(kMessagePause, "PAU", kSwitchOption, 0) \
  X(kMessageInterrupt, "INT", kSwitchOption, 0) \
  X(kMessageTrace, "TRA", kSwitchOption, 0)

constexpr InstructionDeclaration kCntDeclaration{
    kCodeCntrl, "CNTRL", {typeid_::kStringWord}, ZOLT_OPTION_ROWS(CNT_OPTIONS), {}, {}, {"CLE", "INT", "TRA"}};

void ExecuteCNT() {
  ZOLT_OPTION_ENUM(MessageCntOption, CNT_OPTIONS);
  std::string message = MessageParameter();
  if (message.empty()) message = "Pausing";
  // The pause alone uses the message; in a batch run it is passed over without an error, unlike
  // USE below.
  if (OptionSwitchWritten(kMessagePause) && !Batch()) Requests().Alert(message.c_str());
  if (OptionSwitchWritten(kMessagePage)) {
    // The form feed goes out only if the OUTPUT unit already exists; otherwise the page break does
    // nothing.
    if (UNIT* output = UnitTable::FindUnit("OUTPUT", UnitTable::kIfPresent)) output->IoUnit()->Device()->Put(4, "\f");
  }
  if (OptionSwitchWritten(kMessageUse)) {
    UNIT* keyboard = UnitTable::FindUnit("KEYBOARD", UnitTable::kIfPresent);
    // Nobody types in a batch run.
    if (!keyboard || Batch()) RaiseError(1804, "KEYBOARD");
    // The order counts: currentSource is looked up after the push, so SkipStatement works on
    // whatever source is current by then.
    PushUnitSource(keyboard, 5);
    Interpreter().currentSource->SkipStatement();
  }
}

#define INF_OPTIONS(X) \
  X(kMessageAction, "ACT", kChoiceOption, 2, "DEF MOD REM") \
  X(kMessageProgress, "PRO", kSwitchOption, 0) \
  X(kMessageLower, "LOW", typeid_::kInteger, 1) \
  X(kMessageUpper, "UPP", typeid_::kInteger, 1) \
  X(kMessageCurrent, "CUR", typeid_::kInteger, -32766)

constexpr InstructionDeclaration kInfDeclaration{
    kCodeInfobox, "INFOBOX", {typeid_::kString}, ZOLT_OPTION_ROWS(INF_OPTIONS), {}};

void ExecuteINF() {
  ZOLT_OPTION_ENUM(MessageInfOption, INF_OPTIONS);
  enum { kDefine = 1, kModify = 2, kRemove = 3 };
  const int action = static_cast<int>(OptionAt(kMessageAction).value);
  const std::string message = MessageParameter();
  if (action == kDefine) {
    Requests().ProgressBegin(message.empty() ? "Working" : message.c_str());
    if (OptionSwitchWritten(kMessageProgress)) {
      // The range is sent only when PRO is on, and a bound that was not written counts as 1.
      const std::int32_t low = OptionWritten(kMessageLower) ? OptionInteger(kMessageLower) : 1;
      const std::int32_t high = OptionWritten(kMessageUpper) ? OptionInteger(kMessageUpper) : 1;
      Requests().ProgressRange(low, high);
    }
  } else if (action == kRemove) {
    Requests().ProgressEnd();
  } else {
    // Modifying touches only what was given: an empty message leaves the old text, and without CUR
    // the progress does not move.
    if (!message.empty()) Requests().ProgressText(message.c_str());
    if (OptionWritten(kMessageCurrent)) Requests().ProgressStep(OptionInteger(kMessageCurrent));
  }
}

#define USE_OPTIONS(X) \
  X(kMessageAction, "ACT", kChoiceOption, 3, "DEF MOD RUN REM") \
  X(kMessageTitle, "TIT", typeid_::kString, 0) \
  X(kMessageEnable, "ENA", kChoiceOption, 0, "NO YES") \
  X(kMessageCheck, "CHE", kChoiceOption, 0, "NO YES") \
  X(kMessageId, "ID", typeid_::kInteger, 0)

constexpr InstructionDeclaration kUseDeclaration{kCodeUsermenu,
                                                 "USERMENU",
                                                 {typeid_::kListWithModifiers, typeid_::kInteger, typeid_::kString},
                                                 ZOLT_OPTION_ROWS(USE_OPTIONS),
                                                 {}};

void ExecuteUSE() {
  ZOLT_OPTION_ENUM(MessageUseOption, USE_OPTIONS);
  enum { kDefine = 1, kModify = 2, kRun = 3, kRemove = 4 };
  const int action = static_cast<int>(OptionAt(kMessageAction).value);
  const std::int32_t id = OptionWritten(kMessageId) ? OptionInteger(kMessageId) : 0;
  UserMenuHooks& hooks = UserMenu();
  switch (action) {
    case kDefine:
      // The menu is defined before the loop below adds its items. Each hook may be unset, and its
      // call is then skipped.
      if (hooks.define) hooks.define(OptionString(kMessageTitle).c_str(), id);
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
  // RUN and REM are finished here; only DEF and MOD go through the parameters.
  if (action != kDefine && action != kModify) return;
  const int count = Interpreter().parameterCount;
  // MOD needs at least one item id, whereas DEF may define a menu without items.
  if (action == kModify && (count < 1 || Parameter(1).type == 0)) RaiseError(403, "USERMENU", "id");
  for (int k = 1; k <= count; ++k) {
    const ParameterRecord& record = Parameter(k);
    if (record.type == 0) break;
    EvaluateFieldText(record.type, record.value.pointer);
    // The id is copied out at once, because evaluating the modifier below replaces the value in
    // EvaluationResult().
    const std::int32_t item = EvaluationResult().value.integer;
    std::string text;
    if (record.modifierType != 0) {
      const int type = EvaluateFieldText(record.modifierType, record.modifier.pointer);
      const std::vector<std::string> strings = StringsOfValue(type, EvaluationResult());
      if (!strings.empty()) text = strings.front();
    }
    // Null tells the hook that no text was given, which differs from a text that is empty.
    const char* itemText = record.modifierType != 0 ? text.c_str() : nullptr;
    if (action == kDefine) {
      if (hooks.addItem) hooks.addItem(item, itemText);
    } else if (hooks.modifyItem) {
      // The choices NO and YES count from 1, so taking 1 off gives 0 and 1; -1 means the option
      // was not written.
      const int enable = OptionWritten(kMessageEnable) ? static_cast<int>(OptionAt(kMessageEnable).value) - 1 : -1;
      const int check = OptionWritten(kMessageCheck) ? static_cast<int>(OptionAt(kMessageCheck).value) - 1 : -1;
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
  // What the program has printed so far is flushed first, here and in the C library's streams, so
  // that it comes out ahead of the command's own output.
  FlushOutputLine();
  std::fflush(nullptr);
  // system() returns only when the command has ended, so the program waits for it; the exit status
  // is not reported.
  const int status = std::system(command.c_str());
  (void)status;
}

#define DEB_OPTIONS(X) \
  X(kMessageMemory, "MEM", kSwitchOption, 0) \
  X(kMessageCompile, "COM", kSwitchOption, 0) \
  X(kMessageExecute, "EXE", typeid_::kInteger, 0) \
  X(kMessageSymbols, "SYM", kSwitchOption, 0) \
  X(kMessageActive, "ACT", kSwitchOption, 0) \
  X(kMessageInstructions, "INS", kSwitchOption, 0) \
  X(kMessageTable, "TAB", kSwitchOption, 0) \
  X(kMessageI1, "I1", typeid_::kInteger, 0) \
  X(kMessageI2, "I2", typeid_::kInteger, 0) \
  X(kMessageR1, "R1", typeid_::kReal, 0) \
  X(kMessageR2, "R2", typeid_::kReal, 0)

constexpr InstructionDeclaration kDebDeclaration{
    kCodeDebug, "DEBUG", {}, ZOLT_OPTION_ROWS(DEB_OPTIONS), {}, {}, {"I1", "I2", "R1", "R2"}};

// Each option acts only when written.
void ExecuteDEB() {
  ZOLT_OPTION_ENUM(MessageDebOption, DEB_OPTIONS);
  if (OptionWritten(kMessageMemory)) {
    // A result other than 0 is an error number, which strerror turns into the text of the warning.
    if (const int failure = MemSetTrace(OptionSwitch(kMessageMemory) ? 1 : 0)) {
      std::error_code ignored;
      // With the error_code overload a failing current_path gives an empty path instead of
      // throwing, and the warning then names the bare file.
      const std::string path = (std::filesystem::current_path(ignored) / "zoltmem.deb").string();
      ReportWarning(3370, path.c_str(), std::strerror(failure));
    }
  }
  // OptionWritten is tested apart from the switch's value, so writing the option as off turns the
  // trace off again; the dumps for INS and TAB below run only when switched on.
  if (OptionWritten(kMessageCompile)) Debugging().compiledWords = OptionSwitch(kMessageCompile);
  if (OptionWritten(kMessageExecute)) SetExecutionTiming(OptionInteger(kMessageExecute) != 0);
  if (OptionWritten(kMessageSymbols)) Symbols().symbolUseTrace = OptionSwitch(kMessageSymbols);
  if (OptionWritten(kMessageActive)) DiagnosticTrace = OptionSwitch(kMessageActive);
  if (OptionSwitchWritten(kMessageInstructions)) DumpInstructionCounts();
  if (OptionSwitchWritten(kMessageTable)) PrintSymbolTable();
}
