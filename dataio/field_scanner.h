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
// blanks inside fields). With `quotedLines`, a field in double quotes runs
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
  // The field opened with a quote that its line ends before closing, and
  // took values after a separator into its text: they are no fields.
  bool unclosedQuote = false;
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
    if (out.empty() && !opened && IsQuote(c)) {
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
  if (quote && !spans) {
    // Past the quote's first separator, anything but blanks and more
    // separators was a value of its own.
    const std::size_t at = out.find_first_of(rules.only ? std::string(1, rules.only) : std::string("\t, "), 1);
    for (std::size_t i = at; i < out.size() && !r.unclosedQuote; ++i) {
      const unsigned char b = static_cast<unsigned char>(out[i]);
      r.unclosedQuote = !separates(b) && !IsLeadingBlank(b, rules.only) && b != '\r';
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
