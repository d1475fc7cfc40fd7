#include "dataio/formats/odbc_library.h"

#include <dlfcn.h>

namespace {

struct Loaded {
  OdbcLibrary library{};
  bool ok = false;
  std::string failure;
};

template <class F>
bool Bind(void* so, const char* name, F& function, std::string& failure) {
  function = reinterpret_cast<F>(dlsym(so, name));
  if (!function && failure.empty()) failure = std::string("libodbc lacks ") + name;
  return function != nullptr;
}

Loaded LoadOnce() {
  Loaded loaded;
  void* so = dlopen("libodbc.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (!so) {
    const char* why = dlerror();
    loaded.failure = why ? why : "libodbc.so.2 not found";
    return loaded;
  }
  OdbcLibrary& l = loaded.library;
  std::string& f = loaded.failure;
  loaded.ok = Bind(so, "SQLAllocHandle", l.allocHandle, f) & Bind(so, "SQLFreeHandle", l.freeHandle, f) &
              Bind(so, "SQLSetEnvAttr", l.setEnvAttr, f) & Bind(so, "SQLConnect", l.connect, f) &
              Bind(so, "SQLDisconnect", l.disconnect, f) & Bind(so, "SQLExecDirect", l.execDirect, f) &
              Bind(so, "SQLNumResultCols", l.numResultCols, f) & Bind(so, "SQLDescribeCol", l.describeCol, f) &
              Bind(so, "SQLBindCol", l.bindCol, f) & Bind(so, "SQLFetch", l.fetch, f) &
              Bind(so, "SQLGetDiagRec", l.getDiagRec, f);
  return loaded;
}

const Loaded& TheLibrary() {
  static const Loaded loaded = LoadOnce();
  return loaded;
}

}  // namespace

const OdbcLibrary* LoadOdbc() { return TheLibrary().ok ? &TheLibrary().library : nullptr; }
const std::string& OdbcLoadFailure() { return TheLibrary().failure; }
