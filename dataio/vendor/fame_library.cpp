#include "dataio/vendor/fame_library.h"

#include <cstdlib>
#include <string>

#include "core/messages/errors.h"
#include "core/text/paths.h"
#include "dataio/vendor/vendor_library.h"
#include "dataio/vendor/vendor_settings.h"

namespace {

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

bool BindAll(const VendorLibrary& l, FameCalls& c) {
  return l.Bind(c.ini, "cfmini") && l.Bind(c.opwk, "cfmopwk") && l.Bind(c.fame, "cfmfame") &&
         l.Bind(c.ferr, "cfmferr") && l.Bind(c.opcn, "cfmopcn") && l.Bind(c.clcn, "cfmclcn") &&
         l.Bind(c.opdb, "cfmopdb") && l.Bind(c.opdc, "cfmopdc") && l.Bind(c.cldb, "cfmcldb") &&
         l.Bind(c.inwc, "cfminwc") && l.Bind(c.nxwc, "cfmnxwc") && l.Bind(c.dlen, "cfmdlen") &&
         l.Bind(c.what, "cfmwhat") && l.Bind(c.srng, "cfmsrng") && l.Bind(c.rrng, "cfmrrng_f") &&
         l.Bind(c.wrng, "cfmwrng_f") && l.Bind(c.pdat, "cfmpdat") && l.Bind(c.datd, "cfmdatd") &&
         l.Bind(c.ddat, "cfmddat") && l.Bind(c.datp, "cfmdatp") && l.Bind(c.pfrq, "cfmpfrq") &&
         l.Bind(c.osiz, "cfmosiz") && l.Bind(c.dlob, "cfmdlob") && l.Bind(c.nwob, "cfmnwob") &&
         l.Bind(c.sdes, "cfmsdes") && l.Bind(c.sdoc, "cfmsdoc");
}

}  // namespace

const FameCalls& Fame() { return State().calls; }

int LoadFAME() {
  FameState& s = State();
  if (s.loaded) return 1;
  const char* folder = std::getenv("FAME");
  if (!folder) RaiseError(1901, "FAME Environment Variable Not Defined");
  if (!s.library.IsOpen()) {
    std::string reason;
    const std::string path = BuildPath(CurrentVendorSettings().fameLibrary, folder, -1);
    if (!s.library.Open(path, reason) || !BindAll(s.library, s.calls)) RaiseError(1901, "FAME Not Installed");
  }
  int status = 0;
  s.calls.ini(&status);
  CheckFAMEStatus("cfmini", status);
  s.calls.opwk(&status, &s.workKey);
  CheckFAMEStatus("cfmopwk", status);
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
