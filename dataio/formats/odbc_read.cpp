#include "dataio/formats/odbc_read.h"

#include <sql.h>
#include <sqlext.h>

#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/io/unit.h"
#include "core/io/unit_table.h"
#include "core/messages/errors.h"
#include "core/text/format.h"
#include "dataio/formats/odbc_library.h"
#include "dataio/shared_text.h"
#include "dataio/text_data_source.h"

namespace {

constexpr std::size_t kValueBytes = 256;
constexpr int kNameLength = 16;

// How a column's values are bound and delivered.
enum class ColumnKind { kDate, kText, kReal };

// Concise types as SQLDescribeCol reports them (ODBC 3 codes and the
// ODBC 2 ones older drivers give). Dates and timestamps are both read as
// timestamps: only the date is used. A time of day has no date to place
// it and no numeric form a driver must give, so it is read as text, which
// every type converts to.
ColumnKind KindOfType(SQLSMALLINT type) {
  switch (type) {
    case SQL_DATE:
    case SQL_TYPE_DATE:
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP:
      return ColumnKind::kDate;
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
    case SQL_TIME:
    case SQL_TYPE_TIME:
      return ColumnKind::kText;
    default:
      return ColumnKind::kReal;
  }
}

SQLSMALLINT TargetType(ColumnKind kind) {
  switch (kind) {
    case ColumnKind::kDate: return SQL_C_TYPE_TIMESTAMP;
    case ColumnKind::kText: return SQL_C_CHAR;
    case ColumnKind::kReal: break;
  }
  return SQL_C_DOUBLE;
}

bool Succeeded(SQLRETURN result) { return result == SQL_SUCCESS || result == SQL_SUCCESS_WITH_INFO; }

// The connection text split at its first two "|".
struct ConnectionParts {
  std::string source, user, password;
};

ConnectionParts SplitConnection(const std::string& text) {
  ConnectionParts parts;
  const std::size_t first = text.find('|');
  parts.source = text.substr(0, first);
  if (first == std::string::npos) return parts;
  const std::size_t second = text.find('|', first + 1);
  parts.user = text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  if (second != std::string::npos) parts.password = text.substr(second + 1);
  return parts;
}

SQLCHAR* Text(std::string& s) { return reinterpret_cast<SQLCHAR*>(s.data()); }

}  // namespace

struct ODBCColumn {
  char name[kNameLength + 1] = {};
  // Receives text, a timestamp structure or a double.
  alignas(8) unsigned char value[kValueBytes] = {};
  SQLLEN indicator = 0;  // SQL_NULL_DATA for a NULL
  SQLSMALLINT nullable = 0;
  SQLSMALLINT type = 0;  // the concise SQL type
  ColumnKind kind = ColumnKind::kReal;
};

struct DataODBC::CONTENT {
  const OdbcLibrary* sql = nullptr;  // loaded by the first Open
  SQLHENV environment = SQL_NULL_HENV;
  SQLHDBC connection = SQL_NULL_HDBC;
  SQLHSTMT statement = SQL_NULL_HSTMT;
  bool connected = false;
  std::vector<ODBCColumn> columns;
  long long row = -1;  // -1 while the names are delivered
  int column = 0;

  ~CONTENT() { Release(); }

  void Release() {
    if (statement != SQL_NULL_HSTMT) sql->freeHandle(SQL_HANDLE_STMT, statement);
    statement = SQL_NULL_HSTMT;
    if (connected) sql->disconnect(connection);
    connected = false;
    if (connection != SQL_NULL_HDBC) sql->freeHandle(SQL_HANDLE_DBC, connection);
    connection = SQL_NULL_HDBC;
    if (environment != SQL_NULL_HENV) sql->freeHandle(SQL_HANDLE_ENV, environment);
    environment = SQL_NULL_HENV;
  }

  // A step failed: the driver's first diagnostic is printed, every handle
  // released, and error 1849 raised.
  [[noreturn]] void Fail(SQLSMALLINT handleType, SQLHANDLE handle) {
    SQLCHAR state[6] = {};
    SQLCHAR message[SQL_MAX_MESSAGE_LENGTH] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    const bool described = handle != SQL_NULL_HANDLE &&
                           Succeeded(sql->getDiagRec(handleType, handle, 1, state, &native, message,
                                                   static_cast<SQLSMALLINT>(sizeof message), &length));
    Release();
    if (described) PrintOutput("%s\n", reinterpret_cast<const char*>(message));
    RaiseError(1849);
  }
};

DataODBC::DataODBC() : content_(std::make_unique<CONTENT>()) {}
DataODBC::~DataODBC() = default;

void DataODBC::SetSpecification(const char* text) { query_ = text ? text : ""; }

int DataODBC::Open() {
  CONTENT& c = *content_;
  c.Release();
  c.columns.clear();
  ConnectionParts parts = SplitConnection(UnitTable::FindUnit("ODBC", UnitTable::kMustExist)->IoUnit()->FileName());
  c.sql = LoadOdbc();
  if (!c.sql) RaiseError(1875, OdbcLoadFailure().c_str());

  if (!Succeeded(c.sql->allocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &c.environment))) {
    c.environment = SQL_NULL_HENV;
    c.Fail(SQL_HANDLE_ENV, SQL_NULL_HANDLE);
  }
  if (!Succeeded(
          c.sql->setEnvAttr(c.environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)))
    c.Fail(SQL_HANDLE_ENV, c.environment);
  if (!Succeeded(c.sql->allocHandle(SQL_HANDLE_DBC, c.environment, &c.connection))) {
    c.connection = SQL_NULL_HDBC;
    c.Fail(SQL_HANDLE_ENV, c.environment);
  }
  if (!Succeeded(c.sql->connect(c.connection, Text(parts.source), SQL_NTS, Text(parts.user), SQL_NTS,
                            Text(parts.password), SQL_NTS)))
    c.Fail(SQL_HANDLE_DBC, c.connection);
  c.connected = true;
  if (!Succeeded(c.sql->allocHandle(SQL_HANDLE_STMT, c.connection, &c.statement))) {
    c.statement = SQL_NULL_HSTMT;
    c.Fail(SQL_HANDLE_DBC, c.connection);
  }
  if (!Succeeded(c.sql->execDirect(c.statement, Text(query_), SQL_NTS))) c.Fail(SQL_HANDLE_STMT, c.statement);

  SQLSMALLINT resultColumns = 0;
  if (!Succeeded(c.sql->numResultCols(c.statement, &resultColumns))) c.Fail(SQL_HANDLE_STMT, c.statement);
  c.columns.resize(static_cast<std::size_t>(resultColumns > 0 ? resultColumns : 0));
  int described = 0;
  for (SQLUSMALLINT i = 1; i <= static_cast<SQLUSMALLINT>(c.columns.size()); ++i) {
    ODBCColumn& col = c.columns[i - 1u];
    SQLCHAR name[129] = {};
    SQLSMALLINT nameLength = 0, dataType = 0, digits = 0;
    SQLULEN size = 0;
    if (!Succeeded(c.sql->describeCol(c.statement, i, name, static_cast<SQLSMALLINT>(sizeof name), &nameLength,
                                      &dataType, &size, &digits, &col.nullable)))
      break;
    std::snprintf(col.name, sizeof col.name, "%.16s", reinterpret_cast<const char*>(name));
    col.type = dataType;
    col.kind = KindOfType(col.type);
    if (!Succeeded(c.sql->bindCol(c.statement, i, TargetType(col.kind), col.value,
                                  static_cast<SQLLEN>(kValueBytes), &col.indicator)))
      c.Fail(SQL_HANDLE_STMT, c.statement);
    ++described;
  }
  // Columns the driver could not describe are left out.
  c.columns.resize(static_cast<std::size_t>(described));

  hasDateColumn = !c.columns.empty() && c.columns[0].kind == ColumnKind::kDate;
  // The cell table grows as the rows arrive, so the rows need not be
  // counted first (which would run the query twice); loading the cells
  // sets the number of rows.
  rows = observations = 0;
  columns = static_cast<int>(c.columns.size());
  labelMode = 1;
  emptyEntries = 0;
  seriesIndex = 0;
  // Names and text columns are labels whatever they hold; the driver says
  // which values are numbers and dates.
  cellsClassified = true;
  c.row = -1;
  c.column = 0;
  return 1;
}

int DataODBC::NextCell(int& kind, int& row, int& column) {
  CONTENT& c = *content_;
  const int count = static_cast<int>(c.columns.size());
  if (count == 0 || c.statement == SQL_NULL_HSTMT) return kind = kReadEndOfData;
  if (c.column == count) {
    ++c.row;
    c.column = 0;
  }
  column = c.column;
  const ODBCColumn& col = c.columns[static_cast<std::size_t>(c.column)];
  if (c.row < 0) {
    row = 0;
    ++c.column;
    SetSharedText(col.name);
    return kind = kReadLabel;
  }
  if (c.column == 0) {
    const SQLRETURN fetched = c.sql->fetch(c.statement);
    if (fetched == SQL_NO_DATA) return kind = kReadEndOfData;
    if (!Succeeded(fetched)) c.Fail(SQL_HANDLE_STMT, c.statement);
  }
  row = static_cast<int>(c.row + 1);
  ++c.column;
  // A NULL is empty in every column, dates included: the buffer still
  // holds the row before's value.
  if (col.indicator == SQL_NULL_DATA) return kind = kReadEmpty;
  switch (col.kind) {
    case ColumnKind::kText: {
      const char* text = reinterpret_cast<const char*>(col.value);
      SetSharedText(std::string_view(text, strnlen(text, kValueBytes)));
      return kind = kReadLabel;
    }
    case ColumnKind::kDate: {
      SQL_TIMESTAMP_STRUCT stamp;
      std::memcpy(&stamp, col.value, sizeof stamp);
      std::snprintf(SharedText(), kSharedTextBytes, "%04d/%02u/%02u", static_cast<int>(stamp.year),
                    static_cast<unsigned>(stamp.month), static_cast<unsigned>(stamp.day));
      return kind = kReadYearMonthDayDate;
    }
    case ColumnKind::kReal:
      break;
  }
  std::memcpy(&value, col.value, sizeof value);
  return kind = kReadReal;
}

void DataODBC::Close() { content_->Release(); }

std::string ReadODBCQueryFromUnit(const char* instruction, UNIT* unit) {
  if (!unit) RaiseError(210, instruction, "SQL=SQL string or QUERY=unit with directives");
  return ReadStatementText(unit);
}
