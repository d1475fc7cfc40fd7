// A graph window's Copy: the graph as a PNG image, for programs that take
// pictures, and as the metafile, for those that keep the drawing's lines.
#include <string>
#include <vector>

#include "core/app/window_requests.h"
#include "graphics/settings/graph_save_settings.h"
#include "graphics/window/graph_content.h"
#include "platform/clipboard.h"

namespace {

constexpr const char* kClipboardBusyText = "ClipBoard is opened by another application!";

}  // namespace

int GraphContent::CopyToClipboard(platform::Clipboard& clipboard, const GraphArea& area) {
  if (!picture_) return 0;
  const GraphSaving& saving = GraphSaveSettings();
  std::vector<platform::ClipboardItem> items;
  std::string png, reason;
  // Without the raster module there is no image; the metafile still goes.
  if (RenderPng(*picture_, area, saving.colourMode, saving.suppress, png, reason))
    items.push_back({platform::kPngImageFormat, std::move(png)});
  items.push_back({platform::kMetafileFormat, RenderMetafile(*picture_, area, saving.colourMode, saving.suppress)});
  if (!clipboard.Put(items)) {
    Requests().Alert(kClipboardBusyText);
    return 0;
  }
  return 1;
}
