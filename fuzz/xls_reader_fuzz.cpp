// Arbitrary bytes read as an Excel file through the code-125 reader:
// compound documents, plain BIFF2-4 files, any record stream. Numbered
// errors (a file that is not Excel, damaged chains) are expected; anything
// else is a finding.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/io/memory_unit.h"
#include "core/messages/errors.h"
#include "dataio/base_read.h"
#include "dataio/data_factories.h"
#include "dataio/format_registry.h"
#include "dataio/table_read.h"
#include "fuzz/fuzz_session.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzLanguageSession session;
  MEMORYUNIT unit("FUZZ");
  unit.MEMORYDEVICE::Write(data, 1, size);
  unit.MEMORYDEVICE::Rewind();
  std::unique_ptr<EBaseRead> reader(MakeDataReader(kFormatXLS));
  auto* table = dynamic_cast<ETableRead*>(reader.get());
  table->SetUnit(&unit);
  try {
    // Every listed sheet in turn, each read to its end.
    if (table->Open()) {
      const int sheets = table->SheetCount() > 0 ? table->SheetCount() : 1;
      for (int i = 0; i < sheets && i < 8; ++i) {
        table->SelectSheet(i);
        table->LoadCells();
      }
    }
  } catch (const InterruptException&) {
  }
  return 0;
}
