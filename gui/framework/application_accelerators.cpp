/*
 * Pairs key texts with the shared command ids and builds the list anew on each call. No key text
 * occurs twice, so each names one command; a Shift+Ctrl key is an entry apart from its plain Ctrl
 * one.
 */
#include "gui/framework/application_accelerators.h"

#include "gui/framework/command_ids.h"

std::vector<platform::Accelerator> ApplicationAccelerators() {
  return {
      {"Ctrl+N", command::kNewTextWindow},
      {"Ctrl+O", command::kOpen},
      {"Ctrl+W", command::kClose},
      {"Ctrl+S", command::kSave},
      {"Ctrl+P", command::kPrint},
      {"Ctrl+Z", command::kUndo},
      {"Shift+Ctrl+Z", command::kRedo},
      {"Ctrl+X", command::kCut},
      {"Ctrl+C", command::kCopy},
      {"Ctrl+V", command::kPaste},
      {"Ctrl+A", command::kSelectAll},
      {"Ctrl+F", command::kFind},
      {"Ctrl+G", command::kFindNext},
      {"Ctrl+R", command::kReplace},
      {"Ctrl+.", command::kSetMarker},
      {"Shift+Ctrl+.", command::kGotoMarker},
      {"F1", command::kHelpOnWindow},
  };
}
