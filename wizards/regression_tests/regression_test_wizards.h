#pragma once
// Statistics > Regression Tests: which kind of restriction, then the
// dialog of that kind over the coefficients of the last regression, which
// writes TEST(ZEROS), TEST(NOZEROS) or RESTRICT with their lines.
#include <memory>

#include "gui/framework/dialog.h"
#include "wizards/framework/wizard_dialog.h"
#include "wizards/regression_tests/restriction_tables.h"

class WindowHost;

// The restriction kinds, as the chooser numbers them.
enum RestrictionKind { kExclusionRestrictions = 0, kConstantRestrictions = 1, kGeneralRestrictions = 2 };

class RestrictionDialogClass : public EDialog {
 public:
  explicit RestrictionDialogClass(WindowHost& host);
  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  int GetHelpTopic(int* context, const char** topic) override;
  int Kind() const { return kind_; }

 private:
  int kind_ = kExclusionRestrictions;
};

class ExclusionDialogClass : public WizardDialogClass {
 public:
  explicit ExclusionDialogClass(WindowHost& host);
  ~ExclusionDialogClass() override;
  void InitDialog() override;
  int Validate() override;
  void ApplyResults() override;
  int GetHelpTopic(int* context, const char** topic) override;

 private:
  std::unique_ptr<LastRegressList> coefficients_;
  std::unique_ptr<LastRegressSelectList> list_;
};

class ConstantRestrictionDialogClass : public WizardDialogClass {
 public:
  // general 0: other constant restrictions; 1: general linear ones.
  ConstantRestrictionDialogClass(WindowHost& host, int general);
  ~ConstantRestrictionDialogClass() override;
  void InitDialog() override;
  int Validate() override;
  void ApplyResults() override;
  int GetHelpTopic(int* context, const char** topic) override;
  LastRegressRestrict* Table() const { return table_.get(); }

 private:
  // A general row that puts weight on some coefficient.
  bool RowHasWeights(int row) const;
  int general_;
  std::unique_ptr<LastRegressRestrict> table_;
};

// Menu command 10507.
void RunRegressionTestsWizard(WindowHost& host);
