#pragma once
// "Rename": a series' name and up to two comment lines, as the data
// editor asks for them the first time a new series is saved.
#include "gui/framework/dialog.h"

// A name with its comment lines; count 0, 1 or 2 says how many are set.
struct NameAndComments {
  static constexpr int kCommentLength = 80;
  char name[17] = {};
  int commentCount = 0;
  char comment1[kCommentLength + 1] = {};
  char comment2[kCommentLength + 1] = {};
};

class EditNameDialogClass : public EDialog {
 public:
  enum Control : int {
    kOk = 1,
    kCancel = 2,
    kNameLabel = 3,
    kName = 4,
    kComment1Label = 5,
    kComment1 = 6,
    kComment2Label = 7,
    kComment2 = 8,
  };
  static constexpr int kControls = kComment2;

  // A null record starts from an empty name and keeps nothing.
  EditNameDialogClass(WindowHost& host, NameAndComments* record);
  static platform::DialogTemplate Template();

  void InitDialog() override;
  // The name must be a language name (the framework's messages); then
  // the record takes it and the comment lines.
  int Validate() override;

 private:
  NameAndComments* record_;
};

// 1 when the person pressed OK with a valid name (in the record).
int RunNameDialog(WindowHost& host, NameAndComments* record);
