// MED: REAL arrays shown in matrix windows, one window per parameter, to
// browse, edit or pick from. The checks run here, on the interpreter's
// thread; the window itself is made through the window requests (a run
// without windows writes a picking window's initial picks at once).
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/app/matrix_window.h"
#include "core/app/window_requests.h"
#include "core/messages/errors.h"
#include "core/text/string_helpers.h"
#include "instructions/control/control_instructions.h"
#include "instructions/control/table_labels.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/field_values_text.h"
#include "instructions/fields/option_reading.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/field_values.h"
#include "language/expressions/type_conversion.h"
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

#define MEDIT_OPTIONS(X) \
  X(kMedMod, "MOD", kSwitchOption, 0) \
  X(kMedEdi, "EDI", kSwitchOption, 1) \
  X(kMedWin, "WIN", typeid_::kString, 0) \
  X(kMedHla, "HLA", typeid_::kVectorString, 0) \
  X(kMedVla, "VLA", typeid_::kVectorString, 0) \
  X(kMedSel, "SEL", typeid_::kVarVectorInteger, 0) \
  X(kMedPic, "PIC", typeid_::kString, 0) \
  X(kMedPro, "PRO", typeid_::kString, 0) \
  X(kMedSty, "STY", kChoiceOption, 1, "ROW ONE BYR BYC") \
  X(kMedIni, "INI", kSwitchOption, 0)
ZOLT_OPTION_ENUM(MeditOption, MEDIT_OPTIONS);

// STY's choices in their order, as pick styles.
constexpr int kMedPickStyles[] = {matrixwindow::kRows, matrixwindow::kOneCell, matrixwindow::kOnePerRow,
                                  matrixwindow::kOnePerColumn};
// Step of the caption's line breaks and longest caption.
constexpr int kMedCaptionStep = 100;
constexpr std::size_t kMedCaptionLength = 255;

bool MedGiven(int index) { return Interpreter().optionValues[index].given != 0; }

// The cell format of PIC, or the default when PIC is absent or malformed.
std::string MedCellFormat() {
  return MedGiven(kMedPic) ? MatrixPictureFormat(OptionString(kMedPic)) : matrixwindow::kDefaultCellFormat;
}

}  // namespace

// The arrays are named as variables of any type, as RELEASE takes them:
// the handler itself refuses what is not an array of REAL values (1216),
// which a parameter of one array type would refuse before it.
constexpr InstructionDeclaration kMeditDeclaration{
    kCodeMedit, "MEDIT", {typeid_::kListOf, typeid_::kVariableAny}, ZOLT_OPTION_ROWS(MEDIT_OPTIONS), {}};

void ExecuteMED() {
  const int count = Interpreter().parameterCount;
  if (count < 1 || Parameter(1).type == 0) return;
  const std::string cellFormat = MedCellFormat();
  MATRIX* target = nullptr;
  int pickStyle = matrixwindow::kDisplay;
  if (MedGiven(kMedSel)) {
    target = &RequireMatrix(OptionArray(kMedSel));
    const auto choice = static_cast<std::size_t>(Interpreter().optionValues[kMedSty].value);
    pickStyle = kMedPickStyles[choice >= 1 && choice <= std::size(kMedPickStyles) ? choice - 1 : 0];
  }
  for (int k = 1; k <= count; ++k) {
    const ParameterRecord& record = Parameter(k);
    if (record.type == 0) break;
    const int type = DereferenceType(EvaluateFieldText(record.type, record.value.pointer));
    const int kind = type >= 0 ? TypeKind(type) : 0;
    if (kind < typekind::kVector || kind > typekind::kMatrix || CurrentTypeTable().Key(type).sub != typeid_::kReal)
      RaiseError(1216);
    MATRIX& shown = RequireMatrix(static_cast<MATRIX*>(EvaluationResult().value.object));

    MatrixWindowRequest request = MatrixWindowRequestFor(shown, kind, cellFormat);
    if (MedGiven(kMedWin)) request.title = OptionString(kMedWin);
    request.pickStyle = pickStyle;
    request.editable = pickStyle == matrixwindow::kDisplay && OptionSwitch(kMedEdi);
    request.waits = pickStyle != matrixwindow::kDisplay || OptionSwitch(kMedMod);
    if (MedGiven(kMedPro)) {
      std::string text = OptionString(kMedPro).substr(0, kMedCaptionLength);
      request.captionLines = BreakIntoLines(text.c_str(), request.caption, kMedCaptionStep);
    }
    request.columnLabels = CopyTableLabels(kMedHla, request.columns);
    request.rowLabels = CopyTableLabels(kMedVla, request.rows);
    if (target && pickStyle != matrixwindow::kRows && MedGiven(kMedIni) && OptionSwitch(kMedIni) && target->Data()) {
      const auto* picks = static_cast<const std::int32_t*>(target->Data());
      request.initialPicks.assign(picks, picks + target->ElementCount());
    }
    request.arrays = std::make_shared<WatchedMatrixArrays>(&shown, target, request.waits);
    Requests().OpenMatrixWindow(request);
  }
}
