#pragma once
// The news window "News Update": the items of the maker's news feed in a
// browse-only text window, each headline a link (a hotspot) to the item's
// web page, under it the date and the details.
#include <functional>
#include <string>
#include <vector>

#include "gui/text/text_document.h"

class TiXmlDocument;

// Styles of the news text.
inline constexpr int kNewsDetailStyle = 11;
inline constexpr int kNewsHeadlineStyle = 12;

class ENewsDocument : public ETextDocument {
 public:
  // Where a headline's address is opened; by default the browser, for
  // http and https addresses only.
  using LinkOpener = std::function<void(const std::string& url)>;

  struct Item {
    TextPosition first = 0, last = 0;  // the headline's positions
    std::string url;                   // at most 255 characters
  };

  explicit ENewsDocument(WindowHost& host);
  void AddItem(Item item) { items_.push_back(std::move(item)); }
  const std::vector<Item>& Items() const { return items_; }
  // The items of a feed whose root is `news`: 1 when it had that root.
  int ShowFeed(const TiXmlDocument& feed);

  // Word wrap, the two styles in "Arial" 16, headlines hotspots, no marker
  // margin.
  void ApplyEditorSettings() override;
  // The address of the item whose headline holds pos goes to the opener;
  // 1 when one did.
  int ActivateAt(TextPosition pos) override;

  // Null puts the browser back.
  static void SetLinkOpener(LinkOpener opener);

 private:
  std::vector<Item> items_;
};
