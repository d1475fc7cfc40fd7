#pragma once
// Arbitrary bytes read through a table reader: as series into a target that takes every series (the DATA
// path), then item by item (the READ path). Numbered errors (a file that
// is not of the format, a damaged one) are expected; anything else is a
// finding.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/io/memory_unit.h"
#include "core/messages/errors.h"
#include "dataio/base_read.h"
#include "dataio/data_factories.h"
#include "dataio/data_target.h"
#include "dataio/table_read.h"
#include "fuzz/fuzz_session.h"

namespace fuzz_table {

// Reads into the file's own calendar, so no conversion spans dates, and
// stops long series early; a few series are enough (a worksheet may
// address 65536 columns).
class TakeAllTarget : public EDataTarget {
 public:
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

inline void ReadBytes(int code, const std::uint8_t* data, std::size_t size, int organization) {
  MEMORYUNIT unit("FUZZ");
  unit.MEMORYDEVICE::Write(data, 1, size);
  unit.MEMORYDEVICE::Rewind();
  std::unique_ptr<EBaseRead> reader(MakeDataReader(code));
  reader->SetUnit(&unit);
  reader->SetOrganization(organization);
  reader->labelMode = 2;
  TakeAllTarget target;
  try {
    reader->ReadSeries(target);
  } catch (const InterruptException&) {
  }
  auto* table = dynamic_cast<ETableRead*>(reader.get());
  if (!table) return;
  unit.MEMORYDEVICE::Rewind();
  try {
    if (!table->RestartItems()) return;
    double x = 0;
    std::string text;
    for (int i = 0; i < 4096; ++i) {
      const int code = (i % 3 == 0) ? table->ReadString(text) : table->ReadReal(x);
      if (code == kItemEndOfData) break;
      if (code == kItemEndOfLine) table->NextLine();
    }
  } catch (const InterruptException&) {
  }
}

}  // namespace fuzz_table
