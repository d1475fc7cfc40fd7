/*
 * Fills a text window from a news feed and turns headlines into links. ShowFeed writes the items
 * and records each headline's span and address in items_; ActivateAt later looks a position up in
 * those spans and passes the address to the one opener that all news windows share. The spans are
 * plain positions, so text inserted before a headline afterwards would leave them pointing at the
 * wrong place.
 */
#include "gui/online/news_document.h"

#include <tinyxml.h>

#include "dataio/sources/open_in_browser.h"
#include "gui/online/url_xml_document.h"

namespace {

constexpr const char* kNewsFace = "Arial";
constexpr int kNewsSize = 16;
constexpr std::size_t kNewsAddressLength = 255;

// Only web pages go to the browser: a feed's address could name any
// program's scheme or a file.
void OpenNewsInBrowser(const std::string& url) {
  // rfind from position 0 is a prefix test, and case counts: an address with its scheme in
  // capitals is ignored.
  if (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0) OpenInBrowser(url);
}

ENewsDocument::LinkOpener& NewsLinkOpener() {
  static ENewsDocument::LinkOpener opener = OpenNewsInBrowser;
  return opener;
}

}  // namespace

ENewsDocument::ENewsDocument(WindowHost& host) : EWindow(host), EDocument(host), ETextDocument(host) {}

void ENewsDocument::SetLinkOpener(LinkOpener opener) { NewsLinkOpener() = opener ? std::move(opener) : OpenNewsInBrowser; }

void ENewsDocument::ApplyEditorSettings() {
  ETextDocument::ApplyEditorSettings();
  platform::EditingControl* control = Control();
  if (!control) return;
  control->SetWordWrap(true);
  control->DefineStyle(kNewsDetailStyle, {kNewsFace, kNewsSize, false});
  control->DefineStyle(kNewsHeadlineStyle, {kNewsFace, kNewsSize, true});
  control->ShowMarkerMargin(false);
}

int ENewsDocument::ShowFeed(const TiXmlDocument& feed) {
  const TiXmlElement* root = feed.RootElement();
  if (!root || root->ValueStr() != "news") return 0;
  for (const TiXmlElement* item = root->FirstChildElement(); item; item = item->NextSiblingElement()) {
    const TextPosition first = TextLength();
    InsertStyledText(ChildText(*item, "lead"), kNewsHeadlineStyle);
    AddItem({first, TextLength(), ChildText(*item, "url").substr(0, kNewsAddressLength)});
    InsertText("\n");
    InsertStyledText(ChildText(*item, "date"), kNewsDetailStyle);
    InsertStyledText(" - ", kNewsDetailStyle);
    InsertStyledText(ChildText(*item, "details"), kNewsDetailStyle);
    InsertText("\n\n");
  }
  return 1;
}

int ENewsDocument::ActivateAt(TextPosition pos) {
  // last is the text length after the headline went in, one past its end: "Flood" at 0 gives 0 to
  // 5, and position 5 still counts.
  for (const Item& item : items_)
    if (item.first <= pos && pos <= item.last) {
      NewsLinkOpener()(item.url);
      return 1;
    }
  return 0;
}
