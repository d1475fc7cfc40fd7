/*
 * Forwards every window request to the layer beneath, so that a subclass need override only the
 * answers it changes. The constructor puts the object on top and remembers what was there, which
 * links nested overrides into a chain; the destructor restores the remembered one. The lowest
 * override finds the installed requests afresh at each call, so requests installed during its life
 * are used.
 */
#include "core/app/requests_override.h"

// below_ is null for the lowest override. The object is in force as soon as this base part is
// built, before a subclass's constructor body runs.
RequestsOverride::RequestsOverride() : below_(SetOverridingRequests(this)) {}

// Puts below_ back without checking who is on top, hence the nested order: with A made before B,
// destroying A first would take B out of force, and destroying B would then bring back the dead A.
RequestsOverride::~RequestsOverride() { SetOverridingRequests(below_); }

// The forwarders use Previous(), not Requests(): the latter would return the topmost override, and
// for that one the call would recurse without end.
bool RequestsOverride::OpenReportWindow(const SPREADREPORT& report, const std::string& title) {
  return Previous().OpenReportWindow(report, title);
}
int RequestsOverride::OpenGraphWindow(const std::string& title, double width, double height) {
  return Previous().OpenGraphWindow(title, width, height);
}
void RequestsOverride::FinishGraphWindow(int window, std::unique_ptr<GraphWindowContent> content) {
  // The content is moved along, so the layer beneath becomes its owner.
  Previous().FinishGraphWindow(window, std::move(content));
}
int RequestsOverride::Alert(const char* text) { return Previous().Alert(text); }
int RequestsOverride::AskYesNo(const char* text, int defaultYes) { return Previous().AskYesNo(text, defaultYes); }
int RequestsOverride::AskOkCancel(const char* text) { return Previous().AskOkCancel(text); }
int RequestsOverride::AskYesNoCancel(const char* text) { return Previous().AskYesNoCancel(text); }
int RequestsOverride::AskFile(const char* name, char* pathBuffer, int pathBufferSize, int flags, int formatCode) {
  return Previous().AskFile(name, pathBuffer, pathBufferSize, flags, formatCode);
}
int RequestsOverride::RunUserQuery(const char* prompt, const char* initialText, int offerCurrent) {
  return Previous().RunUserQuery(prompt, initialText, offerCurrent);
}
int RequestsOverride::PickFromList(const char* prompt, const std::vector<SelectItem>& items, std::int32_t* choice,
                                   std::vector<std::int32_t>* chosen) {
  return Previous().PickFromList(prompt, items, choice, chosen);
}
// The menu calls belong together: a subclass that overrides only RunChoiceMenu never sees the
// title and items, which have gone to the layer beneath.
void RequestsOverride::BeginChoiceMenu(const char* title) { Previous().BeginChoiceMenu(title); }
void RequestsOverride::AddChoiceMenuItem(const char* text) { Previous().AddChoiceMenuItem(text); }
int RequestsOverride::RunChoiceMenu(int wait) { return Previous().RunChoiceMenu(wait); }
void RequestsOverride::ResetChoiceMenu() { Previous().ResetChoiceMenu(); }
void RequestsOverride::ProgressBegin(const char* text) { Previous().ProgressBegin(text); }
void RequestsOverride::ProgressRange(double low, double high) { Previous().ProgressRange(low, high); }
void RequestsOverride::ProgressStep(double value) { Previous().ProgressStep(value); }
void RequestsOverride::ProgressText(const char* text) { Previous().ProgressText(text); }
int RequestsOverride::ProgressEnd() { return Previous().ProgressEnd(); }
void RequestsOverride::ProgressReset() { Previous().ProgressReset(); }
void RequestsOverride::ProgressMarquee() { Previous().ProgressMarquee(); }
void RequestsOverride::ProgressMarqueeStop() { Previous().ProgressMarqueeStop(); }
void RequestsOverride::ShowBusyCursor(int busy) { Previous().ShowBusyCursor(busy); }
bool RequestsOverride::ReadInputLine(std::string& line) { return Previous().ReadInputLine(line); }
bool RequestsOverride::OpenProgramWindow(const std::string& path) { return Previous().OpenProgramWindow(path); }
bool RequestsOverride::OpenDataWindow(const std::string& path) { return Previous().OpenDataWindow(path); }
bool RequestsOverride::OpenMatrixWindow(const MatrixWindowRequest& request) {
  return Previous().OpenMatrixWindow(request);
}
// From here on the base class has default bodies, so leaving out a forwarder would still compile,
// but an override would then hide the real answer, such as the selected series. A new defaulted
// request needs its forwarder here too.
void RequestsOverride::VariablesChanged() { Previous().VariablesChanged(); }
void RequestsOverride::SeriesChanged() { Previous().SeriesChanged(); }
std::vector<std::int32_t> RequestsOverride::SelectedSeries() { return Previous().SelectedSeries(); }
bool RequestsOverride::OpenUnitWindow(const std::string& unitName, const std::string& path) {
  return Previous().OpenUnitWindow(unitName, path);
}
void RequestsOverride::ReportHistoryChanged() { Previous().ReportHistoryChanged(); }
