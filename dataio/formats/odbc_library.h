#pragma once
// unixODBC's driver manager, loaded when the first ODBC query runs:
// linking it would make every run of the program map it and libltdl,
// whether it reads a database or not.
#include <sql.h>

#include <string>

struct OdbcLibrary {
  SQLRETURN (*allocHandle)(SQLSMALLINT type, SQLHANDLE input, SQLHANDLE* output);
  SQLRETURN (*freeHandle)(SQLSMALLINT type, SQLHANDLE handle);
  SQLRETURN (*setEnvAttr)(SQLHENV environment, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER length);
  SQLRETURN (*connect)(SQLHDBC connection, SQLCHAR* source, SQLSMALLINT sourceLength, SQLCHAR* user,
                       SQLSMALLINT userLength, SQLCHAR* password, SQLSMALLINT passwordLength);
  SQLRETURN (*disconnect)(SQLHDBC connection);
  SQLRETURN (*execDirect)(SQLHSTMT statement, SQLCHAR* text, SQLINTEGER length);
  SQLRETURN (*numResultCols)(SQLHSTMT statement, SQLSMALLINT* count);
  SQLRETURN (*describeCol)(SQLHSTMT statement, SQLUSMALLINT column, SQLCHAR* name, SQLSMALLINT capacity,
                           SQLSMALLINT* nameLength, SQLSMALLINT* type, SQLULEN* size, SQLSMALLINT* digits,
                           SQLSMALLINT* nullable);
  SQLRETURN (*bindCol)(SQLHSTMT statement, SQLUSMALLINT column, SQLSMALLINT targetType, SQLPOINTER target,
                       SQLLEN capacity, SQLLEN* indicator);
  SQLRETURN (*fetch)(SQLHSTMT statement);
  SQLRETURN (*getDiagRec)(SQLSMALLINT type, SQLHANDLE handle, SQLSMALLINT record, SQLCHAR* state,
                          SQLINTEGER* native, SQLCHAR* message, SQLSMALLINT capacity, SQLSMALLINT* length);
};

// The loaded library, or null when it cannot be loaded (the reason in
// OdbcLoadFailure()). Loaded once per process.
const OdbcLibrary* LoadOdbc();
const std::string& OdbcLoadFailure();
