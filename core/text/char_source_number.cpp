#include "core/text/char_source_number.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/messages/errors.h"
#include "core/text/char_source.h"
#include "core/text/char_source_classes.h"

namespace {

int Malformed(int mode) {
  if (mode == 2) return 0;
  RaiseInputError(114);
}

}  // namespace

int ReadNumber(TextSource& source, double& real, std::int32_t& integer, int mode) {
  // Flags of the current part (mantissa, then exponent).
  bool sign = false, digit = false, point = false, digitAfterPoint = false, exponent = false;
  // Every character is kept: cutting a long literal would change its value.
  std::string kept;
  for (;;) {
    const int c = source.GetChar();
    if (c == '+' || c == '-') {
      // A sign only opens a part; after a mantissa point it ends the number.
      if (sign || digit || (point && !exponent)) {
        source.UngetChar(c);
        break;
      }
      sign = true;
      kept += static_cast<char>(c);
    } else if (charclass::IsDigit(c)) {
      digit = true;
      if (point) digitAfterPoint = true;
      kept += static_cast<char>(c);
    } else if (c == '.') {
      if (point) {
        source.UngetChar(c);
        break;
      }
      point = true;
      kept += '.';
    } else if (c == 'D' || c == 'E' || c == 'd' || c == 'e') {
      if (exponent) {
        source.UngetChar(c);
        break;
      }
      if (mode == 0 && point && !digitAfterPoint) {
        const int next = source.PeekChar();
        if (charclass::IsLetter(next)) {
          // 1.EQ.X: the number ends before the point of the operator.
          source.UngetChar(c);
          source.UngetChar('.');
          kept.pop_back();
          point = false;
          break;
        }
      }
      if (!digit) return Malformed(mode);
      kept += 'E';
      exponent = true;
      sign = digit = false;
      point = true;
    } else {
      source.UngetChar(c);
      if (charclass::IsLetter(c) && point && !digitAfterPoint && !exponent) {
        source.UngetChar('.');
        kept.pop_back();
        point = false;
      }
      break;
    }
  }
  if (!digit) return Malformed(mode);
  real = std::strtod(kept.c_str(), nullptr);
  // The language's integers are 32-bit; a literal beyond them is real.
  const long long whole = std::strtoll(kept.c_str(), nullptr, 10);
  integer = static_cast<std::int32_t>(static_cast<std::uint32_t>(whole));
  const bool isReal = point || exponent || std::fabs(real - integer) > 0.1;
  return isReal ? 2 : 1;
}
