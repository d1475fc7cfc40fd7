#pragma once
// Helpers of the tests of other packages' binary files: bytes built field
// by field, a memory unit holding them, and every cell a table reader
// gives from them.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/io/memory_unit.h"
#include "dataio/shared_text.h"
#include "dataio/table_read.h"
#include "tests/support/oracle.h"

namespace dataio_test {

struct Bytes {
  std::vector<unsigned char> data;
  // Appends a value in little-endian (or big-endian) order.
  template <class T>
  Bytes& Put(T x, bool bigEndian = false) {
    unsigned char b[sizeof(T)];
    std::memcpy(b, &x, sizeof(T));
    if (bigEndian)
      for (std::size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(b[i], b[sizeof(T) - 1 - i]);
    data.insert(data.end(), b, b + sizeof(T));
    return *this;
  }
  Bytes& Text(const std::string& s) {
    data.insert(data.end(), s.begin(), s.end());
    return *this;
  }
  Bytes& Zeros(std::size_t n) {
    data.insert(data.end(), n, 0);
    return *this;
  }
  std::size_t Size() const { return data.size(); }
};

inline std::vector<unsigned char> FixtureBytes(const std::string& name) {
  std::ifstream in(testsupport::SourceDir() + "/tests/programs/statpackages/" + name, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::unique_ptr<MEMORYUNIT> UnitOf(const std::vector<unsigned char>& bytes) {
  auto unit = std::make_unique<MEMORYUNIT>("FOREIGN");
  unit->MEMORYDEVICE::Write(bytes.data(), 1, bytes.size());
  unit->MEMORYDEVICE::Rewind();
  return unit;
}

struct ReadCell {
  int kind, row, column;
  double value;
  std::string text;
};

// Opens the reader over the bytes and collects its cells to the end.
inline std::vector<ReadCell> AllCells(ETableRead& reader, const std::vector<unsigned char>& bytes) {
  std::unique_ptr<MEMORYUNIT> unit = UnitOf(bytes);
  reader.SetUnit(unit.get());
  reader.Open();
  std::vector<ReadCell> cells;
  for (;;) {
    ReadCell cell{};
    reader.NextCell(cell.kind, cell.row, cell.column);
    if (cell.kind == kReadEndOfData) break;
    cell.value = reader.value;
    if (cell.kind == kReadLabel) cell.text = SharedText();
    cells.push_back(cell);
  }
  return cells;
}

}  // namespace dataio_test
