#pragma once
// Splitting the MDI area between documents: the area is cut into columns by
// rows equal cells (integer division) and a document fills one of them,
// less a pixel on every side. The main program puts its input and output
// windows side by side with it.
class EDocument;

// Shows the document without activating it in cell (column, row), then
// lays it out again (repainting when it is ready). Nothing without a window
// system or with no cells.
void PlaceDocumentInGrid(EDocument& document, int column, int row, int columns, int rows);
