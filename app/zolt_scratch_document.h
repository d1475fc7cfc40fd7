#pragma once
// A scratch window: a program window that is its own input and output.
// Lines run in it (in Ready mode, whether or not it is the input window)
// write their output into it, below the executed line or block. It never
// takes the input or output role, is named "scratch.NN", closes without a
// question, and keeps its name when Save As writes it to a file.
#include "app/zolt_text_document.h"

class ZOLTScratchDocument : public ZOLTTextDocument {
 public:
  explicit ZOLTScratchDocument(ZOLTAppl& application);

  const char* GetDefaultNameFormat() override { return "scratch.%02d"; }
  int IsUntitledAllowed() override { return 0; }
};
