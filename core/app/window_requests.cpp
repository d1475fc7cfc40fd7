#include "core/app/window_requests.h"

#include <atomic>

#include "core/app/batch_requests.h"

namespace {

std::atomic<WindowRequests*> installed{nullptr};

}  // namespace

WindowRequests& Requests() {
  static BatchRequests batch;
  WindowRequests* requests = installed.load(std::memory_order_acquire);
  return requests ? *requests : batch;
}

void InstallWindowRequests(WindowRequests* requests) { installed.store(requests, std::memory_order_release); }
