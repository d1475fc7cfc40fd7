#include "gui/browsers/fame_series_browser.h"

#include "core/io/unit.h"
#include "dataio/vendor/fame_read.h"
#include "gui/framework/alert_errors.h"
#include "gui/browsers/vendor_series_list.h"

FAMESeriesBrowser::FAMESeriesBrowser(WindowHost& host, const FameBrowserSource& source)
    : EWindow(host),
      EDocument(host),
      EDataDocument(host, nullptr),
      unit_(std::make_unique<UNIT>("FAME DB")),
      reader_(std::make_unique<DataFAME>()),
      connection_(source.choice == kFameServerChoice ? source.connection : std::string()) {
  unit_->SetFileName(source.choice == kFameServerChoice ? source.serverFile : source.localFile);
  reader_->SetUnit(unit_.get());
  reader_->SetTarget(*this);
}

// The reader's own destructor closes the database and the connection.
FAMESeriesBrowser::~FAMESeriesBrowser() = default;

int FAMESeriesBrowser::RebuildList() {
  ClearEntries();
  // A database listed before is let go first; the connection with it.
  reader_->Close();
  reader_->SetSpecification(connection_.c_str());
  reader_->Open();
  ListReaderSeries(*this, *reader_);
  return 1;
}

void FAMESeriesBrowser::ReadSeriesValues(int item, double* values, int count) {
  if (count <= 0) return;
  RunShowingErrors([&] { reader_->LoadValuesOf(EntryName(item), values, count); });
}

namespace {

// The browser's source between two uses of the dialog; only the texts
// outlive the run, as settings.
int savedFameChoice = kFameLocalChoice;

}  // namespace

FAMESeriesBrowser* OpenFAMEBrowser(WindowHost& host, std::string& localFile, std::string& serverFile,
                                   std::string& connection) {
  FameBrowserSource source{savedFameChoice, localFile, serverFile, connection};
  if (!RunFameSetupDialog(host, source)) return nullptr;
  savedFameChoice = source.choice;
  localFile = source.localFile;
  serverFile = source.serverFile;
  connection = source.connection;
  auto* browser = new FAMESeriesBrowser(host, source);
  if (!RunShowingErrors([&] { browser->RebuildList(); })) {
    browser->CloseWithoutPrompt();
    return nullptr;
  }
  browser->RebuildRowList();
  browser->SetTitleFromPath("FAME - Main Categories");
  browser->Activate();
  browser->ActivateFrame();
  return browser;
}
