#pragma once
// The cells a table reader has loaded, by 0-based row and column, with the
// table's extent. Stored by column in blocks of rows: a kind byte and a
// double per cell, and the text only of the cells that are text (labels
// and dates). A number read from text keeps its value, not its text.
// Blocks let a parallel loader fill disjoint row ranges, appended whole or
// copied into blocks of the table's own size.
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
  class RowWriter;
  // The numbers of a column, with room behind them for the kind bytes of
  // as many cells, so that a column is one block of memory. A column of
  // 2 MB or more is placed on large pages: bulk loaders fill such columns
  // at once, and faulting them in by small pages would cost more than
  // filling them.
  struct FreeValues {
    FreeValues() : owned(true) {}
    explicit FreeValues(bool owns) : owned(owns) {}
    bool owned;  // false for a column inside a block's slab
    void operator()(double* p) const;
  };
  using Values = std::unique_ptr<double[], FreeValues>;
  static Values NewValues(std::size_t n);
  // Rows whose numbers and kinds fill one large page.
  static constexpr int kLargePageRows = (2 << 20) / (sizeof(double) + 1);
  // Bytes of a cell's text the table keeps: a longer text is cut before
  // the character that would not fit.
  static constexpr std::size_t kTextBytes = 255;

  // A block of consecutive rows, filled by one loader. A block of a few
  // rows keeps its cells by rows, so that a wide table (a file of one long
  // line) costs its cells and not a column's record each; it turns to
  // columns as it is given more rows.
  class Block {
   public:
    static constexpr int kRowBlockRows = 8;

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
    int Columns() const { return width_; }
    void SetRows(int rows) {
      if (rows > rows_) rows_ = rows;
    }
    // A column of numbers at once, rows 0 to rows - 1, all of kind real.
    void PutRealColumn(int column, Values values, int rows);
    // Columns that grow are made this long at once (a loader that counted
    // or estimated its lines); past it they double.
    void ReserveRows(int rows) { reserve_ = rows; }
    std::size_t Bytes() const;
    // Empties the block for the next load into it; its columns keep their
    // memory, whose pages are then already in place.
    void Clear();
    // Appends rows first to first + n - 1 of `from` after the rows this
    // block spans.
    void AppendRowsOf(const Block& from, int first, int n);

   private:
    friend class ReadCellTable;
    friend class RowWriter;
    struct Column {
      Values value;                  // number, or offset of the text; not zero-filled
      std::uint8_t* kind = nullptr;  // stored kind, 0 empty; behind the numbers, in value's block
      std::size_t length = 0;        // rows the column has room for
      std::string texts;             // length byte, then the characters, per text cell
      bool inStore = false;          // the numbers lie in the table's column store
    };
    struct Row {
      std::vector<double> value;       // number, or offset of the text in rowTexts_
      std::vector<std::uint8_t> kind;  // stored kind, 0 empty
    };
    // Room in a column for rows 0 to rows - 1 (the loader's expected rows
    // at once, else twice what there is).
    void MakeRoom(Column& c, std::size_t rows);
    Column& ColumnAt(int column);
    // Keeps the cells by columns from now on when the block is to span
    // `rows` rows, more than a block by rows holds.
    void ColumnsFor(int rows);
    // Room for all columns of rows spanned by several loaders at once:
    // one zero-filled allocation on large pages, which the columns given
    // room in it share.
    void MakeSlab(std::size_t columns, std::size_t rows);
    // The same for the kinds only, the numbers of column j lying in
    // store[j] from `at` on.
    void MakeKindSlab(const std::vector<double*>& store, std::size_t at, std::size_t rows);
    struct FreeSlab {
      void operator()(char* p) const;
    };
    std::unique_ptr<char, FreeSlab> slab_;
    int rows_ = 0;
    int used_ = 0;
    int reserve_ = 0;
    int width_ = 0;  // columns up to the last put
    std::vector<Column> columns_;
    bool byRows_ = true;
    std::vector<Row> rowCells_;
    std::string rowTexts_;  // length byte, then the characters, per text cell kept by rows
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
  // Appends a copy of the rows of `piece` after the rows spanned so far,
  // into blocks of at most `blockRows` rows; a new block is made long
  // enough at once for the table to span `expectedRows`. The piece is
  // left as it was, to be cleared and filled again.
  void AppendRows(const Block& piece, int blockRows, int expectedRows);
  // Rows the blocks span, blank lines at the end included.
  int Spanned() const { return spanned_; }

  // Several loaders filling counted rows after those spanned at once,
  // each its own rows: a number goes straight to its place in the
  // table's blocks, with no copy after it is parsed. What needs the
  // table's bookkeeping (a text, a column past those given room) waits
  // for Commit.
  class RowWriter {
   public:
    // row counts from the writer's first row.
    void Put(int row, int column, int kind, double value, std::string_view text);
    void Skip(int row, int column);
    void SetRows(int rows) {
      if (rows > rows_) rows_ = rows;
    }
    // The room was made before the writer began.
    void ReserveRows(int) {}
    int Rows() const { return rows_; }

   private:
    friend class ReadCellTable;
    // Finds the block of a row (the last one asked for, most often).
    bool Locate(int row);
    struct Later {
      int row, column, kind;
      double value;
      std::size_t textAt, textLength;  // in texts_
    };
    ReadCellTable* table_ = nullptr;
    int first_ = 0;  // table row of row 0
    int row_ = -1;   // the row block_ and local_ locate
    Block* block_ = nullptr;
    std::size_t local_ = 0;
    int rows_ = 0, used_ = 0, columns_ = 0;
    std::vector<Later> later_;
    std::string texts_;
  };
  // Spans `rows` more rows, with room for numbers in `columns` columns,
  // in blocks of at most `blockRows` rows (a new block made long enough at
  // once for the table to span `expectedRows`): the first of them.
  int SpanRows(int rows, int columns, int blockRows, int expectedRows);
  // A writer of the spanned rows from `first` on.
  RowWriter WriterFrom(int first);
  // Puts what a writer left waiting, and takes its extent.
  void Commit(RowWriter& writer);

  // The numbers of the spanned rows, from the first span after row 0 on
  // to the rows the first span expected, lie in one block a column (the
  // column store) from the permanent pool: the block of column c holds
  // row r at r - 1 (rows before the first span are not in it). A series
  // may own such a block whole, so that its cells are written once.
  // The block of `column` for rows 1 to `lastRow`, no longer the table's
  // to free; null when the store has no such block whole.
  double* TakeStoredColumn(int column, int lastRow);

 private:
  Block& BlockOf(int row, int& local);
  const Block* FindBlock(int row, int& local) const;

  std::vector<Block> blocks_;
  std::vector<int> firstRows_;
  int spanned_ = 0;  // rows the blocks span
  int rows_ = 0;
  int columns_ = 0;
  mutable std::size_t lastBlock_ = 0;
  bool lastOpen_ = false;  // the last block was made by AppendRows and may take more rows
  std::size_t released_ = 0;  // blocks before this one are freed
  std::size_t releasedBytes_ = 0;  // freed since the system was last given pages back

  struct FreeStored {
    void operator()(double* p) const;
  };
  std::vector<std::unique_ptr<double, FreeStored>> store_;
  int storeFirst_ = 0;      // the first row spanned into the store
  int storeEnd_ = 0;        // the first row past the store
  bool storeMade_ = false;  // made once a read: rows spanned later go past it
  bool lastStored_ = false;  // the last block's numbers lie in the store
  void MakeStore(std::size_t columns, int rows);
};

// Kinds whose text is kept: labels and dates.
bool CellKeepsText(int kind);

// The printed form of a number cell: the shortest form that gives the
// value back (the cell table keeps no text for numbers).
std::string PrintedNumber(const CellView& cell);
