#pragma once
// The requests of a run without windows: nobody is there to look or
// answer. Reports print, a graph goes to the PLOT unit and its files only,
// alerts go to standard error, questions take their cancel (or default)
// answer, progress shows nothing and the keyboard is at its end.
#include "core/app/window_requests.h"

class BatchRequests : public WindowRequests {
 public:
  bool OpenReportWindow(const SPREADREPORT& report, const std::string& title) override { return false; }
  int OpenGraphWindow(const std::string& title, double width, double height) override { return 0; }
  void FinishGraphWindow(int window, std::unique_ptr<GraphWindowContent> content) override {}

  int Alert(const char* text) override;
  int AskYesNo(const char* text, int defaultYes) override { return defaultYes ? 1 : 0; }
  int AskOkCancel(const char* text) override { return 0; }
  int AskYesNoCancel(const char* text) override { return -1; }
  int AskFile(const char* name, char* pathBuffer, int pathBufferSize, int flags, int formatCode) override;
  int RunUserQuery(const char* prompt, const char* initialText, int offerCurrent) override { return 0; }
  int PickFromList(const char* prompt, const std::vector<SelectItem>& items, std::int32_t* choice,
                   std::vector<std::int32_t>* chosen) override {
    return 0;
  }
  void BeginChoiceMenu(const char* title) override {}
  void AddChoiceMenuItem(const char* text) override {}
  int RunChoiceMenu(int wait) override { return 0; }
  void ResetChoiceMenu() override {}

  void ProgressBegin(const char* text) override {}
  void ProgressRange(double low, double high) override {}
  void ProgressStep(double value) override {}
  void ProgressText(const char* text) override {}
  int ProgressEnd() override { return 0; }
  void ProgressReset() override {}
  void ProgressMarquee() override {}
  void ProgressMarqueeStop() override {}
  void ShowBusyCursor(int busy) override {}

  bool ReadInputLine(std::string& line) override { return false; }
  bool OpenProgramWindow(const std::string& path) override { return false; }
  bool OpenDataWindow(const std::string& path) override { return false; }
  // Nobody picks: a picking window's initial picks are its result.
  bool OpenMatrixWindow(const MatrixWindowRequest& request) override;
};
