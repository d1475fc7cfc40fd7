#pragma once
// The tab set of a dialog with pages: four pages, each a caption and the
// range of control numbers it shows; a blocked page has no tab and cannot
// be shown. The "FolderTabs" control it is bound to pages the controls and
// fills the tab rectangles while it paints.
#include <array>
#include <cstdint>

#include "platform/window_system.h"

class EDialog;

struct DialogTabPage {
  char caption[64];
  std::int32_t firstControl;
  std::int32_t lastControl;
  std::int32_t reserved;
};

class DialogTabSet {
 public:
  static constexpr int kPages = 4;
  // The table holds kPages rows and outlives the set.
  explicit DialogTabSet(const DialogTabPage* pages);

  EDialog* owner = nullptr;  // set when bound
  const DialogTabPage* pages;
  std::array<std::int32_t, kPages> blocked{};
  std::array<platform::Rect, kPages> tabs{};
  std::int32_t pageCount = kPages;
  std::int32_t currentPage = -1;  // none
  std::int32_t control = 0;       // the "FolderTabs" control's number, set when bound
};
