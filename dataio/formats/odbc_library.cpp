/*
 * Binds the driver manager's functions by name at run time into one table of pointers, which
 * LoadOdbc hands out only when every name was found; otherwise callers get null and can ask for
 * the failure text.
 */
#include "dataio/formats/odbc_library.h"

#include "dataio/runtime_library.h"

namespace {

LoadedLibrary<OdbcLibrary> BindOdbc() {
  LoadedLibrary<OdbcLibrary> loaded;
  RuntimeLibrary so("libodbc.so.2", "libodbc", "");
  OdbcLibrary& l = loaded.functions;
  // A single & evaluates every Bind, where && would stop at the first name not found and leave the
  // later pointers untried.
  loaded.ok = so.Bind("SQLAllocHandle", l.allocHandle) & so.Bind("SQLFreeHandle", l.freeHandle) &
              so.Bind("SQLSetEnvAttr", l.setEnvAttr) & so.Bind("SQLConnect", l.connect) &
              so.Bind("SQLDisconnect", l.disconnect) & so.Bind("SQLExecDirect", l.execDirect) &
              so.Bind("SQLNumResultCols", l.numResultCols) & so.Bind("SQLDescribeCol", l.describeCol) &
              so.Bind("SQLBindCol", l.bindCol) & so.Bind("SQLFetch", l.fetch) &
              so.Bind("SQLGetDiagRec", l.getDiagRec);
  loaded.failure = so.failure;
  return loaded;
}

const LoadedLibrary<OdbcLibrary>& TheLibrary() { return LoadOnce<OdbcLibrary, BindOdbc>(); }

}  // namespace

const OdbcLibrary* LoadOdbc() { return TheLibrary().ok ? &TheLibrary().functions : nullptr; }
const std::string& OdbcLoadFailure() { return TheLibrary().failure; }
