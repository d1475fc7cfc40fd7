#pragma once
// What a document hands the application toolbar: its own button set, built
// on first activation, and the three calls made at activation, deactivation
// and after commands. The toolbar object implements DocumentToolbar; until
// one is installed the calls have nowhere to go and nothing is shown.
#include <cstdint>

// One button of a window kind's static table; the toolbar defines it.
struct ToolbarButton;

struct ToolbarButtonSet {
  const ToolbarButton* buttons = nullptr;  // null: the kind has no buttons
  std::uintptr_t imageList = 0;            // built by the toolbar on first installation
};

class DocumentToolbar {
 public:
  virtual ~DocumentToolbar() = default;
  // Forgets the installed button set (a document went inactive or away).
  virtual void Reset() = 0;
  virtual void SetButtons(ToolbarButtonSet* set) = 0;
  // mode 1 refreshes every button.
  virtual void RefreshButtons(int mode) = 0;
};

// The application's toolbar, or null while there is none.
DocumentToolbar* ApplicationToolbar();
void SetApplicationToolbar(DocumentToolbar* toolbar);
