// The moving-window statistics, nonparametric regression and density
// wizards, filled as a person fills them: the text each writes, the
// fields each refuses, and the settings the last two share.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/wizards/wizard_driver.h"
#include "wizards/nonparametric/nonparametric_settings.h"
#include "wizards/nonparametric/nonparametric_templates.h"
#include "wizards/nonparametric/nonparametric_wizards.h"

namespace {

using NpNP = NPRegDialogClass;

// The tests drive three wizards through NonparametricOk, which empties the input, fills the form,
// presses OK and returns the alerts. An accepted form is checked by its inserted text, a refused
// one by its alert and by the control left in focus_. The wizards keep some settings from one
// opening to the next, so the cases inside a test depend on their order.
class NonparametricWizardsTest : public WizardDriverTest {
 protected:
  void SetUp() override {
    WizardDriverTest::SetUp();
    // The series lists are chosen from by row: row 0 is X and row 1 is Y, as the expected texts
    // show. Another series declared here could shift those rows.
    RunLines("ALLOCATE 12\nDECLARE SERIES X Y\n");
  }
  // Opens the wizard, lets steps fill it and presses OK (Cancel after a
  // refusal, whose focus is kept). The alerts.
  std::vector<std::string> NonparametricOk(void (*run)(WindowHost&), const std::function<void(WizardSteps&)>& steps) {
    input_->SelectAllText();
    input_->DeleteSelection();
    // Cleared on each call, so that a focus kept from an earlier refusal can't pass for one from
    // this run.
    focus_ = 0;
    Next([&](WizardSteps& s) {
      steps(s);
      s.Press(platform::kOkId);
      // A dialog still open after OK has refused the form. The focus must be read before Cancel
      // closes it.
      if (!s.Ended()) {
        focus_ = s.Focus();
        s.Press(platform::kCancelId);
      }
    });
    return Run([&] { run(*workbench_); });
  }
  int focus_ = 0;
};

TEST_F(NonparametricWizardsTest, MovingWindowNeedsAWidthThenWritesItsOptionsInOrder) {
  // The width starts blank and has no default to fall back on, so choosing a series alone is
  // refused.
  auto alerts = NonparametricOk(&RunMVStatsWizard, [](WizardSteps& s) {
    EXPECT_EQ(s.Title(), "Moving Window Statistics");
    EXPECT_EQ(s.Text(kMVStatsWidth), "");
    s.Choose(kMVStatsSeries, 0);
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Value must be provided"});
  EXPECT_EQ(focus_, kMVStatsWidth);

  struct Case {
    std::function<void(WizardSteps&)> fill;
    const char* text;
  };
  const Case cases[] = {
      {[](WizardSteps& s) { s.SetText(kMVStatsWidth, "12"); }, "MVStats(WIDTH=12) X\n"},
      {[](WizardSteps& s) {
         // The fraction is cut off, not rounded: 5.7 is written as WIDTH=5. The series names come
         // out in capitals, so "xm" becomes XM.
         s.SetText(kMVStatsWidth, "5.7");
         s.Press(kMVStatsCentered);
         s.Choose(kMVStatsEndPoints, 2);
         s.SetText(kMVStatsMeans, "xm");
         s.SetText(kMVStatsIQRanges, "XIQ");
       },
       "MVStats(WIDTH=5,CENTERED,EXTEND=REPEAT,MEANS=XM,IQRANGES=XIQ) X\n"},
      {[](WizardSteps& s) {
         // The last OK's width and centring are kept.
         EXPECT_EQ(s.Text(kMVStatsWidth), "5");
         EXPECT_TRUE(s.Checked(kMVStatsCentered));
         // Pressing the lagging button takes the place of the kept centring, and CENTERED leaves
         // the text. End-point row 0 writes no EXTEND, and a start without an end is written as "3
         // *". MEANS and IQRANGES are absent too, so the names from the case before were not kept.
         s.Press(kMVStatsLagging);
         s.Choose(kMVStatsEndPoints, 0);
         s.SetText(kMVStatsStart, "3");
       },
       "MVStats(WIDTH=5) X 3 *\n"},
  };
  // The third case reads the width and centring left by the second, so the cases can't be
  // reordered or run alone.
  for (const Case& c : cases) {
    alerts = NonparametricOk(&RunMVStatsWizard, [&](WizardSteps& s) {
      s.Choose(kMVStatsSeries, 0);
      c.fill(s);
    });
    EXPECT_TRUE(alerts.empty()) << c.text;
    EXPECT_EQ(InsertedText(), c.text);
  }

  alerts = NonparametricOk(&RunMVStatsWizard, [](WizardSteps& s) {
    s.Choose(kMVStatsSeries, 0);
    s.SetText(kMVStatsWidth, "0");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Value is too Small"});
  alerts = NonparametricOk(&RunMVStatsWizard, [](WizardSteps& s) {
    // Row -1 clears the choice. The width of 4 is valid, which leaves the missing series as the
    // one fault to report.
    s.Dialog().SetComboSelection(kMVStatsSeries, -1);
    s.SetText(kMVStatsWidth, "4");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Please Select a Series"});
  EXPECT_EQ(focus_, kMVStatsSeries);
}

TEST_F(NonparametricWizardsTest, RegressionWritesSmoothingOrBandwidthAndItsGraphListsTheExplanatoryFirst) {
  // Gives each case the same names, method, grid and graph setting, whatever the last OK left
  // behind. It leaves smoothing, bandwidth, window type and fraction alone, because the cases
  // check how those carry over.
  const auto base = [](WizardSteps& s) {
    s.Choose(kNPRegDependent, 1);
    s.Choose(kNPRegExplanatory, 0);
    s.SetText(kNPRegFitted, "FIT");
    s.SetText(kNPRegGridSeries, "GRD");
    s.Choose(kNPRegMethod, NpNP::kNadarayaWatson);
    s.Choose(kNPRegGridSetup, 0);
    s.SetText(kNPRegGridPoints, "");
    s.Check(kNPRegGraph, false);
  };
  struct Case {
    std::function<void(WizardSteps&)> fill;
    const char* text;
  };
  const Case cases[] = {
      {[](WizardSteps& s) {
         // A smoothing of 1 writes no option at all, whereas 1.5 in the next case writes
         // SMOOTHING=1.5.
         s.SetText(kNPRegSmoothing, "1");
         s.SetText(kNPRegBandwidth, "");
       },
       "NPREG(GRID=AUTOMATIC) Y X / GRD FIT\n"},
      {[](WizardSteps& s) {
         s.SetText(kNPRegSmoothing, "1.5");
         s.Choose(kNPRegWindowType, 2);
         // Cut to a whole number like the window width: 50.9 gives MAXGRID=50. The blank that base
         // puts here writes no MAXGRID.
         s.SetText(kNPRegGridPoints, "50.9");
       },
       "NPREG(TYPE=GAUSSIAN,SMOOTHING=1.5,GRID=AUTOMATIC,MAXGRID=50) Y X / GRD FIT\n"},
      {[](WizardSteps& s) {
         EXPECT_EQ(s.Text(kNPRegSmoothing), "1.5");
         s.Choose(kNPRegWindowType, 0);
         // The smoothing field still holds 1.5, but a filled bandwidth wins and BANDWIDTH=0.3 is
         // written alone.
         s.SetText(kNPRegBandwidth, "0.3");
         s.Choose(kNPRegGridSetup, 1);
       },
       "NPREG(BANDWIDTH=0.3,GRID=INPUT) Y X / GRD FIT\n"},
      {[](WizardSteps& s) {
         EXPECT_EQ(s.Text(kNPRegBandwidth), "0.3");
         s.SetText(kNPRegBandwidth, "");
         s.SetText(kNPRegSmoothing, "1");
         // The graph draws two pairs, and in each the horizontal series comes first: X before Y,
         // then the grid GRD before the fit.
         s.Check(kNPRegGraph, true);
       },
       "NPREG(GRID=AUTOMATIC) Y X / GRD FIT\nSCATTER(OVERLAY=LINE,OVSAME) 2\n# X Y\n# GRD FIT\n"},
      {[](WizardSteps& s) {
         // A blank bandwidth stays blank at the next opening.
         EXPECT_EQ(s.Text(kNPRegBandwidth), "");
         // With this method the text has FRACTION in place of the smoothing, bandwidth and window
         // type.
         s.Choose(kNPRegMethod, NpNP::kLowess);
         s.SetText(kNPRegFraction, "0.25");
       },
       "NPREG(METHOD=LOWESS,FRACTION=0.25,GRID=AUTOMATIC) Y X / GRD FIT\n"},
      {[](WizardSteps& s) {
         s.Choose(kNPRegMethod, NpNP::kNearestNeighbor);
         s.SetText(kNPRegFraction, "");
       },
       "NPREG(METHOD=NN,GRID=AUTOMATIC) Y X / GRD FIT\n"},
  };
  for (const Case& c : cases) {
    const auto alerts = NonparametricOk(&RunNPRegWizard, [&](WizardSteps& s) {
      base(s);
      c.fill(s);
    });
    EXPECT_TRUE(alerts.empty()) << c.text;
    EXPECT_EQ(InsertedText(), c.text);
  }
  // The blank fraction is forgotten; 1.2 is too large for one.
  auto alerts = NonparametricOk(&RunNPRegWizard, [&](WizardSteps& s) {
    base(s);
    EXPECT_EQ(s.Text(kNPRegFraction), "");
    s.Choose(kNPRegMethod, NpNP::kLowess);
    // The fraction is checked because the method is kLowess. The value 1.2 lies above what the
    // field takes, and the focus goes to it.
    s.SetText(kNPRegFraction, "1.2");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Value is too Large"});
  EXPECT_EQ(focus_, kNPRegFraction);
  alerts = NonparametricOk(&RunNPRegWizard, [&](WizardSteps& s) {
    base(s);
    s.SetText(kNPRegFitted, "");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Name must be provided"});
  EXPECT_EQ(focus_, kNPRegFitted);
}

TEST_F(NonparametricWizardsTest, MethodAndGridShowTheirOwnFields) {
  // The checks run while the form is open, since the shown fields must follow each choice at once
  // and not wait for OK.
  NonparametricOk(&RunNPRegWizard, [](WizardSteps& s) {
    auto& d = s.Dialog();
    s.Choose(kNPRegMethod, NpNP::kLowess);
    EXPECT_TRUE(d.IsControlShown(kNPRegFraction));
    EXPECT_FALSE(d.IsControlShown(kNPRegWindowType));
    EXPECT_FALSE(d.IsControlShown(kNPRegBandwidth));
    s.Choose(kNPRegMethod, NpNP::kNadarayaWatson);
    EXPECT_FALSE(d.IsControlShown(kNPRegFraction));
    EXPECT_TRUE(d.IsControlShown(kNPRegSmoothing));
    // Grid row 1 is the one written as GRID=INPUT. Its points come from a series, so the field for
    // their number is hidden.
    s.Choose(kNPRegGridSetup, 1);
    EXPECT_FALSE(d.IsControlShown(kNPRegGridPoints));
    s.Press(platform::kCancelId);
  });
}

TEST_F(NonparametricWizardsTest, DensityWritesItsGraphWithoutParametersAndSharesTheKernel) {
  auto alerts = NonparametricOk(&RunDensityWizard, [](WizardSteps& s) {
    EXPECT_EQ(s.Title(), "Kernel Density Estimation");
    s.Choose(kDensitySeries, 0);
    s.SetText(kDensityDensity, "DENS");
    s.SetText(kDensityGridSeries, "GRD");
    s.Choose(kDensityWindowType, 5);
    s.Choose(kDensityGridSetup, 0);
    s.SetText(kDensityGridPoints, "");
    // The blank bandwidth lets the smoothing through, so the text has SMOOTHING=2. A filled one
    // would take its place, as in the regression wizard.
    s.SetText(kDensityBandwidth, "");
    s.SetText(kDensitySmoothing, "2");
    s.Check(kDensityGraph, true);
  });
  EXPECT_TRUE(alerts.empty());
  EXPECT_EQ(InsertedText(),
            "DENSITY(TYPE=PARZEN,SMOOTHING=2,GRID=AUTOMATIC) X / GRD DENS\nSCATTER(STYLE=LINE,VMIN=0.0)\n# GRD DENS\n");

  // The regression wizard starts where the density left the shared settings,
  // with its own smoothing.
  NonparametricOk(&RunNPRegWizard, [](WizardSteps& s) {
    // Row 5 is the PARZEN window chosen in the density wizard, so both wizards read one setting
    // for the window type. The smoothing must differ from 2, which proves that it is stored apart.
    EXPECT_EQ(s.Selection(kNPRegWindowType), 5);
    EXPECT_TRUE(s.Checked(kNPRegGraph));
    EXPECT_NE(s.Text(kNPRegSmoothing), "2");
    s.Press(platform::kCancelId);
  });

  alerts = NonparametricOk(&RunDensityWizard, [](WizardSteps& s) {
    s.Choose(kDensitySeries, 0);
    s.SetText(kDensityDensity, "DENS");
    s.SetText(kDensityGridSeries, "GRD");
    // The bandwidth may be blank, but a number typed into it must not be negative.
    s.SetText(kDensityBandwidth, "-1");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Value is too Small"});
  EXPECT_EQ(focus_, kDensityBandwidth);
}

}  // namespace
