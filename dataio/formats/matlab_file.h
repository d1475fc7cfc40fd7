#pragma once
// MATLAB MAT files, read only: version 4 (the first matrix) and version 5
// (every numeric matrix, compressed or not, in either byte order). The
// matrices are the reader's sheets. Two organizations: several series from
// one matrix (its columns, by position), or one series from each matrix
// (its first column, named after the matrix).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dataio/formats/matlab_elements.h"
#include "dataio/formats/unit_bytes.h"
#include "dataio/table_read.h"

class DataMatlab : public ETableRead {
 public:
  // Where a matrix's element lies.
  struct MatrixPlace {
    std::int64_t start = 0;  // its tag (version 5) or its values (version 4)
    std::int64_t end = 0;
    bool compressed = false;
    bool complex = false;  // only the real part is read
  };
  // A variable passed over: its name and what it is.
  struct Skipped {
    std::string name;
    const char* kind;
  };

  struct CONTENT {
    int version = 0;
    bool swap = false;  // the file's byte order is not this machine's
    std::uint32_t elementType = 0;
    std::int64_t rows = 0, columns = 0;
    std::int64_t row = 0, column = 0;
    std::string name;
    bool complex = false;  // the selected matrix has an imaginary part
    bool atName = false;  // one series from each matrix: a name cell comes next
    int nextMatrix = 0;   // the matrix whose series comes next there
    MatTag real;             // the selected matrix's real part
    std::int64_t smallAt = 0;  // next byte of a real part in the small form
    std::vector<MatrixPlace> places;
    std::vector<Skipped> skipped;
    MatElementStream stream;
  };

  DataMatlab();
  ~DataMatlab() override;

  const char* FormatKeyword() const override { return "MATLAB"; }
  const char* FormatDescription() const override { return "MATLAB .MAT"; }
  void ClearSheetName() override {}
  int SelectSheet(int index) override;
  void GetSheetSize(int& rows, int& columns) override;
  int GetOrganization() const override { return 0; }
  // 0: several series from one matrix; 1: one series from each matrix.
  int SetOrganization(int choice) override;
  int HasOwnOrganizations() const override { return 1; }
  int GetOrganizationLabel(int index, std::string& text) const override;
  int IsOrganizationAllowed(int index) const override { return index == 0 || index == 1; }
  int CanOrganizeByRows() const override { return 0; }
  int CanLimitCellRange() const override { return 1; }
  int CanReadByPosition() const override { return 1; }

  // Lists the matrices and selects the one to read; a file of neither
  // version, a damaged one, or a SHEET= name that names no matrix closes
  // the unit and raises error 1819. Without a SHEET= name each variable
  // that is no numeric matrix is named as skipped (warning 1867).
  int Open() override;
  int NextCell(int& kind, int& row, int& column) override;
  int ExpectedRows() override;
  // Several series from one matrix: its columns straight into the cell
  // table. Read by position, they carry no names: a DATA that lists no
  // series raises 1850.
  void LoadCells() override;
  int ReadField() override { return 0; }
  void NextRecord() override {}
  void Rewind() override {}
  void Close() override {}
  double CellValue() override { return value; }

 private:
  bool OpenVersion4(const unsigned char* mopt);
  bool OpenVersion5();
  // Adds a matrix element at `start` to the sheet list when it holds
  // numbers; false when it is damaged.
  bool ListMatrix(std::int64_t start, std::int64_t end, bool compressed);
  // Warning 1868 when the selected matrix has an imaginary part.
  void NoteComplex() const;
  // Positions the stream at a version-5 matrix's element and reads its head.
  bool OpenMatrix(const MatrixPlace& place, MatMatrixHead& head, bool& readable);
  // The next value of the selected matrix: its kind, its value in `value`.
  int NextValue();
  // n values of the selected matrix in file order.
  void NextValues(double* out, std::size_t n);
  [[noreturn]] void Refuse();

  UnitBytes bytes_;
  std::unique_ptr<CONTENT> content_;
  bool perMatrix_ = false;  // one series from each matrix
};
