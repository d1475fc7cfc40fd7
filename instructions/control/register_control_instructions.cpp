#include "instructions/control/control_instructions.h"
#include "language/interpreter/dispatch.h"
#include "language/statements/instruction_declaration.h"

namespace {

// The program's own dialogs (DBOX) come with the workbench; until then the
// table knows them and running one raises error 1030.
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
constexpr InstructionDeclaration kDboxDeclaration{94, "DBO", {423, 76}, ZOLT_OPTION_ROWS(DBOX_OPTIONS), {}};

}  // namespace

void RegisterControlInstructions() {
  RegisterInstruction(kCalendarDeclaration, ExecuteCALENDAR);
  RegisterInstruction(kSmpDeclaration, ExecuteSMP);
  RegisterInstruction(kDefDeclaration, ExecuteDEF);
  RegisterInstruction(kEnvDeclaration, ExecuteENV);
  RegisterInstruction(kShoDeclaration, ExecuteSHO);
  RegisterInstruction(kCntDeclaration, ExecuteCNT);
  RegisterInstruction(kRelDeclaration, ExecuteREL);
  RegisterInstruction(kDebDeclaration, ExecuteDEB);
  RegisterInstruction(kMesDeclaration, ExecuteMES);
  RegisterInstruction(kUseDeclaration, ExecuteUSE);
  RegisterInstruction(kInfDeclaration, ExecuteINF);
  RegisterInstruction(kDosDeclaration, ExecuteDOS);
  RegisterInstruction(kRepDeclaration, ExecuteREP);
  RegisterInstruction(kQueryDeclaration, ExecuteQUERY);
  RegisterInstruction(kSelDeclaration, ExecuteSEL);
  DeclareInstruction(kDboxDeclaration);
  RegisterInstruction(kMeditDeclaration, ExecuteMED);
}
