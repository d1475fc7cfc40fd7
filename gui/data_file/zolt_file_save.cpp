#include "gui/data_file/zolt_file_save.h"

#include <memory>

#include "core/app/window_requests.h"
#include "core/io/file_device.h"
#include "core/io/unit.h"
#include "core/messages/errors.h"
#include "core/text/disk_file.h"
#include "dataio/zolt_core.h"
#include "dataio/zolt_journal.h"
#include "dataio/zolt_pending_writes.h"
#include "gui/data_file/zolt_entry_records.h"

namespace {

void WriteEntryChange(ZOLTCore& engine, const SeriesListEntry& entry) {
  if (entry.state == kEntryDeleted) {
    // Never in the file: nothing to take out.
    if (entry.sourceRecord == 0) return;
    engine.SelectEntry(entry.sourceRecord);
    engine.DeleteEntry();
    engine.ReleaseEntry();
    return;
  }
  const bool added = entry.sourceRecord == 0 || (entry.state & kEntryNew);
  const bool header = added || (entry.state & kEntryHeaderChanged);
  const bool values = added || (entry.state & kEntryValuesChanged);
  if (!header && !values) return;
  engine.NewEntry(entry.sourceRecord);
  if (header) StoreEntryHeader(engine, entry);
  // Values never read into the window are still those of the file.
  if (values && (entry.newValues || entry.observations == 0)) engine.WriteValues(entry.observations, entry.newValues);
  engine.WriteEntry();
}

}  // namespace

void SaveEntryChanges(ZOLTCore& engine, const std::vector<const SeriesListEntry*>& entries) {
  UNIT* unit = engine.Unit();
  if (!unit) RaiseError(1811, "Write Record", 0L, "");
  // Version-4 records written into an older file would ruin it.
  if (engine.Version() != 4) RaiseError(1834, unit->IoUnit()->FileName());
  ZOLTPendingWrites pending;
  engine.HoldWrites(&pending);
  try {
    engine.ReleaseEntry();
    for (const SeriesListEntry* entry : entries) WriteEntryChange(engine, *entry);
    engine.Flush();
    engine.HoldWrites(nullptr);
    if (!pending.Empty()) CommitHeldWrites(engine, pending);
  } catch (...) {
    engine.DropHeldWrites();
    throw;
  }
}

void WriteEntriesReplacing(const std::string& path, const std::vector<const SeriesListEntry*>& entries,
                           const EntryValueSource& values, const char* progressText) {
  auto unit = std::make_unique<UNIT>("ZOLT SAVE");
  const int mode = unitmode::kWrite | unitmode::kCreate | unitmode::kReplace | unitmode::kBinary;
  if (!unit->OpenPath(path, mode)) RaiseError(1803, path, OpenFailureReason(true));
  // Named by the path it replaces, so that binding it first plays back a
  // journal an interrupted save left there: kept, it would patch the new
  // file with the old one's bytes at the next open.
  unit->SetFileName(path);
  auto* device = static_cast<FILEDEVICE*>(unit->Device());
  Requests().ProgressBegin(progressText);
  try {
    Requests().ProgressRange(0, static_cast<double>(entries.size()));
    ZOLTCore file;
    // The new file is empty: the engine binds the unit and starts it afresh.
    file.Attach(unit.get());
    file.InitNewFile(4);
    std::vector<double> buffer;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const SeriesListEntry& entry = *entries[i];
      buffer.assign(static_cast<std::size_t>(entry.observations > 0 ? entry.observations : 0), 0.0);
      if (!buffer.empty()) values(entry, buffer.data());
      AppendEntryToFile(file, entry, buffer.data());
      Requests().ProgressStep(static_cast<double>(i + 1));
    }
    file.Flush();
  } catch (...) {
    device->Abandon();
    Requests().ProgressEnd();
    throw;
  }
  Requests().ProgressEnd();
  // Closing syncs the new file and renames it over the path.
  if (unit->Close() != 0) RaiseError(1954, path, device->FailureReason());
}
