#include "gui/application_accelerators.h"

std::vector<platform::Accelerator> ApplicationAccelerators() {
  return {
      {"Ctrl+N", 10004},        // New
      {"Ctrl+O", 10002},        // Open
      {"Ctrl+W", 10005},        // Close
      {"Ctrl+S", 10006},        // Save
      {"Ctrl+P", 10010},        // Print
      {"Ctrl+Z", 10021},        // Undo
      {"Shift+Ctrl+Z", 10022},  // Redo
      {"Ctrl+X", 10023},        // Cut
      {"Ctrl+C", 10024},        // Copy
      {"Ctrl+V", 10026},        // Paste
      {"Ctrl+A", 10028},        // Select All
      {"Ctrl+F", 10031},        // Find
      {"Ctrl+G", 10032},        // Find Next
      {"Ctrl+R", 10033},        // Replace
      {"Ctrl+.", 10038},        // Set Marker
      {"Shift+Ctrl+.", 10039},  // Goto Marker
      {"F1", 10083},            // help on the active window
  };
}
