#pragma once
// The language's settings that units consult when they open files; the
// environment instruction and the interpreter keep them up to date.
#include <string>
#include <vector>

struct UnitSettings {
  std::string defaultFolder;                  // where relative names are found
  std::vector<std::string> procedureFolders;  // searched for procedure files
  bool interactive = false;                   // a person is at the keyboard
};

UnitSettings& CurrentUnitSettings();
