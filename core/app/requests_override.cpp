#include "core/app/requests_override.h"

RequestsOverride::RequestsOverride() : previous_(Requests()) { InstallWindowRequests(this); }

RequestsOverride::~RequestsOverride() { InstallWindowRequests(&previous_); }

bool RequestsOverride::OpenReportWindow(const SPREADREPORT& report, const std::string& title) {
  return previous_.OpenReportWindow(report, title);
}
int RequestsOverride::OpenGraphWindow(const std::string& title, double width, double height) {
  return previous_.OpenGraphWindow(title, width, height);
}
void RequestsOverride::FinishGraphWindow(int window, std::unique_ptr<GraphWindowContent> content) {
  previous_.FinishGraphWindow(window, std::move(content));
}
int RequestsOverride::Alert(const char* text) { return previous_.Alert(text); }
int RequestsOverride::AskYesNo(const char* text, int defaultYes) { return previous_.AskYesNo(text, defaultYes); }
int RequestsOverride::AskOkCancel(const char* text) { return previous_.AskOkCancel(text); }
int RequestsOverride::AskYesNoCancel(const char* text) { return previous_.AskYesNoCancel(text); }
int RequestsOverride::AskFile(const char* name, char* pathBuffer, int pathBufferSize, int flags, int formatCode) {
  return previous_.AskFile(name, pathBuffer, pathBufferSize, flags, formatCode);
}
int RequestsOverride::RunUserQuery(const char* prompt, const char* initialText, int offerCurrent) {
  return previous_.RunUserQuery(prompt, initialText, offerCurrent);
}
int RequestsOverride::PickFromList(const char* prompt, const std::vector<SelectItem>& items, std::int32_t* choice,
                                   std::vector<std::int32_t>* chosen) {
  return previous_.PickFromList(prompt, items, choice, chosen);
}
void RequestsOverride::BeginChoiceMenu(const char* title) { previous_.BeginChoiceMenu(title); }
void RequestsOverride::AddChoiceMenuItem(const char* text) { previous_.AddChoiceMenuItem(text); }
int RequestsOverride::RunChoiceMenu(int wait) { return previous_.RunChoiceMenu(wait); }
void RequestsOverride::ResetChoiceMenu() { previous_.ResetChoiceMenu(); }
void RequestsOverride::ProgressBegin(const char* text) { previous_.ProgressBegin(text); }
void RequestsOverride::ProgressRange(double low, double high) { previous_.ProgressRange(low, high); }
void RequestsOverride::ProgressStep(double value) { previous_.ProgressStep(value); }
void RequestsOverride::ProgressText(const char* text) { previous_.ProgressText(text); }
int RequestsOverride::ProgressEnd() { return previous_.ProgressEnd(); }
void RequestsOverride::ProgressReset() { previous_.ProgressReset(); }
void RequestsOverride::ProgressMarquee() { previous_.ProgressMarquee(); }
void RequestsOverride::ProgressMarqueeStop() { previous_.ProgressMarqueeStop(); }
void RequestsOverride::ShowBusyCursor(int busy) { previous_.ShowBusyCursor(busy); }
bool RequestsOverride::ReadInputLine(std::string& line) { return previous_.ReadInputLine(line); }
bool RequestsOverride::OpenProgramWindow(const std::string& path) { return previous_.OpenProgramWindow(path); }
bool RequestsOverride::OpenDataWindow(const std::string& path) { return previous_.OpenDataWindow(path); }
bool RequestsOverride::OpenMatrixWindow(const MatrixWindowRequest& request) {
  return previous_.OpenMatrixWindow(request);
}
void RequestsOverride::VariablesChanged() { previous_.VariablesChanged(); }
void RequestsOverride::SeriesChanged() { previous_.SeriesChanged(); }
std::vector<std::int32_t> RequestsOverride::SelectedSeries() { return previous_.SelectedSeries(); }
bool RequestsOverride::OpenUnitWindow(const std::string& unitName, const std::string& path) {
  return previous_.OpenUnitWindow(unitName, path);
}
void RequestsOverride::ReportHistoryChanged() { previous_.ReportHistoryChanged(); }
