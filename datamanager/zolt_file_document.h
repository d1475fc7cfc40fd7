#pragma once
// The data manager's window on one native data file: the native data file
// window, whose state also sets the Import, Export, Series and Graphics
// menus while it is active.
#include "gui/data_file/zolt_data_document.h"

class ZOLTFileDocument : public ZOLTDataDocument {
 public:
  explicit ZOLTFileDocument(WindowHost& host);
  ~ZOLTFileDocument() override;

  // Greys every data command, then enables what the window's series and
  // its read-only state allow.
  void UpdateApplicationMenus() override;
  // The series the window lists (deleted ones not counted).
  int SeriesInWindow();

  // The entry Scatter plots the selection against, chosen with Set X for
  // Scatter; -1 until then. Deleting or renaming series leaves it.
  int ScatterX() const { return scatterX_; }
  void SetScatterXEntry(int item) { scatterX_ = item; }

 private:
  int scatterX_ = -1;
};
