// Texts of types for messages.
#include "language/values/type_relations.h"
#include "language/values/type_table.h"
#include "language/values/type_texts.h"

#include <iterator>

#include "core/messages/errors.h"

// The array is indexed by the basictype codes, so its order must match them. Codes 12 and 13 both
// read ANY, and a code out of range gives an empty text.
const char* BasicTypeText(int code) {
  static const char* const texts[] = {"VOID",     "INTEGER", "REAL",          "COMPLEX", "LABEL",
                                      "STRING",   "EQUATION", "MODEL",        "PARMSETSCALAR",
                                      "REGRESSION", "DLM",    "REPORT",       "ANY",     "ANY"};
  return code >= 0 && code < static_cast<int>(std::size(texts)) ? texts[code] : "";
}

// Indexed by typekind. Kind 0 is blank because TypeName writes a basic type from its sub, and
// kinds above 12 give an empty text.
const char* KindText(int kind) {
  static const char* const texts[] = {"",       "VECTOR", "RECTANGULAR", "SYMMETRIC", "PACKED",
                                      "MATRIX", "SERIES", "FRML",        "LIST",      "HASH",
                                      "FUNCTION", "CONSTANT", "POINTER"};
  return kind >= 0 && kind < static_cast<int>(std::size(texts)) ? texts[kind] : "";
}

// Appends to out, so nested types build up one string: a VECTOR over type 23 writes its own word
// and bracket, recurses for SERIES[REAL], then closes the bracket. An invalid id appends nothing.
void TypeTable::TypeName(int id, std::string& out) const {
  if (!IsValid(id)) return;
  const TypeKey& k = Key(id);
  // Keys refer only to types made before them; anything else is not
  // followed, so a damaged key cannot recurse for ever.
  auto name = [&](int x) {
    if (x < id) TypeName(x, out);
  };
  switch (k.kind) {
    case typekind::kReference:
      // In a reference, sub is the form and sub2 the type referred to; forms not listed add no
      // text.
      switch (k.sub) {
        case 2:
        case 3: out += "Variable/Array Element["; name(k.sub2); out += ']'; break;
        case 4: out += "Formula["; name(k.sub2); out += ']'; break;
        case 8: out += "Element/Array["; name(k.sub2); out += ']'; break;
        case 10: out += "REAL/Real Array/Constraint"; break;
        default: break;
      }
      break;
    case typekind::kBasic: out += BasicTypeText(k.sub); break;
    case typekind::kFunction:
      // The key holds the result in sub and the arguments in sub2. An empty argument list is
      // stored as 0, the id of VOID, so a REAL result prints as FUNCTION(VOID)-->REAL.
      out += "FUNCTION(";
      name(k.sub2);
      out += ")-->";
      name(k.sub);
      break;
    case typekind::kConstant: out += "CONSTANT["; name(k.sub); out += ']'; break;
    case typekind::kAlternative:
    case 17: name(k.sub); out += " or "; name(k.sub2); break;
    case typekind::kArgumentPair: name(k.sub); out += ','; name(k.sub2); break;
    case typekind::kWrapper: name(k.sub); break;
    default:
      if ((k.kind >= typekind::kVector && k.kind <= typekind::kHash) || k.kind == typekind::kPointer) {
        out += KindText(k.kind);
        out += '[';
        name(k.sub);
        out += ']';
      }
      break;
  }
}

std::string TypeTable::TypeName(int id) const {
  std::string text;
  TypeName(id, text);
  return text;
}

void RaiseTypeMismatch(int wanted, int got, bool asInputError, const char* variable) {
  const TypeTable& table = CurrentTypeTable();
  const std::string gotText = table.TypeName(got);
  const std::string wantedText = table.TypeName(wanted);
  // Null and empty names are treated alike and add no text.
  const std::string by = variable && variable[0] ? std::string(" by ") + variable : std::string();
  if (asInputError) RaiseInputError(122, gotText, wantedText, by);
  RaiseError(122, gotText, wantedText, by);
}
