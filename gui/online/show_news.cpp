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
  // A feed without its root leaves the window empty, but shown like any
  // other: made, it is a window the Window menu lists.
  const int shown = window->ShowFeed(feed);
  window->SetReadOnly(1);
  window->SetTextFlag(0);
  window->Activate();
  window->SetCaret(0);
  window->RefreshView(1);
  return shown ? 1 : 0;
}

void ServeNewsCommand(EWindowedApplication& application) {
  application.ServeFrameCommand(command::kNews, [](EWindowedApplication& a) { ShowNews(a); });
}
