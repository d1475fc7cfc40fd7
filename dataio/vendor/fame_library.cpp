/*
 * Loads the FAME client library once per process, binds its entry points into one shared table and
 * turns failing statuses into errors. LoadFAME runs first: it opens the library, binds the calls
 * and starts a session, and from then on other code reaches the calls through Fame().
 * CheckFAMEStatus takes the status of a call and raises an error with its text unless it is 0.
 */
#include "dataio/vendor/fame_library.h"

#include <cstdlib>
#include <string>

#include "core/messages/errors.h"
#include "core/text/paths.h"
#include "dataio/vendor/vendor_library.h"
#include "dataio/vendor/vendor_settings.h"

namespace {

// Kept for the whole process. loaded turns true only after the last start-up call has succeeded,
// so a start that failed halfway is tried again.
struct FameState {
  VendorLibrary library;
  FameCalls calls{};
  bool loaded = false;
  int workKey = 0;
};

FameState& State() {
  static FameState state;
  return state;
}

// Every entry point or error 1803 naming the one the library lacks.
FameCalls BindAll(const VendorLibrary& l) {
  // Filled as a local copy, so an error on a lacking entry leaves the shared table as it was.
  FameCalls c{};
  l.Require(c.ini, "cfmini");
  l.Require(c.opwk, "cfmopwk");
  l.Require(c.fame, "cfmfame");
  l.Require(c.ferr, "cfmferr");
  l.Require(c.opcn, "cfmopcn");
  l.Require(c.clcn, "cfmclcn");
  l.Require(c.opdb, "cfmopdb");
  l.Require(c.opdc, "cfmopdc");
  l.Require(c.cldb, "cfmcldb");
  l.Require(c.inwc, "cfminwc");
  l.Require(c.nxwc, "cfmnxwc");
  l.Require(c.dlen, "cfmdlen");
  l.Require(c.what, "cfmwhat");
  l.Require(c.srng, "cfmsrng");
  l.Require(c.rrng, "cfmrrng_f");
  l.Require(c.wrng, "cfmwrng_f");
  l.Require(c.pdat, "cfmpdat");
  l.Require(c.datd, "cfmdatd");
  l.Require(c.ddat, "cfmddat");
  l.Require(c.datp, "cfmdatp");
  l.Require(c.pfrq, "cfmpfrq");
  l.Require(c.osiz, "cfmosiz");
  l.Require(c.dlob, "cfmdlob");
  l.Require(c.nwob, "cfmnwob");
  l.Require(c.sdes, "cfmsdes");
  l.Require(c.sdoc, "cfmsdoc");
  return c;
}

}  // namespace

const FameCalls& Fame() { return State().calls; }

int LoadFAME() {
  FameState& s = State();
  if (s.loaded) return 1;
  const char* folder = std::getenv("FAME");
  if (!folder) RaiseError(1901, "FAME Environment Variable Not Defined");
  // A start that failed after this step leaves the library open, and the next one goes on with it.
  if (!s.library.IsOpen()) {
    std::string reason;
    const std::string path = BuildPath(CurrentVendorSettings().fameLibrary, folder, -1);
    if (!s.library.Open(path, reason)) RaiseError(1901, "FAME Not Installed");
  }
  // Bound whole or not at all: a library lacking an entry is refused again
  // on the next start.
  s.calls = BindAll(s.library);
  int status = 0;
  s.calls.ini(&status);
  CheckFAMEStatus("cfmini", status);
  s.calls.opwk(&status, &s.workKey);
  CheckFAMEStatus("cfmopwk", status);
  // Lets a write replace an object that already exists.
  s.calls.fame(&status, "overwrite on");
  CheckFAMEStatus("cfmfame", status);
  s.loaded = true;
  return 1;
}

int CheckFAMEStatus(const char* function, int status) {
  if (status == 0) return 0;
  const std::string message = FAMEStatusText(status);
  RaiseError(1901, std::string("\n##\t Function: ") + function + " \n##\t  Status: " + std::to_string(status) +
                       " \n##\t  Message: " + message + "\n");
}
