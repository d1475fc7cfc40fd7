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
#include "wizards/smoothing/smoothing_wizards.h"

namespace {

using DifferW = DifferDialogClass;
using EquationW = EquationDialogClass;
using ESmoothW = ESmoothDialogClass;
using FilterW = FilterDialogClass;

class SmoothingWizardsTest : public WizardDriverTest {
 protected:
  void SetUp() override {
    WizardDriverTest::SetUp();
    SetWorkspaceCalendar(calendartest::Quarterly(1990, 1));
    RunLines("ALLOCATE 40\nDECLARE SERIES X Y\n");
  }
  // Opens the wizard, lets steps fill it and presses OK (Cancel after a
  // refusal, whose focus is kept). The alerts.
  std::vector<std::string> SmoothingOk(void (*run)(WindowHost&), const std::function<void(WizardSteps&)>& steps) {
    input_->SelectAllText();
    input_->DeleteSelection();
    focus_ = 0;
    Next([&](WizardSteps& s) {
      steps(s);
      s.Press(1);
      if (!s.Ended()) {
        focus_ = s.Focus();
        s.Press(2);
      }
    });
    return Run([&] { run(*workbench_); });
  }
  struct SmoothingCase {
    std::function<void(WizardSteps&)> fill;
    const char* text;
  };
  void SmoothingCases(void (*run)(WindowHost&), const std::vector<SmoothingCase>& cases) {
    for (const SmoothingCase& c : cases) {
      const auto alerts = SmoothingOk(run, c.fill);
      EXPECT_TRUE(alerts.empty()) << c.text << (alerts.empty() ? "" : alerts.front());
      EXPECT_EQ(InsertedText(), c.text);
    }
  }
  int focus_ = 0;
};

TEST_F(SmoothingWizardsTest, DifferencingWritesItsTypeOptionsAndASpanOnlyWhereTheCalendarHasNone) {
  const auto x = [](int type) {
    return [type](WizardSteps& s) {
      s.Choose(DifferW::kSeries, 0);
      s.SetText(DifferW::kOutput, "DX");
      s.Choose(DifferW::kType, type);
    };
  };
  const auto then = [](std::function<void(WizardSteps&)> first, std::function<void(WizardSteps&)> more) {
    return [first, more](WizardSteps& s) {
      first(s);
      more(s);
    };
  };
  SmoothingCases(&RunDifferWizard,
                 {
                     {x(DifferW::kRegularAndSeasonal), "DIFF(DIFFS=1,SDIFFS=1) X / DX\n"},
                     {then(x(DifferW::kOneRegular),
                           [](WizardSteps& s) {
                             EXPECT_EQ(s.Text(DifferW::kFraction), "0.5");
                             s.SetText(9, "1991:1");
                           }),
                      "DIFF X 1991:01 * DX\n"},
                     {x(DifferW::kTwoRegular), "DIFF(DIFFS=2) X / DX\n"},
                     {then(x(DifferW::kOther),
                           [](WizardSteps& s) {
                             s.SetText(DifferW::kRegular, "0");
                             s.SetText(DifferW::kSeasonal, "0");
                           }),
                      "DIFF X / DX\n"},
                     {then(x(DifferW::kOther),
                           [](WizardSteps& s) {
                             s.SetText(DifferW::kRegular, "1");
                             s.SetText(DifferW::kSeasonal, "2");
                           }),
                      "DIFF(DIFFS=1,SDIFFS=2) X / DX\n"},
                     {then(x(DifferW::kFractional),
                           [](WizardSteps& s) {
                             s.SetText(DifferW::kFraction, "-0.4");
                             s.SetText(DifferW::kPadding, "0");
                           }),
                      "DIFF(FRACTION=-0.4) X / DX\n"},
                     {then(x(DifferW::kFractional), [](WizardSteps& s) { s.SetText(DifferW::kPadding, "2.5"); }),
                      "DIFF(FRACTION=-0.4,PADDING=2.5) X / DX\n"},
                 });
  // The type of the last OK is where the next opening starts.
  SmoothingOk(&RunDifferWizard, [](WizardSteps& s) {
    EXPECT_EQ(s.Selection(DifferW::kType), DifferW::kFractional);
    EXPECT_FALSE(s.Dialog().IsControlShown(DifferW::kSpan));
    s.Press(2);
  });
  auto alerts = SmoothingOk(&RunDifferWizard, [&](WizardSteps& s) {
    x(DifferW::kFractional)(s);
    s.SetText(DifferW::kFraction, "1.5");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Value is too Large"});
  EXPECT_EQ(focus_, DifferW::kFraction);

  // Undated: a seasonal difference needs its span.
  SetWorkspaceCalendar(calendartest::Undated());
  alerts = SmoothingOk(&RunDifferWizard, [&](WizardSteps& s) {
    x(DifferW::kOneSeasonal)(s);
    EXPECT_TRUE(s.Dialog().IsControlShown(DifferW::kSpan));
    s.SetText(DifferW::kSpan, "");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Value must be provided"});
  EXPECT_EQ(focus_, DifferW::kSpan);
  SmoothingCases(&RunDifferWizard,
                 {
                     {then(x(DifferW::kOneSeasonal), [](WizardSteps& s) { s.SetText(DifferW::kSpan, "7"); }),
                      "DIFF(SDIFFS=1,SPAN=7) X / DX\n"},
                     {then(x(DifferW::kOther),
                           [](WizardSteps& s) {
                             s.SetText(DifferW::kRegular, "1");
                             s.SetText(DifferW::kSeasonal, "0");
                           }),
                      "DIFF(DIFFS=1) X / DX\n"},
                 });
}

TEST_F(SmoothingWizardsTest, EquationWritesEquationFrmlAndNonlinLines) {
  const auto named = [](int kind, const char* name) {
    return [kind, name](WizardSteps& s) {
      s.Choose(EquationW::kKind, kind);
      s.SetText(EquationW::kName, name);
      s.Choose(EquationW::kDependent, 1);
    };
  };
  SmoothingCases(&RunEquationWizard,
                 {
                     {[&](WizardSteps& s) {
                        named(EquationW::kLinearEquation, "EQ1")(s);
                        s.SetText(EquationW::kVariance, "0.25");
                        s.SetText(EquationW::kList, "CONSTANT X");
                      },
                      "EQUATION(VARIANCE=0.25) EQ1 Y\n# Constant X\n"},
                     {[&](WizardSteps& s) {
                        named(EquationW::kGeneralFormula, "F1")(s);
                        EXPECT_EQ(s.Text(EquationW::kListLabel), "Formula");
                        EXPECT_FALSE(s.Dialog().IsControlShown(EquationW::kPick));
                        s.SetText(EquationW::kParameters, "A B");
                        s.SetText(EquationW::kList, "A+B*X");
                      },
                      "NONLIN A B\nFRML F1 Y = A+B*X\n"},
                     {[&](WizardSteps& s) {
                        named(EquationW::kGeneralFormula, "F3")(s);
                        s.SetText(EquationW::kParameters, " ");
                        s.SetText(EquationW::kList, "A*X");
                        // No dependent variable: none is written, without a notice.
                        s.Dialog().SetComboSelection(EquationW::kDependent, -1);
                      },
                      "FRML F3 = A*X\n"},
                     {[&](WizardSteps& s) {
                        named(EquationW::kLinearFormula, "F2")(s);
                        EXPECT_EQ(s.Text(EquationW::kParametersLabel), "VECTOR for Free Parameters");
                        s.SetText(EquationW::kParameters, "BV");
                        s.SetText(EquationW::kList, "CONSTANT X{1 TO 2}");
                      },
                      "FRML(REGRESSORS,VECTOR=BV) F2 Y\n# Constant X{1 2}\n"},
                     {[&](WizardSteps& s) {
                        named(EquationW::kLinearEquation, "EQ2")(s);
                        s.Check(EquationW::kIdentity, true);
                        EXPECT_FALSE(s.Dialog().IsControlShown(EquationW::kVariance));
                        s.SetText(EquationW::kList, "X");
                      },
                      "EQUATION(IDENTITY) EQ2 Y\n# X\n"},
                 });
  auto alerts = SmoothingOk(&RunEquationWizard, [&](WizardSteps& s) {
    s.Check(EquationW::kIdentity, false);
    named(EquationW::kGeneralFormula, "F4")(s);
    s.SetText(EquationW::kParameters, "C1 1+");
    s.SetText(EquationW::kList, "C1*X");
  });
  EXPECT_EQ(alerts.size(), 1u);
  EXPECT_EQ(focus_, EquationW::kParameters);
  alerts = SmoothingOk(&RunEquationWizard, [&](WizardSteps& s) {
    named(EquationW::kLinearEquation, "X")(s);
    s.SetText(EquationW::kList, "X");
  });
  EXPECT_EQ(alerts.size(), 1u);
  EXPECT_EQ(focus_, EquationW::kName);
  alerts = SmoothingOk(&RunEquationWizard, [&](WizardSteps& s) {
    named(EquationW::kLinearEquation, "EQ5")(s);
    s.SetText(EquationW::kList, "X{1");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"{ is Never Closed"});
}

TEST_F(SmoothingWizardsTest, ExponentialSmoothingWritesFormsParametersOutputsAndForecasts) {
  SetWorkspaceCalendar(calendartest::Monthly(1990, 1));
  RunLines("DECLARE SERIES SALES\n");
  const auto sales = [](int trend, int seasonal, bool estimate) {
    return [=](WizardSteps& s) {
      s.Choose(ESmoothW::kSeries, 2);
      s.Press(ESmoothW::kTrendNone + trend);
      s.Press(ESmoothW::kSeasonalNone + seasonal);
      if (s.Dialog().IsControlEnabled(ESmoothW::kLevel) == estimate) s.Press(ESmoothW::kEstimate);
      s.SetText(ESmoothW::kFitted, "");
      s.SetText(ESmoothW::kForecasts, "");
      s.SetText(ESmoothW::kSteps, "");
    };
  };
  SmoothingCases(&RunESmoothWizard,
                 {
                     {[&](WizardSteps& s) {
                        sales(1, 2, true)(s);
                        s.SetText(ESmoothW::kFitted, "FIT");
                        s.SetText(ESmoothW::kForecasts, "FC");
                        s.SetText(ESmoothW::kSteps, "12");
                      },
                      "ESMOOTH(TREND=LINEAR,SEASONAL=MULTIPLICATIVE,ESTIMATE,FITTED=FIT,FORECAST=FC,STEPS=12) SALES\n"},
                     {[&](WizardSteps& s) {
                        EXPECT_EQ(s.Text(ESmoothW::kSteps), "12");
                        sales(0, 0, false)(s);
                        s.SetText(ESmoothW::kForecasts, "FC");
                        s.SetText(ESmoothW::kSteps, "0");
                      },
                      "ESMOOTH(ALPHA=0.9) SALES\n"},
                     {[&](WizardSteps& s) {
                        sales(1, 1, false)(s);
                        s.SetText(ESmoothW::kTrend, "0.2");
                        s.Check(ESmoothW::kStartOnly, true);
                        s.SetText(ESmoothW::kFactors, "SF");
                      },
                      "ESMOOTH(TREND=LINEAR,SEASONAL=ADDITIVE,ALPHA=0.9,GAMMA=0.2,DELTA=0.1,INITIAL=START,"
                      "FACTORS=SF) SALES\n"},
                     {[&](WizardSteps& s) {
                        // Program Selected forces Estimate and writes no parameters.
                        sales(ESmoothW::kProgramSelected, 0, false)(s);
                        EXPECT_TRUE(s.Checked(ESmoothW::kEstimate));
                        s.Check(ESmoothW::kStartOnly, false);
                        s.Check(ESmoothW::kConstrain, true);
                      },
                      "ESMOOTH(TREND=SELECT,CONSTRAIN) SALES\n"},
                 });
  auto alerts = SmoothingOk(&RunESmoothWizard, [&](WizardSteps& s) {
    sales(1, 0, false)(s);
    s.SetText(ESmoothW::kTrend, "");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Value must be provided"});
  EXPECT_EQ(focus_, ESmoothW::kTrend);
  alerts = SmoothingOk(&RunESmoothWizard, [&](WizardSteps& s) {
    sales(0, 0, true)(s);
    s.SetText(ESmoothW::kSteps, "4");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Name must be provided"});
  EXPECT_EQ(focus_, ESmoothW::kForecasts);

  SetWorkspaceCalendar(calendartest::Undated());
  SmoothingCases(&RunESmoothWizard, {{[&](WizardSteps& s) {
                                        sales(0, 1, true)(s);
                                        s.Check(ESmoothW::kConstrain, false);
                                        EXPECT_TRUE(s.Dialog().IsControlShown(ESmoothW::kSpan));
                                        s.SetText(ESmoothW::kSpan, "5");
                                      },
                                      "ESMOOTH(SEASONAL=ADDITIVE,SPAN=5,ESTIMATE) SALES\n"}});
}

TEST_F(SmoothingWizardsTest, FilterWritesEachTypeAndRefusesSpencerAndHendersonWidths) {
  const auto into = [](int type, const char* output) {
    return [type, output](WizardSteps& s) {
      s.Choose(FilterW::kSeries, 0);
      s.SetText(FilterW::kOutput, output);
      s.Choose(FilterW::kType, type);
      s.Choose(FilterW::kEndPoints, 0);
    };
  };
  const auto width = [&](int type, const char* output, const char* w) {
    return [=](WizardSteps& s) {
      into(type, output)(s);
      s.SetText(FilterW::kWidth, w);
    };
  };
  SmoothingCases(&RunFilterWizard,
                 {
                     {width(FilterW::kHenderson, "XH", "13"), "FILTER(TYPE=HENDERSON,WIDTH=13) X / XH\n"},
                     {width(FilterW::kHenderson, "XH", "5"), "FILTER(TYPE=HENDERSON,WIDTH=5) X / XH\n"},
                     {width(FilterW::kSpencer, "XS", "21"), "FILTER(TYPE=SPENCER,WIDTH=21) X / XS\n"},
                     {[&](WizardSteps& s) {
                        width(FilterW::kCenteredNByM, "XF", "4")(s);
                        EXPECT_EQ(s.Text(FilterW::kBy), "2");
                      },
                      "FILTER(TYPE=FLAT,WIDTH=4,BY=2) X / XF\n"},
                     {[&](WizardSteps& s) {
                        width(FilterW::kLaggingFlat, "XL", "3")(s);
                        s.Choose(FilterW::kEndPoints, 2);
                      },
                      "FILTER(TYPE=LAGGING,WIDTH=3,EXTEND=REPEAT) X / XL\n"},
                     {[&](WizardSteps& s) {
                        into(FilterW::kHodrickPrescott, "XT")(s);
                        s.SetText(FilterW::kTuning, "1600");
                      },
                      "FILTER(TYPE=HP,TUNING=1600) X / XT\n"},
                     {[&](WizardSteps& s) {
                        into(FilterW::kCenteredWeights, "XS")(s);
                        EXPECT_TRUE(s.Dialog().IsControlShown(FilterW::kWeights));
                        s.SetText(FilterW::kWeights, "0.25, 0.5;\n0.25");
                        s.Check(FilterW::kUnitSum, true);
                      },
                      "FILTER(TYPE=CENTERED,WEIGHTS=||0.25,0.5,0.25||,UNITSUM) X / XS\n"},
                     {[&](WizardSteps& s) {
                        into(FilterW::kTrendSeasonalRemoval, "XR")(s);
                        EXPECT_TRUE(s.Checked(FilterW::kRemoveTrend));
                      },
                      "FILTER(REMOVE=TREND) X / XR\n"},
                     {[&](WizardSteps& s) {
                        into(FilterW::kTrendSeasonalRemoval, "XR")(s);
                        s.Check(FilterW::kRemoveSeasonal, true);
                      },
                      "FILTER(REMOVE=BOTH) X / XR\n"},
                 });
  // The tuning and the removal choices are where the next opening starts.
  SmoothingOk(&RunFilterWizard, [](WizardSteps& s) {
    EXPECT_EQ(s.Text(FilterW::kTuning), "1600");
    EXPECT_TRUE(s.Checked(FilterW::kRemoveSeasonal));
    s.Press(2);
  });

  struct Refusal {
    std::function<void(WizardSteps&)> fill;
    const char* alert;
    int focus;
  };
  const Refusal refusals[] = {
      {width(FilterW::kSpencer, "XS", "13"), "Spencer MA must be width 15 or 21", FilterW::kWidth},
      {width(FilterW::kHenderson, "XH", "6"), "Henderson MA must have odd width >= 5", FilterW::kWidth},
      {width(FilterW::kHenderson, "XH", "3"), "Henderson MA must have odd width >= 5", FilterW::kWidth},
      {width(FilterW::kCenteredFlat, "XC", ""), "Value must be provided", FilterW::kWidth},
      {[&](WizardSteps& s) {
         into(FilterW::kLaggingWeights, "XW")(s);
         s.SetText(FilterW::kWeights, "1 1+2");
       },
       "Ill-Formatted Number. Note: you can't use expressions here", FilterW::kWeights},
      {[&](WizardSteps& s) {
         into(FilterW::kTrendSeasonalRemoval, "XR")(s);
         s.Check(FilterW::kRemoveTrend, false);
         s.Check(FilterW::kRemoveSeasonal, false);
       },
       "Choose Component(s) to Remove", FilterW::kRemoveTrend},
      {width(FilterW::kCenteredFlat, "", "3"), "Name must be provided", FilterW::kOutput},
  };
  for (const Refusal& r : refusals) {
    EXPECT_EQ(SmoothingOk(&RunFilterWizard, r.fill), std::vector<std::string>{r.alert});
    EXPECT_EQ(focus_, r.focus) << r.alert;
    EXPECT_EQ(InputText(), "");
  }
}

}  // namespace
