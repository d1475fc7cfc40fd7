// Functions of STRING and LABEL values. STRING results are new 256-byte
// temporary texts of at most 255 bytes.
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/memory/ememory.h"
#include "core/text/format.h"
#include "core/text/string_helpers.h"
#include "core/text/text_encodings.h"
#include "core/text/utf8_case.h"
#include "core/report/number_formatter.h"
#include "core/text/wildcard.h"
#include "language/builtins/array_results.h"
#include "language/builtins/builtin_calls.h"
#include "language/builtins/builtin_table.h"
#include "language/builtins/cell_values.h"
#include "language/expressions/text_values.h"

namespace builtin {
namespace {

std::int32_t SignOf(int v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// The text of a label without trailing blanks.
std::string LabelText(const ValueCell& c) {
  std::string s(c.value.label, strnlen(c.value.label, text::kLabelChars));
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

// The picture code of the format chosen for all of an array's elements in
// width w: the fixed format by powers of ten, or the shortest exact one.
std::string PictureFor(const ValueCell* a, bool shortest) {
  const std::vector<double> x = DenseColumns(ViewArgument(a[0]));
  char format[32] = {};
  const int count = static_cast<int>(x.size()), width = a[1].value.integer;
  if (shortest) ChooseExactFormat(x.data(), count, width, format);
  else ChooseFixedFormat(x.data(), nullptr, 0, count, width, format);
  return FormatToPicture(format);
}

// The first character of a text, whole (or its first byte when that
// starts no well-formed UTF-8 character).
std::string_view FirstCharacter(std::string_view text) {
  char32_t c = 0;
  const std::size_t length = DecodeUtf8(text, 0, c);
  return text.substr(0, length == 0 ? 1 : length);
}

}  // namespace

bool CallText(int code, ValueCell* a) {
  const char* s = a[0].value.string;
  switch (code) {
    case BuiltinCode("%CONCAT"): {
      std::string b(a[1].value.label, strnlen(a[1].value.label, text::kLabelChars));
      SetLabel(a[0], LabelText(a[0]) + b);
      return true;
    }
    case BuiltinCode("%BESTREP"): SetLabel(a[0], PictureFor(a, false)); return true;
    case BuiltinCode("%MINIMALREP"): SetLabel(a[0], PictureFor(a, true)); return true;
    case BuiltinCode("%STRING"): SetLabel(a[0], std::to_string(a[0].value.integer)); return true;
    case BuiltinCode("%LEFT"): SetText(a[0], SubstringCopy(s, 0, std::max(a[1].value.integer, 0))); return true;
    case BuiltinCode("%RIGHT"): {
      const int n = std::max(a[1].value.integer, 0);
      const int length = static_cast<int>(StringLength(s));
      SetText(a[0], SubstringCopy(s, std::max(length - n, 0), n));
      return true;
    }
    case BuiltinCode("%MID"): {
      const int k = std::max(a[1].value.integer, 1) - 1, n = a[2].value.integer;
      SetText(a[0], SubstringCopy(s, k, n <= 0 ? -1 : n));
      return true;
    }
    case BuiltinCode("%STRLEN"): SetInteger(a[0], static_cast<std::int32_t>(StringLength(s))); return true;
    case BuiltinCode("%STRREP"):
      // Built a whole copy past the limit, so that the cut sees the whole
      // character it falls in.
      SetText(a[0], RepeatString(s, a[1].value.integer, text::kMaxText + StringLength(s)));
      return true;
    case BuiltinCode("%STRUPPER"): SetText(a[0], Utf8UpperCopy(s ? s : "")); return true;
    case BuiltinCode("%STRLOWER"): SetText(a[0], Utf8LowerCopy(s ? s : "")); return true;
    case BuiltinCode("%STRCMP"): SetInteger(a[0], SignOf(CompareStrings(s, a[1].value.string))); return true;
    case BuiltinCode("%STRCMPNC"): {
      const char* b = a[1].value.string;
      SetInteger(a[0], CompareUtf8NoCase(s ? s : "", b ? b : ""));
      return true;
    }
    case BuiltinCode("%STRMATCH"): SetInteger(a[0], MatchWildcard(a[1].value.string, s, 0)); return true;
    case BuiltinCode("%STRTRIM"): {
      std::string t = s ? s : "";
      StripQuotes(t.data());
      SetText(a[0], t.c_str());
      return true;
    }
    case BuiltinCode("%STRESCAPE"): {
      const std::string_view e = a[2].value.string ? a[2].value.string : "";
      SetText(a[0], e.empty() ? std::string(s ? s : "") : EscapeChars(s, a[1].value.string, FirstCharacter(e)));
      return true;
    }
    case BuiltinCode("%STRFIND"): {
      const char* part = a[1].value.string;
      SetInteger(a[0], s ? FindUtf8NoCase(s, part ? part : "") : 0);
      return true;
    }
    default: return false;
  }
}

}  // namespace builtin
