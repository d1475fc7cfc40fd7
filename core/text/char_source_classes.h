#pragma once
// Character classes of the command reader. Characters are 16-bit values
// with negative markers; only ASCII letters and digits count as such.
namespace charclass {

constexpr bool IsLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool IsDigit(int c) { return c >= '0' && c <= '9'; }
constexpr bool IsLetterOrDigit(int c) { return IsLetter(c) || IsDigit(c); }
constexpr int Upper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
// Blanks inside a statement: tab, space and the no-break space.
constexpr bool IsBlank(int c) { return c == '\t' || c == ' ' || c == 0xA0; }
// Statement separators: tab, newline, carriage return, space, semicolon.
constexpr bool IsStatementSeparator(int c) {
  return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ';';
}
// Characters a word may hold besides letters and digits.
constexpr bool IsWordExtra(int c) { return c == '%' || c == '@' || c == '_'; }

}  // namespace charclass
