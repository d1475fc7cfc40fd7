#include "app/zolt_application.h"

#include "app/about_box.h"
#include "app/application_menu.h"
#include "app/settings.h"
#include "gui/online/url_xml_document.h"
#include "wizards/framework/paste_and_execute.h"

ZOLTAppl::ZOLTAppl() : EWindowedApplication(kProductName) {}

int ZOLTAppl::Start(const std::vector<std::string>& words) {
  command_.ParseCommandLine(words);
  return 1;
}

void ZOLTAppl::OnInitMenu() {
  if (!System()) return;
  for (const platform::MenuEntry& e : ApplicationMenu())
    if (e.kind == platform::MenuEntry::kItem)
      System()->EnableMenuItem(Frame(), e.id, ApplicationCommandAvailable(e.id));
  ShowPasteAndExecuteMark(*this);
  // The active document enables what it takes.
  EWindowedApplication::OnInitMenu();
}

void ZOLTAppl::ShowAbout() { RunAboutBox(*this); }

std::string ZOLTAppl::GetNewsFeedURL() const {
  const std::string& base = Settings().urlNews;
  return base.empty() ? std::string() : ServiceAddress(base, "/news/zoltnews.xml");
}
