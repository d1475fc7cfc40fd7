#pragma once
// Where a dialog of width by height goes on a screen of screenWidth by
// screenHeight: a little above the middle, x on a multiple of 8; a dialog
// taller than most of the screen a tenth of the screen lower.
struct DialogPosition {
  int x, y;
};
DialogPosition CenterDialogPosition(int width, int height, int screenWidth, int screenHeight);
