#include "core/report/report_table_writer.h"

#include <atomic>

#include "core/io/unit.h"

namespace {
std::atomic<ReportWriterMaker> installedMaker{nullptr};
}  // namespace

void ReportTableWriter::CloseOutput() {
  if (auto* unit = dynamic_cast<UNIT*>(OutputUnit())) unit->Close();
}

void SetReportWriterMaker(ReportWriterMaker maker) { installedMaker.store(maker); }

ReportWriterMaker GetReportWriterMaker() { return installedMaker.load(); }
