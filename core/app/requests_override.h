#pragma once
// Requests that change a few answers for a while: made, they are the
// requests in force, above whatever requests are installed meanwhile, and
// pass every call to the requests beneath them (an earlier override, else
// the installed ones), but those a subclass overrides; destroyed, they
// are gone. Made and destroyed in nested order.
#include "core/app/window_requests.h"

// The installed requests (else the batch requests), beneath any override.
WindowRequests& InstalledRequests();
// Puts requests above the installed ones (null: none); returns those that
// were there.
WindowRequests* SetOverridingRequests(WindowRequests* requests);

class RequestsOverride : public WindowRequests {
 public:
  RequestsOverride();
  ~RequestsOverride() override;
  RequestsOverride(const RequestsOverride&) = delete;
  RequestsOverride& operator=(const RequestsOverride&) = delete;

  bool OpenReportWindow(const SPREADREPORT& report, const std::string& title) override;
  int OpenGraphWindow(const std::string& title, double width, double height) override;
  void FinishGraphWindow(int window, std::unique_ptr<GraphWindowContent> content) override;
  int Alert(const char* text) override;
  int AskYesNo(const char* text, int defaultYes) override;
  int AskOkCancel(const char* text) override;
  int AskYesNoCancel(const char* text) override;
  int AskFile(const char* name, char* pathBuffer, int pathBufferSize, int flags, int formatCode) override;
  int RunUserQuery(const char* prompt, const char* initialText, int offerCurrent) override;
  int PickFromList(const char* prompt, const std::vector<SelectItem>& items, std::int32_t* choice,
                   std::vector<std::int32_t>* chosen) override;
  void BeginChoiceMenu(const char* title) override;
  void AddChoiceMenuItem(const char* text) override;
  int RunChoiceMenu(int wait) override;
  void ResetChoiceMenu() override;
  void ProgressBegin(const char* text) override;
  void ProgressRange(double low, double high) override;
  void ProgressStep(double value) override;
  void ProgressText(const char* text) override;
  int ProgressEnd() override;
  void ProgressReset() override;
  void ProgressMarquee() override;
  void ProgressMarqueeStop() override;
  void ShowBusyCursor(int busy) override;
  bool ReadInputLine(std::string& line) override;
  bool OpenProgramWindow(const std::string& path) override;
  bool OpenDataWindow(const std::string& path) override;
  bool OpenMatrixWindow(const MatrixWindowRequest& request) override;
  void VariablesChanged() override;
  void SeriesChanged() override;
  std::vector<std::int32_t> SelectedSeries() override;
  bool OpenUnitWindow(const std::string& unitName, const std::string& path) override;
  void ReportHistoryChanged() override;

 protected:
  WindowRequests& Previous() const { return below_ ? *below_ : InstalledRequests(); }

 private:
  WindowRequests* below_;
};
