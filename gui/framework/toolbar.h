#pragma once
// The frame's toolbar: it shows the button set of the active document.
// Each window kind has a static table of button records; a document's set
// points at it and keeps the pictures built on its first installation.
// Documents change a button's enabled state or switch it to its alternate
// picture through the set, then ask the toolbar to push what changed.
#include <cstdint>
#include <string>

#include "gui/framework/document_toolbar.h"
#include "platform/window_system.h"

// One button of a kind's table; the table ends with a record whose command
// id is negative.
struct ToolbarButton {
  static constexpr std::uint32_t kEnabled = 1, kAlternate = 2;
  std::uint16_t pictureId = 0;
  std::uint16_t alternatePictureId = 0;  // 0: none
  std::int32_t commandId = 0;            // 1 to 49; 0 a separator; negative ends the table
  std::uint32_t state = 0;               // kEnabled, kAlternate
  std::int32_t upToDate = 0;             // 0: changed since the last push
  std::int32_t pictureIndex = 0;         // in the set's pictures
  std::int32_t alternateIndex = 0;
};
static_assert(sizeof(ToolbarButton) == 24, "a button record is 24 bytes");

class EToolBar : public DocumentToolbar {
 public:
  // buttonSize by barHeight is the button's cell (30 by 24, or 28 by 22 on
  // a small screen); pictures are 3 pixels smaller each way.
  EToolBar(platform::WindowSystem* system, platform::WindowId frame, int buttonSize, int barHeight);

  // Installs the set (none: nothing is installed); the set already
  // installed is left as it is.
  void SetButtons(ToolbarButtonSet* set) override;
  // Forgets the installed set; its buttons stay shown until the next one.
  void Reset() override { installed_ = nullptr; }
  // Pushes the state of every button but separators (mode 2: only those
  // changed since the last push), then marks them up to date.
  void RefreshButtons(int mode) override;
  // Button numbers count from 1, separators included.
  void PushButtonState(int button);
  int GetButtonCommand(int button) const;
  // The tooltip of the picture shown (at most 49 characters).
  std::string GetTooltipText(int button) const;
  int GetButtonImage(int button) const;
  int GetButtonPictureId(int button) const;
  int ButtonCount() const { return count_; }

  static constexpr std::size_t kMaxTooltip = 49;

 private:
  // The installed set's record for a button number, or null.
  ToolbarButton* Record(int button) const;
  void BuildPictures(ToolbarButtonSet& set);

  platform::WindowSystem* system_;
  platform::WindowId frame_;
  int pictureWidth_, pictureHeight_;
  int count_ = 0;
  ToolbarButtonSet* installed_ = nullptr;
};

// RefreshButtons on the application's toolbar, when there is one.
void RefreshToolbar(int mode);
// The bar's cell width for a screen: 30, or 28 on one of at most 640 by 480.
int ToolbarButtonSizeForScreen(int width, int height);
