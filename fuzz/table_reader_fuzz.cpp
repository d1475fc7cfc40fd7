// Arbitrary bytes read through one table reader, the format code from
// ZOLT_FUZZ_FORMAT at compile time (Lotus, dBase, DIF, xlsx).
#include <cstddef>
#include <cstdint>

#include "dataio/format_registry.h"
#include "fuzz/table_reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzLanguageSession session;
  fuzz_table::ReadBytes(ZOLT_FUZZ_FORMAT, data, size, 0);
  return 0;
}
