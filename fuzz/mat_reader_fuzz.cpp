// MATLAB files through their reader (see table_reader_fuzz.h).
#include "dataio/format_registry.h"
#include "fuzz/table_reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzLanguageSession session;
  // Both organizations: columns of one matrix, one series from each.
  fuzz_table::ReadBytes(kFormatMatlab, data, size, 0);
  fuzz_table::ReadBytes(kFormatMatlab, data, size, 1);
  return 0;
}
