#include "core/report/report_table_writer.h"

#include <atomic>

#include "core/app/start_up_code.h"
#include "core/io/unit.h"
#include "core/text/format.h"

namespace {
std::atomic<ReportWriterMaker> installedMaker{nullptr};
}  // namespace

void ReportTableWriter::CloseOutput() {
  auto* unit = dynamic_cast<UNIT*>(OutputUnit());
  if (!unit) return;
  UNIT* io = unit->IoUnit();
  OutputSink* output = CurrentOutputSink();
  if (io->InUse() || (output && output->Target() == io)) return;
  // Closing writes what the file's buffer still holds: on a full disk that
  // is where the data are lost.
  if (unit->Close() != 0) unit->Device()->RaiseWriteFailure();
}

ZOLT_START_UP_CODE void SetReportWriterMaker(ReportWriterMaker maker) { installedMaker.store(maker); }

ReportWriterMaker GetReportWriterMaker() { return installedMaker.load(); }
