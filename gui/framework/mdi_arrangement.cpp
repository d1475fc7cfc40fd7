#include "gui/framework/mdi_arrangement.h"

#include <algorithm>
#include <cmath>

#include "gui/framework/document.h"
#include "gui/framework/document_manager.h"
#include "gui/framework/window_host.h"

namespace {

// How far each cascaded window sits below and right of the one before: a
// title bar, so every title stays visible.
constexpr int kCascadeStep = 24;
constexpr int kFirstGridCount = 4;

// Splits length into parts pieces, the remainder going to the last ones.
int PieceStart(int length, int parts, int i) { return static_cast<int>(static_cast<long long>(length) * i / parts); }

std::vector<platform::WindowId> ArrangedWindows(WindowHost& host) {
  std::vector<platform::WindowId> windows;
  platform::WindowSystem* system = host.System();
  if (!system) return windows;
  for (EDocument* d = host.Documents().FirstDocument(); d; d = d->NextDocument()) {
    const platform::WindowId w = d->GetFrameWindow();
    if (system->IsWindow(w) && !system->IsMinimized(w)) windows.push_back(w);
  }
  return windows;
}

void MoveAll(WindowHost& host, const std::vector<platform::WindowId>& windows,
             const std::vector<platform::Rect>& rects) {
  for (std::size_t i = 0; i < windows.size() && i < rects.size(); ++i)
    host.System()->MoveWindow(windows[i], rects[i], true);
}

}  // namespace

std::vector<platform::Rect> TileRects(int count, int width, int height, bool horizontal) {
  std::vector<platform::Rect> rects;
  if (count <= 0) return rects;
  // Bands: rows when horizontal, columns when vertical; each band holds
  // one window below four, else the windows shared out evenly.
  const int bands = count < kFirstGridCount ? count : static_cast<int>(std::ceil(std::sqrt(count)));
  const int across = horizontal ? height : width;
  const int along = horizontal ? width : height;
  for (int b = 0; b < bands; ++b) {
    const int first = PieceStart(count, bands, b), inBand = PieceStart(count, bands, b + 1) - first;
    const int b0 = PieceStart(across, bands, b), b1 = PieceStart(across, bands, b + 1);
    for (int k = 0; k < inBand; ++k) {
      const int a0 = PieceStart(along, inBand, k), a1 = PieceStart(along, inBand, k + 1);
      rects.push_back(horizontal ? platform::Rect{a0, b0, a1 - a0, b1 - b0} : platform::Rect{b0, a0, b1 - b0, a1 - a0});
    }
  }
  return rects;
}

std::vector<platform::Rect> CascadeRects(int count, int width, int height) {
  std::vector<platform::Rect> rects;
  if (count <= 0) return rects;
  // Windows three quarters of the area; the steps start again at the top
  // left when the next window would leave the area.
  const int w = std::max(1, width * 3 / 4), h = std::max(1, height * 3 / 4);
  const int fits = std::max(1, std::min((width - w) / kCascadeStep, (height - h) / kCascadeStep) + 1);
  for (int i = 0; i < count; ++i) {
    const int offset = (i % fits) * kCascadeStep;
    rects.push_back({offset, offset, w, h});
  }
  return rects;
}

void TileWindows(WindowHost& host, const platform::Rect& mdiClient, bool horizontal) {
  const std::vector<platform::WindowId> windows = ArrangedWindows(host);
  MoveAll(host, windows,
          TileRects(static_cast<int>(windows.size()), mdiClient.width, mdiClient.height, horizontal));
}

void CascadeWindows(WindowHost& host, const platform::Rect& mdiClient) {
  const std::vector<platform::WindowId> windows = ArrangedWindows(host);
  MoveAll(host, windows, CascadeRects(static_cast<int>(windows.size()), mdiClient.width, mdiClient.height));
}
