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

using DF = DifferDialogClass;
using EQ = EquationDialogClass;
using ES = ESmoothDialogClass;
using FI = FilterDialogClass;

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
      s.Choose(DF::kSeries, 0);
      s.SetText(DF::kOutput, "DX");
      s.Choose(DF::kType, type);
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
                     {x(DF::kRegularAndSeasonal), "DIFF(DIFFS=1,SDIFFS=1) X / DX\n"},
                     {then(x(DF::kOneRegular),
                           [](WizardSteps& s) {
                             EXPECT_EQ(s.Text(DF::kFraction), "0.5");
                             s.SetText(9, "1991:1");
                           }),
                      "DIFF X 1991:01 * DX\n"},
                     {x(DF::kTwoRegular), "DIFF(DIFFS=2) X / DX\n"},
                     {then(x(DF::kOther),
                           [](WizardSteps& s) {
                             s.SetText(DF::kRegular, "0");
                             s.SetText(DF::kSeasonal, "0");
                           }),
                      "DIFF X / DX\n"},
                     {then(x(DF::kOther),
                           [](WizardSteps& s) {
                             s.SetText(DF::kRegular, "1");
                             s.SetText(DF::kSeasonal, "2");
                           }),
                      "DIFF(DIFFS=1,SDIFFS=2) X / DX\n"},
                     {then(x(DF::kFractional),
                           [](WizardSteps& s) {
                             s.SetText(DF::kFraction, "-0.4");
                             s.SetText(DF::kPadding, "0");
                           }),
                      "DIFF(FRACTION=-0.4) X / DX\n"},
                     {then(x(DF::kFractional), [](WizardSteps& s) { s.SetText(DF::kPadding, "2.5"); }),
                      "DIFF(FRACTION=-0.4,PADDING=2.5) X / DX\n"},
                 });
  // The type of the last OK is where the next opening starts.
  SmoothingOk(&RunDifferWizard, [](WizardSteps& s) {
    EXPECT_EQ(s.Selection(DF::kType), DF::kFractional);
    EXPECT_FALSE(s.Dialog().IsControlShown(DF::kSpan));
    s.Press(2);
  });
  auto alerts = SmoothingOk(&RunDifferWizard, [&](WizardSteps& s) {
    x(DF::kFractional)(s);
    s.SetText(DF::kFraction, "1.5");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Value is too Large"});
  EXPECT_EQ(focus_, DF::kFraction);

  // Undated: a seasonal difference needs its span.
  SetWorkspaceCalendar(calendartest::Undated());
  alerts = SmoothingOk(&RunDifferWizard, [&](WizardSteps& s) {
    x(DF::kOneSeasonal)(s);
    EXPECT_TRUE(s.Dialog().IsControlShown(DF::kSpan));
    s.SetText(DF::kSpan, "");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Value must be provided"});
  EXPECT_EQ(focus_, DF::kSpan);
  SmoothingCases(&RunDifferWizard,
                 {
                     {then(x(DF::kOneSeasonal), [](WizardSteps& s) { s.SetText(DF::kSpan, "7"); }),
                      "DIFF(SDIFFS=1,SPAN=7) X / DX\n"},
                     {then(x(DF::kOther),
                           [](WizardSteps& s) {
                             s.SetText(DF::kRegular, "1");
                             s.SetText(DF::kSeasonal, "0");
                           }),
                      "DIFF(DIFFS=1) X / DX\n"},
                 });
}

TEST_F(SmoothingWizardsTest, EquationWritesEquationFrmlAndNonlinLines) {
  const auto named = [](int kind, const char* name) {
    return [kind, name](WizardSteps& s) {
      s.Choose(EQ::kKind, kind);
      s.SetText(EQ::kName, name);
      s.Choose(EQ::kDependent, 1);
    };
  };
  SmoothingCases(&RunEquationWizard,
                 {
                     {[&](WizardSteps& s) {
                        named(EQ::kLinearEquation, "EQ1")(s);
                        s.SetText(EQ::kVariance, "0.25");
                        s.SetText(EQ::kList, "CONSTANT X");
                      },
                      "EQUATION(VARIANCE=0.25) EQ1 Y\n# Constant X\n"},
                     {[&](WizardSteps& s) {
                        named(EQ::kGeneralFormula, "F1")(s);
                        EXPECT_EQ(s.Text(EQ::kListLabel), "Formula");
                        EXPECT_FALSE(s.Dialog().IsControlShown(EQ::kPick));
                        s.SetText(EQ::kParameters, "A B");
                        s.SetText(EQ::kList, "A+B*X");
                      },
                      "NONLIN A B\nFRML F1 Y = A+B*X\n"},
                     {[&](WizardSteps& s) {
                        named(EQ::kGeneralFormula, "F3")(s);
                        s.SetText(EQ::kParameters, " ");
                        s.SetText(EQ::kList, "A*X");
                        // No dependent variable: none is written, without a notice.
                        s.Dialog().SetComboSelection(EQ::kDependent, -1);
                      },
                      "FRML F3 = A*X\n"},
                     {[&](WizardSteps& s) {
                        named(EQ::kLinearFormula, "F2")(s);
                        EXPECT_EQ(s.Text(EQ::kParametersLabel), "VECTOR for Free Parameters");
                        s.SetText(EQ::kParameters, "BV");
                        s.SetText(EQ::kList, "CONSTANT X{1 TO 2}");
                      },
                      "FRML(REGRESSORS,VECTOR=BV) F2 Y\n# Constant X{1 2}\n"},
                     {[&](WizardSteps& s) {
                        named(EQ::kLinearEquation, "EQ2")(s);
                        s.Check(EQ::kIdentity, true);
                        EXPECT_FALSE(s.Dialog().IsControlShown(EQ::kVariance));
                        s.SetText(EQ::kList, "X");
                      },
                      "EQUATION(IDENTITY) EQ2 Y\n# X\n"},
                 });
  auto alerts = SmoothingOk(&RunEquationWizard, [&](WizardSteps& s) {
    s.Check(EQ::kIdentity, false);
    named(EQ::kGeneralFormula, "F4")(s);
    s.SetText(EQ::kParameters, "C1 1+");
    s.SetText(EQ::kList, "C1*X");
  });
  EXPECT_EQ(alerts.size(), 1u);
  EXPECT_EQ(focus_, EQ::kParameters);
  alerts = SmoothingOk(&RunEquationWizard, [&](WizardSteps& s) {
    named(EQ::kLinearEquation, "X")(s);
    s.SetText(EQ::kList, "X");
  });
  EXPECT_EQ(alerts.size(), 1u);
  EXPECT_EQ(focus_, EQ::kName);
  alerts = SmoothingOk(&RunEquationWizard, [&](WizardSteps& s) {
    named(EQ::kLinearEquation, "EQ5")(s);
    s.SetText(EQ::kList, "X{1");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"{ is Never Closed"});
}

TEST_F(SmoothingWizardsTest, ExponentialSmoothingWritesFormsParametersOutputsAndForecasts) {
  SetWorkspaceCalendar(calendartest::Monthly(1990, 1));
  RunLines("DECLARE SERIES SALES\n");
  const auto sales = [](int trend, int seasonal, bool estimate) {
    return [=](WizardSteps& s) {
      s.Choose(ES::kSeries, 2);
      s.Press(ES::kTrendNone + trend);
      s.Press(ES::kSeasonalNone + seasonal);
      if (s.Dialog().IsControlEnabled(ES::kLevel) == estimate) s.Press(ES::kEstimate);
      s.SetText(ES::kFitted, "");
      s.SetText(ES::kForecasts, "");
      s.SetText(ES::kSteps, "");
    };
  };
  SmoothingCases(&RunESmoothWizard,
                 {
                     {[&](WizardSteps& s) {
                        sales(1, 2, true)(s);
                        s.SetText(ES::kFitted, "FIT");
                        s.SetText(ES::kForecasts, "FC");
                        s.SetText(ES::kSteps, "12");
                      },
                      "ESMOOTH(TREND=LINEAR,SEASONAL=MULTIPLICATIVE,ESTIMATE,FITTED=FIT,FORECAST=FC,STEPS=12) SALES\n"},
                     {[&](WizardSteps& s) {
                        EXPECT_EQ(s.Text(ES::kSteps), "12");
                        sales(0, 0, false)(s);
                        s.SetText(ES::kForecasts, "FC");
                        s.SetText(ES::kSteps, "0");
                      },
                      "ESMOOTH(ALPHA=0.9) SALES\n"},
                     {[&](WizardSteps& s) {
                        sales(1, 1, false)(s);
                        s.SetText(ES::kTrend, "0.2");
                        s.Check(ES::kStartOnly, true);
                        s.SetText(ES::kFactors, "SF");
                      },
                      "ESMOOTH(TREND=LINEAR,SEASONAL=ADDITIVE,ALPHA=0.9,GAMMA=0.2,DELTA=0.1,INITIAL=START,"
                      "FACTORS=SF) SALES\n"},
                     {[&](WizardSteps& s) {
                        // Program Selected forces Estimate and writes no parameters.
                        sales(ES::kProgramSelected, 0, false)(s);
                        EXPECT_TRUE(s.Checked(ES::kEstimate));
                        s.Check(ES::kStartOnly, false);
                        s.Check(ES::kConstrain, true);
                      },
                      "ESMOOTH(TREND=SELECT,CONSTRAIN) SALES\n"},
                 });
  auto alerts = SmoothingOk(&RunESmoothWizard, [&](WizardSteps& s) {
    sales(1, 0, false)(s);
    s.SetText(ES::kTrend, "");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Value must be provided"});
  EXPECT_EQ(focus_, ES::kTrend);
  alerts = SmoothingOk(&RunESmoothWizard, [&](WizardSteps& s) {
    sales(0, 0, true)(s);
    s.SetText(ES::kSteps, "4");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Name must be provided"});
  EXPECT_EQ(focus_, ES::kForecasts);

  SetWorkspaceCalendar(calendartest::Undated());
  SmoothingCases(&RunESmoothWizard, {{[&](WizardSteps& s) {
                                        sales(0, 1, true)(s);
                                        s.Check(ES::kConstrain, false);
                                        EXPECT_TRUE(s.Dialog().IsControlShown(ES::kSpan));
                                        s.SetText(ES::kSpan, "5");
                                      },
                                      "ESMOOTH(SEASONAL=ADDITIVE,SPAN=5,ESTIMATE) SALES\n"}});
}

TEST_F(SmoothingWizardsTest, FilterWritesEachTypeAndRefusesSpencerAndHendersonWidths) {
  const auto into = [](int type, const char* output) {
    return [type, output](WizardSteps& s) {
      s.Choose(FI::kSeries, 0);
      s.SetText(FI::kOutput, output);
      s.Choose(FI::kType, type);
      s.Choose(FI::kEndPoints, 0);
    };
  };
  const auto width = [&](int type, const char* output, const char* w) {
    return [=](WizardSteps& s) {
      into(type, output)(s);
      s.SetText(FI::kWidth, w);
    };
  };
  SmoothingCases(&RunFilterWizard,
                 {
                     {width(FI::kHenderson, "XH", "13"), "FILTER(TYPE=HENDERSON,WIDTH=13) X / XH\n"},
                     {width(FI::kHenderson, "XH", "5"), "FILTER(TYPE=HENDERSON,WIDTH=5) X / XH\n"},
                     {width(FI::kSpencer, "XS", "21"), "FILTER(TYPE=SPENCER,WIDTH=21) X / XS\n"},
                     {[&](WizardSteps& s) {
                        width(FI::kCenteredNByM, "XF", "4")(s);
                        EXPECT_EQ(s.Text(FI::kBy), "2");
                      },
                      "FILTER(TYPE=FLAT,WIDTH=4,BY=2) X / XF\n"},
                     {[&](WizardSteps& s) {
                        width(FI::kLaggingFlat, "XL", "3")(s);
                        s.Choose(FI::kEndPoints, 2);
                      },
                      "FILTER(TYPE=LAGGING,WIDTH=3,EXTEND=REPEAT) X / XL\n"},
                     {[&](WizardSteps& s) {
                        into(FI::kHodrickPrescott, "XT")(s);
                        s.SetText(FI::kTuning, "1600");
                      },
                      "FILTER(TYPE=HP,TUNING=1600) X / XT\n"},
                     {[&](WizardSteps& s) {
                        into(FI::kCenteredWeights, "XS")(s);
                        EXPECT_TRUE(s.Dialog().IsControlShown(FI::kWeights));
                        s.SetText(FI::kWeights, "0.25, 0.5;\n0.25");
                        s.Check(FI::kUnitSum, true);
                      },
                      "FILTER(TYPE=CENTERED,WEIGHTS=||0.25,0.5,0.25||,UNITSUM) X / XS\n"},
                     {[&](WizardSteps& s) {
                        into(FI::kTrendSeasonalRemoval, "XR")(s);
                        EXPECT_TRUE(s.Checked(FI::kRemoveTrend));
                      },
                      "FILTER(REMOVE=TREND) X / XR\n"},
                     {[&](WizardSteps& s) {
                        into(FI::kTrendSeasonalRemoval, "XR")(s);
                        s.Check(FI::kRemoveSeasonal, true);
                      },
                      "FILTER(REMOVE=BOTH) X / XR\n"},
                 });
  // The tuning and the removal choices are where the next opening starts.
  SmoothingOk(&RunFilterWizard, [](WizardSteps& s) {
    EXPECT_EQ(s.Text(FI::kTuning), "1600");
    EXPECT_TRUE(s.Checked(FI::kRemoveSeasonal));
    s.Press(2);
  });

  struct Refusal {
    std::function<void(WizardSteps&)> fill;
    const char* alert;
    int focus;
  };
  const Refusal refusals[] = {
      {width(FI::kSpencer, "XS", "13"), "Spencer MA must be width 15 or 21", FI::kWidth},
      {width(FI::kHenderson, "XH", "6"), "Henderson MA must have odd width >= 5", FI::kWidth},
      {width(FI::kHenderson, "XH", "3"), "Henderson MA must have odd width >= 5", FI::kWidth},
      {width(FI::kCenteredFlat, "XC", ""), "Value must be provided", FI::kWidth},
      {[&](WizardSteps& s) {
         into(FI::kLaggingWeights, "XW")(s);
         s.SetText(FI::kWeights, "1 1+2");
       },
       "Ill-Formatted Number. Note: you can't use expressions here", FI::kWeights},
      {[&](WizardSteps& s) {
         into(FI::kTrendSeasonalRemoval, "XR")(s);
         s.Check(FI::kRemoveTrend, false);
         s.Check(FI::kRemoveSeasonal, false);
       },
       "Choose Component(s) to Remove", FI::kRemoveTrend},
      {width(FI::kCenteredFlat, "", "3"), "Name must be provided", FI::kOutput},
  };
  for (const Refusal& r : refusals) {
    EXPECT_EQ(SmoothingOk(&RunFilterWizard, r.fill), std::vector<std::string>{r.alert});
    EXPECT_EQ(focus_, r.focus) << r.alert;
    EXPECT_EQ(InputText(), "");
  }
}

}  // namespace
