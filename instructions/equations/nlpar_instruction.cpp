// NLPAR: changes the process-wide optimiser settings; each option that is
// written replaces its field, the others keep their values.
#include "estimation/optimization/nlpar_settings.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/equations/equation_instructions.h"
#include "language/statements/instruction_declaration.h"

namespace {

// The number in a row, such as 30 for SUB, does not reach the settings when the option is left
// out, because every store in ExecuteNLP is guarded by OptionWritten.
#define NLP_OPTIONS(X) \
  X(kOptCriterion, "CRI", kChoiceOption, 1, "COE VAL") \
  X(kOptCvcrit, "CVC", typeid_::kReal, 0) \
  X(kOptSubiterations, "SUB", typeid_::kInteger, 30) \
  X(kOptAlpha, "ALP", typeid_::kReal, 0) \
  X(kOptDelta, "DEL", typeid_::kReal, 0) \
  X(kOptCrossover, "CRO", typeid_::kReal, 0) \
  X(kOptScale, "SCA", typeid_::kReal, 0) \
  X(kOptMutate, "MUT", kChoiceOption, 2, "SIM SHR BES DOU") \
  X(kOptPopulation, "POP", typeid_::kInteger, 0) \
  X(kOptExactLine, "EXA", kSwitchOption, 0) \
  X(kOptMarquardt, "MAR", kSwitchOption, 0) \
  X(kOptJiggle, "JIG", typeid_::kInteger, 30) \
  X(kOptTheta, "THE", typeid_::kReal, 0) \
  X(kOptDerives, "DER", kChoiceOption, 1, "FIR SEC FOU") \
  X(kOptPenalty, "PEN", typeid_::kReal, 0) \
  X(kOptAnnealScale, "ASC", typeid_::kReal, 0) \
  X(kOptAnnealInner, "AIN", typeid_::kInteger, 20) \
  X(kOptAnnealOuter, "AOU", typeid_::kReal, 0) \
  X(kOptAnnealAdjust, "AVA", typeid_::kReal, 0)
ZOLT_OPTION_ENUM(NlparOption, NLP_OPTIONS);

// Without the OptionWritten test, a statement that leaves the option out would overwrite the value
// set by an earlier NLPAR. The three helpers below keep the same rule.
void SetReal(int option, double& field) {
  if (OptionWritten(option)) field = OptionReal(option);
}

void SetInteger(int option, std::int32_t& field) {
  if (OptionWritten(option)) field = OptionInteger(option);
}

// A switch written as off stores 0, so a later statement can undo one that was turned on before.
void SetSwitch(int option, std::int32_t& field) {
  if (OptionWritten(option)) field = OptionSwitch(option) ? 1 : 0;
}

// Stores the position of the chosen word, counted from 1: BES in the MUT list gives 3.
void SetChoice(int option, std::int32_t& field) {
  if (OptionWritten(option)) field = OptionChoice(option);
}

}  // namespace

constexpr InstructionDeclaration kNlpDeclaration{kCodeNlpar, "NLPAR", {}, ZOLT_OPTION_ROWS(NLP_OPTIONS), {}};

// Takes the settings by reference, so each store acts at once on the process-wide object and lasts
// beyond this statement. The fields are set independently of each other, so the order of the calls
// does not matter.
void ExecuteNLP() {
  NLPARSettings& s = nlparSettings;
  // Not stored through SetChoice because the field is a 0 or 1 flag, not a position: COE is choice
  // 1 and gives 0, VAL is choice 2 and gives 1.
  if (OptionWritten(kOptCriterion)) s.criterionOnValue = OptionChoice(kOptCriterion) == 2 ? 1 : 0;
  SetReal(kOptCvcrit, s.cvCrit);
  SetInteger(kOptSubiterations, s.subiterations);
  SetReal(kOptAlpha, s.alpha);
  SetReal(kOptDelta, s.delta);
  SetReal(kOptCrossover, s.crossover);
  SetReal(kOptScale, s.scaleFactor);
  SetChoice(kOptMutate, s.mutate);
  SetInteger(kOptPopulation, s.population);
  SetSwitch(kOptExactLine, s.exactLine);
  SetSwitch(kOptMarquardt, s.marquardt);
  SetInteger(kOptJiggle, s.jiggle);
  SetReal(kOptTheta, s.theta);
  SetChoice(kOptDerives, s.derives);
  SetReal(kOptPenalty, s.penalty);
  SetReal(kOptAnnealScale, s.annealScale);
  SetInteger(kOptAnnealInner, s.annealInner);
  SetReal(kOptAnnealOuter, s.annealOuter);
  SetReal(kOptAnnealAdjust, s.annealAdjust);
}
