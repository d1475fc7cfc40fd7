// The rules dialog fields read numbers, names and missing values by.
#include "gui/framework/dialog_field_rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/text/na_value.h"
#include "core/text/name16.h"

namespace {

TEST(ParseBoundedNumber, ReadsDecimalsAndRefusesEverythingElse) {
  struct Case {
    const char* text;
    bool required;
    double min, max;
    int status;
    // A value outside the bounds is still stored: 3 against a minimum of 4 leaves 3 here together
    // with kNumberTooSmall. The bounds themselves are allowed, so 10 with a maximum of 10 is read.
    double out;  // what *out holds afterwards (it starts at 99)
  };
  const double none = kNoNumberBound;
  // These two sit on either side of the length limit: 61 digits are refused, while a one with 59
  // zeros, 60 characters, reads as 1e59.
  const std::string sixtyOne(61, '1');
  const std::string sixty = "1" + std::string(59, '0');
  const Case cases[] = {
      {" 12.5 ", false, none, none, kNumberRead, 12.5},
      {"-0.25", false, none, none, kNumberRead, -0.25},
      {"+.5", false, none, none, kNumberRead, 0.5},
      {"7.", false, none, none, kNumberRead, 7},
      {"1e3", false, none, none, kNumberIllFormed, 99},
      {"1.2.3", false, none, none, kNumberIllFormed, 99},
      {"- 5", false, none, none, kNumberIllFormed, 99},
      {"12 34", false, none, none, kNumberIllFormed, 99},
      {"-", false, none, none, kNumberIllFormed, 99},   // a lone sign holds no number
      {".", false, none, none, kNumberIllFormed, 99},
      {" - ", false, none, none, kNumberIllFormed, 99},
      {"5-", false, none, none, kNumberIllFormed, 99},
      {"", false, none, none, kNumberEmpty, 0},
      {"   ", false, none, none, kNumberEmpty, 0},      // blanks only are empty
      {"", true, none, none, kNumberEmpty, 99},          // required: *out untouched
      {"3", false, 4, none, kNumberTooSmall, 3},
      {"10.5", false, none, 10, kNumberTooLarge, 10.5},
      {"10", false, 4, 10, kNumberRead, 10},
      {sixtyOne.c_str(), false, none, none, kNumberIllFormed, 99},  // refused, not cut
      {sixty.c_str(), false, none, none, kNumberRead, 1e59},
  };
  for (const Case& c : cases) {
    // No case expects 99 from a successful read, so finding it afterwards means the call left out
    // alone.
    double out = 99;
    EXPECT_EQ(ParseBoundedNumber(c.text, &out, c.required, c.min, c.max), c.status) << '"' << c.text << '"';
    EXPECT_DOUBLE_EQ(out, c.out) << '"' << c.text << '"';
  }
}

TEST(CheckNameText, UpperCasesNamesAndTellsWhatIsWrong) {
  struct Case {
    const char* text;
    int status;
    const char* name;
  };
  const Case cases[] = {
      {" abc ", kNameRead, "ABC"},
      {"%x", kNameRead, "%X"},
      {"gdp_1$", kNameRead, "GDP_1$"},
      {"ab cd", kNameBlankWithin, ""},
      {"1x", kNameStartNotLetter, ""},
      {"_x", kNameStartNotLetter, ""},
      {"a-b", kNameIllegalCharacter, ""},
      {"a%b", kNameIllegalCharacter, ""},  // % only starts a name
      {"-a", kNameIllegalCharacter, ""},
  };
  for (const Case& c : cases) {
    char out[32] = {};
    const int status = CheckNameText(c.text, out, static_cast<int>(std::strlen(c.text)));
    EXPECT_EQ(status, c.status) << c.text;
    // The empty names in the failing rows are never compared, as out is only looked at after
    // kNameRead.
    if (status == kNameRead) {
      EXPECT_STREQ(out, c.name) << c.text;
    }
    // The same rule as the names of the language.
    std::string trimmed = c.text;
    // Leading blanks go before the text reaches ValidateName, but trailing ones stay, as in " abc
    // ". Only the verdict is compared, where 1 means a valid name.
    trimmed.erase(0, trimmed.find_first_not_of(' '));
    EXPECT_EQ(ValidateName(trimmed.data()) == 1, status == kNameRead) << c.text;
  }
  // Unlike the buffer in the loop this one isn't cleared, so the comparison below also needs
  // CheckNameText to write the closing zero itself.
  char out[32];
  EXPECT_EQ(CheckNameText("abcdef", out, 3), kNameRead);  // only the first length characters
  EXPECT_STREQ(out, "ABC");
}

TEST(ParseMissingValueText, TakesDigitlessTextsWithAPointOrAnNForNA) {
  for (const char* text : {".", "NA", "na", " n/a ", "N"}) {
    double out = 1;
    EXPECT_EQ(ParseMissingValueText(text, &out), 1) << text;
    EXPECT_TRUE(IsNA(out)) << text;
  }
  // A digit rules out NA even beside a point or an N, as in 1.5 and N1; the others have neither
  // character. With a result of 0, out must keep its 1.
  for (const char* text : {"1.5", "N1", "", "x", "-"}) {
    double out = 1;
    EXPECT_EQ(ParseMissingValueText(text, &out), 0) << text;
    EXPECT_EQ(out, 1) << text;
  }
}

}  // namespace
