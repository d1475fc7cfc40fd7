#pragma once
// The series-editing window of EDI: the series editor whose values come
// from a series of the file open for editing and go back into its record
// on Save; the file itself changes only at the next SAV. A window opened
// on a name not on the file makes the record, and drops it again when it
// closes without having saved anything. A modal window holds the running
// program until it closes.
#include <string>

#include "gui/series_edit/ts_edit_document.h"

class Dedit;
struct DeditSeries;

class DeditEditDocument : public TSEditDocument {
 public:
  // The notice that the file's windows close (QUI, the file replaced).
  static constexpr int kFileClosingNotice = 1031;

  // enterWait: how a modal window holds the program (null: it cannot).
  DeditEditDocument(WindowHost& host, Dedit& dedit, bool modal, void (*enterWait)());
  ~DeditEditDocument() override;

  // Binds the window to the named series; one not on the file is offered
  // for creation, then its dates asked for. 0 when declined.
  int OpenSeries(const std::string& name);

  // The record's values: from memory, or read from the file.
  void LoadValues() override;
  // The data file's name.
  void GetSourceTitle(std::string& text) override;
  // The edited observations and their dates become the record's, which
  // is marked for the next SAV. 0 (the numbered error shown) while the
  // program runs and may be using the file.
  int Save() override;
  void OnAppNotify(int code, int argument) override;
  void OnOpened() override;
  void OnClosing() override;
  bool HoldsProgramWait() const override { return waitHeld_; }

  const Dedit& File() const { return dedit_; }
  // The record shown; null when it is gone from the file.
  DeditSeries* Record() const;

 private:
  // Save's work.
  void StoreIntoRecord();
  // The program holds the file only while it runs and is not waiting.
  bool FileInUse() const;
  // Drops a record that never received values, once.
  void ReleaseRecord();

  Dedit& dedit_;
  DeditSeries* record_ = nullptr;
  bool modal_;
  void (*enterWait_)();
  bool waitHeld_ = false;
  bool released_ = false;
};

// The file whose windows the current kFileClosingNotice closes.
const Dedit*& ClosingDeditFile();

// Creates, fills and shows the window; nothing is shown when the series
// is declined. GUI thread.
DeditEditDocument* OpenSeriesEditWindow(WindowHost& host, Dedit& dedit, const std::string& name, bool modal,
                                        void (*enterWait)());
