#pragma once
// Runs one SQL query against an ODBC data source and reads its result as a
// table: a row of column names, then one row per result row. The data
// source, user and password are the file name of the unit "ODBC", written
// "source|user|password" (missing parts empty).
#include <memory>
#include <string>

#include "dataio/table_read.h"

class UNIT;

class DataODBC : public ETableRead {
 public:
  struct CONTENT;

  DataODBC();
  ~DataODBC() override;

  const char* FormatKeyword() const override { return "SQL"; }
  const char* FormatDescription() const override { return "ODBC/SQL access"; }
  // The query.
  void SetSpecification(const char* text) override;

  // Connects and runs the query. No unit "ODBC" is error 1804; a step the
  // driver refuses prints the driver's message and raises error 1849, with
  // every handle released.
  int Open() override;
  // The names, then the rows: dates as year/month/day text, character
  // columns as labels, everything else as reals; a NULL is an empty cell.
  int NextCell(int& kind, int& row, int& column) override;
  int ReadField() override { return 0; }
  void NextRecord() override {}
  void Rewind() override {}
  // Releases the statement, the connection and the environment.
  void Close() override;

 private:
  std::string query_;
  std::unique_ptr<CONTENT> content_;
};

// The query a unit holds, up to its first line that begins with ";". The
// unit is open for reading; none (the instruction named no query unit) is
// error 210 naming the instruction.
std::string ReadODBCQueryFromUnit(const char* instruction, UNIT* unit);
