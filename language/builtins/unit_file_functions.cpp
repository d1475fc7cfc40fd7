// Functions of I/O units and their file names, of the process environment
// and of hash keys.
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/io/unit_table.h"
#include "core/messages/errors.h"
#include "core/messages/message_file.h"
#include "language/builtins/builtin_calls.h"
#include "language/builtins/builtin_table.h"
#include "language/builtins/cell_values.h"
#include "language/expressions/text_values.h"
#include "language/values/hash_value.h"

namespace builtin {
namespace {

constexpr const char* kFileUnit = "%FILE";

// The file name of the unit a LABEL names (error 1804 for no such unit).
std::string UnitFileName(const ValueCell& c) {
  return UnitTable::FindUnit(text::LabelToString(c.value.label), UnitTable::kMustExist)->FileName();
}

// Parts of a file name: the folder (with its final '/'), and the base name
// split at its last point.
std::string FolderOf(const std::string& f) {
  const std::size_t slash = f.rfind('/');
  return slash == std::string::npos ? std::string() : f.substr(0, slash + 1);
}
std::string BaseOf(const std::string& f) { return f.substr(FolderOf(f).size()); }
std::string RootOf(const std::string& f) {
  const std::string base = BaseOf(f);
  return base.substr(0, base.rfind('.'));
}
std::string ExtensionOf(const std::string& f) {
  const std::string base = BaseOf(f);
  const std::size_t dot = base.rfind('.');
  return dot == std::string::npos ? std::string() : base.substr(dot + 1);
}

}  // namespace

bool CallUnitFileFunction(int code, ValueCell* a) {
  switch (code) {
    case BuiltinCode("%UNITFN"): SetText(a[0], UnitFileName(a[0])); return true;
    case BuiltinCode("%UNITFNPATH"): SetText(a[0], FolderOf(UnitFileName(a[0]))); return true;
    case BuiltinCode("%UNITFNROOT"): SetText(a[0], RootOf(UnitFileName(a[0]))); return true;
    case BuiltinCode("%UNITFNEXT"): SetText(a[0], ExtensionOf(UnitFileName(a[0]))); return true;
    case BuiltinCode("%FILE"):
      // The unit lets an instruction's unit argument name the file itself.
      UnitTable::FindUnit(kFileUnit, UnitTable::kCreate)->SetFileName(a[0].value.string ? a[0].value.string : "");
      SetText(a[0], kFileUnit);
      return true;
    case BuiltinCode("%GETENV"): {
      const char* value = a[0].value.string ? std::getenv(a[0].value.string) : nullptr;
      SetText(a[0], value ? value : "");
      return true;
    }
    case BuiltinCode("%EXECPATH"): SetText(a[0], ExecutableFolder()); return true;
    case BuiltinCode("%KEYS"): {
      const auto* hash = static_cast<const HASH*>(a[0].value.object);
      if (!hash) RaiseMissingObject();
      SetArray(a[0], hash->KeysToVector(nullptr));
      return true;
    }
    default: return false;
  }
}

}  // namespace builtin
