#pragma once
// The rules by which dialog fields read numbers, names and missing values:
// plain functions on the field's text, also used by the table editors.

// Answers of ParseBoundedNumber.
enum NumberFieldStatus : int {
  kNumberRead = 0,
  kNumberEmpty = 1,        // blanks only; *out = 0 when not required
  kNumberIllFormed = -1,   // "Ill-Formatted Number"
  kNumberTooSmall = -2,    // "Value is too Small"; *out holds the value
  kNumberTooLarge = -3,    // "Value is too Large"; *out holds the value
};
// The bound that stands for none.
inline constexpr double kNoNumberBound = -999;
// Longer texts are refused as ill-formed rather than cut to a different number.
inline constexpr int kNumberFieldLength = 60;

// A decimal number with an optional sign, digits with at most one point
// and blanks around it; no exponent.
int ParseBoundedNumber(const char* text, double* out, bool required, double min, double max);

// Answers of CheckNameText.
enum NameFieldStatus : int {
  kNameRead = 0,
  kNameIllegalCharacter = -1,  // "Illegal Character in Name"
  kNameBlankWithin = -21,      // "Blank within Name"
  kNameStartNotLetter = -22,   // "Start Name with Letter"
};
// Copies the name in the first length characters of text upper-cased into
// out (length + 1 bytes), blanks around it dropped: a letter or % first,
// then letters, digits, $ and _.
int CheckNameText(const char* text, char* out, int length);

// A text with no digit holding ".", "N" or "n" is the missing value: NA
// goes to *out and 1 is answered; otherwise 0 and *out is left alone.
int ParseMissingValueText(const char* text, double* out);
