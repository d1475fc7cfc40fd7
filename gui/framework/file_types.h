#pragma once
// The file types the file dialogs offer, in their fixed order, and the
// lookups over them.
#include <string>
#include <vector>

struct FileTypeRow {
  int code;
  const char* description;  // shown in the dialog's type list
  const char* patterns;     // separated by ';'; null: every file
  const char* extension;    // the default extension, without the dot; null: none
  int textKind;             // 1 for plain-text formats
};

namespace filetype {
inline constexpr int kAnyFiles = 1;
inline constexpr int kTextFiles = 2;
inline constexpr int kLastTextType = 5;  // codes 1 to 5: text, program and procedure files
inline constexpr int kProgramFiles = 3;
inline constexpr int kSourceFiles = 4;
inline constexpr int kPrgFiles = 5;
inline constexpr int kHaverIndexFiles = 107;
inline constexpr int kNativeDataFiles = 101;
inline constexpr int kGraphFiles = 201;
inline constexpr int kPrnFiles = 121;
inline constexpr int kCommaSeparated = 122;
inline constexpr int kTabDelimited = 123;
}  // namespace filetype

// The row of a type code; null for a code not in the table.
const FileTypeRow* FindFileType(int code);
// The format's type followed by Any Files when the format has one, else
// Any Files alone.
std::vector<int> LookupFileTypeForFormat(int formatCode);
// The types a file to read in the format is chosen from: as above, and
// for labelled ASCII (delimited text, read from a .csv or a
// tab-separated file as well) the comma and tab types beside PRN.
std::vector<int> FileTypesToReadFormat(int formatCode);
// The code of the first row whose default extension is the name's
// extension (in any letter case), else Any Files.
int TypeCodeForExtension(const std::string& fileName);
// 1 when the type lists patterns and none matches the extension.
int ExtensionIsNonStandard(int typeCode, const std::string& extension);
