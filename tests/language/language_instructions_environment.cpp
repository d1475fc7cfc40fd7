// The language's tests read statements as programs do: the instructions
// the interpreter runs itself, and a few of the families' whose fields
// the tests parse (declared only: their handlers are not registered, so
// running one is the not-available error), are in the table for the
// whole test binary.
#include <gtest/gtest.h>

#include "instructions/control/control_instructions.h"
#include "instructions/dataio/dataio_instructions.h"
#include "instructions/equations/equation_instructions.h"
#include "instructions/matrices/matrix_instructions.h"
#include "instructions/panel/panel_instructions.h"
#include "instructions/regression/regression_instructions.h"
#include "instructions/statistics/statistics_instructions.h"
#include "instructions/timeseries/timeseries_instructions.h"
#include "instructions/transforms/transform_instructions.h"
#include "instructions/var/var_instructions.h"
#include "language/interpreter/allocate_instruction.h"
#include "language/interpreter/dispatch.h"
#include "language/interpreter/handlers.h"

namespace {

class LanguageInstructions : public testing::Environment {
 public:
  void SetUp() override {
    RegisterInterpreterInstructions();
    RegisterSeriesInstructions();
    for (const InstructionDeclaration* d :
         {&kExecuteDeclaration, &kSetDeclaration, &kGsetDeclaration, &kDisplayDeclaration, &kEwiDeclaration,
          &kCalendarDeclaration, &kSmpDeclaration, &kShoDeclaration, &kDataDeclaration, &kSaveDeclaration,
          &kRetDeclaration, &kPrintDeclaration, &kMvsDeclaration, &kEquationDeclaration, &kLinregDeclaration, &kPanelDeclaration,
          &kEndsystemDeclaration, &kQzDeclaration, &kX11Declaration, &kDsgeDeclaration})
      DeclareInstruction(*d);
  }
};

const testing::Environment* const environment = testing::AddGlobalTestEnvironment(new LanguageInstructions);

}  // namespace
