/*
 * Looks a face name up in a fixed table, ignoring letter case, and answers the family of the first
 * match.
 */
#include "platform/painter/font_families.h"

#include <cctype>

namespace {

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // tolower is undefined for negative values, which bytes above 127 are where char is signed;
  // hence the casts.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

std::string FontFamilyForFace(std::string_view face) {
  static constexpr struct {
    const char* face;
    const char* family;
  } kFamilies[] = {
      {"Helvetica", "Liberation Sans"},       {"Arial", "Liberation Sans"},
      {"Courier", "Liberation Mono"},         {"Courier New", "Liberation Mono"},
      {"Times", "Liberation Serif"},          {"Times New Roman", "Liberation Serif"},
      {"Liberation Sans", "Liberation Sans"}, {"Liberation Mono", "Liberation Mono"},
      {"Liberation Serif", "Liberation Serif"},
  };
  // Names must match whole: "arial" gives Liberation Sans, but "Arial Bold" falls through.
  for (const auto& f : kFamilies)
    if (SameName(face, f.face)) return f.family;
  return "DejaVu Sans";
}
