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
#include "instructions/fields/series_fields.h"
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

// Each execution works on the one pending definition that CurrentUserDialog() owns. For ACT=MOD,
// also the action when ACT is left out, BuildItem turns the written options and parameter 1 into a
// UserDialogItem, which is appended, so the items keep the order in which the program gave them.
// The helpers above it resolve variables, check formulas and copy choices and table labels at that
// moment, while this instruction's option and parameter records are current. ACT=RUN takes the
// definition away from its owner, hands it to the hook and stores the hook's result in STA.
#define DBOX_OPTIONS(X) \
  X(kDboAct, "ACT", kChoiceOption, 2, "DEF MOD RUN") \
  X(kDboTit, "TIT", typeid_::kString, 0) \
  X(kDboDef, "DEF", typeid_::kInteger, 0) \
  X(kDboVer, "VER", typeid_::kFormulaReal, 0) \
  X(kDboDis, "DIS", typeid_::kFormulaReal, 0) \
  X(kDboSte, "STE", typeid_::kString, 0) \
  X(kDboChe, "CHE", typeid_::kString, 0) \
  X(kDboRad, "RAD", typeid_::kString, 0) \
  X(kDboSpe, "SPE", kChoiceOption, 0, "SAM GAP NEW") \
  X(kDboScr, "SCR", kSwitchOption, 0) \
  X(kDboPop, "POP", kSwitchOption, 0) \
  X(kDboCom, "COM", kSwitchOption, 0) \
  X(kDboEdi, "EDI", kSwitchOption, 0) \
  X(kDboSer, "SER", kSwitchOption, 0) \
  X(kDboStr, "STR", typeid_::kVectorStringByAddress, 0) \
  X(kDboLis, "LIS", typeid_::kVectorInteger, 0) \
  X(kDboReg, "REG", kSwitchOption, 0) \
  X(kDboIni, "INI", kSwitchOption, 0) \
  X(kDboWid, "WID", typeid_::kInteger, 0) \
  X(kDboHei, "HEI", typeid_::kInteger, 0) \
  X(kDboOpt, "OPT", kSwitchOption, 0) \
  X(kDboSta, "STA", typeid_::kVarInteger, 0) \
  X(kDboDyn, "DYN", kSwitchOption, 0) \
  X(kDboSpi, "SPI", kSwitchOption, 0) \
  X(kDboLow, "LOW", typeid_::kInteger, 0) \
  X(kDboUpp, "UPP", typeid_::kInteger, 0) \
  X(kDboDat, "DAT", kSwitchOption, 0) \
  X(kDboMat, "MAT", kSwitchOption, 0) \
  X(kDboMse, "MSE", kChoiceOption, 0, "ROW ONE BYR BYC") \
  X(kDboHla, "HLA", typeid_::kVectorString, 0) \
  X(kDboVla, "VLA", typeid_::kVectorString, 0) \
  X(kDboPic, "PIC", typeid_::kString, 0) \
  X(kDboSel, "SEL", typeid_::kVarVectorInteger, 0) \
  X(kDboFoc, "FOC", kSwitchOption, 0) \
  X(kDboErr, "ERR", typeid_::kString, 0)
// These names are the indexes passed to OptionWritten, OptionString and the like, so they must
// come from the same list as the rows in kDboxDeclaration.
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
// Added to the length of the widest choice when WID gives no width: a widest text of 12 characters
// makes an item 16 wide.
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

// The option is evaluated only when it was written; otherwise the caller's value counts, not the
// default in the option table.
std::int32_t IntegerOr(int index, std::int32_t absent) { return OptionWritten(index) ? OptionInteger(index) : absent; }
// The count is tested first, so that Parameter(1) is looked at only when there is one; type 0
// marks a parameter that was left out.
bool HasVariable() { return Interpreter().parameterCount >= 1 && Parameter(1).type != 0; }

// Parameter 1 of a check box, radio button or drop-down list: none, or an
// INTEGER (made when the name is new).
QueryTarget IntegerVariable() {
  if (!HasVariable()) return {};
  QueryTarget target = TargetOfParameter(1, typeid_::kInteger, false);
  // Asking for an INTEGER does not settle the type of the target that comes back, so it is
  // compared here before the item takes it.
  if (target.typeId != typeid_::kInteger) RaiseError(kWrongItemVariableError, target.name);
  return target;
}

// A formula option's text, compiled now so that a faulty one is this
// instruction's error; it is compiled again each time it is evaluated.
std::string CheckedFormula(int index) {
  std::string text = OptionExpressionText(index);
  // A formula that was not given stays empty and is not compiled.
  if (text.empty()) return text;
  // The added newline is the line end that kModeLineEnds needs to close the expression; it serves
  // this check only and is not part of the returned text.
  StringSource source(text + "\n");
  TheExpressionCompiler().CompileExpression(typeid_::kReal, kModeLineEnds, &source);
  return text;
}

// The choices of a list item from SER, STR, LIS or REG; the widest text's
// length.
int ReadChoices(UserDialogItem& item) {
  std::vector<std::string> strings;
  if (OptionWritten(kDboStr)) strings = OptionStrings(kDboStr);
  // STR and LIS are passed on as null when not written, which keeps an absent list apart from one
  // that is given but empty.
  MATRIX* integers = OptionWritten(kDboLis) ? OptionArray(kDboLis) : nullptr;
  return BuildSelectItems(OptionWritten(kDboStr) ? &strings : nullptr, integers, OptionSwitchWritten(kDboSer), OptionSwitchWritten(kDboReg), 0,
                          item.choices);
}

// The extra rows count towards the limit too: 4 choices and 1 extra ask for 5 rows, cut to
// kMostListRows if that is smaller.
int ChoiceRows(const UserDialogItem& item, int extra) {
  return std::min(static_cast<int>(item.choices.size()) + extra, userdialog::kMostListRows);
}

// Shared by text boxes and combo boxes; DIS is not read here, so each caller sets it itself.
void ReadTextBoxOptions(UserDialogItem& item) {
  item.showCurrent = OptionSwitchWritten(kDboIni);
  item.optional = OptionSwitchWritten(kDboOpt);
  item.verify = CheckedFormula(kDboVer);
  if (OptionWritten(kDboErr)) item.error = OptionString(kDboErr).substr(0, kMostTitleCharacters);
}

void AddList(UserDialogItem& item, bool several) {
  item.kind = userdialog::kScrollingList;
  // Unlike IntegerVariable, this does not refuse a type other than INTEGER; that lets a
  // VECTOR[INTEGER] through, which the next line takes as a request for several choices.
  if (HasVariable()) item.variable = TargetOfParameter(1, typeid_::kInteger, false);
  item.several = several || item.variable.typeId == typeid_::kVectorInteger;
  const int widest = ReadChoices(item);
  if (!item.width) item.width = widest + kChoiceWidthMargin;
  // A HEI of zero or less counts as absent and the number of choices decides, up to the limit in
  // ChoiceRows. A positive HEI is taken as it is, without that limit.
  item.height = IntegerOr(kDboHei, 0) > 0 ? OptionInteger(kDboHei) : ChoiceRows(item, 0);
}

// A matrix table over parameter 1, a REAL array (error 1216 otherwise).
void AddTable(UserDialogItem& item) {
  item.kind = userdialog::kTable;
  if (!HasVariable()) RaiseError(kNotRealArrayError);
  const ParameterRecord& record = Parameter(1);
  const int type = DereferenceType(EvaluateFieldText(record.type, record.value.pointer));
  // A negative type gets kind 0 without a call of TypeKind, and the range test below then refuses
  // it.
  const int kind = type >= 0 ? TypeKind(type) : 0;
  if (kind < typekind::kVector || kind > typekind::kMatrix || CurrentTypeTable().Key(type).sub != typeid_::kReal)
    RaiseError(kNotRealArrayError);
  // The result of evaluating parameter 1 has to be fetched before options such as PIC or HLA are
  // read, because those evaluate fields of their own.
  MATRIX& shown = RequireMatrix(static_cast<MATRIX*>(EvaluationResult().value.object));
  const std::string format =
      OptionWritten(kDboPic) ? MatrixPictureFormat(OptionString(kDboPic)) : matrixwindow::kDefaultCellFormat;
  auto table = std::make_shared<MatrixWindowRequest>(MatrixWindowRequestFor(shown, kind, format));
  table->cellFormat = format;
  table->columnLabels = CopyTableLabels(kDboHla, table->columns);
  table->rowLabels = CopyTableLabels(kDboVla, table->rows);
  const int selection = OptionWritten(kDboMse) ? static_cast<int>(OptionAt(kDboMse).value) : kMseNone;
  MATRIX* target = nullptr;
  switch (selection) {
    case kMseRow: table->pickStyle = matrixwindow::kRows; break;
    case kMseOne: table->pickStyle = matrixwindow::kOneCell; break;
    case kMseByRow: table->pickStyle = matrixwindow::kOnePerRow; break;
    case kMseByColumn: table->pickStyle = matrixwindow::kOnePerColumn; break;
    default: break;
  }
  if (selection != kMseNone) {
    // ROW picks whole rows; ONE, BYR and BYC all pick cells and differ only in the pick style set
    // above.
    item.tableMode = selection == kMseRow ? userdialog::kPickRows : userdialog::kPickCells;
    if (OptionWritten(kDboSel)) target = &RequireMatrix(OptionArray(kDboSel));
    item.showCurrent = OptionSwitchWritten(kDboIni);
    // Old picks are copied only for cell picking, and only when INI is on and the SEL array
    // already has data; otherwise the table starts with no initial picks.
    if (target && item.showCurrent && item.tableMode == userdialog::kPickCells && target->Data()) {
      const auto* picks = static_cast<const std::int32_t*>(target->Data());
      table->initialPicks.assign(picks, picks + target->ElementCount());
    }
  }
  // A table is either edited or picked from: any MSE choice turns editing off.
  table->editable = selection == kMseNone;
  table->waits = true;
  // Without MSE the shown array itself is handed over, as its cells can be edited; with MSE null
  // takes its place and the picks go to the SEL array, if there is one.
  table->arrays = std::make_shared<WatchedMatrixArrays>(selection == kMseNone ? &shown : nullptr, target, true);
  // WID wins when positive. Otherwise 3 columns give 15 * 3 + 5 = 50, and 5 or more give 60.
  if (!item.width)
    item.width = table->columns < kWideTableColumns ? kTableColumnWidth * table->columns + kTableTitleWidth
                                                    : kWideTableWidth;
  // As for lists, only a positive HEI counts; otherwise 10 rows give a height of 12, and 18 or
  // more give 20.
  item.height = IntegerOr(kDboHei, 0) > 0 ? OptionInteger(kDboHei)
                : table->rows < kTallTableRows ? table->rows + 2
                                               : kTallTableHeight;
  item.table = std::move(table);
}

// Builds the item the first item option given asks for; false when none
// is given.
bool BuildItem(UserDialogItem& item, const UserDialogDefinition& definition) {
  // A negative WID becomes 0, which the branches below read as "no width given" and replace by
  // their own default.
  item.width = std::max(IntegerOr(kDboWid, 0), 0);
  // The order of these tests settles which item is built when several item options are written:
  // STE comes before CHE, and DYN and SPI come last.
  if (OptionWritten(kDboSte)) {
    item.kind = userdialog::kStaticText;
    item.text = OptionString(kDboSte);
  } else if (OptionWritten(kDboChe) || OptionWritten(kDboRad)) {
    const bool check = OptionWritten(kDboChe);
    item.kind = check ? userdialog::kCheckBox : userdialog::kRadioButton;
    item.text = OptionString(check ? kDboChe : kDboRad);
    item.variable = IntegerVariable();
    item.initialChoice = IntegerOr(kDboDef, 0);
    item.disable = CheckedFormula(kDboDis);
  } else if (OptionSwitchWritten(kDboEdi)) {
    item.kind = userdialog::kTextBox;
    // No type test follows, so the box keeps whatever type the target comes with.
    if (HasVariable()) item.variable = TargetOfParameter(1, 0, false);
    if (!item.width) item.width = kTextBoxWidth;
    item.height = 1;
    item.date = OptionSwitchWritten(kDboDat);
    item.disable = CheckedFormula(kDboDis);
    ReadTextBoxOptions(item);
  } else if (OptionSwitchWritten(kDboPop)) {
    item.kind = userdialog::kDropDownList;
    item.variable = IntegerVariable();
    const int widest = ReadChoices(item);
    if (!item.width) item.width = widest + kChoiceWidthMargin;
    // One row more than the choices, where a scrolling list passes 0.
    item.height = ChoiceRows(item, 1);
    item.initialChoice = IntegerOr(kDboDef, 0);
    item.disable = CheckedFormula(kDboDis);
  } else if (OptionSwitchWritten(kDboCom)) {
    item.kind = userdialog::kComboBox;
    if (HasVariable()) item.variable = TargetOfParameter(1, 0, false);
    const int widest = ReadChoices(item);
    if (!item.width) item.width = widest + kChoiceWidthMargin;
    item.height = ChoiceRows(item, 1);
    item.disable = CheckedFormula(kDboDis);
    ReadTextBoxOptions(item);
  } else if (OptionSwitchWritten(kDboScr)) {
    AddList(item, false);
    item.disable = CheckedFormula(kDboDis);
  } else if (OptionSwitchWritten(kDboMat)) {
    AddTable(item);
  } else if (OptionSwitchWritten(kDboDyn)) {
    AddList(item, true);
    item.disable = CheckedFormula(kDboDis);
  } else if (OptionSwitchWritten(kDboSpi)) {
    item.kind = userdialog::kSpinButton;
    item.width = kSpinButtonWidth;
    item.height = 1;
    item.low = IntegerOr(kDboLow, userdialog::kNoBound);
    item.high = IntegerOr(kDboUpp, userdialog::kNoBound);
    // The emptiness test has to come first, since back() needs at least one item. The message does
    // not stop the item from being added.
    if (definition.items.empty() || definition.items.back().kind != userdialog::kTextBox)
      PrintOutput("SPINBUTTON must follow TEXTBOX item\n");
    item.placement = userdialog::kBesideTight;
    // Returning here skips SPE and FOC, so a spin button keeps its place tight beside the item
    // before it.
    return true;
  } else {
    return false;
  }
  // SPE left out and SPE=NEW both start a new row.
  switch (OptionWritten(kDboSpe) ? static_cast<int>(OptionAt(kDboSpe).value) : 0) {
    case kSpeSame: item.placement = userdialog::kSameRow; break;
    case kSpeGap: item.placement = userdialog::kGapRow; break;
    default: item.placement = userdialog::kNewRow; break;
  }
  // The focus is a flag added to the placement, so this must come after the switch, which assigns
  // the whole value.
  if (OptionSwitchWritten(kDboFoc)) item.placement |= userdialog::kFocus;
  return true;
}

}  // namespace

// The parameter is declared as a variable of any type because the type needed depends on the item;
// IntegerVariable and AddTable do the refusing.
constexpr InstructionDeclaration kDboxDeclaration{
    kCodeDbox, "DBOX", {typeid_::kListOf, typeid_::kVariableAny}, ZOLT_OPTION_ROWS(DBOX_OPTIONS), {}};

void ExecuteDBO() {
  // A reference to the owning pointer, not a copy: the reset, creation and move below change what
  // the next DBO instruction finds.
  std::unique_ptr<UserDialogDefinition>& definition = CurrentUserDialog();
  const int action = OptionWritten(kDboAct) ? static_cast<int>(OptionAt(kDboAct).value) : kActModify;
  if (action == kActDefine) definition.reset();
  // MOD or RUN with nothing pending starts from an empty, untitled definition, so the code below
  // can rely on the pointer not being null.
  if (!definition) {
    definition = std::make_unique<UserDialogDefinition>();
    if (action == kActDefine && OptionWritten(kDboTit)) definition->title = OptionString(kDboTit).substr(0, kMostTitleCharacters);
  }
  if (action == kActModify) {
    UserDialogItem item;
    // When BuildItem finds no item option it returns false and the definition stays as it was.
    if (BuildItem(item, *definition)) definition->items.push_back(std::move(item));
  } else if (action == kActRun) {
    // Discarded whatever the dialog's end.
    const std::unique_ptr<UserDialogDefinition> shown = std::move(definition);
    // The definition has already left its owner, so while the dialog is up CurrentUserDialog() is
    // empty. Without an installed hook the result is 0.
    const int result = UserDialogHook() ? UserDialogHook()(*shown) : 0;
    StoreIntegerOption(kDboSta, result);
  }
}
