// Functions about names and the running program.
#include <cstring>
#include <string>
#include <string_view>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/string_helpers.h"
#include "language/builtins/builtin_calls.h"
#include "language/builtins/builtin_table.h"
#include "language/builtins/cell_values.h"
#include "language/statements/option_field.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "language/values/type_relations.h"
#include "language/values/type_table.h"
#include "language/values/value_factory.h"

namespace builtin {
namespace {

// The binding code of the upper-cased name in the global table, else 0.
std::int32_t BindingCode(const char* name) {
  const std::string upper = UpperCaseCopy(name);
  SymbolEntry entry;
  return LookupSymbol(upper.c_str(), &entry, symbolscope::kGlobal) ? entry.code : 0;
}

}  // namespace

bool CallNameFunction(int code, ValueCell* a) {
  switch (code) {
    case BuiltinCode("%DEFINED"): SetInteger(a[0], a[0].typeId != 0 ? 1 : 0); return true;
    case BuiltinCode("%CHECKNAME"): SetInteger(a[0], BindingCode(a[0].value.string)); return true;
    case BuiltinCode("%CHOICE"): {
      const std::string_view label(a[0].value.label, strnlen(a[0].value.label, sizeof a[0].value.label));
      SetInteger(a[0], FindChoiceOfCurrentOption(label));
      return true;
    }
    case BuiltinCode("%PTR"): {
      // The pointer is held in a slot of its own, as a POINTER variable
      // holds it; the cell keeps the element's owner so that a store of
      // the pointer can refuse an element whose storage may move.
      if (a[0].typeId == 0 || !a[0].value.object) RaiseError(1569, "%PTR");
      void** slot = static_cast<void**>(MemAllocTemp(1, sizeof(void*)));
      *slot = a[0].value.object;
      a[0].value.object = slot;
      a[0].typeId = CurrentTypeTable().FindOrAdd(typekind::kPointer, DereferenceType(a[0].typeId));
      return true;
    }
    case BuiltinCode("%DEREF"): {
      void* target = a[0].value.object ? *static_cast<void**>(a[0].value.object) : nullptr;
      if (!target) RaiseError(1568, "%DEREF");
      a[0].value.object = target;
      a[0].typeId = CurrentTypeTable().Key(a[0].typeId).sub;
      return true;
    }
    case BuiltinCode("%LABEL"): {
      // The name of an object value; empty for anything else.
      const int type = a[0].typeId > 0 ? DereferenceType(a[0].typeId) : 0;
      const EObject* object = type > 0 && IsObjectType(type) ? ValueObject(a[0].value.object, type) : nullptr;
      a[0].typeId = typeid_::kLabel;
      std::memset(a[0].value.label, ' ', sizeof a[0].value.label);
      if (object) std::memcpy(a[0].value.label, object->Name(), strnlen(object->Name(), sizeof a[0].value.label));
      return true;
    }
    default: return false;
  }
}

}  // namespace builtin
