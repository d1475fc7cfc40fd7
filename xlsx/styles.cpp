/*
 * Reduces cell styles to small indexes and turns style codes into the names and format codes used
 * for them. AddStyle stores each distinct border, font, fill and number format once, then looks
 * for the same combination of their ids and alignment. The index it returns is a position in
 * formatIds_ and alignments_, which grow together and must stay the same length. Entries are only
 * appended, so an index holds until Clear. BuildFormatCode works from a number format alone and
 * needs no manager.
 */
#include "xlsx/styles.h"

#include <langinfo.h>
#include <locale.h>

namespace {

template <class T>
std::uint32_t FindOrAppend(std::vector<T>& list, const T& item) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].Equals(item)) return static_cast<std::uint32_t>(i);
  list.push_back(item);
  return static_cast<std::uint32_t>(list.size() - 1);
}

// The currency symbol of the user's locale (LC_MONETARY, LC_ALL or LANG),
// quoted; empty quotes when the locale has none.
std::string QuotedCurrencySymbol() {
  std::string symbol;
  if (locale_t loc = newlocale(LC_MONETARY_MASK, "", static_cast<locale_t>(0))) {
    // The string starts with a mark for the symbol's place, so -$ gives $ and a lone mark gives an
    // empty symbol.
    if (const char* s = nl_langinfo_l(CRNCYSTR, loc); s && *s) symbol = s + 1;  // drops the position mark
    freelocale(loc);
  }
  return "\"" + symbol + "\"";
}

}  // namespace

bool StyleBorder::Equals(const StyleBorder& o) const {
  if (diagonalUp != o.diagonalUp || diagonalDown != o.diagonalDown) return false;
  for (int i = 0; i < kSides; ++i)
    if (!sides[i].Equals(o.sides[i])) return false;
  return true;
}

void StyleBorder::Reset() {
  for (int i = 0; i < kDiagonal; ++i) sides[i] = BorderSide{};
  diagonalUp = diagonalDown = false;
}

// The id is left out of the comparison, so formats that look alike but carry different ids count
// as one.
bool StyleNumFormat::Equals(const StyleNumFormat& o) const {
  return text == o.text && numberStyle == o.numberStyle && positiveColour == o.positiveColour &&
         negativeColour == o.negativeColour && zeroColour == o.zeroColour && thousands == o.thousands &&
         decimals == o.decimals;
}

void Style::Reset() {
  font = StyleFont{};
  fill = StyleFill{};
  border.Reset();
  alignment = StyleAlignment{};
}

void StyleManager::Clear() {
  // Custom ids start over, which is sound only because the stored formats that used the old ones
  // are dropped as well.
  nextCustomId_ = StyleNumFormat::kFirstCustomId;
  borders_.clear();
  fonts_.clear();
  fills_.clear();
  numFormats_.clear();
  formatIds_.clear();
  alignments_.clear();
}

// Returns the index of the style's combination, adding what is new. It may also write to its
// argument: a number format that gets a custom id keeps it in style.numFormat.id.
std::uint32_t StyleManager::AddStyle(Style& style) {
  CellFormatIds ids;
  ids.border = FindOrAppend(borders_, style.border);
  ids.font = FindOrAppend(fonts_, style.font);
  ids.fill = FindOrAppend(fills_, style.fill);
  bool found = false;
  for (const StyleNumFormat& f : numFormats_) {
    if (f.Equals(style.numFormat)) {
      ids.numFormat = static_cast<std::uint32_t>(f.id);
      found = true;
      break;
    }
  }
  if (!found) {
    // An id from 0 up to kFirstCustomId is a built-in one and is kept. Any other value, even a
    // custom id set earlier, is replaced by the next free one, but only if no equal format was
    // found above.
    if (style.numFormat.id < StyleNumFormat::kFirstCustomId && style.numFormat.id >= 0) {
      ids.numFormat = static_cast<std::uint32_t>(style.numFormat.id);
    } else {
      style.numFormat.id = nextCustomId_++;
      ids.numFormat = static_cast<std::uint32_t>(style.numFormat.id);
    }
    numFormats_.push_back(style.numFormat);
  }
  for (std::size_t i = 0; i < formatIds_.size(); ++i)
    if (formatIds_[i] == ids && alignments_[i] == style.alignment) return static_cast<std::uint32_t>(i);
  formatIds_.push_back(ids);
  alignments_.push_back(style.alignment);
  return static_cast<std::uint32_t>(formatIds_.size() - 1);
}

// Colours count from 1, so 8 gives [Red]; 0 and anything else out of range gives no tag.
std::string ColorTag(std::int32_t colour) {
  static const char* const kTags[] = {"[BLACK]", "[Green]", "[White]", "[Blue]", "[Magenta]", "[Yellow]", "[Cyan]", "[Red]"};
  return colour >= 1 && colour <= 8 ? kTags[colour - 1] : "";
}

const char* FillPatternName(std::int32_t pattern) {
  static const char* const kNames[] = {
      "none",      "solid",          "mediumGray",    "darkGray",  "lightGray", "darkHorizontal", "darkVertical",
      "darkDown",  "darkUp",         "darkGrid",      "darkTrellis", "lightHorizontal", "lightVertical", "lightDown",
      "lightUp",   "lightGrid",      "lightTrellis",  "gray125",   "gray0625"};
  return pattern >= 0 && pattern <= 18 ? kNames[pattern] : "none";
}

// Styles count from 1. Out of range the result is null, unlike FillPatternName, which falls back
// to a name, so callers must test it.
const char* BorderStyleName(std::int32_t lineStyle) {
  static const char* const kNames[] = {"thin",   "medium",       "dashed",        "dotted", "thick",
                                       "double", "hair",         "mediumDashed",  "dashDot", "mediumDashDot",
                                       "dashDotDot", "mediumDashDotDot", "slantDashDot"};
  return lineStyle >= 1 && lineStyle <= 13 ? kNames[lineStyle - 1] : nullptr;
}

// A text set by the user wins over all other fields. Otherwise sections are joined with semicolons
// in the order positive, negative, zero. A plain number with thousands, two decimals and
// negativeColour 8 gives #,##0.00;[Red]\-#,##0.00, without a zero section because positiveColour
// and zeroColour are both 0.
std::string BuildFormatCode(const StyleNumFormat& f) {
  if (!f.text.empty()) return f.text;
  const std::string separator = f.thousands ? "#,##" : "";
  std::string digits = "0";
  if (f.decimals > 0) digits += "." + std::string(static_cast<std::size_t>(f.decimals), '0');
  switch (f.numberStyle) {
    case kStyleGeneral:
    case kStyleNumber:
    case kStylePercent:
    case kStyleExponential:
    case kStyleCurrency: {
      std::string suffix;
      if (f.numberStyle == kStylePercent) suffix = "%";
      else if (f.numberStyle == kStyleExponential) suffix = "E+00";
      else if (f.numberStyle == kStyleCurrency) suffix = QuotedCurrencySymbol();
      std::string code = ColorTag(f.positiveColour) + separator + digits + suffix;
      bool negative = false;
      if (f.positiveColour != 0 || f.negativeColour != 0) {
        code += ";" + ColorTag(f.negativeColour) + "\\-" + separator + digits + suffix;
        negative = true;
      }
      if (f.positiveColour != 0 || f.zeroColour != 0) {
        if (!negative) code += ";";
        code += ";" + ColorTag(f.zeroColour) + "0" + suffix;
      }
      return code;
    }
    case kStyleAccounting: {
      const std::string currency = QuotedCurrencySymbol();
      // Four sections: positive, negative, zero and text. An asterisk and a blank fill the cell's
      // width with blanks, and _- leaves a gap as wide as a hyphen, so that amounts line up. Zero
      // shows as a dash.
      return ColorTag(f.positiveColour) + "_-* " + separator + digits + currency + "_-;" + ColorTag(f.negativeColour) +
             "\\-* " + separator + digits + currency + "_-;" + "_-* \"-\"??" + currency + "_-;_-@_-";
    }
    case kStyleDate:
      return "yyyy.mm.dd";
    case kStyleTime:
      return "hh:mm:ss";
    case kStyleDateTime:
      return "yyyy.mm.dd hh:mm:ss";
    default:
      return "";
  }
}
