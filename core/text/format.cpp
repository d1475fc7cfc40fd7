#include "core/text/format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/app/eapplication.h"
#include "core/messages/errors.h"

namespace {

constexpr std::size_t kLineBytes = 512;
constexpr std::size_t kFlushAfter = 256;  // pending characters that force a flush
constexpr int kMaxWidth = 256;
constexpr int kBadConversionLine = 431;   // reported with ProgramBug("formatio", ...)

char lineBuffer[kLineBytes];
FormatterState state{lineBuffer, kLineBytes, 0, 0, 0, {}, 0};
OutputSink* currentSink = nullptr;
OutputSink* outputSink = nullptr;   // the sink SetOutputSink made current
OutputSink* captureSink = nullptr;  // receives a copy of the lines sent to it

[[noreturn]] void BadConversion() { ProgramBug("formatio", kBadConversionLine); }

// One conversion directive as parsed.
struct Directive {
  char flag = 0;  // '+', '-', '^' or 0
  bool zero = false;
  bool hasWidth = false;
  int width = 0;
  bool hasPrecision = false;
  int precision = 0;
  char size = 0;  // one of "FNhlLZ" or 0
  char conversion = 0;
  char fill = ' ';
};

// The text of one conversion: on the stack, or on the heap when a single
// conversion is longer than the line buffer (it is then written whole).
class Field {
 public:
  template <class... T>
  void Printf(const char* runtimeFormat, T... v) {
    int n = std::snprintf(local_, sizeof local_, runtimeFormat, v...);
    if (n < 0) n = 0;
    size_ = static_cast<std::size_t>(n);
    if (size_ < sizeof local_) {
      data_ = local_;
      return;
    }
    heap_.resize(size_ + 1);
    std::snprintf(heap_.data(), size_ + 1, runtimeFormat, v...);
    data_ = heap_.data();
  }
  std::string_view View() const { return {data_, size_}; }

 private:
  char local_[kLineBytes];
  std::string heap_;
  const char* data_ = local_;
  std::size_t size_ = 0;
};

// ---- output ---------------------------------------------------------------

// One line to the current sink, and a copy to the capture sink when the
// line goes to the output. A capture that fails is dropped before its
// error is raised, so the message itself is not captured again.
void Deliver(std::string_view line) {
  if (currentSink && !currentSink->PutLine(line)) RaiseRefusedOutput(currentSink);
  if (captureSink && currentSink && currentSink == outputSink && !captureSink->PutLine(line)) {
    captureSink = nullptr;
    RaiseError(1852);
  }
}

// Hands the pending line to the sink. Empties the buffer before raising a
// refusal, so the failed line is not sent twice.
void SendLine() {
  std::size_t end = state.position;
  if (end > 0 && lineBuffer[end - 1] == '\n') {
    std::size_t blanks = end - 1;
    while (blanks > 0 && lineBuffer[blanks - 1] == ' ') --blanks;
    if (blanks != end - 1) {
      lineBuffer[blanks] = '\n';
      end = blanks + 1;
    }
  }
  lineBuffer[end] = '\0';
  state.position = 0;
  state.lineStart = 0;
  if (end > 0) Deliver(std::string_view(lineBuffer, end));
}

void Put(std::string_view text) {
  if (state.bufferMode) {
    const std::size_t room = state.capacity - 1 - state.position;
    const std::size_t n = text.size() < room ? text.size() : room;
    std::memcpy(state.buffer + state.position, text.data(), n);
    state.position += n;
    return;
  }
  if (state.position + text.size() >= kLineBytes && state.position > 0) SendLine();
  if (text.size() >= kLineBytes) {
    // Longer than the line buffer: one request of its own.
    const std::string whole(text);
    Deliver(whole);
    return;
  }
  std::memcpy(lineBuffer + state.position, text.data(), text.size());
  state.position += text.size();
}

void PutRepeated(char c, int count) {
  char run[kMaxWidth];
  if (count <= 0) return;
  std::memset(run, c, static_cast<std::size_t>(count));
  Put(std::string_view(run, static_cast<std::size_t>(count)));
}

void FlushIfLong() {
  if (!state.bufferMode && state.position > kFlushAfter) SendLine();
}

// ---- arguments ------------------------------------------------------------

const FormatArg* NextArg() {
  if (state.cursor >= state.arguments.size()) return nullptr;  // missing: zero or empty
  return &state.arguments[state.cursor++];
}

std::int64_t NextInteger() {
  const FormatArg* a = NextArg();
  if (!a) return 0;
  switch (a->kind) {
    case FormatArg::Kind::Integer: return a->integer;
    case FormatArg::Kind::Real:
    case FormatArg::Kind::Complex: return static_cast<std::int64_t>(a->re);
    default: return 0;
  }
}

double NextDouble() {
  const FormatArg* a = NextArg();
  if (!a) return 0.0;
  if (a->kind == FormatArg::Kind::Integer) return static_cast<double>(a->integer);
  if (a->kind == FormatArg::Kind::Real || a->kind == FormatArg::Kind::Complex) return a->re;
  return 0.0;
}

std::string_view NextText() {
  const FormatArg* a = NextArg();
  if (!a || a->kind != FormatArg::Kind::Text) return {};
  return {a->text, a->length};
}

// ---- conversions ----------------------------------------------------------

bool IsSizeLetter(char c) {
  switch (c) {
    case 'F': case 'N': case 'h': case 'l': case 'L': case 'Z': return true;
    default: return false;
  }
}

bool IsIntegerConversion(char c) {
  switch (c) {
    case 'd': case 'i': case 'o': case 'u': case 'x': case 'X': case 'c': return true;
    default: return false;
  }
}

bool IsRealConversion(char c) {
  switch (c) {
    case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': return true;
    default: return false;
  }
}

constexpr int kLowestPower = -201;
constexpr int kHighestPower = 308;

// The powers of ten 1e-201 ... 1e308 as the compiler reads their
// literals: correctly rounded, and made when the program is built.
constexpr double kPowersOfTen[] = {
    1e-201, 1e-200, 1e-199, 1e-198, 1e-197, 1e-196, 1e-195, 1e-194, 1e-193, 1e-192,
    1e-191, 1e-190, 1e-189, 1e-188, 1e-187, 1e-186, 1e-185, 1e-184, 1e-183, 1e-182,
    1e-181, 1e-180, 1e-179, 1e-178, 1e-177, 1e-176, 1e-175, 1e-174, 1e-173, 1e-172,
    1e-171, 1e-170, 1e-169, 1e-168, 1e-167, 1e-166, 1e-165, 1e-164, 1e-163, 1e-162,
    1e-161, 1e-160, 1e-159, 1e-158, 1e-157, 1e-156, 1e-155, 1e-154, 1e-153, 1e-152,
    1e-151, 1e-150, 1e-149, 1e-148, 1e-147, 1e-146, 1e-145, 1e-144, 1e-143, 1e-142,
    1e-141, 1e-140, 1e-139, 1e-138, 1e-137, 1e-136, 1e-135, 1e-134, 1e-133, 1e-132,
    1e-131, 1e-130, 1e-129, 1e-128, 1e-127, 1e-126, 1e-125, 1e-124, 1e-123, 1e-122,
    1e-121, 1e-120, 1e-119, 1e-118, 1e-117, 1e-116, 1e-115, 1e-114, 1e-113, 1e-112,
    1e-111, 1e-110, 1e-109, 1e-108, 1e-107, 1e-106, 1e-105, 1e-104, 1e-103, 1e-102,
    1e-101, 1e-100, 1e-99, 1e-98, 1e-97, 1e-96, 1e-95, 1e-94, 1e-93, 1e-92,
    1e-91, 1e-90, 1e-89, 1e-88, 1e-87, 1e-86, 1e-85, 1e-84, 1e-83, 1e-82,
    1e-81, 1e-80, 1e-79, 1e-78, 1e-77, 1e-76, 1e-75, 1e-74, 1e-73, 1e-72,
    1e-71, 1e-70, 1e-69, 1e-68, 1e-67, 1e-66, 1e-65, 1e-64, 1e-63, 1e-62,
    1e-61, 1e-60, 1e-59, 1e-58, 1e-57, 1e-56, 1e-55, 1e-54, 1e-53, 1e-52,
    1e-51, 1e-50, 1e-49, 1e-48, 1e-47, 1e-46, 1e-45, 1e-44, 1e-43, 1e-42,
    1e-41, 1e-40, 1e-39, 1e-38, 1e-37, 1e-36, 1e-35, 1e-34, 1e-33, 1e-32,
    1e-31, 1e-30, 1e-29, 1e-28, 1e-27, 1e-26, 1e-25, 1e-24, 1e-23, 1e-22,
    1e-21, 1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12,
    1e-11, 1e-10, 1e-9, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2,
    1e-1, 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8,
    1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18,
    1e19, 1e20, 1e21, 1e22, 1e23, 1e24, 1e25, 1e26, 1e27, 1e28,
    1e29, 1e30, 1e31, 1e32, 1e33, 1e34, 1e35, 1e36, 1e37, 1e38,
    1e39, 1e40, 1e41, 1e42, 1e43, 1e44, 1e45, 1e46, 1e47, 1e48,
    1e49, 1e50, 1e51, 1e52, 1e53, 1e54, 1e55, 1e56, 1e57, 1e58,
    1e59, 1e60, 1e61, 1e62, 1e63, 1e64, 1e65, 1e66, 1e67, 1e68,
    1e69, 1e70, 1e71, 1e72, 1e73, 1e74, 1e75, 1e76, 1e77, 1e78,
    1e79, 1e80, 1e81, 1e82, 1e83, 1e84, 1e85, 1e86, 1e87, 1e88,
    1e89, 1e90, 1e91, 1e92, 1e93, 1e94, 1e95, 1e96, 1e97, 1e98,
    1e99, 1e100, 1e101, 1e102, 1e103, 1e104, 1e105, 1e106, 1e107, 1e108,
    1e109, 1e110, 1e111, 1e112, 1e113, 1e114, 1e115, 1e116, 1e117, 1e118,
    1e119, 1e120, 1e121, 1e122, 1e123, 1e124, 1e125, 1e126, 1e127, 1e128,
    1e129, 1e130, 1e131, 1e132, 1e133, 1e134, 1e135, 1e136, 1e137, 1e138,
    1e139, 1e140, 1e141, 1e142, 1e143, 1e144, 1e145, 1e146, 1e147, 1e148,
    1e149, 1e150, 1e151, 1e152, 1e153, 1e154, 1e155, 1e156, 1e157, 1e158,
    1e159, 1e160, 1e161, 1e162, 1e163, 1e164, 1e165, 1e166, 1e167, 1e168,
    1e169, 1e170, 1e171, 1e172, 1e173, 1e174, 1e175, 1e176, 1e177, 1e178,
    1e179, 1e180, 1e181, 1e182, 1e183, 1e184, 1e185, 1e186, 1e187, 1e188,
    1e189, 1e190, 1e191, 1e192, 1e193, 1e194, 1e195, 1e196, 1e197, 1e198,
    1e199, 1e200, 1e201, 1e202, 1e203, 1e204, 1e205, 1e206, 1e207, 1e208,
    1e209, 1e210, 1e211, 1e212, 1e213, 1e214, 1e215, 1e216, 1e217, 1e218,
    1e219, 1e220, 1e221, 1e222, 1e223, 1e224, 1e225, 1e226, 1e227, 1e228,
    1e229, 1e230, 1e231, 1e232, 1e233, 1e234, 1e235, 1e236, 1e237, 1e238,
    1e239, 1e240, 1e241, 1e242, 1e243, 1e244, 1e245, 1e246, 1e247, 1e248,
    1e249, 1e250, 1e251, 1e252, 1e253, 1e254, 1e255, 1e256, 1e257, 1e258,
    1e259, 1e260, 1e261, 1e262, 1e263, 1e264, 1e265, 1e266, 1e267, 1e268,
    1e269, 1e270, 1e271, 1e272, 1e273, 1e274, 1e275, 1e276, 1e277, 1e278,
    1e279, 1e280, 1e281, 1e282, 1e283, 1e284, 1e285, 1e286, 1e287, 1e288,
    1e289, 1e290, 1e291, 1e292, 1e293, 1e294, 1e295, 1e296, 1e297, 1e298,
    1e299, 1e300, 1e301, 1e302, 1e303, 1e304, 1e305, 1e306, 1e307, 1e308,
};
static_assert(std::size(kPowersOfTen) == kHighestPower - kLowestPower + 1);

double PowerOfTen(int k) { return kPowersOfTen[static_cast<std::size_t>(k - kLowestPower)]; }

// The integer part of log10(ax) for 1e-200 < ax, found by comparing with
// the powers of ten: exact at every power, and cheaper than the logarithm.
// A smaller ax gives -200, which is all the choice of notation needs.
int DecimalExponent(double ax) {
  if (!std::isfinite(ax)) return 0;
  int binaryExponent;
  std::frexp(ax, &binaryExponent);
  // floor((e - 1) log10(2)), within one of floor(log10(ax)), then corrected.
  int k = ((binaryExponent - 1) * 78913) >> 18;
  if (k < kLowestPower) k = kLowestPower;
  if (k > kHighestPower) k = kHighestPower;
  while (k < kHighestPower && PowerOfTen(k + 1) <= ax) ++k;
  while (k > kLowestPower && PowerOfTen(k) > ax) --k;
  // Below one the integer part rounds toward zero: up, unless exact.
  if (ax < 1.0 && PowerOfTen(k) != ax) ++k;
  return k;
}

// Decimal digits without the runtime's printf, which would cost as much as
// the conversion itself.
char* PutDecimal(char* p, int n) { return std::to_chars(p, p + 12, n).ptr; }

// Rebuilds the runtime printf format: flag (+ or -), 0, width when
// positive, precision when given, the size letters and the conversion.
void BuildRuntimeFormat(const Directive& s, const char* sizeLetters, char conversion, char* out) {
  char* p = out;
  *p++ = '%';
  if (s.flag == '+' || s.flag == '-') *p++ = s.flag;
  if (s.zero) *p++ = '0';
  if (s.hasWidth && s.width > 0) p = PutDecimal(p, s.width);
  if (s.hasPrecision) {
    *p++ = '.';
    p = PutDecimal(p, s.precision);
  }
  while (*sizeLetters) *p++ = *sizeLetters++;
  *p++ = conversion;
  *p = '\0';
}

// Fixed or exponent notation for x printed with the given conversion.
char ChooseNotation(const Directive& s, double x) {
  if (!s.hasWidth || s.width <= 0) return s.conversion;
  const double ax = std::fabs(x);
  // Only 0 counts as a number of one integer digit: a value however small
  // printed by a g conversion must show its digits, not 0.00000.
  const int d = ax == 0.0 ? 0 : DecimalExponent(ax);
  const int sign = x < -1 ? 1 : 0;
  // Without a precision the runtime prints six decimals; judge by those.
  const int precision = s.hasPrecision ? s.precision : 6;
  if (d > s.width - sign - precision) return 'e';
  if ((s.conversion == 'g' || s.conversion == 'G') && d < 3 - precision) return 'e';
  return 'f';
}

// Writes a field centred in width: leading blanks dropped, then
// floor(p / 2) blanks before and the rest after.
void PutCentred(std::string_view field, int width) {
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  const int pad = width - static_cast<int>(field.size());
  if (pad <= 0) {
    Put(field);
    return;
  }
  PutRepeated(' ', pad / 2);
  Put(field);
  PutRepeated(' ', pad - pad / 2);
}

void PutNA(const Directive& s) { PutCentred("NA", s.hasWidth && s.width > 0 ? s.width : 2); }

// Writes a field, centring it when the flag asks.
void PutField(const Directive& s, std::string_view field) {
  if (s.flag == '^')
    PutCentred(field, s.width);
  else
    Put(field);
}

void ConvertInteger(const Directive& s) {
  const std::int64_t v = NextInteger();
  char runtimeFormat[40];
  Field field;
  const bool isSigned = s.conversion == 'd' || s.conversion == 'i';
  if (s.size == 'L') {
    BuildRuntimeFormat(s, "ll", s.conversion, runtimeFormat);
    if (isSigned) field.Printf(runtimeFormat, static_cast<long long>(v));
    else field.Printf(runtimeFormat, static_cast<unsigned long long>(v));
  } else if (s.size == 'h') {
    BuildRuntimeFormat(s, "h", s.conversion, runtimeFormat);
    if (isSigned) field.Printf(runtimeFormat, static_cast<int>(static_cast<std::int16_t>(v)));
    else field.Printf(runtimeFormat, static_cast<unsigned>(static_cast<std::uint16_t>(v)));
  } else {
    // The language's integers are 32 bits; wider values wrap.
    BuildRuntimeFormat(s, "", s.conversion, runtimeFormat);
    const auto bits = static_cast<std::uint32_t>(v);
    if (isSigned || s.conversion == 'c') field.Printf(runtimeFormat, static_cast<int>(static_cast<std::int32_t>(bits)));
    else field.Printf(runtimeFormat, static_cast<unsigned>(bits));
  }
  PutField(s, field.View());
}

void ConvertReal(const Directive& s) {
  const double x = NextDouble();
  if (IsNA(x)) {
    PutNA(s);
    return;
  }
  char runtimeFormat[40];
  Field field;
  char conversion = s.conversion;
  if (conversion != 'e' && conversion != 'E') conversion = ChooseNotation(s, x);
  if (s.size == 'L') {
    BuildRuntimeFormat(s, "L", conversion, runtimeFormat);
    field.Printf(runtimeFormat, static_cast<long double>(x));
  } else {
    BuildRuntimeFormat(s, "", conversion, runtimeFormat);
    field.Printf(runtimeFormat, x);
  }
  PutField(s, field.View());
}

// "(re,im)": both parts with the width and precision given (an absent one
// passed as -2, as the runtime's "%*.*lf" takes it), the notation chosen by
// the modulus.
void ConvertComplex(const Directive& s) {
  double re;
  double im;
  const bool one = state.cursor < state.arguments.size() &&
                   state.arguments[state.cursor].kind == FormatArg::Kind::Complex;
  if (one) {
    re = state.arguments[state.cursor].re;
    im = state.arguments[state.cursor].im;
    ++state.cursor;
  } else {
    // Two real arguments stand for the parts.
    re = NextDouble();
    im = NextDouble();
  }
  char conversion = s.conversion;
  if (conversion != 'e' && conversion != 'E') conversion = ChooseNotation(s, std::sqrt(re * re + im * im));
  const char runtimeFormat[] = {'%', '*', '.', '*', 'l', conversion, '\0'};
  const int width = s.hasWidth ? s.width : -2;
  const int precision = s.hasPrecision ? s.precision : -2;
  Directive naField;
  naField.hasWidth = true;
  naField.width = width;
  const auto putPart = [&](double part) {
    if (IsNA(part)) {
      PutNA(naField);
      return;
    }
    Field field;
    field.Printf(runtimeFormat, width, precision, part);
    Put(field.View());
  };
  Put("(");
  putPart(re);
  Put(",");
  putPart(im);
  Put(")");
}

// Texts need not be NUL-terminated, so they are padded here rather than by
// the runtime.
void ConvertText(const Directive& s) {
  std::string_view text = NextText();
  if (s.hasPrecision && static_cast<std::size_t>(s.precision) < text.size())
    text = text.substr(0, static_cast<std::size_t>(s.precision));
  if (s.flag == '^') {
    PutCentred(text, s.width);
    return;
  }
  const int pad = s.hasWidth ? s.width - static_cast<int>(text.size()) : 0;
  if (s.flag != '-') PutRepeated(' ', pad);
  Put(text);
  if (s.flag == '-') PutRepeated(' ', pad);
}

void ConvertPointer(const Directive& s) {
  const FormatArg* a = NextArg();
  const void* p = a && a->kind == FormatArg::Kind::Pointer ? a->pointer : nullptr;
  char runtimeFormat[40];
  BuildRuntimeFormat(s, "", 'p', runtimeFormat);
  Field field;
  field.Printf(runtimeFormat, p);
  PutField(s, field.View());
}

int NextInt32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(NextInteger())); }

// Reads one directive after the '%'; returns the position after it.
const char* ParseDirective(const char* p, const char* end, Directive& s) {
  if (p < end && (*p == '+' || *p == '-' || *p == '^')) s.flag = *p++;
  if (p < end && *p == '0') {
    s.zero = true;
    ++p;
  }
  if (p < end && *p == '*') {
    s.hasWidth = true;
    s.width = NextInt32();
    ++p;
  } else if (p < end && *p >= '0' && *p <= '9') {
    s.hasWidth = true;
    while (p < end && *p >= '0' && *p <= '9') {
      if (s.width <= kMaxWidth) s.width = s.width * 10 + (*p - '0');
      ++p;
    }
  }
  // A negative width from the arguments counts as none.
  if (s.width < 0) s.width = 0;
  if (s.width > kMaxWidth) s.width = kMaxWidth;
  if (p < end && *p == '.') {
    ++p;
    s.hasPrecision = true;
    if (p < end && *p == '*') {
      s.precision = NextInt32();
      ++p;
    } else {
      while (p < end && *p >= '0' && *p <= '9') {
        if (s.precision <= kMaxWidth) s.precision = s.precision * 10 + (*p - '0');
        ++p;
      }
    }
    if (s.precision < 0) s.hasPrecision = false;
    if (s.precision > kMaxWidth) s.precision = kMaxWidth;
  }
  if (p < end && IsSizeLetter(*p)) s.size = *p++;
  if (p < end) s.conversion = *p++;
  if ((s.conversion == 'r' || s.conversion == 'R') && p < end) {
    s.fill = *p ? *p : ' ';
    ++p;
  }
  return p;
}

void Format(std::string_view format);

void Convert(const Directive& s) {
  const char c = s.conversion;
  switch (c) {
    case 'T': PutRepeated(' ', s.width); return;
    case 'R': PutRepeated(s.fill, s.width); return;
    case 't':
    case 'r': {
      const int have = static_cast<int>(state.position - state.lineStart);
      PutRepeated(c == 't' ? ' ' : s.fill, s.width - have);
      return;
    }
    case 'Y': Format(NextText()); return;
    default: break;
  }
  if (s.size == 'Z') {
    if (!IsRealConversion(c)) BadConversion();
    ConvertComplex(s);
  } else if (IsIntegerConversion(c)) {
    // l means the language's 32-bit integer; L a 64-bit one.
    if (c == 'c' && (s.size == 'l' || s.size == 'L' || s.size == 'h')) BadConversion();
    ConvertInteger(s);
  } else if (IsRealConversion(c)) {
    // A double whatever the size letter: the arguments carry their type.
    if (s.size == 'h' || (c == 'F' && s.size != 'l' && s.size != 'L')) BadConversion();
    ConvertReal(s);
  } else if (c == 's' || c == 'p') {
    if (s.size == 'l' || s.size == 'L' || s.size == 'h') BadConversion();
    if (c == 's') ConvertText(s);
    else ConvertPointer(s);
  } else {
    BadConversion();
  }
}

void Format(std::string_view format) {
  const char* p = format.data();
  const char* end = p + format.size();
  while (p < end) {
    const char c = *p;
    if (c == '\0') return;
    if (c != '%') {
      // Copy the run of plain characters up to the next '%' or newline.
      const char* run = p;
      while (p < end && *p != '%' && *p != '\n' && *p != '\0') ++p;
      if (p < end && *p == '\n') ++p;
      // Character by character as far as the flush threshold is concerned.
      while (run < p) {
        std::size_t n = static_cast<std::size_t>(p - run);
        constexpr std::size_t limit = kFlushAfter + 1;
        if (!state.bufferMode && state.position < limit && n > limit - state.position)
          n = limit - state.position;
        Put(std::string_view(run, n));
        run += n;
        if (run[-1] == '\n') FlushOutputLine();
        else FlushIfLong();
      }
      continue;
    }
    ++p;
    if (p < end && *p == '%') {
      Put("%");
      ++p;
      FlushIfLong();
      continue;
    }
    Directive s;
    p = ParseDirective(p, end, s);
    if (s.conversion == '\0') return;
    Convert(s);
    FlushIfLong();
  }
}

// Switches to unit output in the line buffer.
void UseLineBuffer() {
  if (state.buffer != lineBuffer) {
    state.buffer = lineBuffer;
    state.capacity = kLineBytes;
    state.position = 0;
    state.lineStart = 0;
  }
  state.bufferMode = 0;
}

void YieldFirst() {
  if (EApplication* app = EApplication::Instance()) app->Yield(1);
}

}  // namespace

FormatterState SaveFormatterState() { return state; }

void RestoreFormatterState(const FormatterState& saved) { state = saved; }

void FormatText(FormatArgs arguments, const char* format) {
  state.arguments = arguments;
  state.cursor = 0;
  Format(format ? std::string_view(format) : std::string_view());
}

void FlushOutputLine() {
  if (state.bufferMode) {
    state.lineStart = state.position;
    return;
  }
  SendLine();
}

void EndPartialLine() {
  if (state.bufferMode || state.buffer != lineBuffer) return;
  if (state.position > 0 && lineBuffer[state.position - 1] != '\n') PrintOutput("\n");
}

void RaiseRefusedOutput(OutputSink* sink) {
  if (!sink || sink == outputSink || (outputSink && sink->Target() == outputSink->Target())) RaiseError(1506);
  // The message goes to the output, not back to the sink that refused.
  currentSink = outputSink;
  sink->RaiseWriteFailure();
  // Every sink's override raises; the compiler cannot see it through a
  // virtual call.
  __builtin_unreachable();
}

void SetOutputSink(OutputSink* sink) { currentSink = outputSink = sink; }

void SetCaptureSink(OutputSink* sink) { captureSink = sink; }

OutputSink* CurrentOutputSink() { return currentSink; }

void PrintOutputArgs(const char* format, FormatArgs arguments) {
  YieldFirst();
  UseLineBuffer();
  FormatText(arguments, format);
}

void PrintToUnitArgs(OutputSink* unit, const char* format, FormatArgs arguments) {
  YieldFirst();
  struct Restore {
    OutputSink* previous;
    ~Restore() { currentSink = previous; }
  } restore{currentSink};
  currentSink = unit ? unit->Target() : nullptr;
  UseLineBuffer();
  FormatText(arguments, format);
}

std::size_t FormatToBufferArgs(char* buffer, std::size_t capacity, const char* format,
                               FormatArgs arguments) {
  if (!buffer || capacity == 0) return 0;
  struct Restore {
    FormatterState saved;
    ~Restore() { state = saved; }
  } restore{state};
  state.buffer = buffer;
  state.capacity = capacity;
  state.position = 0;
  state.lineStart = 0;
  state.bufferMode = 1;
  FormatText(arguments, format);
  buffer[state.position] = '\0';
  return state.position;
}

void FormatAppendArgs(const char* format, FormatArgs arguments) {
  const FormatArgs outerArguments = state.arguments;
  const std::size_t outerCursor = state.cursor;
  FormatText(arguments, format);
  state.arguments = outerArguments;
  state.cursor = outerCursor;
}
