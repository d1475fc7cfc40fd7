#pragma once
// Typed arguments of the formatted-output engine. The engine takes its
// arguments as a span of these, built by variadic templates at the call, so no
// C varargs cross an interface. The language's %ld is a 32-bit integer; the
// engine narrows as the conversion demands.
#include <complex>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct FormatArg {
  enum class Kind : std::uint8_t { Integer, Real, Text, Complex, Pointer };

  Kind kind = Kind::Integer;
  std::int64_t integer = 0;
  double re = 0.0;  // Real, and the real part of Complex
  double im = 0.0;  // imaginary part of Complex
  const char* text = nullptr;
  std::size_t length = 0;  // bytes of text (texts need not be NUL-terminated)
  const void* pointer = nullptr;

  template <std::integral T>
  FormatArg(T v) : kind(Kind::Integer), integer(static_cast<std::int64_t>(v)) {}
  template <std::floating_point T>
  FormatArg(T v) : kind(Kind::Real), re(static_cast<double>(v)) {}
  FormatArg(const char* s)
      : kind(Kind::Text), text(s ? s : ""), length(std::char_traits<char>::length(s ? s : "")) {}
  FormatArg(char* s) : FormatArg(static_cast<const char*>(s)) {}
  FormatArg(std::string_view s) : kind(Kind::Text), text(s.data()), length(s.size()) {}
  FormatArg(const std::string& s) : kind(Kind::Text), text(s.data()), length(s.size()) {}
  FormatArg(std::complex<double> z) : kind(Kind::Complex), re(z.real()), im(z.imag()) {}
  FormatArg(const void* p) : kind(Kind::Pointer), pointer(p) {}
  FormatArg(std::nullptr_t) : kind(Kind::Pointer) {}

  static FormatArg Complex(double r, double i) { return FormatArg(std::complex<double>(r, i)); }
};

using FormatArgs = std::span<const FormatArg>;
