#pragma once
// The cells a table reader has loaded, by 0-based row and column, with the
// table's extent. Stored by column in blocks of rows: a kind byte and a
// double per cell, and the text only of the cells that are text (labels
// and dates). A number read from text keeps its value, not its text.
// Blocks let a parallel loader fill disjoint row ranges without copying.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One cell as stored. Kind 0 is an empty position (nothing was put there).
struct CellView {
  int kind = 0;  // a ReadCellKind, possibly with kReadFromText
  double value = 0;
  std::string_view text;
};

class ReadCellTable {
 public:
  // The numbers of a column. A column of 2 MB or more is placed on large
  // pages: bulk loaders fill such columns at once, and faulting them in by
  // small pages would cost more than filling them.
  struct FreeValues {
    void operator()(double* p) const;
  };
  using Values = std::unique_ptr<double[], FreeValues>;
  static Values NewValues(std::size_t n);

  // A block of consecutive rows, filled by one loader.
  class Block {
   public:
    // row counts from the block's first row.
    void Put(int row, int column, int kind, double value, std::string_view text);
    // A cell left out: its position counts in the extent, and reads empty.
    void Skip(int row, int column);
    CellView Get(int row, int column) const;
    // Rows the block spans; rows holding nothing count too (blank lines
    // advance the row).
    int Rows() const { return rows_; }
    // Rows up to the last that holds a cell.
    int UsedRows() const { return used_; }
    int Columns() const { return static_cast<int>(columns_.size()); }
    void SetRows(int rows) {
      if (rows > rows_) rows_ = rows;
    }
    // A column of numbers at once, rows 0 to rows - 1, all of kind real.
    void PutRealColumn(int column, Values values, int rows);
    // Columns that grow are made this long at once (a loader that counted
    // or estimated its lines); past it they double.
    void ReserveRows(int rows) { reserve_ = rows; }
    std::size_t Bytes() const;

   private:
    friend class ReadCellTable;
    struct Column {
      std::vector<std::uint8_t> kind;    // stored kind, 0 empty; its size is the column's length
      Values value;                      // number, or offset of the text; not zero-filled
      std::string texts;                 // length byte, then the characters, per text cell
    };
    int rows_ = 0;
    int used_ = 0;
    int reserve_ = 0;
    std::vector<Column> columns_;
  };

  // The stored cells of one column from a row on, as far as that row's
  // block goes: `kinds` (the low seven bits a ReadCellKind, 0 an empty
  // position) and `values` for the first `stored` rows; the rest up to
  // `rows` are empty positions. rows is 0 past the blocks.
  struct ColumnRun {
    const std::uint8_t* kinds = nullptr;
    const double* values = nullptr;
    int stored = 0;
    int rows = 0;
  };

  void Clear();
  void Put(int row, int column, int kind, double value, std::string_view text);
  CellView Get(int row, int column) const;
  ColumnRun RunFrom(int row, int column) const;
  // Removes a cell (the position becomes empty).
  void Erase(int row, int column);
  // Frees a column a read no longer looks at; its positions become empty.
  void DropColumn(int column);
  // Frees the blocks whose rows all come before `row`, once a read has
  // passed them; their positions become empty.
  void ReleaseRowsBefore(int row);
  // Exchanges two cells.
  void Swap(int rowA, int columnA, int rowB, int columnB);
  // Up to the last row and column that hold a cell.
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  // Appends a block after the rows spanned so far.
  void AppendBlock(Block&& block);

 private:
  Block& BlockOf(int row, int& local);
  const Block* FindBlock(int row, int& local) const;

  std::vector<Block> blocks_;
  std::vector<int> firstRows_;
  int spanned_ = 0;  // rows the blocks span
  int rows_ = 0;
  int columns_ = 0;
  mutable std::size_t lastBlock_ = 0;
  std::size_t released_ = 0;  // blocks before this one are freed
  std::size_t releasedBytes_ = 0;  // freed since the system was last given pages back
};

// Kinds whose text is kept: labels and dates.
bool CellKeepsText(int kind);
