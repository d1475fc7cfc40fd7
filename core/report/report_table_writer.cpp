#include "core/report/report_table_writer.h"

#include <atomic>

#include "core/io/unit.h"

namespace {
std::atomic<ReportWriterMaker> installedMaker{nullptr};
}  // namespace

void ReportTableWriter::CloseOutput() {
  // Closing writes what the file's buffer still holds: on a full disk that
  // is where the data are lost.
  if (auto* unit = dynamic_cast<UNIT*>(OutputUnit()); unit && unit->Close() != 0)
    unit->Device()->RaiseWriteFailure();
}

void SetReportWriterMaker(ReportWriterMaker maker) { installedMaker.store(maker); }

ReportWriterMaker GetReportWriterMaker() { return installedMaker.load(); }
