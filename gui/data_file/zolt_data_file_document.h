#pragma once
// The workbench's window on a native data file: the native data window
// whose opening binds the I/O unit "DATA" to its file, so that the
// program's next data instruction reads the file on screen.
#include <string>

#include "gui/data_file/zolt_data_document.h"

class ZOLTDataFileDocument : public ZOLTDataDocument {
 public:
  explicit ZOLTDataFileDocument(WindowHost& host)
      : EWindow(host), EDocument(host), ZOLTDataDocument(host) {}

  // A file opened (not a new untitled one) while no instructions run: the
  // unit "DATA" (made when missing) forgets its old binding and reads the
  // file in binary mode.
  void OnOpened() override;
};

// The file in a new data-file window, active; null (the person told why)
// when it cannot be opened.
ZOLTDataFileDocument* OpenDataFileWindow(WindowHost& host, const std::string& path);
// File/New/ZOLTData Window: an untitled one ("noname%02d.zol"), active.
ZOLTDataFileDocument* NewDataFileWindow(WindowHost& host);
