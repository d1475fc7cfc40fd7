// A dialog's pages: the "FolderTabs" control and the controls each page
// shows.
#include <memory>

#include "gui/framework/dialog.h"
#include "gui/framework/folder_tabs.h"
#include "platform/dialog_units.h"

// The dialog keeps a plain pointer to tabs, so the set must outlive its use here. Attaching the
// same set twice would move its controls down twice.
void EDialog::AttachTabControl(int n, DialogTabSet* tabs) {
  if (!Valid(n) || !tabs || window_ == platform::kNoWindow) return;
  platform::WindowSystem& system = *host_.System();
  const platform::WindowId surface = ControlWindow(n);
  if (surface == platform::kNoWindow) return;
  auto handler = std::make_unique<FolderTabsHandler>(
      system, *this, *tabs, platform::DialogFont(template_, system.PixelsPerInch()));
  tabs->owner = this;
  tabs->control = n;
  tabs->currentPage = -1;
  // Below the tab row: each page's controls move down by a caption's
  // height and wait hidden for their page.
  const int h = handler->CaptionHeight();
  for (int page = 0; page < tabs->pageCount; ++page) {
    // A blocked page's controls are neither moved nor hidden here; SelectTabPage hides them.
    if (tabs->blocked[page]) continue;
    for (int k = tabs->pages[page].lastControl; k >= tabs->pages[page].firstControl; --k) {
      if (!Valid(k)) continue;
      platform::Rect r = Dialogs().ControlRect(window_, ControlToId(k));
      r.y += h;
      Dialogs().MoveControl(window_, ControlToId(k), r);
      Dialogs().ShowControl(window_, ControlToId(k), false);
      records_[k].shown = 0;
    }
  }
  records_[n].tabs = tabs;
  Dialogs().BindSurface(surface, handler.get());
  // Moving the pointer leaves the handler at its address, so the binding just made stays good
  // while the record owns it.
  records_[n].surface = std::move(handler);
}

void EDialog::SelectTabPage(int n, int page) {
  if (!Valid(n) || !records_[n].tabs) return;
  DialogTabSet& tabs = *records_[n].tabs;
  // -1 stands for the current page; if there is none either, the range test below ends the call.
  if (page == -1) page = tabs.currentPage;
  if (page < 0 || page >= tabs.pageCount) return;
  for (int other = 0; other < tabs.pageCount; ++other) {
    if (other == page) continue;
    for (int k = tabs.pages[other].firstControl; k <= tabs.pages[other].lastControl; ++k) SetControlShown(k, false);
  }
  // Selecting the current page again only hides the others' controls: no callback and no repaint.
  if (page == tabs.currentPage) return;
  if (tabs.blocked[page]) {
    for (int k = tabs.pages[page].firstControl; k <= tabs.pages[page].lastControl; ++k) SetControlShown(k, false);
    tabs.currentPage = -1;
  } else {
    for (int k = tabs.pages[page].lastControl; k >= tabs.pages[page].firstControl; --k) SetControlShown(k, true);
    // Set before the callback, so OnTabPageSelected already finds the new page as current.
    tabs.currentPage = page;
    OnTabPageSelected(page);
  }
  if (const platform::WindowId surface = ControlWindow(n); surface != platform::kNoWindow)
    host_.System()->Invalidate(surface, nullptr);
}
