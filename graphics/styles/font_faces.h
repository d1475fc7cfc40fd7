#pragma once
// The process-wide table of font face names that font specs index: made
// on first use with "Helvetica" as entry 0; entries are only added. A
// spec names 16 faces at most (four bits), so a 17th distinct face is
// refused with error 1225 and its name rather than drawn as another one.
#include <cstdint>
#include <string>

inline constexpr int kMaxFontFaces = 16;
inline constexpr int kFontFaceNameLength = 31;  // longer names are cut

// The index of the equal name (case counts), or of a new entry with it.
// A null name only makes sure the table exists and gives 0.
int FindOrAddFontFace(const char* name);
// The name of entry `index`; empty when there is no such entry.
std::string GetFontFaceNameByIndex(int index);
// The name of the face that bits 12-15 of the spec name.
std::string GetFontFaceName(std::int32_t spec);
