#pragma once
// The OECD main-economic-indicators download: each country's reply from
// the OECD SDMX-JSON service is stored as a native data file in a folder,
// the country groups together in aggoecd.zol and everything in
// allcountries.zol. It runs on a thread of its own, one download at a
// time; its status texts go to the progress text hook.
#include <string>

struct OECDDownloadSummary {
  bool ran = false;  // false when the collection file could not be made
  bool cancelled = false;
  int written = 0;  // countries stored
  int skipped = 0;  // countries not stored, each reported with its reason
};

// The folder test of the download dialog: an existing directory.
bool OECDFolderIsValid(const std::string& folder);

bool OECDDownloadBusy();
// Starts the download into the OECD folder of the web-service settings on
// a thread of its own and returns 1; while a download runs or is still
// ending, shows "Cancelled Download Isn't Cleared Yet. Please Wait" and
// returns 0.
int RunOECDDownload();
// Asks the running download to stop at its next yield: the files of the
// countries done so far are kept.
void CancelOECDDownload();
// Waits until no download runs; the summary of the last one.
OECDDownloadSummary WaitForOECDDownload();

// The download's body on the calling thread, which has a thread record of
// the application: into `folder`, from the service at `address`.
OECDDownloadSummary OECDDownloadThread(const std::string& folder, const std::string& address);
