/*
 * Lays out the autocorrelation, cross-correlation and data creation dialogs. Each function takes a
 * titled frame of a given size, appends its controls at fixed positions and returns the template
 * by value. The control numbers passed here are the link to the dialog code, which fills, shows
 * and reads the fields by them.
 */
#include "wizards/correlation/correlation_templates.h"

#include "wizards/framework/series_template.h"
#include "wizards/framework/wizard_template.h"

using platform::ControlKind;
using seriestemplate::DateFields;
using seriestemplate::Frame;
using seriestemplate::Label;
using seriestemplate::List;
using wizardtemplate::Check;

platform::DialogTemplate CorrsDialogTemplate() {
  platform::DialogTemplate t = Frame("Autocorrelations Wizard", 300, 210);
  t.controls.push_back(Label(kCorrsSeriesLabel, "Series", 8, 8, 100));
  t.controls.push_back(List(ControlKind::kDropDownList, kCorrsSeries, 8, 18, 120));
  // One number is passed for the whole group of date controls, so the label's number stands for
  // the block and not just for one control.
  DateFields(t, kCorrsSampleLabel, "Sample Start and End", "(Leave Blank for Full Range)", 150, 8);
  // The box covers 8 to 292 across and 50 to 180 down. The option controls are placed in dialog
  // coordinates, not relative to the box, so moving it means moving them too.
  t.controls.push_back(wizardtemplate::Group(kCorrsOptions, "Options", 8, 50, 284, 130));
  // Labels sit 2 units lower than the field beside them (64 against 62) to line up the text; the
  // rows below keep the same offset.
  t.controls.push_back(Label(kCorrsNumberLabel, "Number to Compute", 16, 64, 100));
  t.controls.push_back(wizardtemplate::Edit(kCorrsNumber, 120, 62, 40));
  t.controls.push_back(Label(kCorrsMethodLabel, "Estimation Method", 16, 80, 100));
  t.controls.push_back(List(ControlKind::kDropDownList, kCorrsMethod, 120, 78, 80));
  t.controls.push_back(Label(kCorrsCorrelationsLabel, "Correlations to", 16, 96, 100));
  // A combo box takes typed text as well as a pick from its list, so the results can go to a new
  // name; the series above is a plain drop-down list.
  t.controls.push_back(List(ControlKind::kComboBox, kCorrsCorrelations, 120, 94, 100));
  t.controls.push_back(Label(kCorrsPartialsLabel, "Partial Corrs to", 16, 112, 100));
  t.controls.push_back(List(ControlKind::kComboBox, kCorrsPartials, 120, 110, 100));
  t.controls.push_back(Check(kCorrsQStats, "Compute Q-Statistic", 16, 130, 100));
  // This label and the field after it are shown only while the Q-statistic box is checked, so they
  // stand to its right, where hiding them leaves the other rows in place.
  t.controls.push_back(Label(kCorrsDfcLabel, "Degrees Correction", 130, 130, 70));
  t.controls.push_back(wizardtemplate::Edit(kCorrsDfc, 204, 128, 40));
  t.controls.push_back(Check(kCorrsGraph, "Do Graph", 16, 148, 100));
  return t;
}

platform::DialogTemplate CrossDialogTemplate() {
  platform::DialogTemplate t = Frame("Cross-Correlations/Covariances", 320, 230);
  t.controls.push_back(Label(kCrossSeries1Label, "Series 1", 8, 8, 100));
  t.controls.push_back(List(ControlKind::kDropDownList, kCrossSeries1, 8, 18, 120));
  t.controls.push_back(Label(kCrossSeries2Label, "Series 2", 8, 36, 100));
  t.controls.push_back(List(ControlKind::kDropDownList, kCrossSeries2, 8, 46, 120));
  DateFields(t, kCrossSampleLabel, "Sample Start and End", "(Leave Blank for Full Range)", 160, 8);
  t.controls.push_back(Label(kCrossResultsLabel, "Save Statistics to", 160, 46, 100));
  t.controls.push_back(List(ControlKind::kComboBox, kCrossResults, 160, 56, 120));
  t.controls.push_back(Label(kCrossFromLabel, "From Lag", 8, 72, 60));
  // By the note below, a range from -4 to 4 runs from Series 2 leading by four periods to Series 2
  // lagging by four.
  t.controls.push_back(wizardtemplate::Edit(kCrossFrom, 70, 70, 40));
  t.controls.push_back(Label(kCrossToLabel, "To Lag", 130, 72, 40));
  t.controls.push_back(wizardtemplate::Edit(kCrossTo, 172, 70, 40));
  // One sentence split over two labels, so its halves must be changed together and stay on
  // adjacent rows.
  t.controls.push_back(Label(kCrossLagNote, "Lags are the number of periods that Series 2 is ", 8, 88, 300));
  t.controls.push_back(Label(kCrossLeadNote, "behind Series 1. Use negative numbers for leads.", 8, 98, 300));
  t.controls.push_back(Check(kCrossQStats, "Compute Q-Statistic", 8, 116, 100));
  // Hidden and shown together with its field by ShowDegreesCorrection, as in the autocorrelation
  // dialog.
  t.controls.push_back(Label(kCrossDfcLabel, "Degrees Correction", 120, 116, 70));
  t.controls.push_back(wizardtemplate::Edit(kCrossDfc, 194, 114, 40));
  t.controls.push_back(Check(kCrossGraph, "Do Graph", 8, 132, 100));
  t.controls.push_back(Check(kCrossCentred, "With Means Subtracted from Data", 8, 148, 160));
  t.controls.push_back(Check(kCrossCovariances, "Compute Covariances, not Correlations", 8, 164, 180));
  return t;
}

platform::DialogTemplate CreateDialogTemplate() {
  platform::DialogTemplate t = Frame("Data Creation", 300, 170);
  t.controls.push_back(Label(kCreateNameLabel, "Create", 8, 8, 100));
  t.controls.push_back(List(ControlKind::kComboBox, kCreateName, 8, 18, 120));
  t.controls.push_back(Label(kCreateAsLabel, "As", 8, 36, 100));
  t.controls.push_back(List(ControlKind::kDropDownList, kCreateAs, 8, 46, 120));
  DateFields(t, kCreateSampleLabel, "Sample Start and End", "(Leave Blank for Full Range)", 150, 8);
  // A second, separate date range with its own numbers, placed below the sample range. It bounds
  // the stretch where the dummy is 1.0, and a blank here means an open end, not the full sample.
  DateFields(t, kCreateDummyLabel, "Start and End for 1.0 Value", "(Can Leave Blank for Open-ended Range)", 150, 70);
  return t;
}
