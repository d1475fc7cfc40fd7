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
#include "fuzz/table_reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzLanguageSession session;
  MEMORYUNIT unit("FUZZ");
  unit.MEMORYDEVICE::Write(data, 1, size);
  unit.MEMORYDEVICE::Rewind();
  std::unique_ptr<EBaseRead> reader(MakeDataReader(kFormatZOLT));
  reader->SetUnit(&unit);
  fuzz_table::TakeAllTarget target;
  try {
    reader->ReadSeries(target);
  } catch (const InterruptException&) {
  }
  return 0;
}
