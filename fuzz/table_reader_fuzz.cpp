// Arbitrary bytes read through one table reader (the format code comes
// from ZOLT_FUZZ_FORMAT at compile time) into a target that takes every
// series, then item by item as READ does. Numbered errors (a file not of
// the format, a damaged header) are expected; anything else is a finding.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/io/memory_unit.h"
#include "core/messages/errors.h"
#include "dataio/data_factories.h"
#include "dataio/data_target.h"
#include "dataio/format_registry.h"
#include "dataio/table_read.h"
#include "fuzz/fuzz_session.h"

namespace {

// Reads into the file's own calendar, so no conversion spans dates, and
// stops long series early; a few series are enough (a worksheet may
// address 65536 columns).
class TakeAllTarget : public EDataTarget {
 public:
  void GetFileDates(CalendarScheme& scheme) override { scheme = reader->fileDates; }
  void GetTargetDates(CalendarScheme& scheme) override { scheme = reader->fileDates; }
  int FileHasDates() override { return 1; }
  int ConfirmImport() override { return 1; }
  int ConfirmDates() override { return 1; }
  int WantsEntry(int entry) override { return entry >= 1 && entry <= 512; }
  int AcceptSeries(ImportCell&, const char*) override { return ++accepted <= 16; }
  void StoreValue(int, ImportCell& cell) override { sum += cell.value; }
  double sum = 0;
  int accepted = 0;
};

void Load(MEMORYUNIT& unit, const std::uint8_t* data, std::size_t size) {
  unit.MEMORYDEVICE::Write(data, 1, size);
  unit.MEMORYDEVICE::Rewind();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzLanguageSession session;
  {
    MEMORYUNIT unit("FUZZ");
    Load(unit, data, size);
    std::unique_ptr<EBaseRead> reader(MakeDataReader(ZOLT_FUZZ_FORMAT));
    reader->SetUnit(&unit);
    reader->labelMode = 2;
    TakeAllTarget target;
    try {
      reader->ReadSeries(target);
    } catch (const InterruptException&) {
    }
  }
  MEMORYUNIT unit("FUZZ");
  Load(unit, data, size);
  std::unique_ptr<EBaseRead> base(MakeDataReader(ZOLT_FUZZ_FORMAT));
  auto* reader = static_cast<ETableRead*>(base.get());
  reader->SetUnit(&unit);
  try {
    if (reader->RestartItems()) {
      double x = 0;
      std::string text;
      for (int items = 0; items < 100000; ++items) {
        const int code = items % 3 == 2 ? reader->ReadString(text) : reader->ReadReal(x);
        if (code == kItemEndOfData) break;
        if (code == kItemEndOfLine) reader->NextLine();
      }
    }
  } catch (const InterruptException&) {
  }
  return 0;
}
