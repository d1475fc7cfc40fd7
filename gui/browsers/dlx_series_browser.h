#pragma once
// The Haver DLX browser: a series-list window over the whole Haver
// database (the folder of the unit HAVER, else the HAVER setting), whose
// values are read from the database each time the window asks for them.
// The database stays open while the window lives.
#include <memory>

#include "gui/data/data_document.h"
#include "gui/framework/window_host.h"

class DataDLX;

class DLXSeriesBrowser : public EDataDocument {
 public:
  // Opens the database; a missing folder or a database the library
  // refuses is an alert, and the window lists nothing.
  explicit DLXSeriesBrowser(WindowHost& host);
  ~DLXSeriesBrowser() override;

  bool DatabaseOpen() const { return open_; }

  // The first count values of the entry's series, read from the database;
  // a failure is an alert and leaves them as they were.
  void ReadSeriesValues(int item, double* values, int count) override;
  // Every series of the database, listed again; 1.
  int RebuildList() override;

 private:
  std::unique_ptr<DataDLX> reader_;
  bool open_ = false;
};

// Data Browsers/Haver DLX database...: the browser shown as "DLX - Main
// Categories" and active; null, with no window left, when the database
// did not open.
DLXSeriesBrowser* OpenDLXBrowser(WindowHost& host);
