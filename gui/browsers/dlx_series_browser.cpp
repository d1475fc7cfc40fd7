#include "gui/browsers/dlx_series_browser.h"

#include <algorithm>
#include <cstdio>

#include "dataio/read_records.h"
#include "dataio/vendor/haver_read.h"
#include "gui/framework/alert_errors.h"
#include "gui/browsers/vendor_series_list.h"

DLXSeriesBrowser::DLXSeriesBrowser(WindowHost& host)
    : EWindow(host), EDocument(host), EDataDocument(host, nullptr), reader_(std::make_unique<DataDLX>()) {
  reader_->SetTarget(*this);
  // A library that cannot be loaded is an error, not one of the alerts.
  RunShowingErrors([&] { open_ = reader_->OpenForBrowser() != 0; });
  if (!open_) return;
  RunShowingErrors([&] { ListReaderSeries(*this, *reader_); });
  RebuildRowList();
}

// The reader's own destructor closes the database.
DLXSeriesBrowser::~DLXSeriesBrowser() = default;

int DLXSeriesBrowser::RebuildList() {
  ClearEntries();
  if (!open_) return 1;
  // The listing starts again from the first name of a fresh open.
  reader_->Close();
  open_ = reader_->OpenForBrowser() != 0;
  if (open_) ListReaderSeries(*this, *reader_);
  return 1;
}

void DLXSeriesBrowser::ReadSeriesValues(int item, double* values, int count) {
  if (!open_ || count <= 0) return;
  RunShowingErrors([&] {
    SeriesHeader header;
    std::snprintf(header.name, sizeof header.name, "%s", EntryName(item));
    // The series' own record sizes the read, whatever count is asked for.
    if (!reader_->ReadHeader(header)) return;
    reader_->LoadValues(header);
    const int n = std::min(count, reader_->observations);
    for (int i = 0; i < n && reader_->NextValue(); ++i) values[i] = reader_->Value();
  });
}

DLXSeriesBrowser* OpenDLXBrowser(WindowHost& host) {
  auto* browser = new DLXSeriesBrowser(host);
  if (!browser->DatabaseOpen()) {
    browser->CloseWithoutPrompt();
    return nullptr;
  }
  browser->SetTitleFromPath("DLX - Main Categories");
  browser->Activate();
  browser->ActivateFrame();
  return browser;
}
