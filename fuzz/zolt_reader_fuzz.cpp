// Arbitrary bytes read as a native data file through the code-101 reader
// into a target that takes every series. Numbered errors (a file that is
// not native, damaged links) are expected; anything else is a finding.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/io/memory_unit.h"
#include "core/messages/errors.h"
#include "dataio/base_read.h"
#include "dataio/data_factories.h"
#include "dataio/data_target.h"
#include "dataio/format_registry.h"
#include "fuzz/fuzz_session.h"

namespace {

// Reads into the file's own calendar, so no conversion spans dates, and
// stops long series early.
class TakeAllTarget : public EDataTarget {
 public:
  void GetFileDates(CalendarScheme& scheme) override { scheme = reader->fileDates; }
  void GetTargetDates(CalendarScheme& scheme) override { scheme = reader->fileDates; }
  int FileHasDates() override { return 1; }
  int ConfirmImport() override { return 1; }
  int ConfirmDates() override { return 1; }
  int WantsEntry(int entry) override { return entry >= 1 && entry <= 4096; }
  int AcceptSeries(ImportCell&, const char*) override { return 1; }
  void StoreValue(int, ImportCell& cell) override { sum += cell.value; }
  double sum = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzLanguageSession session;
  MEMORYUNIT unit("FUZZ");
  unit.MEMORYDEVICE::Write(data, 1, size);
  unit.MEMORYDEVICE::Rewind();
  std::unique_ptr<EBaseRead> reader(MakeDataReader(kFormatZOLT));
  reader->SetUnit(&unit);
  TakeAllTarget target;
  try {
    reader->ReadSeries(target);
  } catch (const InterruptException&) {
  }
  return 0;
}
