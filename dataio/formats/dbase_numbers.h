#pragma once
// How a dBase numeric field holds its values: a width of at most 20
// characters and the decimals, in a fixed or an exponent form, chosen so
// that each value reads back to 15 significant digits where the field can
// hold it.
#include <string>
#include <vector>

struct DBaseNumberLayout {
  enum class Form {
    kFixed,     // `decimals` decimals, fewer where the whole part needs the room
    kExponent,  // a mantissa with `decimals` decimals (at least one) and an exponent
  };
  Form form = Form::kFixed;
  int length = 14;
  int decimals = 6;

  // The value right-aligned in `length` characters; empty when not even
  // its whole part (or a mantissa of one decimal) fits.
  std::string Text(double value) const;
};

// The text reads back within half a unit of the value's 15th significant
// digit.
bool KeepsValue(const std::string& text, double value);

// The layout for a field of these finite values: 14 characters with six
// decimals when they keep every value, as numeric fields always had; else
// the narrowest fixed form that keeps them all; else an exponent form with
// the fewest digits that keep them all, or as many as 20 characters hold.
DBaseNumberLayout ChooseNumberLayout(const std::vector<double>& values);
