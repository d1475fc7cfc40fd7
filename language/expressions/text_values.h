#pragma once
// Texts of STRING and LABEL values: joins, stores into a variable's
// 256-byte storage and the conversions between STRING and LABEL.
#include <cstdint>

namespace text {

inline constexpr int kMaxText = 255;  // characters of a STRING, NUL excluded
inline constexpr int kLabelChars = 16;

// A new temporary text: the left text cut after its last non-blank
// character (one blank kept when it ended in blanks), then the right one,
// cut at kMaxText characters in all.
const char* Join(const char* left, const char* right);
// The same with the INTEGER written in decimal as the right text.
const char* JoinInteger(const char* left, std::int32_t right);
// Copies a text (null: the empty text) into 256-byte storage, cut at
// kMaxText characters.
void Store(char* storage, const char* text);
// A copy in the temporary pool (the empty text for null).
const char* CopyToTemp(const char* text);
// The label without its trailing blanks and NULs, as a temporary text.
const char* LabelToString(const char label[kLabelChars]);
// At most 16 characters of the text, padded with blanks.
void StringToLabel(const char* text, char label[kLabelChars]);
// Upper case, blanks in place of NULs: the label as a name.
void LabelToName(char label[kLabelChars]);
// Byte-wise order of two texts, characters as signed bytes, a text before
// its extensions: negative, 0 or positive.
int Compare(const char* a, const char* b);

}  // namespace text
