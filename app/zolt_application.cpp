#include "app/zolt_application.h"

#include "app/application_menu.h"
#include "app/settings.h"
#include "gui/online/url_xml_document.h"

ZOLTAppl::ZOLTAppl() : EWindowedApplication("Korvane Pro (32-bit)") {}

int ZOLTAppl::Start(const std::vector<std::string>& words) {
  command_.ParseCommandLine(words);
  return 1;
}

void ZOLTAppl::OnInitMenu() {
  if (!System()) return;
  for (const platform::MenuEntry& e : ApplicationMenu())
    if (e.kind == platform::MenuEntry::kItem)
      System()->EnableMenuItem(Frame(), e.id, ApplicationCommandAvailable(e.id));
  // The active document enables what it takes.
  EWindowedApplication::OnInitMenu();
}

std::string ZOLTAppl::GetNewsFeedURL() const {
  const std::string& base = Settings().urlNews;
  return base.empty() ? std::string() : ServiceAddress(base, "/news/zoltnews.xml");
}
