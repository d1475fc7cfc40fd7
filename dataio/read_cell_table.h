#pragma once
// The cells a table reader has loaded: kind, value and text by 0-based row
// and column, with the table's extent. Sparse: empty positions hold nothing.
#include <cstdint>
#include <string>
#include <unordered_map>

struct LoadedCell {
  int kind = 8;  // a ReadCellKind, possibly with kReadFromText
  double value = 0;
  std::string text;
};

class ReadCellTable {
 public:
  void Clear();
  void Put(int row, int column, LoadedCell cell);
  // Null for an empty position.
  const LoadedCell* Find(int row, int column) const;
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }

 private:
  static std::uint64_t Key(int row, int column) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(row)) << 32) | static_cast<std::uint32_t>(column);
  }
  std::unordered_map<std::uint64_t, LoadedCell> cells_;
  int rows_ = 0;
  int columns_ = 0;
};
