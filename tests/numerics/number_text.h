#pragma once
// Numbers as text for the Python oracle, with every digit kept.
#include <cstdio>
#include <string>
#include <vector>

inline std::string NumbersText(const double* values, std::size_t count) {
  std::string text;
  char buffer[40];
  for (std::size_t i = 0; i < count; ++i) {
    std::snprintf(buffer, sizeof buffer, "%.17g ", values[i]);
    text += buffer;
  }
  return text + "\n";
}

inline std::string NumbersText(const std::vector<double>& values) { return NumbersText(values.data(), values.size()); }
