// The differencing, equation, exponential smoothing and filter wizards,
// filled as a person fills them: the text each writes on quarterly,
// monthly and undated calendars, and the fields each refuses.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "language/values/workspace_calendar.h"
#include "tests/core/calendar/calendar_fixtures.h"
#include "tests/wizards/wizard_driver.h"
#include "wizards/smoothing/smoothing_templates.h"
#include "wizards/smoothing/smoothing_wizards.h"

namespace {

using SmDF = DifferDialogClass;
using SmEQ = EquationDialogClass;
using SmES = ESmoothDialogClass;
using SmFI = FilterDialogClass;

// Opens each smoothing wizard on a prepared workspace, fills it through queued steps, and compares
// the text it writes or the alert and focus of its refusal. SmoothingOk handles one opening from
// cleared input to OK, with Cancel after a refusal; SmoothingCases runs a list of fills through it
// and expects no alerts. The wizards remember settings from one OK to the next, so cases within a
// test run in order, and some rely on or undo what an earlier one left. The calendar is set before
// a wizard opens, because it decides whether a seasonal span is asked for.
class SmoothingWizardsTest : public WizardDriverTest {
 protected:
  void SetUp() override {
    WizardDriverTest::SetUp();
    // A quarterly calendar supplies the seasonal span itself, so the span field stays hidden until
    // a test switches to an undated one.
    SetWorkspaceCalendar(calendartest::Quarterly(1990, 1));
    // The declaration order gives the choice numbers used below: X is 0 and Y is 1.
    RunLines("ALLOCATE 40\nDECLARE SERIES X Y\n");
  }
  // Opens the wizard, lets steps fill it and presses OK (Cancel after a
  // refusal, whose focus is kept). The alerts.
  std::vector<std::string> SmoothingOk(void (*run)(WindowHost&), const std::function<void(WizardSteps&)>& steps) {
    input_->SelectAllText();
    input_->DeleteSelection();
    // Cleared for each opening, so that the focus of an earlier refusal can't pass for that of
    // this one.
    focus_ = 0;
    // Capturing by reference is enough, as the queued step runs inside Run, before steps and this
    // call go out of scope.
    Next([&](WizardSteps& s) {
      steps(s);
      s.Press(platform::kOkId);
      if (!s.Ended()) {
        // Read before Cancel, while the dialog that refused still has its focus.
        focus_ = s.Focus();
        s.Press(platform::kCancelId);
      }
    });
    return Run([&] { run(*workbench_); });
  }
  struct SmoothingCase {
    std::function<void(WizardSteps&)> fill;
    const char* text;
  };
  // The cases are not independent: what one OK saves is in the fields when the next case opens.
  void SmoothingCases(void (*run)(WindowHost&), const std::vector<SmoothingCase>& cases) {
    for (const SmoothingCase& c : cases) {
      const auto alerts = SmoothingOk(run, c.fill);
      // The message gives the expected text and the first alert; front() is reached only when
      // there is one.
      EXPECT_TRUE(alerts.empty()) << c.text << (alerts.empty() ? "" : alerts.front());
      EXPECT_EQ(InsertedText(), c.text);
    }
  }
  int focus_ = 0;
};

TEST_F(SmoothingWizardsTest, DifferencingWritesItsTypeOptionsAndASpanOnlyWhereTheCalendarHasNone) {
  // The fields that all differencing cases share: input X, output DX and the type.
  const auto x = [](int type) {
    return [type](WizardSteps& s) {
      s.Choose(kSmoothingInput, 0);
      s.SetText(kSmoothingOutput, "DX");
      s.Choose(kDifferType, type);
    };
  };
  // Runs first before more, so the type is chosen by the time its own fields are filled. Both are
  // copied into the result, which outlives this call.
  const auto then = [](std::function<void(WizardSteps&)> first, std::function<void(WizardSteps&)> more) {
    return [first, more](WizardSteps& s) {
      first(s);
      more(s);
    };
  };
  SmoothingCases(&RunDifferWizard,
                 {
                     {x(SmDF::kRegularAndSeasonal), "DIFF(DIFFS=1,SDIFFS=1) X / DX\n"},
                     {then(x(SmDF::kOneRegular),
                           [](WizardSteps& s) {
                             EXPECT_EQ(s.Text(kDifferFraction), "0.5");
                             // A start date replaces the "/" of the full range: 1991:1 is written
                             // with a two-digit period as 1991:01, and the empty end becomes "*".
                             // One regular difference needs no DIFFS option.
                             s.SetText(kDifferStart, "1991:1");
                           }),
                      "DIFF X 1991:01 * DX\n"},
                     {x(SmDF::kTwoRegular), "DIFF(DIFFS=2) X / DX\n"},
                     {then(x(SmDF::kOther),
                           [](WizardSteps& s) {
                             // A count of 0 writes no option, so with both at 0 the line has no
                             // parentheses.
                             s.SetText(kDifferRegular, "0");
                             s.SetText(kDifferSeasonal, "0");
                           }),
                      "DIFF X / DX\n"},
                     {then(x(SmDF::kOther),
                           [](WizardSteps& s) {
                             s.SetText(kDifferRegular, "1");
                             s.SetText(kDifferSeasonal, "2");
                           }),
                      "DIFF(DIFFS=1,SDIFFS=2) X / DX\n"},
                     {then(x(SmDF::kFractional),
                           [](WizardSteps& s) {
                             s.SetText(kDifferFraction, "-0.4");
                             // A padding of 0 is left out. The fraction is not typed again in the
                             // next case, yet FRACTION=-0.4 is written there, because this OK
                             // saved it.
                             s.SetText(kDifferPadding, "0");
                           }),
                      "DIFF(FRACTION=-0.4) X / DX\n"},
                     {then(x(SmDF::kFractional), [](WizardSteps& s) { s.SetText(kDifferPadding, "2.5"); }),
                      "DIFF(FRACTION=-0.4,PADDING=2.5) X / DX\n"},
                 });
  // The type of the last OK is where the next opening starts.
  SmoothingOk(&RunDifferWizard, [](WizardSteps& s) {
    EXPECT_EQ(s.Selection(kDifferType), SmDF::kFractional);
    // Even with nothing typed the span is hidden, as the quarterly calendar already gives it.
    EXPECT_FALSE(s.Dialog().IsControlShown(kDifferSpan));
    s.Press(platform::kCancelId);
  });
  auto alerts = SmoothingOk(&RunDifferWizard, [&](WizardSteps& s) {
    x(SmDF::kFractional)(s);
    // Above the upper limit; the cases before showed a negative fraction, -0.4, being accepted.
    s.SetText(kDifferFraction, "1.5");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Value is too Large"});
  EXPECT_EQ(focus_, kDifferFraction);

  // Undated: a seasonal difference needs its span.
  SetWorkspaceCalendar(calendartest::Undated());
  alerts = SmoothingOk(&RunDifferWizard, [&](WizardSteps& s) {
    x(SmDF::kOneSeasonal)(s);
    EXPECT_TRUE(s.Dialog().IsControlShown(kDifferSpan));
    // Emptied on purpose: the field is shown because the calendar has no span, and an empty one is
    // refused.
    s.SetText(kDifferSpan, "");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Value must be provided"});
  EXPECT_EQ(focus_, kDifferSpan);
  // SPAN is written only with a seasonal difference. The second case sets the seasonal count to 0,
  // so it writes DIFFS=1 alone, on the same undated calendar.
  SmoothingCases(&RunDifferWizard,
                 {
                     {then(x(SmDF::kOneSeasonal), [](WizardSteps& s) { s.SetText(kDifferSpan, "7"); }),
                      "DIFF(SDIFFS=1,SPAN=7) X / DX\n"},
                     {then(x(SmDF::kOther),
                           [](WizardSteps& s) {
                             s.SetText(kDifferRegular, "1");
                             s.SetText(kDifferSeasonal, "0");
                           }),
                      "DIFF(DIFFS=1) X / DX\n"},
                 });
}

TEST_F(SmoothingWizardsTest, EquationWritesEquationFrmlAndNonlinLines) {
  // Chooses the kind first, since it decides which fields are shown and what their labels say;
  // choice 1 of the dependent variable is Y.
  const auto named = [](int kind, const char* name) {
    return [kind, name](WizardSteps& s) {
      s.Choose(kEquationKind, kind);
      s.SetText(kEquationName, name);
      s.Choose(kEquationDependent, 1);
    };
  };
  SmoothingCases(&RunEquationWizard,
                 {
                     {[&](WizardSteps& s) {
                        named(SmEQ::kLinearEquation, "EQ1")(s);
                        s.SetText(kEquationVariance, "0.25");
                        // The list goes on a line of its own after "#", with the constant
                        // respelled as Constant whatever case was typed.
                        s.SetText(kEquationList, "CONSTANT X");
                      },
                      "EQUATION(VARIANCE=0.25) EQ1 Y\n# Constant X\n"},
                     {[&](WizardSteps& s) {
                        named(SmEQ::kGeneralFormula, "F1")(s);
                        // A general formula is typed as text, not picked from the series, so the
                        // list field is relabelled and its pick button hidden.
                        EXPECT_EQ(s.Text(kEquationListLabel), "Formula");
                        EXPECT_FALSE(s.Dialog().IsControlShown(kEquationPick));
                        // The parameters get a NONLIN line of their own, written ahead of the FRML
                        // that uses them.
                        s.SetText(kEquationParameters, "A B");
                        s.SetText(kEquationList, "A+B*X");
                      },
                      "NONLIN A B\nFRML F1 Y = A+B*X\n"},
                     {[&](WizardSteps& s) {
                        named(SmEQ::kGeneralFormula, "F3")(s);
                        // A lone blank counts as no parameters, so no NONLIN line is written.
                        s.SetText(kEquationParameters, " ");
                        s.SetText(kEquationList, "A*X");
                        // No dependent variable: none is written, without a notice.
                        s.Dialog().SetComboSelection(kEquationDependent, -1);
                      },
                      "FRML F3 = A*X\n"},
                     {[&](WizardSteps& s) {
                        named(SmEQ::kLinearFormula, "F2")(s);
                        // For a linear formula the same field takes the name of one vector, which
                        // becomes the VECTOR option and not a NONLIN line.
                        EXPECT_EQ(s.Text(kEquationParametersLabel), "VECTOR for Free Parameters");
                        s.SetText(kEquationParameters, "BV");
                        // The lag range is written in its short form: {1 TO 2} becomes {1 2}.
                        s.SetText(kEquationList, "CONSTANT X{1 TO 2}");
                      },
                      "FRML(REGRESSORS,VECTOR=BV) F2 Y\n# Constant X{1 2}\n"},
                     {[&](WizardSteps& s) {
                        named(SmEQ::kLinearEquation, "EQ2")(s);
                        s.Check(kEquationIdentity, true);
                        // An identity has no variance: the field goes and no VARIANCE is written,
                        // although the first case entered 0.25.
                        EXPECT_FALSE(s.Dialog().IsControlShown(kEquationVariance));
                        s.SetText(kEquationList, "X");
                      },
                      "EQUATION(IDENTITY) EQ2 Y\n# X\n"},
                 });
  auto alerts = SmoothingOk(&RunEquationWizard, [&](WizardSteps& s) {
    // The last case left Identity checked; it is cleared before the kind changes to a formula.
    s.Check(kEquationIdentity, false);
    named(SmEQ::kGeneralFormula, "F4")(s);
    // "1+" is no parameter name, so the whole field is refused. Only the number of alerts and the
    // focus are checked, not the wording.
    s.SetText(kEquationParameters, "C1 1+");
    s.SetText(kEquationList, "C1*X");
  });
  EXPECT_EQ(alerts.size(), 1u);
  EXPECT_EQ(focus_, kEquationParameters);
  alerts = SmoothingOk(&RunEquationWizard, [&](WizardSteps& s) {
    // X is already a series, so it can't become the name of an equation.
    named(SmEQ::kLinearEquation, "X")(s);
    s.SetText(kEquationList, "X");
  });
  EXPECT_EQ(alerts.size(), 1u);
  EXPECT_EQ(focus_, kEquationName);
  alerts = SmoothingOk(&RunEquationWizard, [&](WizardSteps& s) {
    named(SmEQ::kLinearEquation, "EQ5")(s);
    s.SetText(kEquationList, "X{1");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"{ is Never Closed"});
}

TEST_F(SmoothingWizardsTest, ExponentialSmoothingWritesFormsParametersOutputsAndForecasts) {
  // A monthly calendar gives the span of 12 by itself, so none of the seasonal cases before the
  // undated one writes SPAN.
  SetWorkspaceCalendar(calendartest::Monthly(1990, 1));
  // Declared after X and Y, so SALES is choice 2 in the series list.
  RunLines("DECLARE SERIES SALES\n");
  // Sets trend, seasonal and estimation and empties the output fields, so that names and steps
  // saved by the case before don't reach the line.
  const auto sales = [](int trend, int seasonal, bool estimate) {
    return [=](WizardSteps& s) {
      s.Choose(kESmoothSeries, 2);
      // The radio buttons of a group have consecutive ids, so the argument is an offset from None:
      // trend 1 is linear; seasonal 1 is additive and 2 multiplicative.
      s.Press(kESmoothTrendNone + trend);
      s.Press(kESmoothSeasonalNone + seasonal);
      // Pressing the box toggles it, so it is pressed only when its state is wrong. An enabled
      // level field means Estimate is off: with estimate true and the level enabled the two are
      // equal, and one press turns estimation on. This comes after the trend and seasonal presses,
      // which can change that state.
      if (s.Dialog().IsControlEnabled(kESmoothLevel) == estimate) s.Press(kESmoothEstimate);
      s.SetText(kESmoothFitted, "");
      s.SetText(kESmoothForecasts, "");
      s.SetText(kESmoothSteps, "");
    };
  };
  SmoothingCases(&RunESmoothWizard,
                 {
                     {[&](WizardSteps& s) {
                        sales(1, 2, true)(s);
                        s.SetText(kESmoothFitted, "FIT");
                        s.SetText(kESmoothForecasts, "FC");
                        s.SetText(kESmoothSteps, "12");
                      },
                      "ESMOOTH(TREND=LINEAR,SEASONAL=MULTIPLICATIVE,ESTIMATE,FITTED=FIT,FORECAST=FC,STEPS=12) SALES\n"},
                     {[&](WizardSteps& s) {
                        // The steps of the previous OK are still there, which is why sales empties
                        // the field.
                        EXPECT_EQ(s.Text(kESmoothSteps), "12");
                        sales(0, 0, false)(s);
                        s.SetText(kESmoothForecasts, "FC");
                        // With 0 steps there is nothing to forecast, so both FORECAST and STEPS
                        // are left out although a name is given.
                        s.SetText(kESmoothSteps, "0");
                      },
                      "ESMOOTH(ALPHA=0.9) SALES\n"},
                     {[&](WizardSteps& s) {
                        sales(1, 1, false)(s);
                        // Each component brings its own parameter: ALPHA for the level, GAMMA for
                        // the trend and DELTA for the seasonal. Only GAMMA is typed; the others
                        // are written as they stand in their fields.
                        s.SetText(kESmoothTrend, "0.2");
                        s.Check(kESmoothStartOnly, true);
                        s.SetText(kESmoothFactors, "SF");
                      },
                      "ESMOOTH(TREND=LINEAR,SEASONAL=ADDITIVE,ALPHA=0.9,GAMMA=0.2,DELTA=0.1,INITIAL=START,"
                      "FACTORS=SF) SALES\n"},
                     {[&](WizardSteps& s) {
                        // Program Selected forces Estimate and writes no parameters.
                        sales(SmES::kProgramSelected, 0, false)(s);
                        // The box is checked although sales asked for no estimation, and the line
                        // has neither ESTIMATE nor ALPHA.
                        EXPECT_TRUE(s.Checked(kESmoothEstimate));
                        // Start Only was saved by the case before and would otherwise write
                        // INITIAL=START here.
                        s.Check(kESmoothStartOnly, false);
                        s.Check(kESmoothConstrain, true);
                      },
                      "ESMOOTH(TREND=SELECT,CONSTRAIN) SALES\n"},
                 });
  auto alerts = SmoothingOk(&RunESmoothWizard, [&](WizardSteps& s) {
    sales(1, 0, false)(s);
    // Without estimation the trend parameter must come from the user, so an empty field is
    // refused.
    s.SetText(kESmoothTrend, "");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Value must be provided"});
  EXPECT_EQ(focus_, kESmoothTrend);
  alerts = SmoothingOk(&RunESmoothWizard, [&](WizardSteps& s) {
    sales(0, 0, true)(s);
    // Steps with no name to store the forecasts in are refused, and the focus goes to the empty
    // name, not to the steps.
    s.SetText(kESmoothSteps, "4");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Name must be provided"});
  EXPECT_EQ(focus_, kESmoothForecasts);

  SetWorkspaceCalendar(calendartest::Undated());
  SmoothingCases(&RunESmoothWizard, {{[&](WizardSteps& s) {
                                        sales(0, 1, true)(s);
                                        // Still checked from the Program Selected case; left alone
                                        // it would be saved into this one.
                                        s.Check(kESmoothConstrain, false);
                                        EXPECT_TRUE(s.Dialog().IsControlShown(kESmoothSpan));
                                        // An undated calendar has no seasonal length, so the span
                                        // is asked for and written right after SEASONAL.
                                        s.SetText(kESmoothSpan, "5");
                                      },
                                      "ESMOOTH(SEASONAL=ADDITIVE,SPAN=5,ESTIMATE) SALES\n"}});
}

TEST_F(SmoothingWizardsTest, FilterWritesEachTypeAndRefusesSpencerAndHendersonWidths) {
  // Fills the fields every filter case shares. End points go back to choice 0 each time, so the
  // EXTEND option of one case can't turn up in the next.
  const auto into = [](int type, const char* output) {
    return [type, output](WizardSteps& s) {
      s.Choose(kSmoothingInput, 0);
      s.SetText(kSmoothingOutput, output);
      s.Choose(kFilterType, type);
      s.Choose(kFilterEndPoints, 0);
    };
  };
  // Adds a width after the type has been chosen; the copies it holds keep it usable once this
  // statement is over.
  const auto width = [&](int type, const char* output, const char* w) {
    return [=](WizardSteps& s) {
      into(type, output)(s);
      s.SetText(kFilterWidth, w);
    };
  };
  SmoothingCases(&RunFilterWizard,
                 {
                     {width(SmFI::kHenderson, "XH", "13"), "FILTER(TYPE=HENDERSON,WIDTH=13) X / XH\n"},
                     {width(SmFI::kHenderson, "XH", "5"), "FILTER(TYPE=HENDERSON,WIDTH=5) X / XH\n"},
                     {width(SmFI::kSpencer, "XS", "21"), "FILTER(TYPE=SPENCER,WIDTH=21) X / XS\n"},
                     {[&](WizardSteps& s) {
                        width(SmFI::kCenteredNByM, "XF", "4")(s);
                        // The second width is not typed: the value the wizard shows, 2, is the one
                        // written as BY.
                        EXPECT_EQ(s.Text(kFilterBy), "2");
                      },
                      "FILTER(TYPE=FLAT,WIDTH=4,BY=2) X / XF\n"},
                     {[&](WizardSteps& s) {
                        width(SmFI::kLaggingFlat, "XL", "3")(s);
                        // Choice 2 of the end points writes EXTEND=REPEAT; choice 0 writes
                        // nothing.
                        s.Choose(kFilterEndPoints, 2);
                      },
                      "FILTER(TYPE=LAGGING,WIDTH=3,EXTEND=REPEAT) X / XL\n"},
                     {[&](WizardSteps& s) {
                        into(SmFI::kHodrickPrescott, "XT")(s);
                        s.SetText(kFilterTuning, "1600");
                      },
                      "FILTER(TYPE=HP,TUNING=1600) X / XT\n"},
                     {[&](WizardSteps& s) {
                        into(SmFI::kCenteredWeights, "XS")(s);
                        EXPECT_TRUE(s.Dialog().IsControlShown(kFilterWeights));
                        // Commas, semicolons and line breaks all separate weights. The three
                        // numbers are joined again with commas between the || marks:
                        // ||0.25,0.5,0.25||.
                        s.SetText(kFilterWeights, "0.25, 0.5;\n0.25");
                        s.Check(kFilterUnitSum, true);
                      },
                      "FILTER(TYPE=CENTERED,WEIGHTS=||0.25,0.5,0.25||,UNITSUM) X / XS\n"},
                     {[&](WizardSteps& s) {
                        into(SmFI::kTrendSeasonalRemoval, "XR")(s);
                        // The trend is already checked on the first opening of this type, so OK
                        // alone writes REMOVE=TREND.
                        EXPECT_TRUE(s.Checked(kFilterRemoveTrend));
                      },
                      "FILTER(REMOVE=TREND) X / XR\n"},
                     {[&](WizardSteps& s) {
                        into(SmFI::kTrendSeasonalRemoval, "XR")(s);
                        // Added to the checked trend, this gives the single word BOTH and not two
                        // options.
                        s.Check(kFilterRemoveSeasonal, true);
                      },
                      "FILTER(REMOVE=BOTH) X / XR\n"},
                 });
  // The tuning and the removal choices are where the next opening starts.
  SmoothingOk(&RunFilterWizard, [](WizardSteps& s) {
    EXPECT_EQ(s.Text(kFilterTuning), "1600");
    EXPECT_TRUE(s.Checked(kFilterRemoveSeasonal));
    s.Press(platform::kCancelId);
  });

  // A fill that OK must refuse, with the one alert expected and the control that should hold the
  // focus after it.
  struct Refusal {
    std::function<void(WizardSteps&)> fill;
    const char* alert;
    int focus;
  };
  // The widths probe each rule: Spencer refuses 13, which Henderson accepts; Henderson refuses 6
  // for being even and 3 for being below 5, although it is odd.
  const Refusal refusals[] = {
      {width(SmFI::kSpencer, "XS", "13"), "Spencer MA must be width 15 or 21", kFilterWidth},
      {width(SmFI::kHenderson, "XH", "6"), "Henderson MA must have odd width >= 5", kFilterWidth},
      {width(SmFI::kHenderson, "XH", "3"), "Henderson MA must have odd width >= 5", kFilterWidth},
      {width(SmFI::kCenteredFlat, "XC", ""), "Value must be provided", kFilterWidth},
      {[&](WizardSteps& s) {
         into(SmFI::kLaggingWeights, "XW")(s);
         // Weights are plain numbers: the first is fine, but "1+2" is an expression, and one bad
         // entry refuses the field.
         s.SetText(kFilterWeights, "1 1+2");
       },
       "Ill-Formatted Number. Note: you can't use expressions here", kFilterWeights},
      {[&](WizardSteps& s) {
         into(SmFI::kTrendSeasonalRemoval, "XR")(s);
         // Both boxes are cleared because the earlier OK saved both as checked.
         s.Check(kFilterRemoveTrend, false);
         s.Check(kFilterRemoveSeasonal, false);
       },
       "Choose Component(s) to Remove", kFilterRemoveTrend},
      {width(SmFI::kCenteredFlat, "", "3"), "Name must be provided", kSmoothingOutput},
  };
  for (const Refusal& r : refusals) {
    EXPECT_EQ(SmoothingOk(&RunFilterWizard, r.fill), std::vector<std::string>{r.alert});
    EXPECT_EQ(focus_, r.focus) << r.alert;
    // A refusal must leave no partial line behind; the input was emptied before the wizard opened.
    EXPECT_EQ(InputText(), "");
  }
}

}  // namespace
