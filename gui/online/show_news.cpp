#include "gui/online/show_news.h"

#include "gui/framework/command_ids.h"
#include "gui/framework/windowed_application.h"
#include "gui/online/news_document.h"
#include "gui/online/url_xml_document.h"

int ShowNews(EWindowedApplication& application) {
  const std::string url = application.GetNewsFeedURL();
  if (url.empty()) return 0;
  TiXmlURLDocument feed;
  if (!feed.Fetch(url, 1) || !feed.LoadFromPage()) return 0;
  auto* window = new ENewsDocument(application);
  window->ApplyEditorSettings();
  window->SetTitleFromPath("News Update");
  if (!window->ShowFeed(feed)) return 0;
  window->SetReadOnly(1);
  window->SetTextFlag(0);
  window->Activate();
  window->SetCaret(0);
  window->RefreshView(1);
  return 1;
}

void ServeNewsCommand(EWindowedApplication& application) {
  application.ServeFrameCommand(command::kNews, [](EWindowedApplication& a) { ShowNews(a); });
}
