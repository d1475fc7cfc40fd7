/*
 * Passes the interpreter's requests for user input and unit windows on to functions that need the
 * application object. A choice menu is gathered over several calls: begin, add the items, run,
 * then reset; the title and choices stay stored until the next begin or reset.
 */
#include "app/program_window_requests.h"

#include "app/interpreter_hooks.h"
#include "app/select_dialog.h"
#include "app/window_device.h"
#include "app/zolt_application.h"

ProgramWindowRequests::ProgramWindowRequests(ZOLTAppl& application)
    : WindowedRequests(application), application_(application) {}

int ProgramWindowRequests::RunUserQuery(const char* prompt, const char* initialText, int offerCurrent) {
  // The leading :: reaches the free function; the bare name would find this member instead.
  return ::RunUserQuery(application_, prompt, initialText, offerCurrent);
}

int ProgramWindowRequests::PickFromList(const char* prompt, const std::vector<SelectItem>& items,
                                        std::int32_t* choice, std::vector<std::int32_t>* chosen) {
  return RunSelectDialog(application_, prompt, items, choice, chosen);
}

void ProgramWindowRequests::BeginChoiceMenu(const char* title) {
  menuTitle_ = title ? title : "";
  // Dropping old choices here keeps a block that was never reset from leaking into the next.
  menuChoices_.clear();
}

// A null text still adds an empty choice, so the positions of later choices hold.
void ProgramWindowRequests::AddChoiceMenuItem(const char* text) { menuChoices_.emplace_back(text ? text : ""); }

int ProgramWindowRequests::RunChoiceMenu(int defaultChoice) {
  return ::RunChoiceMenu(application_, menuTitle_, menuChoices_, defaultChoice);
}

void ProgramWindowRequests::ResetChoiceMenu() {
  menuTitle_.clear();
  menuChoices_.clear();
}

bool ProgramWindowRequests::OpenUnitWindow(const std::string& unitName, const std::string& path) {
  return ::OpenUnitWindow(application_, unitName.c_str(), path);
}
