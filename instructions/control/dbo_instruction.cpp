// DBO: a program's own dialog, defined (ACT=DEF), given one item per
// instruction (ACT=MOD) and shown (ACT=RUN). The checks and the items'
// choices and tables are made here, on the thread that runs the program;
// the dialog itself comes from the runner the workbench installs.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/app/matrix_window.h"
#include "core/messages/errors.h"
#include "core/text/char_source.h"
#include "core/text/format.h"
#include "instructions/control/control_instructions.h"
#include "instructions/control/select_items.h"
#include "instructions/control/table_labels.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/field_values_text.h"
#include "instructions/fields/option_reading.h"
#include "language/dialogs/query_reply.h"
#include "language/dialogs/user_dialog_definition.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/expression_compiler.h"
#include "language/expressions/field_values.h"
#include "language/expressions/type_conversion.h"
#include "language/interpreter/field_text.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/parameter_field.h"
#include "language/values/array_watch.h"
#include "language/values/matrix_value.h"
#include "language/values/matrix_window_request.h"
#include "language/values/type_key.h"
#include "language/values/type_relations.h"
#include "language/values/type_table.h"

namespace {

#define DBOX_OPTIONS(X) \
  X(kOptAct, "ACT", kChoiceOption, 2, "DEF MOD RUN") \
  X(kOptTit, "TIT", typeid_::kString, 0) \
  X(kOptDef, "DEF", typeid_::kInteger, 0) \
  X(kOptVer, "VER", typeid_::kFormulaReal, 0) \
  X(kOptDis, "DIS", typeid_::kFormulaReal, 0) \
  X(kOptSte, "STE", typeid_::kString, 0) \
  X(kOptChe, "CHE", typeid_::kString, 0) \
  X(kOptRad, "RAD", typeid_::kString, 0) \
  X(kOptSpe, "SPE", kChoiceOption, 0, "SAM GAP NEW") \
  X(kOptScr, "SCR", kSwitchOption, 0) \
  X(kOptPop, "POP", kSwitchOption, 0) \
  X(kOptCom, "COM", kSwitchOption, 0) \
  X(kOptEdi, "EDI", kSwitchOption, 0) \
  X(kOptSer, "SER", kSwitchOption, 0) \
  X(kOptStr, "STR", typeid_::kVectorStringByAddress, 0) \
  X(kOptLis, "LIS", typeid_::kVectorInteger, 0) \
  X(kOptReg, "REG", kSwitchOption, 0) \
  X(kOptIni, "INI", kSwitchOption, 0) \
  X(kOptWid, "WID", typeid_::kInteger, 0) \
  X(kOptHei, "HEI", typeid_::kInteger, 0) \
  X(kOptOpt, "OPT", kSwitchOption, 0) \
  X(kOptSta, "STA", typeid_::kVarInteger, 0) \
  X(kOptDyn, "DYN", kSwitchOption, 0) \
  X(kOptSpi, "SPI", kSwitchOption, 0) \
  X(kOptLow, "LOW", typeid_::kInteger, 0) \
  X(kOptUpp, "UPP", typeid_::kInteger, 0) \
  X(kOptDat, "DAT", kSwitchOption, 0) \
  X(kOptMat, "MAT", kSwitchOption, 0) \
  X(kOptMse, "MSE", kChoiceOption, 0, "ROW ONE BYR BYC") \
  X(kOptHla, "HLA", typeid_::kVectorString, 0) \
  X(kOptVla, "VLA", typeid_::kVectorString, 0) \
  X(kOptPic, "PIC", typeid_::kString, 0) \
  X(kOptSel, "SEL", typeid_::kVarVectorInteger, 0) \
  X(kOptFoc, "FOC", kSwitchOption, 0) \
  X(kOptErr, "ERR", typeid_::kString, 0)
ZOLT_OPTION_ENUM(DboxOption, DBOX_OPTIONS);

// ACT's and SPE's choices, counted from 1.
enum DboxAction : int { kActDefine = 1, kActModify = 2, kActRun = 3 };
enum DboxSpacing : int { kSpeSame = 1, kSpeGap = 2, kSpeNew = 3 };
// MSE's choices.
enum DboxSelection : int { kMseNone = 0, kMseRow = 1, kMseOne = 2, kMseByRow = 3, kMseByColumn = 4 };

constexpr int kWrongItemVariableError = 1220;
constexpr int kNotRealArrayError = 1216;
constexpr std::size_t kMostTitleCharacters = 255;
constexpr int kTextBoxWidth = 30;
constexpr int kChoiceWidthMargin = 4;
constexpr int kSpinButtonWidth = 2;
// Default size of a matrix table: 15 characters a column and 5 for the
// row titles up to kWideTableColumns columns, else kWideTableWidth; a row
// each and 2 for the titles up to kTallTableRows rows, else kTallTableHeight.
constexpr int kTableColumnWidth = 15;
constexpr int kTableTitleWidth = 5;
constexpr int kWideTableColumns = 5;
constexpr int kWideTableWidth = 60;
constexpr int kTallTableRows = 18;
constexpr int kTallTableHeight = 20;

const OptionValue& Option(int index) { return Interpreter().optionValues[index]; }
bool Given(int index) { return Option(index).given != 0; }
bool Switch(int index) { return Given(index) && OptionSwitch(index); }
std::int32_t IntegerOr(int index, std::int32_t absent) { return Given(index) ? OptionInteger(index) : absent; }
bool HasVariable() { return Interpreter().parameterCount >= 1 && Parameter(1).type != 0; }

// Parameter 1 of a check box, radio button or drop-down list: none, or an
// INTEGER (made when the name is new).
QueryTarget IntegerVariable() {
  if (!HasVariable()) return {};
  QueryTarget target = TargetOfParameter(1, typeid_::kInteger, false);
  if (target.typeId != typeid_::kInteger) RaiseError(kWrongItemVariableError, target.name);
  return target;
}

// A formula option's text, compiled now so that a faulty one is this
// instruction's error; it is compiled again each time it is evaluated.
std::string CheckedFormula(int index) {
  std::string text = OptionExpressionText(index);
  if (text.empty()) return text;
  StringSource source(text + "\n");
  TheExpressionCompiler().CompileExpression(typeid_::kReal, kModeLineEnds, &source);
  return text;
}

// The choices of a list item from SER, STR, LIS or REG; the widest text's
// length.
int ReadChoices(UserDialogItem& item) {
  std::vector<std::string> strings;
  if (Given(kOptStr)) strings = OptionStrings(kOptStr);
  MATRIX* integers = Given(kOptLis) ? OptionArray(kOptLis) : nullptr;
  return BuildSelectItems(Given(kOptStr) ? &strings : nullptr, integers, Switch(kOptSer), Switch(kOptReg), 0,
                          item.choices);
}

int ChoiceRows(const UserDialogItem& item, int extra) {
  return std::min(static_cast<int>(item.choices.size()) + extra, userdialog::kMostListRows);
}

void ReadTextBoxOptions(UserDialogItem& item) {
  item.showCurrent = Switch(kOptIni);
  item.optional = Switch(kOptOpt);
  item.verify = CheckedFormula(kOptVer);
  if (Given(kOptErr)) item.error = OptionString(kOptErr).substr(0, kMostTitleCharacters);
}

void AddList(UserDialogItem& item, bool several) {
  item.kind = userdialog::kScrollingList;
  if (HasVariable()) item.variable = TargetOfParameter(1, typeid_::kInteger, false);
  item.several = several || item.variable.typeId == typeid_::kVectorInteger;
  const int widest = ReadChoices(item);
  if (!item.width) item.width = widest + kChoiceWidthMargin;
  item.height = IntegerOr(kOptHei, 0) > 0 ? OptionInteger(kOptHei) : ChoiceRows(item, 0);
}

// A matrix table over parameter 1, a REAL array (error 1216 otherwise).
void AddTable(UserDialogItem& item) {
  item.kind = userdialog::kTable;
  if (!HasVariable()) RaiseError(kNotRealArrayError);
  const ParameterRecord& record = Parameter(1);
  const int type = DereferenceType(EvaluateFieldText(record.type, record.value.pointer));
  const int kind = type >= 0 ? TypeKind(type) : 0;
  if (kind < typekind::kVector || kind > typekind::kMatrix || CurrentTypeTable().Key(type).sub != typeid_::kReal)
    RaiseError(kNotRealArrayError);
  MATRIX& shown = RequireMatrix(static_cast<MATRIX*>(EvaluationResult().value.object));
  const std::string format =
      Given(kOptPic) ? MatrixPictureFormat(OptionString(kOptPic)) : matrixwindow::kDefaultCellFormat;
  auto table = std::make_shared<MatrixWindowRequest>(MatrixWindowRequestFor(shown, kind, format));
  table->cellFormat = format;
  table->columnLabels = CopyTableLabels(kOptHla, table->columns);
  table->rowLabels = CopyTableLabels(kOptVla, table->rows);
  const int selection = Given(kOptMse) ? static_cast<int>(Option(kOptMse).value) : kMseNone;
  MATRIX* target = nullptr;
  switch (selection) {
    case kMseRow: table->pickStyle = matrixwindow::kRows; break;
    case kMseOne: table->pickStyle = matrixwindow::kOneCell; break;
    case kMseByRow: table->pickStyle = matrixwindow::kOnePerRow; break;
    case kMseByColumn: table->pickStyle = matrixwindow::kOnePerColumn; break;
    default: break;
  }
  if (selection != kMseNone) {
    item.tableMode = selection == kMseRow ? userdialog::kPickRows : userdialog::kPickCells;
    if (Given(kOptSel)) target = &RequireMatrix(OptionArray(kOptSel));
    item.showCurrent = Switch(kOptIni);
    if (target && item.showCurrent && item.tableMode == userdialog::kPickCells && target->Data()) {
      const auto* picks = static_cast<const std::int32_t*>(target->Data());
      table->initialPicks.assign(picks, picks + target->ElementCount());
    }
  }
  table->editable = selection == kMseNone;
  table->waits = true;
  table->arrays = std::make_shared<WatchedMatrixArrays>(selection == kMseNone ? &shown : nullptr, target, true);
  if (!item.width)
    item.width = table->columns < kWideTableColumns ? kTableColumnWidth * table->columns + kTableTitleWidth
                                                    : kWideTableWidth;
  item.height = IntegerOr(kOptHei, 0) > 0 ? OptionInteger(kOptHei)
                : table->rows < kTallTableRows ? table->rows + 2
                                               : kTallTableHeight;
  item.table = std::move(table);
}

// Builds the item the first item option given asks for; false when none
// is given.
bool BuildItem(UserDialogItem& item, const UserDialogDefinition& definition) {
  item.width = std::max(IntegerOr(kOptWid, 0), 0);
  if (Given(kOptSte)) {
    item.kind = userdialog::kStaticText;
    item.text = OptionString(kOptSte);
  } else if (Given(kOptChe) || Given(kOptRad)) {
    const bool check = Given(kOptChe);
    item.kind = check ? userdialog::kCheckBox : userdialog::kRadioButton;
    item.text = OptionString(check ? kOptChe : kOptRad);
    item.variable = IntegerVariable();
    item.initialChoice = IntegerOr(kOptDef, 0);
    item.disable = CheckedFormula(kOptDis);
  } else if (Switch(kOptEdi)) {
    item.kind = userdialog::kTextBox;
    if (HasVariable()) item.variable = TargetOfParameter(1, 0, false);
    if (!item.width) item.width = kTextBoxWidth;
    item.height = 1;
    item.date = Switch(kOptDat);
    item.disable = CheckedFormula(kOptDis);
    ReadTextBoxOptions(item);
  } else if (Switch(kOptPop)) {
    item.kind = userdialog::kDropDownList;
    item.variable = IntegerVariable();
    const int widest = ReadChoices(item);
    if (!item.width) item.width = widest + kChoiceWidthMargin;
    item.height = ChoiceRows(item, 1);
    item.initialChoice = IntegerOr(kOptDef, 0);
    item.disable = CheckedFormula(kOptDis);
  } else if (Switch(kOptCom)) {
    item.kind = userdialog::kComboBox;
    if (HasVariable()) item.variable = TargetOfParameter(1, 0, false);
    const int widest = ReadChoices(item);
    if (!item.width) item.width = widest + kChoiceWidthMargin;
    item.height = ChoiceRows(item, 1);
    item.disable = CheckedFormula(kOptDis);
    ReadTextBoxOptions(item);
  } else if (Switch(kOptScr)) {
    AddList(item, false);
    item.disable = CheckedFormula(kOptDis);
  } else if (Switch(kOptMat)) {
    AddTable(item);
  } else if (Switch(kOptDyn)) {
    AddList(item, true);
    item.disable = CheckedFormula(kOptDis);
  } else if (Switch(kOptSpi)) {
    item.kind = userdialog::kSpinButton;
    item.width = kSpinButtonWidth;
    item.height = 1;
    item.low = IntegerOr(kOptLow, userdialog::kNoBound);
    item.high = IntegerOr(kOptUpp, userdialog::kNoBound);
    if (definition.items.empty() || definition.items.back().kind != userdialog::kTextBox)
      PrintOutput("SPINBUTTON must follow TEXTBOX item\n");
    item.placement = userdialog::kBesideTight;
    return true;
  } else {
    return false;
  }
  switch (Given(kOptSpe) ? static_cast<int>(Option(kOptSpe).value) : 0) {
    case kSpeSame: item.placement = userdialog::kSameRow; break;
    case kSpeGap: item.placement = userdialog::kGapRow; break;
    default: item.placement = userdialog::kNewRow; break;
  }
  if (Switch(kOptFoc)) item.placement |= userdialog::kFocus;
  return true;
}

}  // namespace

constexpr InstructionDeclaration kDboxDeclaration{
    kCodeDbox, "DBOX", {typeid_::kListOf, typeid_::kVariableAny}, ZOLT_OPTION_ROWS(DBOX_OPTIONS), {}};

void ExecuteDBO() {
  std::unique_ptr<UserDialogDefinition>& definition = CurrentUserDialog();
  const int action = Given(kOptAct) ? static_cast<int>(Option(kOptAct).value) : kActModify;
  if (action == kActDefine) definition.reset();
  if (!definition) {
    definition = std::make_unique<UserDialogDefinition>();
    if (action == kActDefine && Given(kOptTit)) definition->title = OptionString(kOptTit).substr(0, kMostTitleCharacters);
  }
  if (action == kActModify) {
    UserDialogItem item;
    if (BuildItem(item, *definition)) definition->items.push_back(std::move(item));
  } else if (action == kActRun) {
    // Discarded whatever the dialog's end.
    const std::unique_ptr<UserDialogDefinition> shown = std::move(definition);
    const int result = UserDialogHook() ? UserDialogHook()(*shown) : 0;
    StoreIntegerOption(kOptSta, result);
  }
}
