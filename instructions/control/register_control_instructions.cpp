#include "instructions/control/control_instructions.h"
#include "language/interpreter/dispatch.h"

namespace {
constexpr int kCodeCalendar = 46;
constexpr int kCodeSmpl = 49;
constexpr int kCodeDefault = 55;
constexpr int kCodeShow = 56;
constexpr int kCodeEnvironment = 57;
constexpr int kCodeContinue = 58;
constexpr int kCodeRelease = 59;
constexpr int kCodeDebug = 60;
constexpr int kCodeMessage = 61;
constexpr int kCodeUserMenu = 62;
constexpr int kCodeInfoBox = 63;
constexpr int kCodeDos = 64;
constexpr int kCodeReport = 65;
constexpr int kCodeQuery = 77;
constexpr int kCodeSelect = 95;
}  // namespace

void RegisterControlInstructions() {
  SetInstructionHandler(kCodeCalendar, ExecuteCALENDAR);
  SetInstructionHandler(kCodeSmpl, ExecuteSMP);
  SetInstructionHandler(kCodeDefault, ExecuteDEF);
  SetInstructionHandler(kCodeEnvironment, ExecuteENV);
  SetInstructionHandler(kCodeShow, ExecuteSHO);
  SetInstructionHandler(kCodeContinue, ExecuteCNT);
  SetInstructionHandler(kCodeRelease, ExecuteREL);
  SetInstructionHandler(kCodeDebug, ExecuteDEB);
  SetInstructionHandler(kCodeMessage, ExecuteMES);
  SetInstructionHandler(kCodeUserMenu, ExecuteUSE);
  SetInstructionHandler(kCodeInfoBox, ExecuteINF);
  SetInstructionHandler(kCodeDos, ExecuteDOS);
  SetInstructionHandler(kCodeReport, ExecuteREP);
  SetInstructionHandler(kCodeQuery, ExecuteQUERY);
  SetInstructionHandler(kCodeSelect, ExecuteSEL);
}
