#pragma once
// The field tokenizer of the text readers, written once over any character
// input so that the reader on an I/O unit and the bulk loader on a memory
// buffer split a line into exactly the same fields.
//
// The input type provides int Get() (a byte 0-255, '\n' at a line end, -1
// at the end of input) and void Unget(int c) (gives back the character
// just read).
#include <cstddef>
#include <string>

// How fields are separated. Standard: a tab, a comma or a blank ends a
// field, and a comma with blanks around it counts as one separator. With
// `only` set to ',' or '\t', fields are split at that character alone and
// blanks around a field are dropped (comma- and tab-separated files keep
// blanks inside fields), and only a double quote quotes a field (an
// apostrophe or a caret there is a character, as in ^GSPC). With
// `quotedLines`, a field in double quotes runs
// over line ends to its closing quote, and a doubled quote inside it is
// one of its characters, as spreadsheets write such fields.
struct FieldSplitting {
  char only = 0;
  bool quotedLines = false;
};

struct FieldResult {
  int read = 0;         // 1 when anything was read or the field ended at a separator
  std::size_t length = 0;
  int terminator = 0;   // the character that ended the field (-1 end of input)
  bool nul = false;     // the field holds a NUL byte
  int lineBreaks = 0;   // line ends inside the quotes, kept in the field
  // With quoted lines: the input ended inside the quotes, or more text
  // followed the closing quote of a field that ran over line ends. Either
  // means a quote is missing or stray: what was read is no field.
  bool openQuote = false;
  bool textAfterQuote = false;
  // An apostrophe or a caret quoted the field past a separator to its next
  // one, after which the field went on, or to the line's end: what stood
  // after the separator was taken into the field's text, no fields of its
  // own.
  bool quoteTookFields = false;
};

namespace fieldscan {

inline bool IsQuote(int c) { return c == '"' || c == '\'' || c == '^'; }
inline bool IsLeadingBlank(int c, char only) { return c == ' ' || c == 0xA0 || (c == '\t' && only != '\t'); }

}  // namespace fieldscan

// Reads one field, however long, into `out`: a field ends only at its
// separator, a line end or the end of input. `skipAfter`: skip the blanks
// and one comma after the field (the standard splitting, unless a read is
// to be repeated).
template <class In>
FieldResult ScanField(In& in, std::string& out, FieldSplitting rules, bool skipAfter) {
  using fieldscan::IsLeadingBlank;
  using fieldscan::IsQuote;
  FieldResult r;
  out.clear();
  int c = in.Get();
  while (c >= 0 && IsLeadingBlank(c, rules.only)) c = in.Get();
  int quote = 0;    // the quote being inside of
  int opened = 0;   // the quote that opened the field
  bool spans = false;       // a double-quoted field of quoted lines
  bool justClosed = false;  // the last character closed the quotes
  bool closed = false;      // the quotes were closed and not opened again
  const auto separates = [&](int ch) { return rules.only ? ch == rules.only : (ch == '\t' || ch == ',' || ch == ' '); };
  for (;;) {
    if (c < 0) break;
    if (c == '\n') {
      if (!(quote && spans)) break;
      ++r.lineBreaks;
    }
    const bool closedBefore = justClosed;
    justClosed = false;
    if (out.empty() && !opened && IsQuote(c) && (!rules.only || c == '"')) {
      quote = opened = c;
      spans = rules.quotedLines && c == '"';
    } else if (quote && c == quote) {
      quote = 0;
      justClosed = closed = true;
    } else if (!quote) {
      if (closedBefore && spans && c == opened) {
        quote = c;  // a doubled quote: the field goes on inside the quotes
        closed = false;
      } else {
        if (separates(c)) break;
        if (closed && r.lineBreaks > 0 && !IsLeadingBlank(c, rules.only)) r.textAfterQuote = true;
      }
    }
    r.nul = r.nul || c == 0;
    out.push_back(static_cast<char>(c));
    if constexpr (requires { in.Position(); in.End(); in.MoveTo(in.Position()); }) {
      // Text in memory: a run of bytes that neither end the field nor
      // close its quote goes over at once; not what follows the closing
      // quote of a field over lines, which is checked character by
      // character, nor the character that may double a quote.
      const char* p = in.Position();
      const char* q = p;
      const char* end = in.End();
      const auto plain = [&](unsigned char b) {
        if (b == '\n' || b == '\r' || b == 0) return false;
        if (quote) return b != quote;
        return rules.only ? b != static_cast<unsigned char>(rules.only) : b != '\t' && b != ',' && b != ' ';
      };
      if (!justClosed && !(closed && r.lineBreaks > 0)) {
        while (q < end && plain(static_cast<unsigned char>(*q))) ++q;
        if (q > p) {
          out.append(p, q);
          in.MoveTo(q);
        }
      }
    }
    c = in.Get();
  }
  r.terminator = c;
  r.openQuote = c < 0 && quote && spans;
  if (opened && !spans) {
    // A separator within the quotes took what follows it into the field
    // when the closing quote has more text after it, or when the line
    // ended the quotes and some of what followed was more than blanks and
    // separators.
    const char only[2] = {rules.only, '\0'};
    const std::size_t separator = out.find_first_of(rules.only ? only : "\t, ", 1);
    std::size_t length = out.size();
    while (length > 0 && out[length - 1] == '\r') --length;
    const std::size_t close = quote ? length : out.find(static_cast<char>(opened), 1);
    if (!quote) r.quoteTookFields = separator < close && close + 1 < length;
    for (std::size_t i = separator; quote && i < length && !r.quoteTookFields; ++i) {
      const unsigned char b = static_cast<unsigned char>(out[i]);
      r.quoteTookFields = !separates(b) && !IsLeadingBlank(b, rules.only);
    }
  }
  if (rules.only) {
    // Blanks around the field are not part of it.
    while (!out.empty() && IsLeadingBlank(static_cast<unsigned char>(out.back()), rules.only)) out.pop_back();
    if (c != rules.only) in.Unget(c);
  } else {
    in.Unget(c);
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
  r.length = out.size();
  r.read = !out.empty() || (rules.only ? c == rules.only : c == ',');
  return r;
}
