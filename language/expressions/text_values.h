#pragma once
// Texts of STRING and LABEL values: joins, stores into a variable's
// 256-byte storage and the conversions between STRING and LABEL.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace text {

inline constexpr int kMaxText = 255;  // bytes of a STRING, NUL excluded
inline constexpr int kLabelChars = 16;

// The bytes of `text` a STRING keeps: all of them up to kMaxText; of a
// longer text as many as fit before the first character that would not
// (a UTF-8 character is never split), and the cut is told by warning 3253,
// once in a statement. Every STRING that is made or stored is cut here.
std::size_t FittedLength(std::string_view text);
// A new statement: its first cut is told again.
void ForgetToldCut();

// A new temporary text: the left text cut after its last non-blank
// character (one blank kept when it ended in blanks), then the right one,
// fitted to a STRING.
const char* Join(const char* left, const char* right);
// The same with the INTEGER written in decimal as the right text.
const char* JoinInteger(const char* left, std::int32_t right);
// Copies a text (null: the empty text) into 256-byte storage, fitted to
// a STRING.
void Store(char* storage, const char* text);
// A copy in the temporary pool (the empty text for null).
const char* CopyToTemp(const char* text);
// The label without its trailing blanks and NULs, as a temporary text.
const char* LabelToString(const char label[kLabelChars]);
// At most 16 bytes of the text (cut before a character), padded with
// blanks.
void StringToLabel(const char* text, char label[kLabelChars]);
// Upper case, blanks in place of NULs: the label as a name.
void LabelToName(char label[kLabelChars]);
// Byte-wise order of two texts, characters as signed bytes, a text before
// its extensions: negative, 0 or positive.
int Compare(const char* a, const char* b);

}  // namespace text
