#pragma once
// The last 15 finished reports, oldest first, as locked copies that
// outlive END and Clear Memory; the Window menu offers them again. Any
// thread adds to it; the windows read it on the GUI thread.
#include <mutex>
#include <string>
#include <vector>

class SPREADREPORT;
class SPREADREPORT_LOCKED;

class ReportHistory {
 public:
  static constexpr int kCapacity = 15;

  ReportHistory() = default;
  ReportHistory(const ReportHistory&) = delete;
  ReportHistory& operator=(const ReportHistory&) = delete;
  ~ReportHistory() { Clear(); }

  // A copy of the report becomes the newest entry; with the history full
  // the oldest copy goes first.
  void Add(const SPREADREPORT& report);
  int Count() const;
  // The index of the newest entry, -1 while the history is empty.
  int NewestIndex() const { return Count() - 1; }
  // The entries' titles by index, oldest first.
  std::vector<std::string> Titles() const;
  // Runs `use` on entry `index` (null when there is none) while no
  // thread changes the history.
  template <class F>
  void WithEntry(int index, F&& use) const {
    std::lock_guard<std::mutex> guard(mutex_);
    use(EntryAt(index));
  }
  // Every copy goes.
  void Clear();

 private:
  const SPREADREPORT* EntryAt(int index) const;

  mutable std::mutex mutex_;
  std::vector<SPREADREPORT_LOCKED*> entries_;
};

// The program's history.
ReportHistory& TheReportHistory();

// Adds a copy of the report to the program's history and tells the
// windows, which rebuild the "Report Windows" menu.
void AddReportToHistory(const SPREADREPORT& report);
