#pragma once
// Native binary data: a stream of little-endian 8-byte doubles. The reader
// takes the table's shape from the target and reads values to the end of
// the file (a last part shorter than a value is ignored). The writer also
// writes labels, as a 16-bit length and the bytes, and 4-byte integers.
#include <string>
#include <vector>

#include "dataio/table_copy.h"
#include "dataio/table_read.h"

class DataBinary : public ETableRead {
 public:
  const char* FormatKeyword() const override { return "BINARY"; }
  const char* FormatDescription() const override { return "Native Binary"; }
  int CanLimitCellRange() const override { return 1; }
  int CanReadByPosition() const override { return 0; }

  // Keeps the target: its counts give the table's shape.
  void ReadSeries(EDataTarget& target) override;
  int Open() override;
  int NextCell(int& kind, int& row, int& column) override;
  int ExpectedRows() override;
  // The file's doubles straight into blocks of columns.
  void LoadCells() override;
  int ReadField() override { return 0; }
  void NextRecord() override { ++records_; }
  void Rewind() override {}
  void Close() override {}

  // ---- item reading (READ): raw little-endian values where the unit
  // stands; a short read is the end of the data.
  int RestartItems() override { return 1; }
  int ReadInteger(int& out) override;    // 4 bytes
  int ReadReal(double& out) override;    // 8 bytes
  int ReadComplex(double out[2]) override;  // real, then imaginary part
  int ReadLabel(std::string& out) override;  // 16 bytes, blank-padded
  // A 16-bit length (error 1842 above 256), then the bytes.
  int ReadString(std::string& out) override;
  void NextLine() override { NextRecord(); }

 private:
  // n bytes straight from the unit; false when fewer are left.
  bool ReadBytes(void* bytes, std::size_t n);

  void LoadFileCells();
  // The next 8 bytes as a double; false at the end of the file.
  bool NextDouble(double& x);

  EDataTarget* target_ = nullptr;
  int rowCount_ = 0;
  int columnCount_ = 0;
  int row_ = 0, column_ = 0;
  long records_ = 0;
  std::vector<unsigned char> buffer_;  // bytes read ahead from the unit
  std::size_t at_ = 0, held_ = 0;
  bool atEnd_ = false;
};

class CopyBinary : public ETableCopy {
 public:
  // Rows have no end mark.
  void EndRow(std::int32_t) override {}
  // A table of series is its values alone, as DataBinary reads them.
  bool BareNumbers() const override { return true; }
  // A name as 16 blank-padded bytes.
  void WriteNameCell(std::int32_t row, std::int32_t column, const char* name) override;
  void WriteLabel(std::int32_t row, std::int32_t column, const char* text) override;
  void WriteReal(std::int32_t row, std::int32_t column, double value, const char* format) override;
  void WriteInteger(std::int32_t row, std::int32_t column, std::int32_t value) override;
  void WriteNA(std::int32_t row, std::int32_t column) override;
  void EndFile() override;

 private:
  void Put(const void* bytes, std::size_t n);
  void Send();

  std::vector<unsigned char> pending_;
};
