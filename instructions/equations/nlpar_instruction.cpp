// NLPAR: changes the process-wide optimiser settings; each option that is
// written replaces its field, the others keep their values.
#include "estimation/optimization/nlpar_settings.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/equations/equation_instructions.h"

namespace {

enum NlparOption : int {
  kOptCriterion = 0, kOptCvcrit, kOptSubiterations, kOptAlpha, kOptDelta, kOptCrossover, kOptScale,
  kOptMutate, kOptPopulation, kOptExactLine, kOptMarquardt, kOptJiggle, kOptTheta, kOptDerives,
  kOptPenalty, kOptAnnealScale, kOptAnnealInner, kOptAnnealOuter, kOptAnnealAdjust
};

void SetReal(int option, double& field) {
  if (OptionWritten(option)) field = OptionReal(option);
}

void SetInteger(int option, std::int32_t& field) {
  if (OptionWritten(option)) field = OptionInteger(option);
}

void SetSwitch(int option, std::int32_t& field) {
  if (OptionWritten(option)) field = OptionSwitch(option) ? 1 : 0;
}

void SetChoice(int option, std::int32_t& field) {
  if (OptionWritten(option)) field = OptionChoice(option);
}

}  // namespace

void ExecuteNLP() {
  NLPARSettings& s = nlparSettings;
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
