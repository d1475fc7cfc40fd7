#pragma once
// What a document hands the application toolbar: its own button set, built
// on first activation, and the three calls made at activation, deactivation
// and after commands. The toolbar object implements DocumentToolbar; until
// one is installed the calls have nowhere to go and nothing is shown.
#include <optional>
#include <vector>

#include "platform/window_system.h"

// One button of a window kind's static table; the toolbar defines it.
struct ToolbarButton;

struct ToolbarButtonSet {
  ToolbarButton* buttons = nullptr;  // the kind's table; null: the kind has no buttons
  // The pictures, built by the toolbar on the set's first installation.
  std::optional<std::vector<platform::ToolbarImage>> pictures;

  // 1 when the button's state changed: the first record with the command
  // id gets its bit set (or cleared) and waits for the next push. A
  // command not in the set, or a state it already has, gives 0.
  int SetEnabled(int commandId, bool enabled);
  int SetAlternate(int commandId, bool alternate);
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
