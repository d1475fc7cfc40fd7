#pragma once
// File paths. Paths use '/'; there are no drive letters.
#include <string>

// Splits path. Modes 0 and 1: after the last '/' (first: the directory
// with its separator, second: the file name; without a separator the first
// is empty). Mode 2: at the last '.' after the last separator (first: the
// path without the dot and extension, second: the extension; without such
// a dot the first is the whole path and the second empty). Either output
// may be null.
void SplitPath(std::string* first, const std::string& path, std::string* second, int mode);
// The path with the extension appended, a '.' in front unless it has one.
std::string AddExtension(const std::string& path, const std::string& extension);
std::string ReplaceExtension(const std::string& path, const std::string& extension);
std::string BaseNameWithoutExtension(const std::string& path);
// path keeps the file name; directory gets the rest.
void SeparateFileName(std::string& path, std::string& directory);
// Joins a directory and a name. Mode 1: an absolute name (leading '/') is
// used whole. Mode -1: the whole name follows the directory. Other modes:
// only the name's last component.
std::string BuildPath(const std::string& name, const std::string& directory, int mode);
// A display form of at most about 70 characters.
std::string AbbreviatePath(const std::string& path);

// A graph-file name pattern with each * replaced by name.
std::string ExpandGraphFilePattern(const std::string& pattern, const std::string& name);
