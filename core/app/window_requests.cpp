/*
 * Keeps two process-wide pointers, the installed requests and the topmost override, and picks the
 * one that answers.
 */
#include "core/app/window_requests.h"

#include <atomic>

#include "core/app/batch_requests.h"
#include "core/app/requests_override.h"

namespace {

std::atomic<WindowRequests*> installed{nullptr};
std::atomic<WindowRequests*> overriding{nullptr};

}  // namespace

WindowRequests& InstalledRequests() {
  // Built on the first call, so static initialisers of other files can already ask for requests.
  static BatchRequests batch;
  WindowRequests* requests = installed.load(std::memory_order_acquire);
  return requests ? *requests : batch;
}

WindowRequests* SetOverridingRequests(WindowRequests* requests) {
  // The exchange returns the former top, which a new override keeps to restore later.
  return overriding.exchange(requests, std::memory_order_acq_rel);
}

WindowRequests& Requests() {
  WindowRequests* top = overriding.load(std::memory_order_acquire);
  return top ? *top : InstalledRequests();
}

void InstallWindowRequests(WindowRequests* requests) { installed.store(requests, std::memory_order_release); }
