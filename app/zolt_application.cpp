/*
 * Connects the application object to its command line, About box, news feed and window roles,
 * handing the work on to each.
 */
#include "app/zolt_application.h"

#include "app/about_box.h"
#include "app/program_text_document.h"
#include "app/batch/settings.h"
#include "gui/online/show_news.h"
#include "gui/online/url_xml_document.h"
#include "gui/printer/window_printer_dialogs.h"

ZOLTAppl::ZOLTAppl() : EWindowedApplication(kProductName) {
  ServeNewsCommand(*this);
  ServePageSetupCommand(*this);
}

// The result is 1 whatever the words hold.
int ZOLTAppl::Start(const std::vector<std::string>& words) {
  command_.ParseCommandLine(words);
  return 1;
}

void ZOLTAppl::ShowAbout() { RunAboutBox(*this); }

// While urlNews is empty the result is empty too, and ServiceAddress is not called.
std::string ZOLTAppl::GetNewsFeedURL() const {
  const std::string& base = Settings().urlNews;
  return base.empty() ? std::string() : ServiceAddress(base, "/news/zoltnews.xml");
}

ETextDocument* ZOLTAppl::InputTextWindow() { return roles_.InputWindow(); }

ETextDocument* ZOLTAppl::OutputTextWindow() { return roles_.OutputWindow(); }
