/*
 * Turns the program's window requests into windows, message boxes and progress calls of the host.
 * Requests that make or read a window run as a closure handed to GuiCalls, and their results come
 * back through captured locals. A graph needs two calls in order: OpenGraphWindow returns a number
 * and files the window under it in building_, then FinishGraphWindow takes that number with the
 * finished content, or with none to close the window. Alerts, questions, progress and change
 * notices go straight to free functions.
 */
#include "gui/framework/windowed_requests.h"

#include "gui/data_file/zolt_data_file_document.h"
#include "gui/framework/document_manager.h"
#include "gui/framework/file_dialogs.h"
#include "gui/graph/graph_document.h"
#include "gui/matrix/open_matrix_window.h"
#include "gui/framework/message_boxes.h"
#include "gui/progress/progress_reporting.h"
#include "gui/series_list/series_window.h"
#include "gui/report/report_history_menu.h"
#include "gui/report/zolt_report.h"
#include "gui/text/text_document.h"
#include "gui/variables/variables_window.h"
#include "platform/gui_calls.h"

bool WindowedRequests::OpenReportWindow(const SPREADREPORT& report, const std::string& title) {
  // The closure holds report and title by reference, which works because the asking thread waits
  // until it has run.
  platform::GuiCalls::Instance().Call([&] { (new ZOLTReport(host_, report, title))->Activate(); });
  return true;
}

void WindowedRequests::ReportHistoryChanged() {
  platform::GuiCalls::Instance().Call([&] { RebuildReportMenu(host_); });
}

bool WindowedRequests::OpenMatrixWindow(const MatrixWindowRequest& request) {
  MatrixSpread* window = nullptr;
  // The leading :: picks the free function; inside this class the plain name would find the member
  // instead.
  platform::GuiCalls::Instance().Call([&] { window = ::OpenMatrixWindow(host_, request); });
  // Without a window system the picks are written as a run without
  // windows writes them.
  return window ? true : BatchRequests::OpenMatrixWindow(request);
}

bool WindowedRequests::OpenProgramWindow(const std::string& path) {
  bool opened = false;
  platform::GuiCalls::Instance().Call([&] {
    if (ETextDocument* window = OpenTextWindow(host_, path)) {
      window->Activate();
      opened = true;
    }
  });
  return opened;
}

bool WindowedRequests::OpenDataWindow(const std::string& path) {
  bool opened = false;
  platform::GuiCalls::Instance().Call([&] { opened = OpenDataFileWindow(host_, path) != nullptr; });
  return opened;
}

// New windows count up from 1, while a reused window keeps its number. With windows 1 and 2 made
// while the preference is zero and 2 finished last, a graph opened after the preference is set
// gets number 2 again, and lastGraphWindow_ stays at 2.
int WindowedRequests::OpenGraphWindow(const std::string& title, double width, double height) {
  int number = 0;
  platform::GuiCalls::Instance().Call([&] {
    // The preference is read through its pointer at each request, so a change counts from the next
    // graph on. A null pointer means no reuse.
    if (reuseGraphWindow_ && *reuseGraphWindow_ && shownGraph_ && host_.Documents().IsRegistered(shownGraph_)) {
      // The old picture goes now; the window takes the new graph's title
      // and size.
      shownGraph_->TakeGraph(nullptr);
      shownGraph_->SetTitleFromPathAndMarkMenus(title);
      if (width != 0 && height != 0) shownGraph_->SizeClientInInches(width, height);
      number = shownGraphNumber_;
      building_[number] = shownGraph_;
      return;
    }
    number = ++lastGraphWindow_;
    building_[number] = new EGraphWindow(host_, title, width, height);
  });
  return number;
}

void WindowedRequests::FinishGraphWindow(int window, std::unique_ptr<GraphWindowContent> content) {
  platform::GuiCalls::Instance().Call([&] {
    // An unknown number, or one that was already finished, is ignored.
    const auto found = building_.find(window);
    if (found == building_.end()) return;
    EGraphWindow* graphWindow = found->second;
    // The window pointer is copied out first because erasing makes the iterator invalid. Erasing
    // before the checks below drops the entry on each path.
    building_.erase(found);
    if (!host_.Documents().IsRegistered(graphWindow)) return;
    if (!content) {
      graphWindow->Close();
      return;
    }
    graphWindow->TakeGraph(std::move(content));
    graphWindow->Activate();
    // Recorded only after content was taken, so a window still waiting for its first graph is not
    // offered for reuse.
    shownGraph_ = graphWindow;
    shownGraphNumber_ = window;
  });
}

int WindowedRequests::Alert(const char* text) {
  ShowAlertBox(text);
  return 1;
}

// Without the :: this member would call itself without end; the same holds for the two questions
// below.
int WindowedRequests::AskYesNo(const char* text, int defaultYes) { return ::AskYesNo(text, defaultYes); }

int WindowedRequests::AskOkCancel(const char* text) { return ::AskOkCancel(text); }

int WindowedRequests::AskYesNoCancel(const char* text) { return ::AskYesNoCancel(text); }

int WindowedRequests::AskFile(const char* name, char* pathBuffer, int pathBufferSize, int flags, int formatCode) {
  return QueryFileForFormat(name, pathBuffer, pathBufferSize, flags, formatCode);
}

void WindowedRequests::ProgressBegin(const char* text) { ::ProgressBegin(host_, text); }
void WindowedRequests::ProgressRange(double low, double high) { ::ProgressRange(host_, low, high); }
void WindowedRequests::ProgressStep(double value) { ::ProgressStep(host_, value); }
void WindowedRequests::ProgressText(const char* text) { ::ProgressText(host_, text); }
int WindowedRequests::ProgressEnd() { return ::ProgressEnd(host_); }
void WindowedRequests::ProgressReset() { ::ProgressReset(host_); }
void WindowedRequests::ProgressMarquee() { ::ProgressMarquee(host_); }
void WindowedRequests::ProgressMarqueeStop() { ::ProgressMarqueeStop(host_); }

void WindowedRequests::VariablesChanged() { NotifyWindowsVariablesChanged(host_); }

void WindowedRequests::SeriesChanged() { NotifyWindowsSeriesChanged(host_); }

std::vector<std::int32_t> WindowedRequests::SelectedSeries() {
  std::vector<std::int32_t> numbers;
  platform::GuiCalls::Instance().Call([&] { SelectedSeriesList(numbers); });
  return numbers;
}
