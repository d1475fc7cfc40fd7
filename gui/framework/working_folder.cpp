/*
 * Keeps one shared folder string, empty until a caller assigns through the reference.
 */
#include "gui/framework/working_folder.h"

std::string& WorkingFolder() {
  static std::string folder;
  return folder;
}
