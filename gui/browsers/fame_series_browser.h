#pragma once
// The FAME browser: a series-list window over every time series of one
// FAME database, a local file or a database on a server, whose values are
// read from the database each time the window asks for them. The
// database stays open while the window lives.
#include <memory>
#include <string>

#include "gui/browsers/fame_setup_dialog.h"
#include "gui/data/data_document.h"
#include "gui/framework/window_host.h"

class DataFAME;
class UNIT;

class FAMESeriesBrowser : public EDataDocument {
 public:
  // A browser on the source's database (its local file, or its server file
  // over its connection); nothing is opened until RebuildList.
  FAMESeriesBrowser(WindowHost& host, const FameBrowserSource& source);
  ~FAMESeriesBrowser() override;

  // Connects for the server choice and lists the database; the library's
  // failures are numbered errors. 1.
  int RebuildList() override;
  // The first count values of the entry's series, read from the database;
  // a failure is an alert and leaves them as they were.
  void ReadSeriesValues(int item, double* values, int count) override;

 private:
  std::unique_ptr<UNIT> unit_;
  std::unique_ptr<DataFAME> reader_;
  std::string connection_;  // empty for the local choice
};

// Data Browsers/Fame database...: the dialog "Fame Browser Source" on the
// texts given (the settings FAMEDBLOCAL, FAMEDBSERVER and FAMESERVER) and
// the choice kept for the run; on OK the texts and the choice are saved
// and the browser of the database chosen is shown as "FAME - Main
// Categories", active. An error on the way is an alert and leaves no
// window: null then, or when the dialog was cancelled.
FAMESeriesBrowser* OpenFAMEBrowser(WindowHost& host, std::string& localFile, std::string& serverFile,
                                   std::string& connection);
