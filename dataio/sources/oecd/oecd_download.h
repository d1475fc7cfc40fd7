#pragma once
// The OECD main-economic-indicators download: each country's reply from
// the OECD SDMX-JSON service is stored as a native data file in a folder,
// the country groups together in aggoecd.zol and everything in
// allcountries.zol. It runs on a thread of its own, one download at a
// time; its status texts go to the progress text hook.
#include <functional>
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
// How the download's thread shows an alert; null: through the alert hook.
using OECDAlert = void (*)(const std::string& text);
// While a download runs or is still ending, shows "Cancelled Download
// Isn't Cleared Yet. Please Wait" and returns 0. Otherwise asks for the
// folder (none: the OECD folder of the web-service settings is taken as it
// is; false: nothing starts, 0) and starts the download into the OECD
// folder of the web-service settings on a thread of the application's
// own, with its own record and memory, and returns 1.
int RunOECDDownload(const std::function<bool()>& askFolder = {}, OECDAlert alert = nullptr);
// Asks the running download to stop at its next yield: the files of the
// countries done so far are kept.
void CancelOECDDownload();
// Waits until no download runs; the summary of the last one. Not for a
// thread that serves the download's calls to the windows: see below.
OECDDownloadSummary WaitForOECDDownload();
// Cancels a running download and waits until its thread has closed its
// files and ended (on the GUI thread serving its calls meanwhile).
void StopOECDDownload();
