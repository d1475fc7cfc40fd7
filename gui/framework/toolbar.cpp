/*
 * Puts a table of buttons on the frame's bar and passes later state changes to the window system.
 * Installing a set comes first: its pictures are built once, the table is turned into platform
 * buttons and count_ is filled. From then on the set's own methods only write into the table and
 * clear upToDate; the bar changes when RefreshButtons pushes the records. The queries read the
 * same table through Record, so after Reset they answer as for a button that does not exist.
 */
#include "gui/framework/toolbar.h"

#include "gui/framework/toolbar_pictures.h"

namespace {

constexpr int kPictureMargin = 3;  // a picture is its cell less 3 pixels each way

// Returns 1 only when the bit really changed. With state 1, switching bit 2 on gives 3, clears
// upToDate and returns 1; the same call again returns 0 and leaves the record alone.
int SetStateBit(ToolbarButton* buttons, int commandId, std::uint32_t bit, bool on) {
  // Separators (id 0) are never enabled nor switched.
  if (!buttons || commandId <= 0) return 0;
  for (ToolbarButton* b = buttons; b->commandId >= 0; ++b) {
    if (b->commandId != commandId) continue;
    if (((b->state & bit) != 0) == on) return 0;
    b->state = on ? b->state | bit : b->state & ~bit;
    b->upToDate = 0;
    return 1;
  }
  return 0;
}

bool ShowsAlternate(const ToolbarButton& b) { return (b.state & ToolbarButton::kAlternate) != 0; }

}  // namespace

int ToolbarButtonSet::SetEnabled(int commandId, bool enabled) {
  return SetStateBit(buttons, commandId, ToolbarButton::kEnabled, enabled);
}

int ToolbarButtonSet::SetAlternate(int commandId, bool alternate) {
  return SetStateBit(buttons, commandId, ToolbarButton::kAlternate, alternate);
}

void RefreshToolbar(int mode) {
  if (DocumentToolbar* toolbar = ApplicationToolbar()) toolbar->RefreshButtons(mode);
}

// One larger side is enough: 640 by 480 gives 28, 640 by 481 gives 30.
int ToolbarButtonSizeForScreen(int width, int height) { return width > 640 || height > 480 ? 30 : 28; }

EToolBar::EToolBar(platform::WindowSystem* system, platform::WindowId frame, int buttonSize, int barHeight)
    : system_(system),
      frame_(frame),
      pictureWidth_(buttonSize - kPictureMargin),
      pictureHeight_(barHeight - kPictureMargin) {}

void EToolBar::BuildPictures(ToolbarButtonSet& set) {
  std::vector<platform::ToolbarImage>& pictures = set.pictures.emplace();
  for (ToolbarButton* b = set.buttons; b && b->commandId >= 0; ++b) {
    if (b->commandId == 0) continue;
    // Indices follow table order: a button with an alternate, a separator and a plain button take
    // 0 and 1, nothing, and 2.
    b->pictureIndex = static_cast<int>(pictures.size());
    pictures.push_back(DrawToolbarPicture(b->pictureId, pictureWidth_, pictureHeight_));
    if (b->alternatePictureId == 0) continue;
    b->alternateIndex = static_cast<int>(pictures.size());
    pictures.push_back(DrawToolbarPicture(b->alternatePictureId, pictureWidth_, pictureHeight_));
  }
}

void EToolBar::SetButtons(ToolbarButtonSet* set) {
  if (set == installed_) return;
  count_ = 0;
  installed_ = set;
  if (!set) return;
  // Must precede the loop below, which reads the indices that BuildPictures writes into the
  // records.
  if (!set->pictures) BuildPictures(*set);
  std::vector<platform::ToolbarButton> shown;
  for (ToolbarButton* b = set->buttons; b && b->commandId >= 0; ++b) {
    // Every installation starts from enabled buttons with their own
    // pictures; a state that differs from that waits for the next push.
    const std::uint32_t fresh = b->commandId > 0 ? (b->state | ToolbarButton::kEnabled) & ~ToolbarButton::kAlternate
                                                 : b->state & ~ToolbarButton::kAlternate;
    if (fresh != b->state) b->upToDate = 0;
    b->state = fresh;
    platform::ToolbarButton button;
    button.commandId = b->commandId;
    if (b->commandId > 0) {
      button.picture = (*set->pictures)[b->pictureIndex];
      button.tooltip = ToolbarTooltip(b->pictureId).substr(0, kMaxTooltip);
      if (b->alternatePictureId != 0) {
        button.alternate = (*set->pictures)[b->alternateIndex];
        button.alternateTooltip = ToolbarTooltip(b->alternatePictureId).substr(0, kMaxTooltip);
      }
    }
    // Separators are added too, so one position means the same button in the table, in this list
    // and on the bar.
    shown.push_back(std::move(button));
    ++count_;
  }
  if (system_) system_->SetToolbarButtons(frame_, shown);
}

void EToolBar::RefreshButtons(int mode) {
  if (!installed_) return;
  for (int n = 1; n <= count_; ++n) {
    ToolbarButton& b = installed_->buttons[n - 1];
    if (b.commandId == 0) continue;
    if (mode != 2 || !b.upToDate) PushButtonState(n);
    b.upToDate = 1;
  }
}

ToolbarButton* EToolBar::Record(int button) const {
  // Reset leaves count_ as it was, so the range check alone would not do.
  if (!installed_ || button < 1 || button > count_) return nullptr;
  return &installed_->buttons[button - 1];
}

void EToolBar::PushButtonState(int button) {
  const ToolbarButton* b = Record(button);
  if (!b || !system_) return;
  // The window system is given positions from 0: button 1 goes out as 0.
  system_->SetToolbarButtonState(frame_, button - 1, (b->state & ToolbarButton::kEnabled) != 0, ShowsAlternate(*b));
}

// 0 stands both for a separator and for a number without a button.
int EToolBar::GetButtonCommand(int button) const {
  const ToolbarButton* b = Record(button);
  return b ? b->commandId : 0;
}

std::string EToolBar::GetTooltipText(int button) const {
  const int id = GetButtonPictureId(button);
  return id ? ToolbarTooltip(id).substr(0, kMaxTooltip) : std::string();
}

// The failure value is -1 because 0 is the index of the first picture.
int EToolBar::GetButtonImage(int button) const {
  const ToolbarButton* b = Record(button);
  if (!b) return -1;
  return ShowsAlternate(*b) ? b->alternateIndex : b->pictureIndex;
}

int EToolBar::GetButtonPictureId(int button) const {
  const ToolbarButton* b = Record(button);
  if (!b) return 0;
  return ShowsAlternate(*b) ? b->alternatePictureId : b->pictureId;
}
