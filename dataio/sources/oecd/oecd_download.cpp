#include "dataio/sources/oecd/oecd_download.h"

#include <sys/stat.h>

#include <atomic>
#include <cctype>
#include <condition_variable>
#include <exception>
#include <mutex>

#include "core/app/eapplication.h"
#include "core/app/window_requests.h"
#include "core/messages/errors.h"
#include "dataio/sources/oecd/oecd_countries.h"
#include "dataio/sources/oecd/oecd_output_file.h"
#include "dataio/sources/oecd/oecd_reply.h"
#include "dataio/sources/url_page.h"
#include "dataio/sources/web_service_settings.h"

namespace {

std::mutex downloadMutex;
std::condition_variable downloadEnded;
bool busy = false;  // under downloadMutex
OECDDownloadSummary lastSummary;
// What the next thread downloads, set before it is resumed.
struct DownloadRequest {
  std::string folder, address;
  OECDAlert alert = nullptr;
} request;
// The record of the last download's thread: it is joined before the next
// starts and by a wait or a stop.
std::mutex workerMutex;
EThread* worker = nullptr;  // under workerMutex
EThread* bodyRanOn = nullptr;  // under downloadMutex: the thread whose body ran last
std::atomic<EThread*> downloadThread{nullptr};

void AlertThroughHook(const std::string& text) { Requests().Alert(text.c_str()); }

void JoinWorker() {
  std::lock_guard<std::mutex> lock(workerMutex);
  if (!worker) return;
  worker->Terminate();
  // A thread stopped before its body ran leaves the busy flag of its
  // download set: it is cleared here.
  std::lock_guard<std::mutex> flag(downloadMutex);
  if (bodyRanOn != worker && busy) {
    downloadThread.store(nullptr, std::memory_order_release);
    busy = false;
    lastSummary = {};
    downloadEnded.notify_all();
  }
  bodyRanOn = nullptr;
  worker = nullptr;
}

void Status(const std::string& text) {
  Requests().ProgressText(text.c_str());
}

void Yield() {
  if (EApplication* app = EApplication::Instance()) app->Yield(1);
}

std::string RequestAddress(const std::string& address, const OECDCountry& country) {
  std::string base = address;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/sdmx-json/data/MEI/" + country.request + "...Q+M+A/all?startTime=1960";
}

std::string CountryFileName(const OECDCountry& country) {
  std::string name = std::string(country.filePrefix) + "oecd.zol";
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

class Download {
 public:
  Download(const std::string& folder, const std::string& address, OECDAlert alert)
      : folder_(folder), address_(address), alert_(alert ? alert : AlertThroughHook) {}

  OECDDownloadSummary Run() {
    std::string reason;
    if (!collection_.Create(folder_, "allcountries.zol", reason)) {
      alert_("Can't create " + collection_.Path() + reason);
      return summary_;
    }
    summary_.ran = true;
    if (!group_.Create(folder_, "aggoecd.zol", reason))
      Status("Can't create " + group_.Path() + reason + "; the country groups are skipped\n");
    Requests().ProgressBegin("Downloading OECD MEI");
    try {
      // The range yields: a Cancel of the box as it comes stops here.
      Requests().ProgressRange(1, kOECDCountryCount);
      for (int i = 0; i < kOECDCountryCount; ++i) Country(i);
      Requests().ProgressEnd();
    } catch (const InterruptException& e) {
      // A break request ends the download; so does an error the engine
      // raised, which says nothing about the other files.
      Stopped(e.code == 1 ? std::string("Download cancelled\n") : std::string("Download stopped by an error\n"));
    } catch (const std::exception& e) {
      Stopped(std::string("Download stopped: ") + e.what() + "\n");
    }
    Finish(collection_);
    if (group_.IsOpen()) Finish(group_);
    Status(std::to_string(summary_.written) + " countries stored, " + std::to_string(summary_.skipped) +
           " skipped\n");
    return summary_;
  }

 private:
  // A box that a break other than its own Cancel stopped is closed too.
  void Stopped(const std::string& why) {
    country_.Discard();
    summary_.cancelled = true;
    Requests().ProgressReset();
    Status(why);
  }

  void Skip(const OECDCountry& country, const std::string& why) {
    ++summary_.skipped;
    Status(std::string("Skipped ") + country.shortName + ": " + why + "\n");
  }

  void Finish(OECDOutputFile& file) {
    std::string reason;
    if (!file.Commit(reason)) Status("Can't write " + file.Path() + reason + "\n");
  }

  void Country(int i) {
    Yield();
    const OECDCountry& country = kOECDCountries[i];
    Requests().ProgressStep(i + 1);
    Status(std::string("Downloading Data for ") + country.shortName + "\n");
    if (!page_.Open(RequestAddress(address_, country), 1)) {
      Skip(country, "the reply could not be fetched: " + page_.FailureReason());
      return;
    }
    Status(std::string("Processing Data for ") + country.shortName + "\n");
    const char* bytes = nullptr;
    const long size = page_.Bytes(&bytes);
    const std::string unusable = ReadOECDReply(bytes, size, country, reply_, Yield);
    page_.Clear();
    if (!unusable.empty()) {
      Skip(country, unusable);
      return;
    }
    const bool isGroup = std::string(country.filePrefix) == kOECDGroupPrefix;
    OECDOutputFile* out = &group_;
    if (isGroup) {
      if (!group_.IsOpen()) {
        Skip(country, "the group file could not be made");
        return;
      }
    } else {
      std::string reason;
      if (!country_.Create(folder_, CountryFileName(country), reason)) {
        Skip(country, "can't create " + country_.Path() + reason);
        return;
      }
      out = &country_;
    }
    // No yield while a country is written: a cancel leaves whole countries
    // in the shared files.
    for (const OECDSeries& series : reply_.series) {
      collection_.Append(series, reply_.firstYear);
      out->Append(series, reply_.firstYear);
    }
    if (!isGroup) {
      std::string reason;
      if (!country_.Commit(reason)) {
        Skip(country, "can't write " + country_.Path() + reason);
        return;
      }
    }
    ++summary_.written;
  }

  std::string folder_, address_;
  OECDAlert alert_;
  OECDOutputFile collection_, group_, country_;
  URLPage page_;
  OECDCountryReply reply_;
  OECDDownloadSummary summary_;
};

// The body of the download's thread: nothing it meets ends the process,
// and the busy flag is cleared on every way out.
void DownloadThreadMain() {
  DownloadRequest taken;
  {
    std::lock_guard<std::mutex> lock(downloadMutex);
    taken = request;
    bodyRanOn = CurrentThreadRecord();
  }
  CurrentThreadRecord()->progress.besideRun = true;
  downloadThread.store(CurrentThreadRecord(), std::memory_order_release);
  OECDDownloadSummary summary;
  try {
    Download download(taken.folder, taken.address, taken.alert);
    summary = download.Run();
  } catch (...) {
    // The body reported what it could.
  }
  downloadThread.store(nullptr, std::memory_order_release);
  std::lock_guard<std::mutex> lock(downloadMutex);
  lastSummary = summary;
  busy = false;
  downloadEnded.notify_all();
}

}  // namespace

bool OECDFolderIsValid(const std::string& folder) {
  struct stat status {};
  return !folder.empty() && stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}
bool OECDDownloadBusy() {
  std::lock_guard<std::mutex> lock(downloadMutex);
  return busy;
}

int RunOECDDownload(const std::function<bool()>& askFolder, OECDAlert alert) {
  if (OECDDownloadBusy()) {
    Requests().Alert("Cancelled Download Isn't Cleared Yet. Please Wait");
    return 0;
  }
  if (askFolder && !askFolder()) return 0;
  EApplication* app = EApplication::Instance();
  if (!app) return 0;
  {
    std::lock_guard<std::mutex> lock(downloadMutex);
    // Another start may have come while the folder was asked for.
    if (busy) return 0;
    busy = true;
    const WebServiceSettings& settings = CurrentWebServiceSettings();
    request = {settings.oecdFolder, settings.oecdAddress, alert};
  }
  JoinWorker();  // the last download has ended: its thread is ending
  std::lock_guard<std::mutex> lock(workerMutex);
  worker = app->StartThread(DownloadThreadMain);
  if (!worker) {
    std::lock_guard<std::mutex> flag(downloadMutex);
    busy = false;
    downloadEnded.notify_all();
    return 0;
  }
  // The record exists before the thread runs: a cancel from now on
  // reaches it.
  downloadThread.store(worker, std::memory_order_release);
  worker->Resume();
  return 1;
}

void CancelOECDDownload() {
  if (EThread* record = downloadThread.load(std::memory_order_acquire))
    record->breakFlag.store(1, std::memory_order_release);
}

OECDDownloadSummary WaitForOECDDownload() {
  OECDDownloadSummary summary;
  {
    std::unique_lock<std::mutex> lock(downloadMutex);
    downloadEnded.wait(lock, [] { return !busy; });
    summary = lastSummary;
  }
  JoinWorker();
  return summary;
}

void StopOECDDownload() {
  CancelOECDDownload();
  JoinWorker();
}
