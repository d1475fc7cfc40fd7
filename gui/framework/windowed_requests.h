#pragma once
// The window requests of the workbench: report and graph windows are
// documents of the host, alerts and questions are message boxes, a
// unit's file comes from the file dialog. Each is
// made on the GUI thread, the asking thread waiting for it; the progress
// box is made and closed that way and a worker's progress reaches it
// posted. A program window by path is a text window on the file. The
// requests whose windows do not exist yet (query box, pick list, MENU
// choice, keyboard input, data windows by path) take the batch path.
#include <map>

#include "core/app/batch_requests.h"
#include "gui/framework/window_host.h"

class EGraphWindow;

class WindowedRequests : public BatchRequests {
 public:
  explicit WindowedRequests(WindowHost& host) : host_(host) {}

  bool OpenReportWindow(const SPREADREPORT& report, const std::string& title) override;
  bool OpenProgramWindow(const std::string& path) override;
  // A native data file in a data-file window, which binds "DATA" to it.
  bool OpenDataWindow(const std::string& path) override;
  int OpenGraphWindow(const std::string& title, double width, double height) override;
  void FinishGraphWindow(int window, std::unique_ptr<GraphWindowContent> content) override;

  int Alert(const char* text) override;
  int AskYesNo(const char* text, int defaultYes) override;
  int AskOkCancel(const char* text) override;
  int AskYesNoCancel(const char* text) override;
  // The Open or Save dialog on the unit's format (QueryFileForFormat).
  int AskFile(const char* name, char* pathBuffer, int pathBufferSize, int flags, int formatCode) override;
  // A matrix window (gui/matrix/), made on the GUI thread.
  bool OpenMatrixWindow(const MatrixWindowRequest& request) override;

  // The calling thread's progress box (gui/progress/progress_reporting.h).
  void ProgressBegin(const char* text) override;
  void ProgressRange(double low, double high) override;
  void ProgressStep(double value) override;
  void ProgressText(const char* text) override;
  int ProgressEnd() override;
  void ProgressReset() override;
  void ProgressMarquee() override;
  void ProgressMarqueeStop() override;
  // Notice 517 to the host's windows (gui/variables/variables_window.h).
  void VariablesChanged() override;
  // Notice 516 to the host's windows (gui/series_list/series_window.h).
  void SeriesChanged() override;
  // The series window's selection, read on the GUI thread.
  std::vector<std::int32_t> SelectedSeries() override;
  // The "Report Windows" popup rebuilt (gui/report/report_history_menu.h).
  void ReportHistoryChanged() override;

  // While the preference (the settings' ONEGRAPH) is nonzero, a new graph
  // is drawn in the last graph window still open instead of a new one.
  void ReuseGraphWindowsWhile(const int* preference) { reuseGraphWindow_ = preference; }

 private:
  WindowHost& host_;
  // Graph windows by number while their graph is built (a window the
  // person closed meanwhile is no longer registered).
  std::map<int, EGraphWindow*> building_;
  int lastGraphWindow_ = 0;
  const int* reuseGraphWindow_ = nullptr;
  // The last window given a graph, with its number.
  EGraphWindow* shownGraph_ = nullptr;
  int shownGraphNumber_ = 0;
};
