// Help/News: the maker's news feed in a window of its own.
#include "gui/online/news_document.h"
#include "gui/online/url_xml_document.h"
#include "gui/framework/windowed_application.h"

int EWindowedApplication::ShowNews() {
  const std::string url = GetNewsFeedURL();
  if (url.empty()) return 0;
  TiXmlURLDocument feed;
  if (!feed.Fetch(url, 1) || !feed.LoadFromPage()) return 0;
  auto* window = new ENewsDocument(*this);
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
