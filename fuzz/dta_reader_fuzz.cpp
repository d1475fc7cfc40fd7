// Stata files through their reader (see table_reader_fuzz.h).
#include "dataio/format_registry.h"
#include "fuzz/table_reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzLanguageSession session;
  fuzz_table::ReadBytes(kFormatDTA, data, size, 0);
  return 0;
}
