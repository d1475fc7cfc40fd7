/*
 * Reads one style definition and stores it in the shared style tables. ParseGraphStyle cuts the
 * text into kind, mode and number and then up to three description fields, and the helpers check
 * and convert each field. A bad field leaves through Refuse, and the assignments come after the
 * last check, so no style is left half changed. A colour definition touches only the colour
 * members of a style, a BW one only the black-and-white members.
 */
#include "graphics/styles/parse_graph_style.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/messages/errors.h"
#include "core/text/string_helpers.h"
#include "graphics/styles/graph_style_tables.h"

namespace {

// Successive tokens, each ending at its separator or at the end of the
// text; a token is missing when nothing of the text is left.
class Tokens {
 public:
  // Keeps only a view, so the text must outlive the Tokens object and stay unchanged.
  explicit Tokens(std::string_view text) : rest_(text) {}
  bool Next(char separator, std::string& token) {
    // A separator at the very end leaves nothing for another token: "1," gives "1" and then a
    // missing one. An empty field in the middle, as in "1,,2", is still delivered as an empty
    // token.
    if (done_ || rest_.empty()) {
      done_ = true;
      return false;
    }
    // The separator '\0' means none: the token takes all that is left, commas included.
    const std::size_t at = separator ? rest_.find(separator) : std::string_view::npos;
    token.assign(rest_.substr(0, at));
    if (at == std::string_view::npos) {
      done_ = true;
      rest_ = {};
    } else {
      rest_.remove_prefix(at + 1);
    }
    return true;
  }

 private:
  std::string_view rest_;
  bool done_ = false;
};

// Callers carry on after a check as if the value were good, so this must not return.
[[noreturn]] void Refuse(const char* message, const std::string& offending) { RaiseError(1225, message, offending); }

bool SameWord(const std::string& a, const char* b) { return CompareNoCase(a.c_str(), b) == 0; }

// The field as an integer, as far as it reads (nothing readable is 0).
int LeadingInteger(const std::string& field) {
  // Where long has 64 bits, 3000000000 is held to 2147483647 instead of being cut to some other
  // int.
  const long v = std::strtol(field.c_str(), nullptr, 10);
  return v < -2147483647L ? -2147483647 : v > 2147483647L ? 2147483647 : static_cast<int>(v);
}

// Takes one or two digits and nothing else: "7" and "07" both give 7, while "007", "+7" and " 7"
// are refused. The length limit also keeps n from overflowing.
int StyleNumber(const std::string& text) {
  if (text.empty() || text.size() > 2) Refuse("Needs Number>0 and <=30 as third part of style", text);
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') Refuse("Needs Number>0 and <=30 as third part of style", text);
    n = n * 10 + (c - '0');
  }
  if (n < 1 || n > 30) Refuse("Needs Number>0 and <=30 as third part of style", text);
  return n;
}

// An unreadable field counts as 0, which is in range, so "x" is taken as pattern 0.
int Pattern(const std::string& field, int highest, const char* message) {
  const int p = LeadingInteger(field);
  if (p < 0 || p > highest) Refuse(message, field);
  return p;
}

int Color(const std::string& field) {
  char* end = nullptr;
  const unsigned long v = std::strtoul(field.c_str(), &end, 16);
  // The whole field must be hexadecimal. strtoul itself would accept a leading sign or space,
  // hence the tests on the first character; the upper limit matters where unsigned long has 64
  // bits.
  if (field.empty() || *end != '\0' || field[0] == '-' || field[0] == '+' || field[0] == ' ' || v > 0xFFFFFFFFUL)
    Refuse("COLOR styles need RGB (hexadecimal) color", field);
  return static_cast<int>(static_cast<unsigned>(v));
}

double Gray(const std::string& field) {
  char* end = nullptr;
  const double v = std::strtod(field.c_str(), &end);
  // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
  if (field.empty() || *end != '\0' || !(v >= 0 && v <= 1)) Refuse("BW styles need gray level >=0 and <=1", field);
  return v;
}

double Thickness(const std::string& field) {
  // Text after the number is ignored and an unreadable field is 0: "1.5mm" gives 1.5. A negative
  // thickness becomes 0 rather than an error.
  const double v = std::strtod(field.c_str(), nullptr);
  // Players scale pens by the thickness: nan or inf would reach them.
  if (!std::isfinite(v)) Refuse("Needs Line thickness as a finite number", field);
  return v < 0 ? 0 : v;
}

}  // namespace

// For example, "line_color_05=2,FF0000,1.5" gives line style 5 colour pattern 2, RGB 0xFF0000 and
// colour thickness 1.5.
int ParseGraphStyle(const char* text) {
  std::string definition = text ? text : "";
  // Characters past 255 are dropped before anything is read, so they can neither complete a
  // definition nor make it fail.
  if (definition.size() > 255) definition.resize(255);
  Tokens tokens(definition);
  std::string kind, mode, number, first, second, third;
  // The number may also end at the end of the text: "LINE_COLOR_5" passes here and is refused
  // below for its missing fields.
  if (!tokens.Next('_', kind) || !tokens.Next('_', mode) || !tokens.Next('=', number))
    Refuse("should have form \"LINE|FILL|SYMBOL_COLOR|BW_NN=style description\"", definition);
  // Each field is asked for only when the one before it was there, so haveThird implies all three.
  const bool haveFirst = tokens.Next(',', first);
  const bool haveSecond = haveFirst && tokens.Next(',', second);
  const bool haveThird = haveSecond && tokens.Next('\0', third);

  const bool line = SameWord(kind, "LINE"), fill = SameWord(kind, "FILL"), symbol = SameWord(kind, "SYMBOL");
  if (!line && !fill && !symbol) Refuse("Needs LINE|FILE|SYMBOL as first part of style", kind);
  const bool color = SameWord(mode, "COLOR");
  if (!color && !SameWord(mode, "BW")) Refuse("Needs COLOR|BW as second part of style", mode);
  const int n = StyleNumber(number);

  GraphStyleTables& tables = TheGraphStyleTables();
  if (line) {
    if (!haveThird)
      Refuse(color ? "LINE_COLOR_nn= needs pattern,color,thickness" : "LINE_BW_nn= needs pattern,gray,thickness", "");
    const int pattern = Pattern(first, 7, "Needs Line pattern>=0 and <=7");
    const double thickness = Thickness(third);
    GraphLineStyle& style = tables.Line(n);
    if (color) {
      // Converted before the first assignment, since Color can still refuse the definition; the
      // other branches keep the same order.
      const int rgb = Color(second);
      style.colorPattern = pattern;
      style.colorThickness = thickness;
      style.colorRGB = rgb;
    } else {
      const double gray = Gray(second);
      style.bwPattern = pattern;
      style.bwThickness = thickness;
      style.gray = gray;
    }
  } else if (fill) {
    // A fill needs two fields; the second ends at a comma, and anything after that is ignored.
    if (!haveSecond) Refuse(color ? "FILL_COLOR_nn= needs pattern,color" : "Needs FILL_BW_nn= needs pattern,gray", "");
    const int pattern = Pattern(first, 6, "Fill pattern>=0 and <=6");
    GraphFillStyle& style = tables.Fill(n);
    if (color) {
      const int rgb = Color(second);
      style.colorPattern = pattern;
      style.colorRGB = rgb;
    } else {
      const double gray = Gray(second);
      style.bwPattern = pattern;
      style.gray = gray;
    }
  } else {
    if (!haveThird)
      Refuse(color ? "SYMBOL_COLOR_nn= needs pattern,color,filled" : "SYMBOL_BW_nn= needs pattern,gray,filled", "");
    const int shape = Pattern(first, 12, "Symbol pattern>=0 and <=12");
    // Any nonzero integer means filled; text that does not start with a number reads as 0,
    // unfilled.
    const int filled = LeadingInteger(third) != 0 ? 1 : 0;
    // Symbol 30 is the style the lookups draw for 30: symbol 1.
    GraphSymbolStyle& style = tables.Symbol(n);
    if (color) {
      const int rgb = Color(second);
      style.colorShape = shape;
      style.colorRGB = rgb;
      style.colorFilled = filled;
    } else {
      const double gray = Gray(second);
      style.bwShape = shape;
      style.gray = gray;
      style.bwFilled = filled;
    }
  }
  return 1;
}
