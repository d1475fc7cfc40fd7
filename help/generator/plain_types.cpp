/*
 * Turns a type id into the English a help page shows, such as "a list of series". PlainTypeText
 * asks Noun for the bare singular and adds the article last; Noun looks the id up in the current
 * type table and calls itself for element and target types, so nested types read as one phrase.
 * The type table has to be set up before the first call.
 */
#include "help/generator/plain_types.h"

#include "language/statements/field_forms.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"

namespace {

// Reference keys: how the value is passed (sub) and what it is (sub2).
constexpr int kByAddress = 1;
constexpr int kVariable = 2;
constexpr int kVariableOrElement = 3;
constexpr int kElementOrArray = 8;
constexpr int kRealOrArray = 10;

std::string Noun(int id, bool plural, int depth);

std::string WithArticle(const std::string& noun) {
  if (noun == "rest of the line") return "the rest of the line";
  // The article goes by the first letter: "equation" takes "an" and "series" takes "a". An empty
  // noun counts as starting with x, so its missing first letter is not used.
  const char first = noun.empty() ? 'x' : noun[0];
  const bool vowel = first == 'a' || first == 'e' || first == 'i' || first == 'o' || first == 'u';
  return (vowel ? "an " : "a ") + noun;
}

std::string Basic(int code, bool plural) {
  switch (code) {
    case basictype::kInteger: return plural ? "whole numbers" : "whole number";
    case basictype::kReal: return plural ? "numbers" : "number";
    case basictype::kComplex: return plural ? "complex numbers" : "complex number";
    case basictype::kLabel: return plural ? "labels" : "label";
    case basictype::kString: return plural ? "texts" : "text";
    case basictype::kEquation: return plural ? "equations" : "equation";
    case basictype::kModel: return plural ? "models" : "model";
    case basictype::kParmset: return plural ? "parameter sets" : "parameter set";
    case basictype::kRegression: return plural ? "saved regressions" : "saved regression";
    case basictype::kDlm: return plural ? "state-space models" : "state-space model";
    case basictype::kReport: return plural ? "reports" : "report";
    default: return plural ? "variables of any type" : "variable of any type";
  }
}

bool IsReal(int id) {
  const TypeTable& table = CurrentTypeTable();
  // Validity is tested first, so Key is asked only about ids the table holds. An invalid element
  // counts as not real, and its vector reads "vector of values".
  return table.IsValid(id) && table.Key(id).kind == typekind::kBasic && table.Key(id).sub == basictype::kReal;
}

// A container's noun: "series" of numbers, "series of whole numbers", ...
std::string Container(const char* one, const char* many, int element, bool plural, int depth) {
  const std::string head = plural ? many : one;
  // Real elements go unsaid: a vector of them is just "vector", while one of strings is "vector of
  // texts". The element is asked for in the plural because a container holds many.
  return IsReal(element) ? head : head + " of " + Noun(element, true, depth + 1);
}

// The words of a form that reads the option's text its own way.
std::string Form(int form, bool plural) {
  switch (form) {
    case kFormFormula:
    case kFormSecondFormula: return plural ? "formulas" : "formula";
    case kFormOptionList: return plural ? "lists of choices" : "list of choices";
    case kFormLabelText: return plural ? "texts" : "text";
    case kFormListWithModifiers:
    case kFormList: return plural ? "lists of names" : "list of names";
    case kFormCalendar: return plural ? "dates" : "date";
    case kFormEqualsSign: return plural ? "expressions after =" : "expression after =";
    case kFormRange: return plural ? "ranges of entries" : "range of entries";
    case kFormPairs: return plural ? "lists of pairs" : "list of pairs";
    // WithArticle compares this exact text to give it "the", so the two must change together.
    case kFormRestOfStatement: return "rest of the line";
    default: return plural ? "words" : "word";
  }
}

std::string Noun(int id, bool plural, int depth) {
  const TypeTable& table = CurrentTypeTable();
  // The depth limit ends the recursion for a type nested very deeply or leading back to itself;
  // past it the phrase closes with "value" or "values".
  if (!table.IsValid(id) || depth > 8) return plural ? "values" : "value";
  // Tested by id before the key is read, since an entry number has words of its own whatever its
  // key says.
  if (id == typeid_::kEntryNumber) return plural ? "entries (numbers or dates)" : "entry (a number or a date)";
  const TypeKey& k = table.Key(id);
  switch (k.kind) {
    case typekind::kBasic: return Basic(k.sub, plural);
    case typekind::kVector:
      // A vector of series is read as a list of series.
      if (table.IsValid(k.sub) && table.Key(k.sub).kind == typekind::kSeries)
        return std::string(plural ? "lists of " : "list of ") + Noun(k.sub, true, depth + 1);
      return Container("vector", "vectors", k.sub, plural, depth);
    case typekind::kRectangular:
    case typekind::kMatrix: return Container("matrix", "matrices", k.sub, plural, depth);
    case typekind::kSymmetric: return Container("symmetric matrix", "symmetric matrices", k.sub, plural, depth);
    case typekind::kPacked: return Container("packed symmetric matrix", "packed symmetric matrices", k.sub, plural, depth);
    case typekind::kSeries: return Container("series", "series", k.sub, plural, depth);
    case typekind::kFrml: return Container("formula", "formulas", k.sub, plural, depth);
    case typekind::kList: return std::string(plural ? "lists of " : "list of ") + Noun(k.sub, true, depth + 1);
    case typekind::kHash: return Container("table by name", "tables by name", k.sub, plural, depth);
    // A function of no arguments is an expression evaluated where it is
    // used (at each entry, for SMPL and the like).
    case typekind::kFunction:
      // For a function key, sub2 equal to 0 marks one without arguments.
      return k.sub2 == 0 ? (plural ? "expressions" : "expression") : (plural ? "functions" : "function");
    case typekind::kConstant:
    case typekind::kPointer:
    // These kinds add no words and read as the type they hold.
    case typekind::kWrapper: return Noun(k.sub, plural, depth + 1);
    case typekind::kAlternative:
    case 17: {
      // PlainTypeText puts an article only before the whole phrase, so in the singular the second
      // part needs its own: a series or a number comes out as "a series or a number". The plural
      // needs none: "series or numbers".
      const std::string other = Noun(k.sub2, plural, depth + 1);
      return Noun(k.sub, plural, depth + 1) + " or " + (plural ? other : WithArticle(other));
    }
    case typekind::kReference:
      // The first cases say how a value is passed and take their words from its type in sub2; the
      // remaining ones are forms, where sub alone decides.
      switch (k.sub) {
        case kByAddress:
        case kVariable:
        case kVariableOrElement: return Noun(k.sub2, plural, depth + 1);
        case kElementOrArray: return Noun(k.sub2, plural, depth + 1) + " or an array of them";
        case kRealOrArray: return plural ? "numbers or arrays of numbers" : "number or an array of numbers";
        // Caught here, so this form reads "expression" and not the "formula" that Form has for it.
        case kFormFormula: return plural ? "expressions" : "expression";
        // Form answers "word" for a number it does not list, so an unknown form still gives a
        // readable phrase.
        default: return Form(k.sub, plural);
      }
    default: return plural ? "values" : "value";
  }
}

}  // namespace

std::string PlainTypeText(int id) { return WithArticle(Noun(id, false, 0)); }
