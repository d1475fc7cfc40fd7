#include "language/expressions/text_number_builtins.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/format.h"
#include "language/expressions/text_values.h"
#include "language/values/type_key.h"

namespace {

constexpr int kValue = 321, kStringValue = 324;

std::size_t Digits(const char* s, std::size_t at) {
  while (std::isdigit(static_cast<unsigned char>(s[at]))) ++at;
  return at;
}

// The decimal number at the start of the text (blanks, a sign, digits, a
// point and digits, an exponent); 0 when the text starts with none.
// Words such as "inf" or "nan" and hexadecimal forms are no numbers here.
double LeadingNumber(const char* s) {
  if (!s) return 0.0;
  std::size_t at = 0;
  while (s[at] == ' ' || s[at] == '\t') ++at;
  const std::size_t start = at;
  if (s[at] == '+' || s[at] == '-') ++at;
  const std::size_t whole = at;
  at = Digits(s, at);
  bool any = at > whole;
  if (s[at] == '.') {
    const std::size_t fraction = at + 1;
    const std::size_t end = Digits(s, fraction);
    if (end > fraction || any) {
      any = true;
      at = end;
    }
  }
  if (!any) return 0.0;
  if (s[at] == 'e' || s[at] == 'E') {
    std::size_t e = at + 1;
    if (s[e] == '+' || s[e] == '-') ++e;
    const std::size_t end = Digits(s, e);
    if (end > e) at = end;
  }
  const std::string number(s + start, at - start);
  return std::strtod(number.c_str(), nullptr);
}

// x written with the picture's print format into a new 256-byte text.
const char* PictureText(double x, const char* picture) {
  std::string format = picture ? picture : "";
  int width = 0, decimals = 0;
  if (PictureToFormat(format, width, decimals) == 0) RaiseError(1204, picture ? picture : "");
  auto* out = static_cast<char*>(MemAllocTemp(text::kMaxText + 1, 1));
  FormatToBuffer(out, text::kMaxText + 1, format.c_str(), x);
  return out;
}

}  // namespace

bool CallTextNumberBuiltin(int code, ValueCell* a) {
  switch (code) {
    case kValue:
      a[0].value.real = LeadingNumber(a[0].value.string);
      a[0].typeId = typeid_::kReal;
      return true;
    case kStringValue:
      a[0].value.string = PictureText(a[0].value.real, a[1].value.string);
      a[0].typeId = typeid_::kString;
      return true;
    default: return false;
  }
}
