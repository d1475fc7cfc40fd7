/*
 * Filters typed characters into the type-ahead text; the answer tells a key it took from one it
 * left.
 */
#include "gui/framework/navigator.h"

int EKeyBufferNavigator::AppendKey(int character) {
  if (character == kBackspace) {
    if (!typed_.empty()) typed_.pop_back();
    return 1;
  }
  if (character < 32 || character > 159) return 0;
  if (character == ' ' && typed_.empty()) return 0;
  if (static_cast<int>(typed_.size()) < kMaxTyped) typed_.push_back(static_cast<char>(character));
  return 1;
}
