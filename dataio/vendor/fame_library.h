#pragma once
// The FAME client library: started once per process from the folder the
// FAME environment variable names, its entry points, and the status report
// every call is checked by.
#include "dataio/vendor/fame_api.h"

// The library's entry points, bound when it starts.
struct FameCalls {
  decltype(&cfmini) ini;
  decltype(&cfmopwk) opwk;
  decltype(&cfmfame) fame;
  decltype(&cfmferr) ferr;
  decltype(&cfmopcn) opcn;
  decltype(&cfmclcn) clcn;
  decltype(&cfmopdb) opdb;
  decltype(&cfmopdc) opdc;
  decltype(&cfmcldb) cldb;
  decltype(&cfminwc) inwc;
  decltype(&cfmnxwc) nxwc;
  decltype(&cfmdlen) dlen;
  decltype(&cfmwhat) what;
  decltype(&cfmsrng) srng;
  decltype(&cfmrrng_f) rrng;
  decltype(&cfmwrng_f) wrng;
  decltype(&cfmpdat) pdat;
  decltype(&cfmdatd) datd;
  decltype(&cfmddat) ddat;
  decltype(&cfmdatp) datp;
  decltype(&cfmpfrq) pfrq;
  decltype(&cfmosiz) osiz;
  decltype(&cfmdlob) dlob;
  decltype(&cfmnwob) nwob;
  decltype(&cfmsdes) sdes;
  decltype(&cfmsdoc) sdoc;
};

// Starts the library once: error 1901 "FAME Environment Variable Not
// Defined" without FAME, "FAME Not Installed" when the library (setting
// LIBFAME, in that folder) cannot be loaded, 1803 naming an entry point
// it lacks; a failing start-up call is its status report. Returns 1.
int LoadFAME();
// The entry points; valid once LoadFAME has returned.
const FameCalls& Fame();

// The library's message for a status code.
const char* FAMEStatusText(int status);
// 0 for status 0; else error 1901 with the call's name, the status and
// its message.
int CheckFAMEStatus(const char* function, int status);

// FAME's missing values.
inline constexpr unsigned long long kFameMissingReal8[] = {0x47E0000100000000ULL, 0x47E0000200000000ULL,
                                                           0x47E0000300000000ULL};
inline constexpr unsigned kFameMissingReal4[] = {0x7F000008u, 0x7F000010u, 0x7F000018u};
inline constexpr int kFameMissingInteger[] = {253, 254, 255};
// What NA is written as.
inline constexpr unsigned long long kFameWrittenNA = 0x47E0000200000000ULL;
