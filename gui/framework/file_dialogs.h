#pragma once
// Choosing files and folders: the Open and Save dialogs with a list of
// file types from gui/framework/file_types.h, the file opened by the program's own
// rules, the file a unit asks for, and the folder chooser.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// The text shown when a typed extension does not fit the chosen type.
inline constexpr const char* kNonStandardExtensionText =
    "Check \"File of type:\".\nExtension %s is non-standard for the type chosen";

// The Open dialog, or the Save dialog when flags has kFileWrite, on the
// types listed (up to the first code below 1; none: the default type
// alone), starting at the working folder with `path` as the name. An OK
// whose extension does not fit the chosen type is refused once with a
// warning. On OK the chosen path is in `path` and the result is
// OpenFileChecked's; -1 when cancelled (path, last path and type kept).
int RunFileDialog(std::FILE*& slot, std::string& path, const std::string& title, const std::vector<int>& types,
                  int defaultType, int flags, std::function<void()> help = {});
// The dialog alone, opening nothing: 0 with the chosen path in `path`
// (and the last path), -1 when cancelled. `help`, when given, is F1's;
// otherwise F1 gives the help of the active window, as in the frame.
int ChooseFileName(std::string& path, const std::string& title, const std::vector<int>& types, int defaultType,
                   int flags, std::function<void()> help = {});
// Opens a file as the dialogs do (flags of OpenDiskFile): 1 an existing
// file opened, 2 opened for update, 3 a file opened for writing, 0 a file
// that cannot be created, -1 a file to read that cannot be opened (the
// reason shown). A file open in the slot is closed first.
int OpenFileChecked(std::FILE*& slot, const std::string& name, const std::string& folder, int flags);
// The type and path chosen in the last dialog that was not cancelled.
int GetLastFileType();
const std::string& GetLastFilePath();
// The file-open routine's own choice of a file, as a dialog would leave it.
void SetLastFilePath(const std::string& path);

// The file for the named unit (the workbench's file request): above 0
// with the path in pathBuffer, -1 when cancelled or not opened. A file to
// be written is not touched: the unit replaces it itself.
int QueryFileForFormat(const char* name, char* pathBuffer, int pathBufferSize, int flags, int formatCode);

// The folder chooser starting at `path`; 1 with the chosen folder in
// `path`, 0 when cancelled. A typed folder that does not exist is
// refused with "Directory does not exist".
int BrowseForFolder(std::string& path);
