#pragma once
// The field tokenizer of the text readers, written once over any character
// input so that the reader on an I/O unit and the bulk loader on a memory
// buffer split a line into exactly the same fields.
//
// The input type provides int Get() (a byte 0-255, '\n' at a line end, -1
// at the end of input) and void Unget(int c) (gives back the character
// just read).
#include <cstddef>

// How fields are separated. Standard: a tab, a comma or a blank ends a
// field, and a comma with blanks around it counts as one separator. With
// `only` set to ',' or '\t', fields are split at that character alone and
// blanks around a field are dropped (comma- and tab-separated files keep
// blanks inside fields).
struct FieldSplitting {
  char only = 0;
};

inline constexpr int kFieldBytes = 256;  // 255 characters and a NUL

struct FieldResult {
  int read = 0;         // 1 when anything was read or the field ended at a separator
  std::size_t length = 0;
  int terminator = 0;   // the character that ended the field (-1 end of input, 0 none: the field was full)
  bool nul = false;     // the field holds a NUL byte
};

namespace fieldscan {

inline bool IsQuote(int c) { return c == '"' || c == '\'' || c == '^'; }
inline bool IsLeadingBlank(int c, char only) { return c == ' ' || c == 0xA0 || (c == '\t' && only != '\t'); }

}  // namespace fieldscan

// Reads one field into out (kFieldBytes). `skipAfter`: skip the blanks
// and one comma after the field (the standard splitting, unless a read is
// to be repeated).
template <class In>
FieldResult ScanField(In& in, char* out, FieldSplitting rules, bool skipAfter) {
  using fieldscan::IsLeadingBlank;
  using fieldscan::IsQuote;
  FieldResult r;
  std::size_t n = 0;
  int c = in.Get();
  while (c >= 0 && IsLeadingBlank(c, rules.only)) c = in.Get();
  int quote = 0;
  bool quoted = false;
  for (;;) {
    if (c < 0 || c == '\n') break;
    if (n == 0 && !quoted && IsQuote(c)) {
      quote = c;
      quoted = true;
    } else if (quote && c == quote) {
      quote = 0;
    } else if (!quote) {
      if (rules.only ? c == rules.only : (c == '\t' || c == ',' || c == ' ')) break;
    }
    r.nul = r.nul || c == 0;
    out[n++] = static_cast<char>(c);
    if (n == kFieldBytes - 1) {
      c = 0;  // full: the next character starts the next field
      break;
    }
    c = in.Get();
  }
  r.terminator = c;
  if (rules.only) {
    // Blanks around the field are not part of it.
    while (n > 0 && IsLeadingBlank(static_cast<unsigned char>(out[n - 1]), rules.only)) --n;
    if (c != rules.only && c != 0) in.Unget(c);
  } else {
    if (c != 0) in.Unget(c);
    if (skipAfter) {
      int d = in.Get();
      while (d == ' ') d = in.Get();
      if (d == ',') {
        d = in.Get();
        while (d == ' ') d = in.Get();
      }
      in.Unget(d);
    }
  }
  out[n] = '\0';
  r.length = n;
  r.read = n > 0 || (rules.only ? c == rules.only : c == ',');
  return r;
}
