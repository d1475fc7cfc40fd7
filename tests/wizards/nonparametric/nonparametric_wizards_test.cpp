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

using MV = MVStatsDialogClass;
using NP = NPRegDialogClass;
using DE = DensityDialogClass;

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
    EXPECT_EQ(s.Text(MV::kWidth), "");
    s.Choose(MV::kSeries, 0);
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Value must be provided"});
  EXPECT_EQ(focus_, MV::kWidth);

  struct Case {
    std::function<void(WizardSteps&)> fill;
    const char* text;
  };
  const Case cases[] = {
      {[](WizardSteps& s) { s.SetText(MV::kWidth, "12"); }, "MVStats(WIDTH=12) X\n"},
      {[](WizardSteps& s) {
         s.SetText(MV::kWidth, "5.7");
         s.Press(MV::kCentered);
         s.Choose(MV::kEndPoints, 2);
         s.SetText(MV::kMeans, "xm");
         s.SetText(MV::kIQRanges, "XIQ");
       },
       "MVStats(WIDTH=5,CENTERED,EXTEND=REPEAT,MEANS=XM,IQRANGES=XIQ) X\n"},
      {[](WizardSteps& s) {
         // The last OK's width and centring are kept.
         EXPECT_EQ(s.Text(MV::kWidth), "5");
         EXPECT_TRUE(s.Checked(MV::kCentered));
         s.Press(MV::kLagging);
         s.Choose(MV::kEndPoints, 0);
         s.SetText(MV::kStart, "3");
       },
       "MVStats(WIDTH=5) X 3 *\n"},
  };
  for (const Case& c : cases) {
    alerts = NonparametricOk(&RunMVStatsWizard, [&](WizardSteps& s) {
      s.Choose(MV::kSeries, 0);
      c.fill(s);
    });
    EXPECT_TRUE(alerts.empty()) << c.text;
    EXPECT_EQ(InsertedText(), c.text);
  }

  alerts = NonparametricOk(&RunMVStatsWizard, [](WizardSteps& s) {
    s.Choose(MV::kSeries, 0);
    s.SetText(MV::kWidth, "0");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Value is too Small"});
  alerts = NonparametricOk(&RunMVStatsWizard, [](WizardSteps& s) {
    s.Dialog().SetComboSelection(MV::kSeries, -1);
    s.SetText(MV::kWidth, "4");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Please Select a Series"});
  EXPECT_EQ(focus_, MV::kSeries);
}

TEST_F(NonparametricWizardsTest, RegressionWritesSmoothingOrBandwidthAndItsGraphListsTheExplanatoryFirst) {
  const auto base = [](WizardSteps& s) {
    s.Choose(NP::kDependent, 1);
    s.Choose(NP::kExplanatory, 0);
    s.SetText(NP::kFitted, "FIT");
    s.SetText(NP::kGridSeries, "GRD");
    s.Choose(NP::kMethod, NP::kNadarayaWatson);
    s.Choose(NP::kGridSetup, 0);
    s.SetText(NP::kGridPoints, "");
    s.Check(NP::kGraph, false);
  };
  struct Case {
    std::function<void(WizardSteps&)> fill;
    const char* text;
  };
  const Case cases[] = {
      {[](WizardSteps& s) {
         s.SetText(NP::kSmoothing, "1");
         s.SetText(NP::kBandwidth, "");
       },
       "NPREG(GRID=AUTOMATIC) Y X / GRD FIT\n"},
      {[](WizardSteps& s) {
         s.SetText(NP::kSmoothing, "1.5");
         s.Choose(NP::kWindowType, 2);
         s.SetText(NP::kGridPoints, "50.9");
       },
       "NPREG(TYPE=GAUSSIAN,SMOOTHING=1.5,GRID=AUTOMATIC,MAXGRID=50) Y X / GRD FIT\n"},
      {[](WizardSteps& s) {
         EXPECT_EQ(s.Text(NP::kSmoothing), "1.5");
         s.Choose(NP::kWindowType, 0);
         s.SetText(NP::kBandwidth, "0.3");
         s.Choose(NP::kGridSetup, 1);
       },
       "NPREG(BANDWIDTH=0.3,GRID=INPUT) Y X / GRD FIT\n"},
      {[](WizardSteps& s) {
         EXPECT_EQ(s.Text(NP::kBandwidth), "0.3");
         s.SetText(NP::kBandwidth, "");
         s.SetText(NP::kSmoothing, "1");
         s.Check(NP::kGraph, true);
       },
       "NPREG(GRID=AUTOMATIC) Y X / GRD FIT\nSCATTER(OVERLAY=LINE,OVSAME) 2\n# X Y\n# GRD FIT\n"},
      {[](WizardSteps& s) {
         // A blank bandwidth stays blank at the next opening.
         EXPECT_EQ(s.Text(NP::kBandwidth), "");
         s.Choose(NP::kMethod, NP::kLowess);
         s.SetText(NP::kFraction, "0.25");
       },
       "NPREG(METHOD=LOWESS,FRACTION=0.25,GRID=AUTOMATIC) Y X / GRD FIT\n"},
      {[](WizardSteps& s) {
         s.Choose(NP::kMethod, NP::kNearestNeighbor);
         s.SetText(NP::kFraction, "");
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
    EXPECT_EQ(s.Text(NP::kFraction), "");
    s.Choose(NP::kMethod, NP::kLowess);
    s.SetText(NP::kFraction, "1.2");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Value is too Large"});
  EXPECT_EQ(focus_, NP::kFraction);
  alerts = NonparametricOk(&RunNPRegWizard, [&](WizardSteps& s) {
    base(s);
    s.SetText(NP::kFitted, "");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Name must be provided"});
  EXPECT_EQ(focus_, NP::kFitted);
}

TEST_F(NonparametricWizardsTest, MethodAndGridShowTheirOwnFields) {
  NonparametricOk(&RunNPRegWizard, [](WizardSteps& s) {
    auto& d = s.Dialog();
    s.Choose(NP::kMethod, NP::kLowess);
    EXPECT_TRUE(d.IsControlShown(NP::kFraction));
    EXPECT_FALSE(d.IsControlShown(NP::kWindowType));
    EXPECT_FALSE(d.IsControlShown(NP::kBandwidth));
    s.Choose(NP::kMethod, NP::kNadarayaWatson);
    EXPECT_FALSE(d.IsControlShown(NP::kFraction));
    EXPECT_TRUE(d.IsControlShown(NP::kSmoothing));
    s.Choose(NP::kGridSetup, 1);
    EXPECT_FALSE(d.IsControlShown(NP::kGridPoints));
    s.Press(2);
  });
}

TEST_F(NonparametricWizardsTest, DensityWritesItsGraphWithoutParametersAndSharesTheKernel) {
  auto alerts = NonparametricOk(&RunDensityWizard, [](WizardSteps& s) {
    EXPECT_EQ(s.Title(), "Kernel Density Estimation");
    s.Choose(DE::kSeries, 0);
    s.SetText(DE::kDensity, "DENS");
    s.SetText(DE::kGridSeries, "GRD");
    s.Choose(DE::kWindowType, 5);
    s.Choose(DE::kGridSetup, 0);
    s.SetText(DE::kGridPoints, "");
    s.SetText(DE::kBandwidth, "");
    s.SetText(DE::kSmoothing, "2");
    s.Check(DE::kGraph, true);
  });
  EXPECT_TRUE(alerts.empty());
  EXPECT_EQ(InsertedText(),
            "DENSITY(TYPE=PARZEN,SMOOTHING=2,GRID=AUTOMATIC) X / GRD DENS\nSCATTER(STYLE=LINE,VMIN=0.0)\n# GRD DENS\n");

  // The regression wizard starts where the density left the shared settings,
  // with its own smoothing.
  NonparametricOk(&RunNPRegWizard, [](WizardSteps& s) {
    EXPECT_EQ(s.Selection(NP::kWindowType), 5);
    EXPECT_TRUE(s.Checked(NP::kGraph));
    EXPECT_NE(s.Text(NP::kSmoothing), "2");
    s.Press(2);
  });

  alerts = NonparametricOk(&RunDensityWizard, [](WizardSteps& s) {
    s.Choose(DE::kSeries, 0);
    s.SetText(DE::kDensity, "DENS");
    s.SetText(DE::kGridSeries, "GRD");
    s.SetText(DE::kBandwidth, "-1");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Value is too Small"});
  EXPECT_EQ(focus_, DE::kBandwidth);
}

}  // namespace
