#include "gui/browsers/fred_list_windows.h"

#include <utility>

#include "core/app/window_requests.h"
#include "gui/browsers/fred_series_window.h"

namespace {

// Single selection following the focus line; double clicks and Enter open
// the line.
constexpr int kFREDListFlags = 2;
// The one column: the item's name, as long as the service writes it.
constexpr int kFREDNameColumn = 80;

// A window made for a level that may turn out empty: destroyed unless it
// was shown, also when the fetch behind it ends in the user's break.
template <class Window>
class FREDPendingWindow {
 public:
  explicit FREDPendingWindow(Window* window) : window_(window) {}
  ~FREDPendingWindow() {
    if (window_) window_->DestroyDocument();
  }
  FREDPendingWindow(const FREDPendingWindow&) = delete;
  FREDPendingWindow& operator=(const FREDPendingWindow&) = delete;
  Window* operator->() const { return window_; }
  // Titled, made the active document with its frame activated, and kept.
  void Show(const std::string& title) {
    window_->SetTitleFromPath(title);
    window_->Activate();
    window_ = nullptr;
  }

 private:
  Window* window_;
};

void ShowSeriesOf(WindowHost& host, const char* kind, const FREDListItem& item, bool evenEmpty) {
  FREDPendingWindow<FREDSeriesWindow> series(new FREDSeriesWindow(host, kind, item.id));
  if (evenEmpty || series->EntryCount() > 0) series.Show("FRED - Series from " + item.name);
}

// The root list of a menu command, or the alert when it cannot be read.
void OpenFREDRoot(FREDCategoryWindow* made, const char* title, const char* failure) {
  FREDPendingWindow<FREDCategoryWindow> window(made);
  if (window->Reload()) window.Show(title);
  else Requests().Alert(failure);
}

}  // namespace

// ---- the category list, the base of the others

FREDCategoryWindow::FREDCategoryWindow(WindowHost& host, const std::string& categoryId)
    : FREDCategoryWindow(host, std::make_unique<FREDCategoryBrowser>("category", categoryId)) {}

FREDCategoryWindow::FREDCategoryWindow(WindowHost& host, std::unique_ptr<FREDCategoryBrowser> list)
    : EWindow(host), EDocument(host), EListDocument(host, kFREDListFlags, nullptr), list_(std::move(list)) {
  AddTabStop(kFREDNameColumn, 0, 'M');
}

int FREDCategoryWindow::Reload() {
  if (!list_->ParseList(list_->ListURL(), list_->Kind())) return 0;
  Items().Resize(static_cast<int>(list_->Items().size()), 0);
  for (int i = 0; i < Items().Count(); ++i) Items().SetItem(i, i);
  SetModified();
  return 1;
}

const FREDListItem* FREDCategoryWindow::LineItem(int line) const {
  const auto& items = list_->Items();
  return line >= 0 && line < static_cast<int>(items.size()) ? &items[static_cast<std::size_t>(line)] : nullptr;
}

int FREDCategoryWindow::GetItemText(int row, std::string& text, int* selected) {
  const FREDListItem* item = LineItem(row);
  if (!item) return 0;
  text = item->name;
  *selected = Items().IsSelected(row);
  return 1;
}

void FREDCategoryWindow::OnAppNotify(int code, int argument) {
  if (code == kRefreshNotice && IsModified()) {
    RefreshLines();
    modified_ = 0;
  }
  EListDocument::OnAppNotify(code, argument);
}

void FREDCategoryWindow::OpenLine(int line) {
  const FREDListItem* item = LineItem(line);
  if (!item) return;
  // Copied: the windows opened below may run messages that close this one.
  const FREDListItem opened = *item;
  WindowHost& host = Host();
  ShowSeriesOf(host, "category", opened, false);
  FREDPendingWindow<FREDCategoryWindow> subcategories(new FREDCategoryWindow(host, opened.id));
  if (subcategories->Reload()) subcategories.Show("FRED - Subcategories of " + opened.name);
}

// ---- the data sources and their releases

FREDSourceWindow::FREDSourceWindow(WindowHost& host)
    : EWindow(host), EDocument(host), FREDCategoryWindow(host, std::make_unique<FREDSourceBrowser>()) {}

void FREDSourceWindow::OpenLine(int line) {
  const FREDListItem* item = LineItem(line);
  if (!item) return;
  const FREDListItem opened = *item;
  FREDPendingWindow<FREDReleaseWindow> releases(new FREDReleaseWindow(Host(), opened.id));
  if (releases->Reload()) releases.Show("FRED - Releases from " + opened.name);
}

FREDReleaseWindow::FREDReleaseWindow(WindowHost& host, const std::string& sourceId)
    : EWindow(host), EDocument(host), FREDCategoryWindow(host, std::make_unique<FREDReleaseBrowser>(sourceId)) {}

void FREDReleaseWindow::OpenLine(int line) {
  const FREDListItem* item = LineItem(line);
  if (!item) return;
  const FREDListItem opened = *item;
  ShowSeriesOf(Host(), "release", opened, true);
}

// ---- the menu commands

void OpenFREDBrowser(WindowHost& host) {
  OpenFREDRoot(new FREDCategoryWindow(host, "0"), "FRED - Main Categories", "Can't open FRED browser");
}

void OpenFREDSourcesBrowser(WindowHost& host) {
  OpenFREDRoot(new FREDSourceWindow(host), "FRED - Data Sources", "Can't Open FRED Browser");
}
