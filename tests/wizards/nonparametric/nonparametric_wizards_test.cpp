// The moving-window statistics, nonparametric regression and density
// wizards, filled as a person fills them: the text each writes, the
// fields each refuses, and the settings the last two share.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/wizards/wizard_driver.h"
#include "wizards/nonparametric/nonparametric_settings.h"
#include "wizards/nonparametric/nonparametric_wizards.h"

namespace {

using MVStatsW = MVStatsDialogClass;
using NPRegW = NPRegDialogClass;
using DensityW = DensityDialogClass;

class NonparametricWizardsTest : public WizardDriverTest {
 protected:
  void SetUp() override {
    WizardDriverTest::SetUp();
    RunLines("ALLOCATE 12\nDECLARE SERIES X Y\n");
  }
  // Opens the wizard, lets steps fill it and presses OK (Cancel after a
  // refusal, whose focus is kept). The alerts.
  std::vector<std::string> NonparametricOk(void (*run)(WindowHost&), const std::function<void(WizardSteps&)>& steps) {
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
  int focus_ = 0;
};

TEST_F(NonparametricWizardsTest, MovingWindowNeedsAWidthThenWritesItsOptionsInOrder) {
  auto alerts = NonparametricOk(&RunMVStatsWizard, [](WizardSteps& s) {
    EXPECT_EQ(s.Title(), "Moving Window Statistics");
    EXPECT_EQ(s.Text(MVStatsW::kWidth), "");
    s.Choose(MVStatsW::kSeries, 0);
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Value must be provided"});
  EXPECT_EQ(focus_, MVStatsW::kWidth);

  struct Case {
    std::function<void(WizardSteps&)> fill;
    const char* text;
  };
  const Case cases[] = {
      {[](WizardSteps& s) { s.SetText(MVStatsW::kWidth, "12"); }, "MVStats(WIDTH=12) X\n"},
      {[](WizardSteps& s) {
         s.SetText(MVStatsW::kWidth, "5.7");
         s.Press(MVStatsW::kCentered);
         s.Choose(MVStatsW::kEndPoints, 2);
         s.SetText(MVStatsW::kMeans, "xm");
         s.SetText(MVStatsW::kIQRanges, "XIQ");
       },
       "MVStats(WIDTH=5,CENTERED,EXTEND=REPEAT,MEANS=XM,IQRANGES=XIQ) X\n"},
      {[](WizardSteps& s) {
         // The last OK's width and centring are kept.
         EXPECT_EQ(s.Text(MVStatsW::kWidth), "5");
         EXPECT_TRUE(s.Checked(MVStatsW::kCentered));
         s.Press(MVStatsW::kLagging);
         s.Choose(MVStatsW::kEndPoints, 0);
         s.SetText(MVStatsW::kStart, "3");
       },
       "MVStats(WIDTH=5) X 3 *\n"},
  };
  for (const Case& c : cases) {
    alerts = NonparametricOk(&RunMVStatsWizard, [&](WizardSteps& s) {
      s.Choose(MVStatsW::kSeries, 0);
      c.fill(s);
    });
    EXPECT_TRUE(alerts.empty()) << c.text;
    EXPECT_EQ(InsertedText(), c.text);
  }

  alerts = NonparametricOk(&RunMVStatsWizard, [](WizardSteps& s) {
    s.Choose(MVStatsW::kSeries, 0);
    s.SetText(MVStatsW::kWidth, "0");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Value is too Small"});
  alerts = NonparametricOk(&RunMVStatsWizard, [](WizardSteps& s) {
    s.Dialog().SetComboSelection(MVStatsW::kSeries, -1);
    s.SetText(MVStatsW::kWidth, "4");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Please Select a Series"});
  EXPECT_EQ(focus_, MVStatsW::kSeries);
}

TEST_F(NonparametricWizardsTest, RegressionWritesSmoothingOrBandwidthAndItsGraphListsTheExplanatoryFirst) {
  const auto base = [](WizardSteps& s) {
    s.Choose(NPRegW::kDependent, 1);
    s.Choose(NPRegW::kExplanatory, 0);
    s.SetText(NPRegW::kFitted, "FIT");
    s.SetText(NPRegW::kGridSeries, "GRD");
    s.Choose(NPRegW::kMethod, NPRegW::kNadarayaWatson);
    s.Choose(NPRegW::kGridSetup, 0);
    s.SetText(NPRegW::kGridPoints, "");
    s.Check(NPRegW::kGraph, false);
  };
  struct Case {
    std::function<void(WizardSteps&)> fill;
    const char* text;
  };
  const Case cases[] = {
      {[](WizardSteps& s) {
         s.SetText(NPRegW::kSmoothing, "1");
         s.SetText(NPRegW::kBandwidth, "");
       },
       "NPREG(GRID=AUTOMATIC) Y X / GRD FIT\n"},
      {[](WizardSteps& s) {
         s.SetText(NPRegW::kSmoothing, "1.5");
         s.Choose(NPRegW::kWindowType, 2);
         s.SetText(NPRegW::kGridPoints, "50.9");
       },
       "NPREG(TYPE=GAUSSIAN,SMOOTHING=1.5,GRID=AUTOMATIC,MAXGRID=50) Y X / GRD FIT\n"},
      {[](WizardSteps& s) {
         EXPECT_EQ(s.Text(NPRegW::kSmoothing), "1.5");
         s.Choose(NPRegW::kWindowType, 0);
         s.SetText(NPRegW::kBandwidth, "0.3");
         s.Choose(NPRegW::kGridSetup, 1);
       },
       "NPREG(BANDWIDTH=0.3,GRID=INPUT) Y X / GRD FIT\n"},
      {[](WizardSteps& s) {
         EXPECT_EQ(s.Text(NPRegW::kBandwidth), "0.3");
         s.SetText(NPRegW::kBandwidth, "");
         s.SetText(NPRegW::kSmoothing, "1");
         s.Check(NPRegW::kGraph, true);
       },
       "NPREG(GRID=AUTOMATIC) Y X / GRD FIT\nSCATTER(OVERLAY=LINE,OVSAME) 2\n# X Y\n# GRD FIT\n"},
      {[](WizardSteps& s) {
         // A blank bandwidth stays blank at the next opening.
         EXPECT_EQ(s.Text(NPRegW::kBandwidth), "");
         s.Choose(NPRegW::kMethod, NPRegW::kLowess);
         s.SetText(NPRegW::kFraction, "0.25");
       },
       "NPREG(METHOD=LOWESS,FRACTION=0.25,GRID=AUTOMATIC) Y X / GRD FIT\n"},
      {[](WizardSteps& s) {
         s.Choose(NPRegW::kMethod, NPRegW::kNearestNeighbor);
         s.SetText(NPRegW::kFraction, "");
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
    EXPECT_EQ(s.Text(NPRegW::kFraction), "");
    s.Choose(NPRegW::kMethod, NPRegW::kLowess);
    s.SetText(NPRegW::kFraction, "1.2");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Value is too Large"});
  EXPECT_EQ(focus_, NPRegW::kFraction);
  alerts = NonparametricOk(&RunNPRegWizard, [&](WizardSteps& s) {
    base(s);
    s.SetText(NPRegW::kFitted, "");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Name must be provided"});
  EXPECT_EQ(focus_, NPRegW::kFitted);
}

TEST_F(NonparametricWizardsTest, MethodAndGridShowTheirOwnFields) {
  NonparametricOk(&RunNPRegWizard, [](WizardSteps& s) {
    auto& d = s.Dialog();
    s.Choose(NPRegW::kMethod, NPRegW::kLowess);
    EXPECT_TRUE(d.IsControlShown(NPRegW::kFraction));
    EXPECT_FALSE(d.IsControlShown(NPRegW::kWindowType));
    EXPECT_FALSE(d.IsControlShown(NPRegW::kBandwidth));
    s.Choose(NPRegW::kMethod, NPRegW::kNadarayaWatson);
    EXPECT_FALSE(d.IsControlShown(NPRegW::kFraction));
    EXPECT_TRUE(d.IsControlShown(NPRegW::kSmoothing));
    s.Choose(NPRegW::kGridSetup, 1);
    EXPECT_FALSE(d.IsControlShown(NPRegW::kGridPoints));
    s.Press(2);
  });
}

TEST_F(NonparametricWizardsTest, DensityWritesItsGraphWithoutParametersAndSharesTheKernel) {
  auto alerts = NonparametricOk(&RunDensityWizard, [](WizardSteps& s) {
    EXPECT_EQ(s.Title(), "Kernel Density Estimation");
    s.Choose(DensityW::kSeries, 0);
    s.SetText(DensityW::kDensity, "DENS");
    s.SetText(DensityW::kGridSeries, "GRD");
    s.Choose(DensityW::kWindowType, 5);
    s.Choose(DensityW::kGridSetup, 0);
    s.SetText(DensityW::kGridPoints, "");
    s.SetText(DensityW::kBandwidth, "");
    s.SetText(DensityW::kSmoothing, "2");
    s.Check(DensityW::kGraph, true);
  });
  EXPECT_TRUE(alerts.empty());
  EXPECT_EQ(InsertedText(),
            "DENSITY(TYPE=PARZEN,SMOOTHING=2,GRID=AUTOMATIC) X / GRD DENS\nSCATTER(STYLE=LINE,VMIN=0.0)\n# GRD DENS\n");

  // The regression wizard starts where the density left the shared settings,
  // with its own smoothing.
  NonparametricOk(&RunNPRegWizard, [](WizardSteps& s) {
    EXPECT_EQ(s.Selection(NPRegW::kWindowType), 5);
    EXPECT_TRUE(s.Checked(NPRegW::kGraph));
    EXPECT_NE(s.Text(NPRegW::kSmoothing), "2");
    s.Press(2);
  });

  alerts = NonparametricOk(&RunDensityWizard, [](WizardSteps& s) {
    s.Choose(DensityW::kSeries, 0);
    s.SetText(DensityW::kDensity, "DENS");
    s.SetText(DensityW::kGridSeries, "GRD");
    s.SetText(DensityW::kBandwidth, "-1");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Value is too Small"});
  EXPECT_EQ(focus_, DensityW::kBandwidth);
}

}  // namespace
