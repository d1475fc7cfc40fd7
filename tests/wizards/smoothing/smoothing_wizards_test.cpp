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

using SmDF = DifferDialogClass;
using SmEQ = EquationDialogClass;
using SmES = ESmoothDialogClass;
using SmFI = FilterDialogClass;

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
      s.Choose(SmDF::kSeries, 0);
      s.SetText(SmDF::kOutput, "DX");
      s.Choose(SmDF::kType, type);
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
                     {x(SmDF::kRegularAndSeasonal), "DIFF(DIFFS=1,SDIFFS=1) X / DX\n"},
                     {then(x(SmDF::kOneRegular),
                           [](WizardSteps& s) {
                             EXPECT_EQ(s.Text(SmDF::kFraction), "0.5");
                             s.SetText(9, "1991:1");
                           }),
                      "DIFF X 1991:01 * DX\n"},
                     {x(SmDF::kTwoRegular), "DIFF(DIFFS=2) X / DX\n"},
                     {then(x(SmDF::kOther),
                           [](WizardSteps& s) {
                             s.SetText(SmDF::kRegular, "0");
                             s.SetText(SmDF::kSeasonal, "0");
                           }),
                      "DIFF X / DX\n"},
                     {then(x(SmDF::kOther),
                           [](WizardSteps& s) {
                             s.SetText(SmDF::kRegular, "1");
                             s.SetText(SmDF::kSeasonal, "2");
                           }),
                      "DIFF(DIFFS=1,SDIFFS=2) X / DX\n"},
                     {then(x(SmDF::kFractional),
                           [](WizardSteps& s) {
                             s.SetText(SmDF::kFraction, "-0.4");
                             s.SetText(SmDF::kPadding, "0");
                           }),
                      "DIFF(FRACTION=-0.4) X / DX\n"},
                     {then(x(SmDF::kFractional), [](WizardSteps& s) { s.SetText(SmDF::kPadding, "2.5"); }),
                      "DIFF(FRACTION=-0.4,PADDING=2.5) X / DX\n"},
                 });
  // The type of the last OK is where the next opening starts.
  SmoothingOk(&RunDifferWizard, [](WizardSteps& s) {
    EXPECT_EQ(s.Selection(SmDF::kType), SmDF::kFractional);
    EXPECT_FALSE(s.Dialog().IsControlShown(SmDF::kSpan));
    s.Press(2);
  });
  auto alerts = SmoothingOk(&RunDifferWizard, [&](WizardSteps& s) {
    x(SmDF::kFractional)(s);
    s.SetText(SmDF::kFraction, "1.5");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Value is too Large"});
  EXPECT_EQ(focus_, SmDF::kFraction);

  // Undated: a seasonal difference needs its span.
  SetWorkspaceCalendar(calendartest::Undated());
  alerts = SmoothingOk(&RunDifferWizard, [&](WizardSteps& s) {
    x(SmDF::kOneSeasonal)(s);
    EXPECT_TRUE(s.Dialog().IsControlShown(SmDF::kSpan));
    s.SetText(SmDF::kSpan, "");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Value must be provided"});
  EXPECT_EQ(focus_, SmDF::kSpan);
  SmoothingCases(&RunDifferWizard,
                 {
                     {then(x(SmDF::kOneSeasonal), [](WizardSteps& s) { s.SetText(SmDF::kSpan, "7"); }),
                      "DIFF(SDIFFS=1,SPAN=7) X / DX\n"},
                     {then(x(SmDF::kOther),
                           [](WizardSteps& s) {
                             s.SetText(SmDF::kRegular, "1");
                             s.SetText(SmDF::kSeasonal, "0");
                           }),
                      "DIFF(DIFFS=1) X / DX\n"},
                 });
}

TEST_F(SmoothingWizardsTest, EquationWritesEquationFrmlAndNonlinLines) {
  const auto named = [](int kind, const char* name) {
    return [kind, name](WizardSteps& s) {
      s.Choose(SmEQ::kKind, kind);
      s.SetText(SmEQ::kName, name);
      s.Choose(SmEQ::kDependent, 1);
    };
  };
  SmoothingCases(&RunEquationWizard,
                 {
                     {[&](WizardSteps& s) {
                        named(SmEQ::kLinearEquation, "EQ1")(s);
                        s.SetText(SmEQ::kVariance, "0.25");
                        s.SetText(SmEQ::kList, "CONSTANT X");
                      },
                      "EQUATION(VARIANCE=0.25) EQ1 Y\n# Constant X\n"},
                     {[&](WizardSteps& s) {
                        named(SmEQ::kGeneralFormula, "F1")(s);
                        EXPECT_EQ(s.Text(SmEQ::kListLabel), "Formula");
                        EXPECT_FALSE(s.Dialog().IsControlShown(SmEQ::kPick));
                        s.SetText(SmEQ::kParameters, "A B");
                        s.SetText(SmEQ::kList, "A+B*X");
                      },
                      "NONLIN A B\nFRML F1 Y = A+B*X\n"},
                     {[&](WizardSteps& s) {
                        named(SmEQ::kGeneralFormula, "F3")(s);
                        s.SetText(SmEQ::kParameters, " ");
                        s.SetText(SmEQ::kList, "A*X");
                        // No dependent variable: none is written, without a notice.
                        s.Dialog().SetComboSelection(SmEQ::kDependent, -1);
                      },
                      "FRML F3 = A*X\n"},
                     {[&](WizardSteps& s) {
                        named(SmEQ::kLinearFormula, "F2")(s);
                        EXPECT_EQ(s.Text(SmEQ::kParametersLabel), "VECTOR for Free Parameters");
                        s.SetText(SmEQ::kParameters, "BV");
                        s.SetText(SmEQ::kList, "CONSTANT X{1 TO 2}");
                      },
                      "FRML(REGRESSORS,VECTOR=BV) F2 Y\n# Constant X{1 2}\n"},
                     {[&](WizardSteps& s) {
                        named(SmEQ::kLinearEquation, "EQ2")(s);
                        s.Check(SmEQ::kIdentity, true);
                        EXPECT_FALSE(s.Dialog().IsControlShown(SmEQ::kVariance));
                        s.SetText(SmEQ::kList, "X");
                      },
                      "EQUATION(IDENTITY) EQ2 Y\n# X\n"},
                 });
  auto alerts = SmoothingOk(&RunEquationWizard, [&](WizardSteps& s) {
    s.Check(SmEQ::kIdentity, false);
    named(SmEQ::kGeneralFormula, "F4")(s);
    s.SetText(SmEQ::kParameters, "C1 1+");
    s.SetText(SmEQ::kList, "C1*X");
  });
  EXPECT_EQ(alerts.size(), 1u);
  EXPECT_EQ(focus_, SmEQ::kParameters);
  alerts = SmoothingOk(&RunEquationWizard, [&](WizardSteps& s) {
    named(SmEQ::kLinearEquation, "X")(s);
    s.SetText(SmEQ::kList, "X");
  });
  EXPECT_EQ(alerts.size(), 1u);
  EXPECT_EQ(focus_, SmEQ::kName);
  alerts = SmoothingOk(&RunEquationWizard, [&](WizardSteps& s) {
    named(SmEQ::kLinearEquation, "EQ5")(s);
    s.SetText(SmEQ::kList, "X{1");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"{ is Never Closed"});
}

TEST_F(SmoothingWizardsTest, ExponentialSmoothingWritesFormsParametersOutputsAndForecasts) {
  SetWorkspaceCalendar(calendartest::Monthly(1990, 1));
  RunLines("DECLARE SERIES SALES\n");
  const auto sales = [](int trend, int seasonal, bool estimate) {
    return [=](WizardSteps& s) {
      s.Choose(SmES::kSeries, 2);
      s.Press(SmES::kTrendNone + trend);
      s.Press(SmES::kSeasonalNone + seasonal);
      if (s.Dialog().IsControlEnabled(SmES::kLevel) == estimate) s.Press(SmES::kEstimate);
      s.SetText(SmES::kFitted, "");
      s.SetText(SmES::kForecasts, "");
      s.SetText(SmES::kSteps, "");
    };
  };
  SmoothingCases(&RunESmoothWizard,
                 {
                     {[&](WizardSteps& s) {
                        sales(1, 2, true)(s);
                        s.SetText(SmES::kFitted, "FIT");
                        s.SetText(SmES::kForecasts, "FC");
                        s.SetText(SmES::kSteps, "12");
                      },
                      "ESMOOTH(TREND=LINEAR,SEASONAL=MULTIPLICATIVE,ESTIMATE,FITTED=FIT,FORECAST=FC,STEPS=12) SALES\n"},
                     {[&](WizardSteps& s) {
                        EXPECT_EQ(s.Text(SmES::kSteps), "12");
                        sales(0, 0, false)(s);
                        s.SetText(SmES::kForecasts, "FC");
                        s.SetText(SmES::kSteps, "0");
                      },
                      "ESMOOTH(ALPHA=0.9) SALES\n"},
                     {[&](WizardSteps& s) {
                        sales(1, 1, false)(s);
                        s.SetText(SmES::kTrend, "0.2");
                        s.Check(SmES::kStartOnly, true);
                        s.SetText(SmES::kFactors, "SF");
                      },
                      "ESMOOTH(TREND=LINEAR,SEASONAL=ADDITIVE,ALPHA=0.9,GAMMA=0.2,DELTA=0.1,INITIAL=START,"
                      "FACTORS=SF) SALES\n"},
                     {[&](WizardSteps& s) {
                        // Program Selected forces Estimate and writes no parameters.
                        sales(SmES::kProgramSelected, 0, false)(s);
                        EXPECT_TRUE(s.Checked(SmES::kEstimate));
                        s.Check(SmES::kStartOnly, false);
                        s.Check(SmES::kConstrain, true);
                      },
                      "ESMOOTH(TREND=SELECT,CONSTRAIN) SALES\n"},
                 });
  auto alerts = SmoothingOk(&RunESmoothWizard, [&](WizardSteps& s) {
    sales(1, 0, false)(s);
    s.SetText(SmES::kTrend, "");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Value must be provided"});
  EXPECT_EQ(focus_, SmES::kTrend);
  alerts = SmoothingOk(&RunESmoothWizard, [&](WizardSteps& s) {
    sales(0, 0, true)(s);
    s.SetText(SmES::kSteps, "4");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Name must be provided"});
  EXPECT_EQ(focus_, SmES::kForecasts);

  SetWorkspaceCalendar(calendartest::Undated());
  SmoothingCases(&RunESmoothWizard, {{[&](WizardSteps& s) {
                                        sales(0, 1, true)(s);
                                        s.Check(SmES::kConstrain, false);
                                        EXPECT_TRUE(s.Dialog().IsControlShown(SmES::kSpan));
                                        s.SetText(SmES::kSpan, "5");
                                      },
                                      "ESMOOTH(SEASONAL=ADDITIVE,SPAN=5,ESTIMATE) SALES\n"}});
}

TEST_F(SmoothingWizardsTest, FilterWritesEachTypeAndRefusesSpencerAndHendersonWidths) {
  const auto into = [](int type, const char* output) {
    return [type, output](WizardSteps& s) {
      s.Choose(SmFI::kSeries, 0);
      s.SetText(SmFI::kOutput, output);
      s.Choose(SmFI::kType, type);
      s.Choose(SmFI::kEndPoints, 0);
    };
  };
  const auto width = [&](int type, const char* output, const char* w) {
    return [=](WizardSteps& s) {
      into(type, output)(s);
      s.SetText(SmFI::kWidth, w);
    };
  };
  SmoothingCases(&RunFilterWizard,
                 {
                     {width(SmFI::kHenderson, "XH", "13"), "FILTER(TYPE=HENDERSON,WIDTH=13) X / XH\n"},
                     {width(SmFI::kHenderson, "XH", "5"), "FILTER(TYPE=HENDERSON,WIDTH=5) X / XH\n"},
                     {width(SmFI::kSpencer, "XS", "21"), "FILTER(TYPE=SPENCER,WIDTH=21) X / XS\n"},
                     {[&](WizardSteps& s) {
                        width(SmFI::kCenteredNByM, "XF", "4")(s);
                        EXPECT_EQ(s.Text(SmFI::kBy), "2");
                      },
                      "FILTER(TYPE=FLAT,WIDTH=4,BY=2) X / XF\n"},
                     {[&](WizardSteps& s) {
                        width(SmFI::kLaggingFlat, "XL", "3")(s);
                        s.Choose(SmFI::kEndPoints, 2);
                      },
                      "FILTER(TYPE=LAGGING,WIDTH=3,EXTEND=REPEAT) X / XL\n"},
                     {[&](WizardSteps& s) {
                        into(SmFI::kHodrickPrescott, "XT")(s);
                        s.SetText(SmFI::kTuning, "1600");
                      },
                      "FILTER(TYPE=HP,TUNING=1600) X / XT\n"},
                     {[&](WizardSteps& s) {
                        into(SmFI::kCenteredWeights, "XS")(s);
                        EXPECT_TRUE(s.Dialog().IsControlShown(SmFI::kWeights));
                        s.SetText(SmFI::kWeights, "0.25, 0.5;\n0.25");
                        s.Check(SmFI::kUnitSum, true);
                      },
                      "FILTER(TYPE=CENTERED,WEIGHTS=||0.25,0.5,0.25||,UNITSUM) X / XS\n"},
                     {[&](WizardSteps& s) {
                        into(SmFI::kTrendSeasonalRemoval, "XR")(s);
                        EXPECT_TRUE(s.Checked(SmFI::kRemoveTrend));
                      },
                      "FILTER(REMOVE=TREND) X / XR\n"},
                     {[&](WizardSteps& s) {
                        into(SmFI::kTrendSeasonalRemoval, "XR")(s);
                        s.Check(SmFI::kRemoveSeasonal, true);
                      },
                      "FILTER(REMOVE=BOTH) X / XR\n"},
                 });
  // The tuning and the removal choices are where the next opening starts.
  SmoothingOk(&RunFilterWizard, [](WizardSteps& s) {
    EXPECT_EQ(s.Text(SmFI::kTuning), "1600");
    EXPECT_TRUE(s.Checked(SmFI::kRemoveSeasonal));
    s.Press(2);
  });

  struct Refusal {
    std::function<void(WizardSteps&)> fill;
    const char* alert;
    int focus;
  };
  const Refusal refusals[] = {
      {width(SmFI::kSpencer, "XS", "13"), "Spencer MA must be width 15 or 21", SmFI::kWidth},
      {width(SmFI::kHenderson, "XH", "6"), "Henderson MA must have odd width >= 5", SmFI::kWidth},
      {width(SmFI::kHenderson, "XH", "3"), "Henderson MA must have odd width >= 5", SmFI::kWidth},
      {width(SmFI::kCenteredFlat, "XC", ""), "Value must be provided", SmFI::kWidth},
      {[&](WizardSteps& s) {
         into(SmFI::kLaggingWeights, "XW")(s);
         s.SetText(SmFI::kWeights, "1 1+2");
       },
       "Ill-Formatted Number. Note: you can't use expressions here", SmFI::kWeights},
      {[&](WizardSteps& s) {
         into(SmFI::kTrendSeasonalRemoval, "XR")(s);
         s.Check(SmFI::kRemoveTrend, false);
         s.Check(SmFI::kRemoveSeasonal, false);
       },
       "Choose Component(s) to Remove", SmFI::kRemoveTrend},
      {width(SmFI::kCenteredFlat, "", "3"), "Name must be provided", SmFI::kOutput},
  };
  for (const Refusal& r : refusals) {
    EXPECT_EQ(SmoothingOk(&RunFilterWizard, r.fill), std::vector<std::string>{r.alert});
    EXPECT_EQ(focus_, r.focus) << r.alert;
    EXPECT_EQ(InputText(), "");
  }
}

}  // namespace
