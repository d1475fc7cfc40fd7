#pragma once
// "Project..." (File > New): a fresh program window, made the input window
// with the output beside it, starts with a comment header describing the
// project; the data wizard or the calendar wizard then writes its data
// lines after the header.
#include <memory>

#include "wizards/framework/wizard_dialog.h"

class NewProjectDialogClass : public WizardDialogClass {
 public:
  // Controls by dialog number (the id is 1000 + n; OK and Cancel are
  // platform::kOkId, kCancelId).
  enum Control : int {
    kTitleLabel = 3,
    kTitle = 4,
    kAuthorsLabel = 5,
    kAuthors = 6,
    kDescriptionLabel = 7,
    kDescription = 8,
    kDataSourceLabel = 9,
    kDataSource = 10,
    kControls = kDataSource
  };
  // The items of the data source list, in order.
  enum DataSource { kSingleForeignFile, kSingleZOLTFile, kNonFileSource, kMultipleFiles, kNoData };

  explicit NewProjectDialogClass(WindowHost& host);
  ~NewProjectDialogClass() override;
  static platform::DialogTemplate Template();

  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  void ApplyResults() override;
  int GetHelpTopic(int* context, const char** topic) override;

  int Source() const { return source_; }
  // The header went into a new window (a host without window roles makes
  // none).
  bool WindowOpened() const { return projectSink_ != nullptr; }

 private:
  int source_ = kNoData;
  std::unique_ptr<TextWindowSink> projectSink_;
};

// Runs the dialog; after OK in a new window, the data wizard for a single
// file of either kind, the calendar wizard for every other source.
void RunNewProjectWizard(WindowHost& host);
