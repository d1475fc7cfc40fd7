#include "gui/framework/document_grid.h"

#include "gui/framework/document.h"
#include "gui/framework/windowed_application.h"

void PlaceDocumentInGrid(EDocument& document, int column, int row, int columns, int rows) {
  platform::WindowSystem* system = document.Host().System();
  if (!system || columns <= 0 || rows <= 0) return;
  // The MDI area is where the frame's layout put it; documents are placed
  // in its own coordinates.
  const platform::Rect frame = system->ClientRect(document.Host().OwnerFrame());
  const platform::Rect screen = system->AvailableScreen();
  const platform::Rect area =
      LayoutFrame(frame.width, frame.height, BarHeightForScreen(screen.width, screen.height)).mdiClient;
  const int cellWidth = area.width / columns, cellHeight = area.height / rows;
  const int left = column * cellWidth, top = row * cellHeight;
  document.PlaceInRect(left, top, left + cellWidth, top + cellHeight);
  document.Relayout();
}
