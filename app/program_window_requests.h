#pragma once
// The window requests of the main program's workbench: those of the GUI
// framework, plus the QUERY box, SELECT's pick list, the MENU choice and
// units shown in text windows, which need the program's own windows.
#include <string>
#include <vector>

#include "app/windowed_requests.h"

class ZOLTAppl;

class ProgramWindowRequests : public WindowedRequests {
 public:
  explicit ProgramWindowRequests(ZOLTAppl& application);

  int RunUserQuery(const char* prompt, const char* initialText, int offerCurrent) override;
  int PickFromList(const char* prompt, const std::vector<SelectItem>& items, std::int32_t* choice,
                   std::vector<std::int32_t>* chosen) override;
  void BeginChoiceMenu(const char* title) override;
  void AddChoiceMenuItem(const char* text) override;
  int RunChoiceMenu(int defaultChoice) override;
  void ResetChoiceMenu() override;
  bool OpenUnitWindow(const std::string& unitName, const std::string& path) override;

 private:
  ZOLTAppl& application_;
  // The MENU block being built: its title and choices.
  std::string menuTitle_;
  std::vector<std::string> menuChoices_;
};
