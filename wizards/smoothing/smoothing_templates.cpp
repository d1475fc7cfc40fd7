/*
 * Lays out the four dialogs as lists of controls with fixed positions. Controls for different
 * types often share the same coordinates, and the dialog classes show one set at a time, so a
 * control added here usually needs a matching rule in UpdateTypeControls or its counterpart.
 * Several of those rules walk over ranges of ids or subtract a first id, which makes the numbering
 * of the controls as important as their placing.
 */
#include "wizards/smoothing/smoothing_templates.h"

#include <vector>

#include "wizards/framework/wizard_template.h"

using namespace wizardtemplate;

namespace {

// The input and output series in the top left corner.
std::vector<platform::DialogControl> InputAndOutput() {
  // Used by the differencing and filter dialogs, which therefore share these control ids and read
  // them in the same way. The output is an editable combo, so a new series name can be typed as
  // well as an existing one picked.
  return {Label(kSmoothingInputLabel, "Input Series", 8, 8, 70), DropDown(kSmoothingInput, 80, 8, 100),
          Label(kSmoothingOutputLabel, "Output Series", 8, 24, 70), EditCombo(kSmoothingOutput, 80, 24, 100)};
}

}  // namespace

// The regular and seasonal counts sit at exactly the same spots as the fraction and pad value, at
// 80 and 182 across and 66 down. UpdateTypeControls never shows both pairs, since one belongs to
// Other and the other to Fractional.
platform::DialogTemplate DifferDialogTemplate() {
  std::vector<platform::DialogControl> c = InputAndOutput();
  AddSampleRange(c, kDifferSampleLabel, 200, 8);
  const std::vector<platform::DialogControl> rest = {
      Label(kDifferTypeLabel, "Type", 8, 48, 70),            DropDown(kDifferType, 80, 48, 120),
      Label(kDifferRegularLabel, "Regular", 8, 66, 70),         Edit(kDifferRegular, 80, 66, 40),
      Label(kDifferSeasonalLabel, "Seasonal", 130, 66, 50),      Edit(kDifferSeasonal, 182, 66, 40),
      Label(kDifferFractionLabel, "Fractional d", 8, 66, 70),    Edit(kDifferFraction, 80, 66, 40),
      Label(kDifferPaddingLabel, "Pad Value", 130, 66, 50),     Edit(kDifferPadding, 182, 66, 40),
      Label(kDifferSpanLabel, "Seasonal Span", 8, 84, 70),   Edit(kDifferSpan, 80, 84, 40),
  };
  c.insert(c.end(), rest.begin(), rest.end());
  return WizardDialogTemplate("Differencing Data", 350, 126, std::move(c));
}

// The captions for the list and the parameters are only starting texts, as UpdateKindControls sets
// them again when the dialog opens and after each event. Their width of 200 leaves room for the
// longest of the wordings.
platform::DialogTemplate EquationDialogTemplate() {
  return WizardDialogTemplate(
      "Equation/FRML Creation", 330, 200,
      {Label(kEquationKindLabel, "Create", 8, 8, 80), DropDown(kEquationKind, 90, 8, 150), Label(kEquationNameLabel, "Equation/FRML Name", 8, 24, 80),
       Edit(kEquationName, 90, 24, 80), Label(kEquationDependentLabel, "Dependent Variable", 8, 40, 80), DropDown(kEquationDependent, 90, 40, 100),
       Check(kEquationIdentity, "Identity?", 200, 40, 60), Label(kEquationVarianceLabel, "Residual Variance", 8, 56, 80), Edit(kEquationVariance, 90, 56, 60),
       Label(kEquationListLabel, "Explanatory Variables", 8, 74, 200), MultiLineEdit(kEquationList, 8, 86, 290, 40), Button(kEquationPick, "...", 302, 86, 20),
       Label(kEquationParametersLabel, "Free Parameters (separated by blanks)", 8, 132, 200), Edit(kEquationParameters, 8, 144, 290)});
}

platform::DialogTemplate ESmoothDialogTemplate() {
  std::vector<platform::DialogControl> c = {Label(kESmoothSeriesLabel, "Series", 8, 8, 50), DropDown(kESmoothSeries, 60, 8, 100)};
  AddSampleRange(c, kESmoothSampleLabel, 200, 8);
  // The order of both caption arrays must follow kTrendOptions and kSeasonalOptions: button 1 of
  // the first is Linear and writes TREND=LINEAR.
  const char* trend[] = {"None", "Linear", "Exponential", "Program Selected"};
  const char* seasonal[] = {"None", "Additive", "Multiplicative", "Program Selected"};
  c.push_back(Group(kESmoothTrendGroup, "Form for Trend", 8, 44, 90, 62));
  // Ids rise by one and rows by 12, so the buttons stand at 56, 68, 80 and 92, inside a frame that
  // runs from 44 to 106. OnControl recovers k by subtracting the first id, so the ids must not
  // have gaps.
  for (int k = 0; k < 4; ++k) c.push_back(Radio(kESmoothTrendNone + k, trend[k], 14, 56 + 12 * k, 80));
  c.push_back(Group(kESmoothSeasonalGroup, "Form for Seasonal", 104, 44, 90, 62));
  for (int k = 0; k < 4; ++k) c.push_back(Radio(kESmoothSeasonalNone + k, seasonal[k], 110, 56 + 12 * k, 80));
  // The seasonal span stands at 110, just under the seasonal frame that ends at 106, and can be
  // hidden without leaving a hole in the group.
  const std::vector<platform::DialogControl> rest = {
      Label(kESmoothSpanLabel, "Seasonal Span", 104, 110, 60), Edit(kESmoothSpan, 166, 110, 28),
      Group(kESmoothParametersGroup, "Smoothing Parameters", 200, 44, 150, 76),
      Check(kESmoothEstimate, "Estimate", 206, 56, 60), Check(kESmoothConstrain, "constrained to [0,1]", 268, 56, 80),
      Label(kESmoothLevelLabel, "Level", 206, 70, 40), Edit(kESmoothLevel, 250, 70, 50),
      Label(kESmoothTrendLabel, "Trend", 206, 84, 40), Edit(kESmoothTrend, 250, 84, 50),
      Label(kESmoothSeasonalLabel, "Seasonal", 206, 98, 40), Edit(kESmoothSeasonal, 250, 98, 50),
      Check(kESmoothStartOnly, "Use Only Start-of-Sample Data to Initialize Recursions", 8, 128, 250),
      Group(kESmoothOutputGroup, "Output Series (In Sample)", 8, 150, 190, 76),
      Label(kESmoothSmoothedLabel, "Smoothed Series to", 14, 162, 70), EditCombo(kESmoothSmoothed, 90, 162, 100),
      Label(kESmoothFittedLabel, "Fitted Values to", 14, 178, 70), EditCombo(kESmoothFitted, 90, 178, 100),
      Label(kESmoothResidualsLabel, "Residuals to", 14, 194, 70), EditCombo(kESmoothResiduals, 90, 194, 100),
      Label(kESmoothFactorsLabel, "Seasonal Factors to", 14, 210, 70), EditCombo(kESmoothFactors, 90, 210, 100),
      Group(kESmoothForecastGroup, "Forecasts (Out of Sample)", 204, 150, 146, 46),
      Label(kESmoothForecastsLabel, "Forecasts to", 210, 162, 64), EditCombo(kESmoothForecasts, 276, 162, 70),
      Label(kESmoothStepsLabel, "Steps to Forecast", 210, 178, 64), Edit(kESmoothSteps, 276, 178, 40),
  };
  c.insert(c.end(), rest.begin(), rest.end());
  return WizardDialogTemplate("Exponential Smoothing", 360, 254, std::move(c));
}

// Width, tuning, the removal boxes and the weights all begin on the row at 66, so only one of
// these sets may be visible at once. The weights field is 30 high and reaches down to 96, across
// the end point row at 84, which is why that list has to be hidden for the weights types.
platform::DialogTemplate FilterDialogTemplate() {
  std::vector<platform::DialogControl> c = InputAndOutput();
  AddSampleRange(c, kFilterSampleLabel, 200, 8);
  const std::vector<platform::DialogControl> rest = {
      Label(kFilterTypeLabel, "Filter Type", 8, 48, 70), DropDown(kFilterType, 80, 48, 140),
      Label(kFilterWidthLabel, "Width/Span", 8, 66, 70), Edit(kFilterWidth, 80, 66, 40),
      Label(kFilterByLabel, "By", 130, 66, 20), Edit(kFilterBy, 152, 66, 40),
      Label(kFilterTuningLabel, "Tuning (Lambda)", 8, 66, 70), Edit(kFilterTuning, 80, 66, 60),
      Label(kFilterEndPointsLabel, "End Point Handling", 8, 84, 70), DropDown(kFilterEndPoints, 80, 84, 140),
      Check(kFilterRemoveTrend, "Trend", 8, 66, 60), Check(kFilterRemoveSeasonal, "Seasonal", 80, 66, 60),
      Label(kFilterWeightsLabel, "Weights", 8, 66, 70), MultiLineEdit(kFilterWeights, 80, 66, 200, 30),
      Check(kFilterUnitSum, "Normalize to Sum=1.0", 80, 100, 100),
  };
  c.insert(c.end(), rest.begin(), rest.end());
  // The vector is a local that is not used again, so it is moved into the template and its
  // controls are not copied.
  return WizardDialogTemplate("Filter/Smooth Data", 350, 140, std::move(c));
}
