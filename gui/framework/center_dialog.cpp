#include "gui/framework/center_dialog.h"

DialogPosition CenterDialogPosition(int width, int height, int screenWidth, int screenHeight) {
  int y = (4 * screenHeight - 5 * height) / 10;  // truncated toward zero
  if (y < 0) y += screenHeight / 10;
  int x = (screenWidth - width) / 2 + 4;
  // Down to a multiple of 8 (toward minus infinity for a dialog wider than the screen).
  x = x >= 0 ? x / 8 * 8 : -((-x + 7) / 8 * 8);
  return {x, y};
}
