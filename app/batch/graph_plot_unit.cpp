#include "app/batch/graph_plot_unit.h"

#include <filesystem>

#include "core/app/start_up_code.h"
#include "core/io/file_device.h"
#include "core/io/unit_settings.h"
#include "core/io/unit_table.h"
#include "core/messages/errors.h"
#include "graphics/settings/graph_save_settings.h"
#include "graphics/window/graph_content.h"

namespace {

// The binary file type the unit is opened with.
constexpr int kBinaryFileType = 142;

bool unkeptGraphNoted = false;

// A batch run shows no window: a graph that neither GSAVE, the printer nor
// the PLOT unit takes is lost. Said once per program.
void NoteUnkeptGraph() {
  if (unkeptGraphNoted || CurrentUnitSettings().interactive) return;
  const GraphSaving& saving = GraphSaveSettings();
  if (saving.fileFormat != 0 || saving.print) return;
  unkeptGraphNoted = true;
  ReportWarning(1879);
}

}  // namespace

void AppendGraphToPlotUnit(const std::uint8_t* bytes, std::size_t count) {
  UNIT* plot = UnitTable::FindUnit("PLOT", UnitTable::kMustExist);
  if (plot->FileName().empty()) {
    NoteUnkeptGraph();
    return;
  }
  UNIT* target = plot->IoUnit();
  // The first graph after OPEN starts the file. A unit whose file has been
  // opened since its OPEN (its open result is kept until the next OPEN)
  // and is closed now was closed by CLOSE: its file keeps the graphs saved
  // in it, and the next ones are added after them.
  const bool closed = target->OpenResult() > 0 && !target->Device()->HasHandle();
  const bool keep = closed && std::filesystem::exists(target->FileName());
  const int mode = unitmode::kWrite | unitmode::kBinary | (keep ? 0 : unitmode::kCreate);
  if (target->Open(mode, kBinaryFileType) <= 0) return;
  UNITDEVICE* device = target->Device();
  if (!device->HasHandle()) return;
  // A graph cut short by a full disk is a lost graph: the device says why.
  if (device->Seek(0, 2) != 0 || device->Write(bytes, 1, count) != count) device->RaiseWriteFailure();
  if (auto* file = dynamic_cast<FILEDEVICE*>(device); file && file->Flush() != 0) device->RaiseWriteFailure();
}

void ResetUnkeptGraphNote() { unkeptGraphNoted = false; }

ZOLT_START_UP_CODE void InstallGraphPlotWriter() { SetGraphPlotWriter(AppendGraphToPlotUnit); }
