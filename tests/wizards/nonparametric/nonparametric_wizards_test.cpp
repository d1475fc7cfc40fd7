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

using NpMV = MVStatsDialogClass;
using NpNP = NPRegDialogClass;
using NpDE = DensityDialogClass;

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
    EXPECT_EQ(s.Text(NpMV::kWidth), "");
    s.Choose(NpMV::kSeries, 0);
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Value must be provided"});
  EXPECT_EQ(focus_, NpMV::kWidth);

  struct Case {
    std::function<void(WizardSteps&)> fill;
    const char* text;
  };
  const Case cases[] = {
      {[](WizardSteps& s) { s.SetText(NpMV::kWidth, "12"); }, "MVStats(WIDTH=12) X\n"},
      {[](WizardSteps& s) {
         s.SetText(NpMV::kWidth, "5.7");
         s.Press(NpMV::kCentered);
         s.Choose(NpMV::kEndPoints, 2);
         s.SetText(NpMV::kMeans, "xm");
         s.SetText(NpMV::kIQRanges, "XIQ");
       },
       "MVStats(WIDTH=5,CENTERED,EXTEND=REPEAT,MEANS=XM,IQRANGES=XIQ) X\n"},
      {[](WizardSteps& s) {
         // The last OK's width and centring are kept.
         EXPECT_EQ(s.Text(NpMV::kWidth), "5");
         EXPECT_TRUE(s.Checked(NpMV::kCentered));
         s.Press(NpMV::kLagging);
         s.Choose(NpMV::kEndPoints, 0);
         s.SetText(NpMV::kStart, "3");
       },
       "MVStats(WIDTH=5) X 3 *\n"},
  };
  for (const Case& c : cases) {
    alerts = NonparametricOk(&RunMVStatsWizard, [&](WizardSteps& s) {
      s.Choose(NpMV::kSeries, 0);
      c.fill(s);
    });
    EXPECT_TRUE(alerts.empty()) << c.text;
    EXPECT_EQ(InsertedText(), c.text);
  }

  alerts = NonparametricOk(&RunMVStatsWizard, [](WizardSteps& s) {
    s.Choose(NpMV::kSeries, 0);
    s.SetText(NpMV::kWidth, "0");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Value is too Small"});
  alerts = NonparametricOk(&RunMVStatsWizard, [](WizardSteps& s) {
    s.Dialog().SetComboSelection(NpMV::kSeries, -1);
    s.SetText(NpMV::kWidth, "4");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Please Select a Series"});
  EXPECT_EQ(focus_, NpMV::kSeries);
}

TEST_F(NonparametricWizardsTest, RegressionWritesSmoothingOrBandwidthAndItsGraphListsTheExplanatoryFirst) {
  const auto base = [](WizardSteps& s) {
    s.Choose(NpNP::kDependent, 1);
    s.Choose(NpNP::kExplanatory, 0);
    s.SetText(NpNP::kFitted, "FIT");
    s.SetText(NpNP::kGridSeries, "GRD");
    s.Choose(NpNP::kMethod, NpNP::kNadarayaWatson);
    s.Choose(NpNP::kGridSetup, 0);
    s.SetText(NpNP::kGridPoints, "");
    s.Check(NpNP::kGraph, false);
  };
  struct Case {
    std::function<void(WizardSteps&)> fill;
    const char* text;
  };
  const Case cases[] = {
      {[](WizardSteps& s) {
         s.SetText(NpNP::kSmoothing, "1");
         s.SetText(NpNP::kBandwidth, "");
       },
       "NPREG(GRID=AUTOMATIC) Y X / GRD FIT\n"},
      {[](WizardSteps& s) {
         s.SetText(NpNP::kSmoothing, "1.5");
         s.Choose(NpNP::kWindowType, 2);
         s.SetText(NpNP::kGridPoints, "50.9");
       },
       "NPREG(TYPE=GAUSSIAN,SMOOTHING=1.5,GRID=AUTOMATIC,MAXGRID=50) Y X / GRD FIT\n"},
      {[](WizardSteps& s) {
         EXPECT_EQ(s.Text(NpNP::kSmoothing), "1.5");
         s.Choose(NpNP::kWindowType, 0);
         s.SetText(NpNP::kBandwidth, "0.3");
         s.Choose(NpNP::kGridSetup, 1);
       },
       "NPREG(BANDWIDTH=0.3,GRID=INPUT) Y X / GRD FIT\n"},
      {[](WizardSteps& s) {
         EXPECT_EQ(s.Text(NpNP::kBandwidth), "0.3");
         s.SetText(NpNP::kBandwidth, "");
         s.SetText(NpNP::kSmoothing, "1");
         s.Check(NpNP::kGraph, true);
       },
       "NPREG(GRID=AUTOMATIC) Y X / GRD FIT\nSCATTER(OVERLAY=LINE,OVSAME) 2\n# X Y\n# GRD FIT\n"},
      {[](WizardSteps& s) {
         // A blank bandwidth stays blank at the next opening.
         EXPECT_EQ(s.Text(NpNP::kBandwidth), "");
         s.Choose(NpNP::kMethod, NpNP::kLowess);
         s.SetText(NpNP::kFraction, "0.25");
       },
       "NPREG(METHOD=LOWESS,FRACTION=0.25,GRID=AUTOMATIC) Y X / GRD FIT\n"},
      {[](WizardSteps& s) {
         s.Choose(NpNP::kMethod, NpNP::kNearestNeighbor);
         s.SetText(NpNP::kFraction, "");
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
    EXPECT_EQ(s.Text(NpNP::kFraction), "");
    s.Choose(NpNP::kMethod, NpNP::kLowess);
    s.SetText(NpNP::kFraction, "1.2");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Value is too Large"});
  EXPECT_EQ(focus_, NpNP::kFraction);
  alerts = NonparametricOk(&RunNPRegWizard, [&](WizardSteps& s) {
    base(s);
    s.SetText(NpNP::kFitted, "");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Name must be provided"});
  EXPECT_EQ(focus_, NpNP::kFitted);
}

TEST_F(NonparametricWizardsTest, MethodAndGridShowTheirOwnFields) {
  NonparametricOk(&RunNPRegWizard, [](WizardSteps& s) {
    auto& d = s.Dialog();
    s.Choose(NpNP::kMethod, NpNP::kLowess);
    EXPECT_TRUE(d.IsControlShown(NpNP::kFraction));
    EXPECT_FALSE(d.IsControlShown(NpNP::kWindowType));
    EXPECT_FALSE(d.IsControlShown(NpNP::kBandwidth));
    s.Choose(NpNP::kMethod, NpNP::kNadarayaWatson);
    EXPECT_FALSE(d.IsControlShown(NpNP::kFraction));
    EXPECT_TRUE(d.IsControlShown(NpNP::kSmoothing));
    s.Choose(NpNP::kGridSetup, 1);
    EXPECT_FALSE(d.IsControlShown(NpNP::kGridPoints));
    s.Press(2);
  });
}

TEST_F(NonparametricWizardsTest, DensityWritesItsGraphWithoutParametersAndSharesTheKernel) {
  auto alerts = NonparametricOk(&RunDensityWizard, [](WizardSteps& s) {
    EXPECT_EQ(s.Title(), "Kernel Density Estimation");
    s.Choose(NpDE::kSeries, 0);
    s.SetText(NpDE::kDensity, "DENS");
    s.SetText(NpDE::kGridSeries, "GRD");
    s.Choose(NpDE::kWindowType, 5);
    s.Choose(NpDE::kGridSetup, 0);
    s.SetText(NpDE::kGridPoints, "");
    s.SetText(NpDE::kBandwidth, "");
    s.SetText(NpDE::kSmoothing, "2");
    s.Check(NpDE::kGraph, true);
  });
  EXPECT_TRUE(alerts.empty());
  EXPECT_EQ(InsertedText(),
            "DENSITY(TYPE=PARZEN,SMOOTHING=2,GRID=AUTOMATIC) X / GRD DENS\nSCATTER(STYLE=LINE,VMIN=0.0)\n# GRD DENS\n");

  // The regression wizard starts where the density left the shared settings,
  // with its own smoothing.
  NonparametricOk(&RunNPRegWizard, [](WizardSteps& s) {
    EXPECT_EQ(s.Selection(NpNP::kWindowType), 5);
    EXPECT_TRUE(s.Checked(NpNP::kGraph));
    EXPECT_NE(s.Text(NpNP::kSmoothing), "2");
    s.Press(2);
  });

  alerts = NonparametricOk(&RunDensityWizard, [](WizardSteps& s) {
    s.Choose(NpDE::kSeries, 0);
    s.SetText(NpDE::kDensity, "DENS");
    s.SetText(NpDE::kGridSeries, "GRD");
    s.SetText(NpDE::kBandwidth, "-1");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Value is too Small"});
  EXPECT_EQ(focus_, NpDE::kBandwidth);
}

}  // namespace
