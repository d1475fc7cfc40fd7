/*
 * Screen lines go straight to standard output, while keyboard reads hand out one buffered line at
 * a time and ask for another when it is used up.
 */
#include "app/batch/text_devices.h"

#include <cstdio>

#include "core/app/window_requests.h"
#include "core/io/unit.h"
#include "core/messages/errors.h"

int ConsoleDevice::Put(int kind, const char* text) {
  // Other kinds are dropped but still reported as done.
  if (kind != kLine) return 1;
  return std::fputs(text, stdout) >= 0 ? 1 : 0;
}

int KeyboardDevice::ReadChar(int) {
  if (at_ == line_.size()) {
    if (!Requests().ReadInputLine(line_)) {
      line_.clear();
      at_ = 0;
      return -1;
    }
    line_ += '\n';
    at_ = 0;
  }
  // The cast keeps bytes above 127 positive, so none can be mistaken for the -1 that marks the end
  // of input.
  return static_cast<unsigned char>(line_[at_++]);
}
