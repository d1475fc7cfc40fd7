/*
 * Keeps owned copies of reports in a vector guarded by one mutex, dropping the front entry when a
 * new one would exceed the capacity. Titles are handed out as strings, so they stay valid after
 * the lock is released.
 */
#include "core/report/report_history.h"

#include "core/app/window_requests.h"
#include "core/report/spread_report.h"

void ReportHistory::Add(const SPREADREPORT& report) {
  // Copied before the lock: a large report takes a while.
  auto* copy = new SPREADREPORT_LOCKED(report);
  std::lock_guard<std::mutex> guard(mutex_);
  if (static_cast<int>(entries_.size()) == kCapacity) {
    delete entries_.front();
    entries_.erase(entries_.begin());
  }
  entries_.push_back(copy);
}

int ReportHistory::Count() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return static_cast<int>(entries_.size());
}

std::vector<std::string> ReportHistory::Titles() const {
  std::lock_guard<std::mutex> guard(mutex_);
  std::vector<std::string> titles;
  titles.reserve(entries_.size());
  for (const SPREADREPORT_LOCKED* entry : entries_) titles.emplace_back(entry->Title() ? entry->Title() : "");
  return titles;
}

void ReportHistory::Clear() {
  std::lock_guard<std::mutex> guard(mutex_);
  for (SPREADREPORT_LOCKED* entry : entries_) delete entry;
  entries_.clear();
}

// Takes no lock itself: WithEntry already holds the mutex, and std::mutex cannot be locked twice
// by one thread. The pointer is good only while that lock is held.
const SPREADREPORT* ReportHistory::EntryAt(int index) const {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return nullptr;
  return entries_[static_cast<std::size_t>(index)];
}

ReportHistory& TheReportHistory() {
  // Lives until the process ends: its copies never go before the memory
  // manager that holds them.
  static ReportHistory* history = new ReportHistory;
  return *history;
}

void AddReportToHistory(const SPREADREPORT& report) {
  TheReportHistory().Add(report);
  // Comes after Add has released the mutex, so the history can be read in response.
  Requests().ReportHistoryChanged();
}
