// The parser of type names: VECTOR, SERIES[COMPLEX], LIST[VECTOR[LABEL]],
// FUNCTION[REAL](INTEGER,SERIES*), names made by NEW.
#include <cstring>
#include <iterator>

#include "core/messages/errors.h"
#include "core/text/char_source.h"
#include "language/values/type_table.h"

namespace {

// Shorthand names by their first three letters: the container kind and
// its element type id.
struct Shorthand {
  const char* key;
  int kind;
  int element;
};
// A container word written without brackets takes its element from here: VECTOR alone is kind 1
// over type 2, a vector of REAL.
constexpr Shorthand kShorthands[] = {
    {"FRM", typekind::kFrml, 2},        {"REC", typekind::kRectangular, 2},
    {"SYM", typekind::kSymmetric, 2},   {"PAC", typekind::kPacked, 2},
    {"VEC", typekind::kVector, 2},      {"CVE", typekind::kVector, 3},
    {"CMA", typekind::kRectangular, 3}, {"LVE", typekind::kVector, 4},
    {"IND", typekind::kVector, 1},      {"IMA", typekind::kRectangular, 1},
    {"SER", typekind::kSeries, 2},      {"CSE", typekind::kSeries, 3},
    {"LSE", typekind::kSeries, 4},      {"TAB", typekind::kRectangular, 1},
    {"RLI", typekind::kVector, 1},
};

// Basic names by their first three letters; POL is a second ANY.
constexpr const char* kBasicKeys[] = {"VOI", "INT", "REA", "COM", "LAB", "STR", "EQU",
                                      "MOD", "PAR", "REG", "DLM", "REP", "ANY", "POL"};

// Letters after the third are ignored, and a word shorter than three letters does not match, since
// its terminator differs from the key.
bool SamePrefix(const char* word, const char* key) { return std::strncmp(word, key, 3) == 0; }

// Container kinds by their three-letter keys, kinds 1 to 12 in order.
constexpr const char* kKindKeys[] = {"VEC", "REC", "SYM", "PAC", "MAT", "SER",
                                     "FRM", "LIS", "HAS", "FUN", "CON", "PTR"};

int KindOfWord(const char* word) {
  for (int i = 0; i < static_cast<int>(std::size(kKindKeys)); ++i)
    if (SamePrefix(word, kKindKeys[i])) return i + 1;
  return -1;
}

}  // namespace

// Sets the source that the recursive parsing functions read; ParseType itself relies on it being
// set. A blank line or the end of input gives VOID, not an error.
int TypeTable::ParseTypeFrom(TextSource& source) {
  source_ = &source;
  const int c = source.PeekNonBlank();
  if (c == '\n' || c < 0) return typeid_::kVoid;
  return ParseType();
}

int TypeTable::ParseType() { return ParseNested(0); }
int TypeTable::ParseNested(int depth) {
  // Each level of brackets is a level of recursion: bound it.
  if (depth > kMaxNesting) RaiseInputError(1542, kMaxNesting);
  char word[TextSource::kNameLength + 1];
  source_->PeekNonBlank();
  if (!source_->ReadName(word)) RaiseInputError(103);
  const int c = source_->GetChar();
  if (c == '[') {
    // The element is parsed first, so its id exists before the container's key is added; code that
    // follows keys to lower ids relies on this. VECTOR[SERIES[COMPLEX]] thus makes the SERIES
    // type, then the VECTOR over it.
    const int element = ParseNested(depth + 1);
    const int close = source_->GetChar();
    if (close != ']') {
      source_->UngetChar(close);
      RaiseInputError(110);
    }
    const int kind = KindOfWord(word);
    if (kind < 0) RaiseInputError(108, word);
    const int arguments = kind == typekind::kFunction ? ParseArguments(depth + 1) : 0;
    return FindOrAddKey(kind, element, arguments);
  }
  // The character after a plain name, such as a bracket, comma or asterisk, belongs to the caller,
  // so it goes back.
  source_->UngetChar(c);
  // Aliases are tried first, so one sharing its first three letters with a shorthand or basic word
  // still wins. A bare LIST or HASH that is no alias is in neither table and ends in error 109.
  const int alias = FindAlias(word);
  if (alias >= 0) return alias;
  for (const Shorthand& s : kShorthands)
    if (SamePrefix(word, s.key)) return FindOrAdd(s.kind, s.element);
  for (int code = 0; code < static_cast<int>(std::size(kBasicKeys)); ++code)
    if (SamePrefix(word, kBasicKeys[code])) return FindOrAdd(typekind::kBasic, code);
  RaiseInputError(109, word);
}

int TypeTable::ParseArguments(int depth) {
  int c = source_->GetChar();
  if (c != '(') {
    source_->UngetChar(c);
    RaiseInputError(120, ")");
  }
  c = source_->GetChar();
  if (c == ')') return 0;
  source_->UngetChar(c);
  int arguments[kMaxArguments];
  int n = 0;
  for (;;) {
    // Checked before the next argument is parsed, so the array is never written past its end.
    if (n == kMaxArguments) RaiseInputError(1541, kMaxArguments);
    int t = ParseNested(depth + 1);
    c = source_->GetChar();
    if (c == '*') {
      t = FindOrAddKey(typekind::kReference, 3, t);  // passed by address
      c = source_->GetChar();
    } else {
      t = FindOrAddKey(typekind::kReference, 0, t);  // passed by value
    }
    arguments[n++] = t;
    if (c == ')') break;
    if (c != ',') {
      source_->UngetChar(c);
      RaiseInputError(120, ",");
    }
  }
  int list = arguments[n - 1];
  // Pairs are nested from the right: a, b, c becomes (a, (b, c)), and a single argument stays
  // without a pair. ArgumentType walks this shape.
  for (int i = n - 2; i >= 0; --i) list = FindOrAddKey(typekind::kArgumentPair, arguments[i], list);
  return list;
}
